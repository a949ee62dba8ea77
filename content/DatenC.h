#pragma once
// Training areas (*.kat files) and the training files of one area, both sorted by title.
#include "DateiC.h"
#include "PfadC.h"

#include <QList>
#include <QString>

struct TKatRec
{
    QString Titel;
    QString Path;     // the area's training-file folder, with a trailing '/'
    QString Filename; // the area file

    bool operator==(const TKatRec &) const = default;
};

struct TDatenRec
{
    QString Filename;
    QString Titel;
    int OriginalCount = 0;
    TDateiListe Daten;

    bool operator==(const TDatenRec &) const = default;
};

// The shape both lists share: sorted insertion by title, the active entry, lookup by file name.
template <typename Rec>
class TTitelListe
{
public:
    int Count() const { return int(FListe.size()); }
    Rec Get(int Index) const;
    void Put(int Index, const Rec &Value);
    Rec Items(int Index) const { return Get(Index); }
    void Add(const Rec &ARec);
    void Clear();
    int FindFilename(const QString &AFilename) const;

    int AktivNr() const { return FAktivNr; }
    void SetAktivNr(int Value);
    // Titles in list order, each ended by CR LF, trailing blanks and breaks removed.
    QString TitelTextString() const;

protected:
    QList<Rec> FListe;
    QList<QString> FSortKeys; // MakeSortKey of each title, same order as FListe
    int FAktivNr = -1;
};

class TKat : public TTitelListe<TKatRec>
{
public:
    TKat() = default;
    TKat(const QString &ADirectory, const QString &AWildcards) { Load(ADirectory, AWildcards); }

    // AWildcards is one pattern, e.g. "*.kat".
    void Load(const QString &ADirectory, const QString &AWildcards);
    // Adds the areas of a further folder (the learner's own) to those already listed.
    void Hinzuladen(const QString &ADirectory, const QString &AWildcards);
};

class TDaten : public TTitelListe<TDatenRec>
{
public:
    TDaten() = default;
    TDaten(const QString &ADirectory, const QString &AWildcards, const QString &AMp3Ordner = {});

    void Clear();
    // AWildcards: patterns separated by spaces, e.g. "*.txt *.rtf".
    void Load(const QString &ADirectory, const QString &AWildcards);
    // One more training file of the loaded folder, in its place by title; the active file stays
    // active. False (and nothing added) when the file cannot be taken or is listed already.
    bool Hinzuladen(const QString &AFilename);

    // Folder of the audio texts named in the training files; set before Load.
    QString Mp3Ordner;
    // The folder loaded, with a trailing '/'; empty when nothing was loaded.
    QString Path;
};

// Reads an area file; an empty record when it does not exist. Path is empty when the
// named folder does not resolve; AOrdner, when given, tells why (left Fehlt with an empty
// Pfad when there is no "1" line). Raises ETextFileError when the file cannot be read.
TKatRec ReadKatFile(const QString &AFilename, TPfad *AOrdner = nullptr);
// An area file needs two lines; a larger one is refused (ETextFileError) unread.
constexpr qint64 MaxBereichsdateiBytes = 64 * 1024;

// Where the learner's own areas live: "Trainingstexte/" in the user's data folder (the folder
// of the remembered positions, with a trailing '/'); empty when that folder is unknown.
QString EigeneTrainingstexteOrdner(const QString &AAppDatenOrdner);

// Lower case in the user's locale, then ä → ae, ö → oe, ü → ue, ß → ss.
QString MakeSortKey(const QString &ATitel);

// Exact match of a file name against one pattern (* and ?, ignoring case). The pattern is
// trimmed; empty and "*.*" match everything; one trailing '.' is dropped.
bool MatchesWildcard(const QString &AName, const QString &APattern);

// Files of ADirectory whose names match APattern exactly, in name order.
QStringList FindMatchingFiles(const QString &ADirectory, const QString &APattern);

// File name part of a path (after the last '/' or '\').
QString FilenamePart(const QString &APath);
