#pragma once
// How single characters and a few fixed situations (line break, empty line, accents, case)
// are spoken. The words come from a table file that teachers may edit; without it every
// lookup is empty.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

using TArrStringListe = QStringList;

// A larger table is not read: the trainer speaks without it, as without the file.
constexpr qint64 MaxSprechtabelleBytes = 1024 * 1024;

struct TSpracheCharTextRec
{
    QChar C;
    TArrStringListe E; // spoken alternatives in file order
};

class TSpracheCharText
{
public:
    // An empty table that reads no file (Filename stays empty).
    TSpracheCharText() = default;
    // The table of the program in programFolder: Config/SpracheCharText.txt there, else
    // SpracheCharText.txt directly in programFolder; loaded at once.
    explicit TSpracheCharText(const QString &programFolder);

    QString Filename;

    // Reads Filename and appends what it defines; false when the file is missing or unreadable.
    bool LoadListe();
    // Applies the file rules to text already read (LoadListe's second half).
    void LoadFromText(QStringView text);

    int Count() const { return int(FListe.size()); }
    void Add(const TSpracheCharTextRec &ASpracheCharTextRec);
    void Clear();
    const TSpracheCharTextRec &Get(int index) const { return FListe.at(std::size_t(index)); }

    QString FindCharStr(QStringView S, int Zusatz) const;
    QString GetZeilenschaltung(int AFlag) const { return Alternative(FZeilenschaltung, AFlag); }
    QString GetLeerzeile(int AFlag) const { return Alternative(FLeerzeile, AFlag); }
    QString GetAkzent(int AFlag) const { return Alternative(FAkzent, AFlag); }
    QString GetSonstiges(int AFlag) const { return Alternative(FSonstiges, AFlag); }

    // Splits an alternatives list at "|" and strips each piece of blanks and one pair of quotes.
    static TArrStringListe SplitAlternativen(QStringView list);

private:
    static QString Alternative(const TArrStringListe &list, int AFlag);
    void LeseZeile(QStringView line);

    std::vector<TSpracheCharTextRec> FListe;
    QHash<char16_t, int> FErsterEintrag; // character -> index of its first entry in FListe
    TArrStringListe FZeilenschaltung;
    TArrStringListe FLeerzeile;
    TArrStringListe FAkzent;
    TArrStringListe FSonstiges;
};
