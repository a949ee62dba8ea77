/*
 * Finds area and training files in a folder and keeps them in lists ordered by title.
 * FindMatchingFiles supplies the paths, ReadKatFile or TDatei reads each file, and files without
 * usable content are skipped. The shared base TTitelListe holds the records next to a parallel
 * list of sort keys, so both must change together. The selected entry is kept as an index, which
 * an insertion can make stale.
 */
#include "DatenC.h"

#include "KwTextFile.h"
#include "ZeilenC.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <exception>

// Lower-casing comes first so that capital umlauts are replaced too: "Übung" becomes "uebung" and
// sorts between "Tasten" and "Umlaute".
QString MakeSortKey(const QString &ATitel)
{
    QString key = QLocale::system().toLower(ATitel);
    key.replace(QChar(u'ä'), QLatin1String("ae"));
    key.replace(QChar(u'ö'), QLatin1String("oe"));
    key.replace(QChar(u'ü'), QLatin1String("ue"));
    key.replace(QChar(u'ß'), QLatin1String("ss"));
    return key;
}

namespace {

char32_t Folded(QChar c)
{
    return c.toCaseFolded().unicode();
}

// Greedy * with one backtracking point: linear in practice, never exponential.
bool MatchFrom(const QString &name, const QString &pattern)
{
    qsizetype n = 0, p = 0;
    // starP is the position of the latest * and starN the place in the name up to which it
    // reaches. On a mismatch the * takes in one more character and matching resumes behind it.
    // With "*.txt" and "a.b.txt" the first dot fails at "b", and the * grows until it covers
    // "a.b".
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern.at(p) == u'?' || Folded(pattern.at(p)) == Folded(name.at(n)))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may consist of nothing but *, which also
    // matches nothing.
    while (p < pattern.size() && pattern.at(p) == u'*')
        ++p;
    return p == pattern.size();
}

QString WithDelimiter(const QString &dir)
{
    // An empty folder would become "/", the root, so callers test the original name for emptiness.
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

bool MatchesWildcard(const QString &AName, const QString &APattern)
{
    QString pattern = TrimText(APattern);
    // "*.*" also matches names without a dot, which the plain matcher would refuse.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        return true;
    // A final dot is dropped, so "LIESMICH." finds "LIESMICH".
    if (pattern.endsWith(u'.'))
        pattern.chop(1);
    return MatchFrom(AName, pattern);
}

QStringList FindMatchingFiles(const QString &ADirectory, const QString &APattern)
{
    QStringList result;
    const QDir dir(ADirectory);
    // The folder is listed whole and filtered afterwards, so that matching ignores case on file
    // systems that distinguish it. Subfolders are not searched.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        if (MatchesWildcard(name, APattern))
            result.append(WithDelimiter(ADirectory) + name);
    return result;
}

QString FilenamePart(const QString &APath)
{
    // Either separator counts, whatever the platform. Without one both searches give -1, and the
    // whole string is returned.
    const qsizetype at = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(at + 1);
}

// ---------------------------------------------------------------------------------------------

template <typename Rec>
Rec TTitelListe<Rec>::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return FListe.at(Index);
}

template <typename Rec>
void TTitelListe<Rec>::Put(int Index, const Rec &Value)
{
    if (Index < 0 || Index >= Count())
        return;
    // The record keeps its index; the key is renewed with it because Add compares against the
    // stored keys.
    FListe[Index] = Value;
    FSortKeys[Index] = MakeSortKey(Value.Titel);
}

template <typename Rec>
void TTitelListe<Rec>::Add(const Rec &ARec)
{
    const QString key = MakeSortKey(ARec.Titel);
    // Walks back from the end past the keys that are not smaller. An equal key is passed too, so a
    // new record stands before older ones of the same title: adding "c" to a, c, c inserts at
    // index 1. FAktivNr is not moved along; TDaten::Hinzuladen sets it again.
    qsizetype at = FListe.size();
    while (at > 0 && !(FSortKeys.at(at - 1) < key)) // ordinal UTF-16 comparison
        --at;
    FListe.insert(at, ARec);
    FSortKeys.insert(at, key);
}

