#pragma once
// A training window made of fakes around one run: an area with training files
// in a temporary folder, the two text fields, timers, questions and sounds.
#include "TestSupport.h"
#include "fake/FakeLauf.h"

#include <QDir>
#include <gtest/gtest.h>

inline void PrintTo(TModus m, std::ostream *os)
{
    *os << QString::fromUtf16(ModusNamen[m]).toStdString();
}

class LaufFixture : public ::testing::Test, protected TFakeLauf
{
protected:
    void SetUp() override
    {
        RememberFiles.SetFilename(Dir.filePath(QStringLiteral("RememberFiles.txt")));
        QDir(Dir.path()).mkpath(QStringLiteral("Protokolle"));
        Erzeuge(Dir.filePath(QStringLiteral("Protokolle")) + u'/');
        Timer1Los.OnTimeout = [this] { Lauf->Timer1LosTimer(); };
    }

    // A training file: title, then A and B of each line (A = B when no A is given).
    static QByteArray Datei(const QString &titel, const QStringList &zeilen, const QStringList &vorlagen = {})
    {
        QString text = titel + u'\n';
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            text += (i < vorlagen.size() ? vorlagen.at(i) : zeilen.at(i)) + u'\n' + zeilen.at(i) + u'\n';
        return text.toUtf8();
    }

    // Writes an area with the given files (name -> content), loads it and makes
    // the area and its first file current.
    void Bereich(const QList<std::pair<QString, QByteArray>> &dateien,
                 const QString &titel = QStringLiteral("Grundkurs"))
    {
        tw::test::writeFile(Dir, QStringLiteral("Trainingstexte/bereich.kat"), ("0 " + titel + "\n1 Basis\n").toUtf8());
        for (const auto &[name, inhalt] : dateien)
            tw::test::writeFile(Dir, QStringLiteral("Trainingstexte/Basis/") + name, inhalt);
        Kategorie.Load(Dir.filePath(QStringLiteral("Trainingstexte")), QStringLiteral("*.kat"));
        Kategorie.SetAktivNr(0);
        Daten.Mp3Ordner = Dir.filePath(QStringLiteral("Mp3Texte"));
        Daten.Load(Kategorie.Get(0).Path, QStringLiteral("*.txt *.rtf"));
        Daten.SetAktivNr(0);
    }

    // One area with one file of these lines.
    void EineDatei(const QStringList &zeilen, const QString &titel = QStringLiteral("Lektion 1"))
    {
        Bereich({{QStringLiteral("lektion1.txt"), Datei(titel, zeilen)}});
    }

    // What the window does on Timer1Los: the run starts.
    void Starten()
    {
        Timer1Los.Start();
        Timer1Los.Fire();
    }

    // Keys as the window forwards them: key-down (input field only), then the
    // character; a key the run left alone is inserted by the field.
    void Tippe(const QString &text, int tag = TagEingabe)
    {
        for (QChar c : text) {
            if (tag == TagEingabe) {
                int key = c == u'\r'   ? int(Qt::Key_Return)
                          : c == u'\b' ? int(Qt::Key_Backspace)
                                       : int(c.toUpper().unicode());
                Lauf->Memo2KeyDown(key);
            }
            Lauf->MemosKeyPress(tag, c);
            if (!c.isNull())
                (tag == TagEingabe ? Memo2 : Memo1).Einfuegen(c);
        }
    }

    QString Protokolldatei() const { return Dir.filePath(QStringLiteral("Protokolle/lena_Grundkurs_Lektion 1.pro")); }
    QString AktuellerDateiname() const { return Daten.Get(Daten.AktivNr()).Filename; }
};