template <typename Rec>
void TTitelListe<Rec>::Clear()
{
    FListe.clear();
    FSortKeys.clear();
    FAktivNr = -1;
}

template <typename Rec>
int TTitelListe<Rec>::FindFilename(const QString &AFilename) const
{
    // Folders are ignored: two paths with the same file name count as the same file, and the first
    // hit wins.
    const QString name = FilenamePart(AFilename);
    if (name.isEmpty() || FListe.isEmpty())
        return -1;
    for (qsizetype i = 0; i < FListe.size(); ++i)
        if (FilenamePart(FListe.at(i).Filename).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

template <typename Rec>
void TTitelListe<Rec>::SetAktivNr(int Value)
{
    // An index outside the list means no selection, stored as -1.
    FAktivNr = (Value < 0 || Value >= Count()) ? -1 : Value;
}

template <typename Rec>
QString TTitelListe<Rec>::TitelTextString() const
{
    QString s;
    for (const Rec &r : FListe)
        s += r.Titel + QLatin1String("\r\n");
    return TrimRightText(s);
}

// The member templates are defined in this source file, so other units can link them for just the
// types instantiated here. A further record type needs its own line.
template class TTitelListe<TKatRec>;
template class TTitelListe<TDatenRec>;

// ---------------------------------------------------------------------------------------------

TKatRec ReadKatFile(const QString &AFilename, TPfad *AOrdner)
{
    // Reading errors are not caught here and reach the caller. AOrdner is reset before anything
    // can fail, so it never carries the result of an earlier file.
    TKatRec rec;
    if (AOrdner)
        *AOrdner = TPfad();
    if (AFilename.isEmpty() || !QFileInfo::exists(AFilename))
        return rec;
    rec.Filename = AFilename;
    TFileTextType kind;
    const QStringList lines = SplitTextLines(LoadTextFromFile(AFilename, kind, MaxBereichsdateiBytes));
    // The flags record that a key was seen, even with an empty value. Reading stops when both are
    // set; until then a repeated key overwrites the earlier value.
    bool titelS = false, ordnerS = false;
    QString ordner;
    for (const QString &line : lines) {
        if (titelS && ordnerS)
            break;
        // Words are separated by spaces only: the key is the first word, the value runs
        // from the start of the second word to the end of the line.
        qsizetype a = 0;
        while (a < line.size() && line.at(a) == u' ')
            ++a;
        qsizetype b = a;
        while (b < line.size() && line.at(b) != u' ')
            ++b;
        // For "0  Grundreihe A" a is 0, b is 1 and c is 3, so the key is "0" and the value
        // "Grundreihe A".
        const QStringView key = QStringView(line).mid(a, b - a);
        qsizetype c = b;
        while (c < line.size() && line.at(c) == u' ')
            ++c;
        const bool hasSecond = c < line.size();
        if (key == u"0") {
            titelS = true;
            // A line with the key alone serves as its own title, "0".
            rec.Titel = TrimText(hasSecond ? line.mid(c) : line);
        } else if (key == u"1") {
            ordnerS = true;
            ordner = hasSecond ? TrimText(line.mid(c)) : QString();
        }
    }
    // Keeps a title line whose value trims to nothing apart from a missing one: the former is
    // listed as "-", the latter stays empty and the file is left out.
    if (rec.Titel.isEmpty() && titelS)
        rec.Titel = QStringLiteral("-");
    if (ordnerS) {
        // The folder is resolved from where the area file lies, not from the working directory.
        // Path stays empty unless it is found, while AOrdner receives the result either way so
        // that the reason can be named.
        const TPfad pfad = PfadAufloesen(QFileInfo(AFilename).absolutePath(), ordner, TPfadArt::Ordner);
        if (pfad.Status == TPfadStatus::Gefunden)
            rec.Path = WithDelimiter(pfad.Pfad);
        if (AOrdner)
            *AOrdner = pfad;
    }
    return rec;
}

void TKat::Load(const QString &ADirectory, const QString &AWildcards)
{
    Clear();
    Hinzuladen(ADirectory, AWildcards);
}

void TKat::Hinzuladen(const QString &ADirectory, const QString &AWildcards)
{
    const QString dir = WithDelimiter(ADirectory);
    if (ADirectory.isEmpty() || !QFileInfo(dir).isDir() || AWildcards.isEmpty())
        return;
    // The wildcards are one pattern here; TDaten::Load splits them at spaces.
    for (const QString &file : FindMatchingFiles(dir, AWildcards)) {
        // Caught per file, so one unreadable area file does not end the search.
        try {
            const TKatRec rec = ReadKatFile(file);
            if (!rec.Titel.isEmpty() && !rec.Path.isEmpty())
                Add(rec);
        } catch (const std::exception &) {
            // An unreadable area file is left out.
        }
    }
}

QString EigeneTrainingstexteOrdner(const QString &AAppDatenOrdner)
{
    return AAppDatenOrdner.isEmpty() ? QString() : WithDelimiter(AAppDatenOrdner) + QStringLiteral("Trainingstexte/");
}

// ---------------------------------------------------------------------------------------------

TDaten::TDaten(const QString &ADirectory, const QString &AWildcards, const QString &AMp3Ordner) : Mp3Ordner(AMp3Ordner)
{
    // Mp3Ordner is set in the initialiser list because Load already needs it.
    Load(ADirectory, AWildcards);
}

void TDaten::Clear()
{
    // Mp3Ordner is left alone, as Load clears first and uses it afterwards.
    TTitelListe<TDatenRec>::Clear();
    Path.clear();
}

void TDaten::Load(const QString &ADirectory, const QString &AWildcards)
{
    Clear();
    const QString dir = WithDelimiter(ADirectory);
    if (ADirectory.isEmpty() || !QFileInfo(dir).isDir() || AWildcards.isEmpty())
        return;
    Path = dir;
    // One object serves all files: its Load empties the previous content but keeps the audio
    // folder.
    TDatei datei;
    datei.SetMp3Ordner(Mp3Ordner);
    const QStringList patterns = AWildcards.split(u' ', Qt::SkipEmptyParts);
    for (const QString &pattern : patterns) {
        for (const QString &file : FindMatchingFiles(dir, pattern)) {
            try {
                datei.Load(file);
                // TDatei::Load swallows reading errors, so a rejected file shows itself by these
                // empty values.
                if (datei.Titel.isEmpty() || datei.Filename.isEmpty() || datei.Count() == 0)
                    continue;
                Add(TDatenRec{datei.Filename, datei.Titel, datei.OriginalCount, datei.GetListe()});
            } catch (const std::exception &) {
                // A file that cannot be taken is left out.
            }
        }
    }
}

bool TDaten::Hinzuladen(const QString &AFilename)
{
    // The comparison is by file name, so a file of the same name from another folder is refused as
    // well.
    if (FindFilename(AFilename) >= 0)
        return false;
    TDatei datei;
    datei.SetMp3Ordner(Mp3Ordner);
    try {
        datei.Load(AFilename);
    } catch (const std::exception &) {
        return false;
    }
    if (datei.Titel.isEmpty() || datei.Filename.isEmpty() || datei.Count() == 0)
        return false;
    // Add may insert ahead of the selected entry: with index 2 selected and an insertion at 0,
    // that entry moves to 3. It is therefore remembered by file name and looked up again
    // afterwards.
    const QString aktiv = AktivNr() >= 0 ? Get(AktivNr()).Filename : QString();
    Add(TDatenRec{datei.Filename, datei.Titel, datei.OriginalCount, datei.GetListe()});
    if (!aktiv.isEmpty())
        SetAktivNr(FindFilename(aktiv));
    return true;
}
