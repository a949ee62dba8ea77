/*
 * Reads a table of spoken words and answers lookups from it. LoadListe fetches the text,
 * LoadFromText cuts it into lines, and LeseZeile sorts each line into one of four fixed situations
 * or into the character list. Loading appends characters to what is there; Clear has to be called
 * first for a fresh start.
 */
#include "SpracheCharTextC.h"

#include "KwTextFile.h"
#include "VorlageZeichen.h"

#include <QDir>
#include <QFileInfo>

using namespace VorlageZeichen;

namespace {

const QString TabellenName = QStringLiteral("SpracheCharText.txt");

} // namespace

TSpracheCharText::TSpracheCharText(const QString &programFolder)
{
    const QDir folder(programFolder);
    Filename = folder.filePath(QStringLiteral("Config/") + TabellenName);
    // The table in Config takes precedence; the one beside the program is the fallback, and its
    // name stays in Filename even if it does not exist.
    if (!QFileInfo::exists(Filename))
        Filename = folder.filePath(TabellenName);
    LoadListe();
}

bool TSpracheCharText::LoadListe()
{
    if (Filename.isEmpty() || !QFileInfo(Filename).isFile())
        return false;
    QString text;
    try {
        TFileTextType kind;
        text = LoadTextFromFile(Filename, kind, MaxSprechtabelleBytes);
    } catch (const ETextFileError &) {
        return false;
    }
    LoadFromText(text);
    return true;
}

void TSpracheCharText::LoadFromText(QStringView text)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        LeseZeile(text.mid(start, end - start));
        // CR LF counts as one line end; a lone CR or LF ends a line as well.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

void TSpracheCharText::LeseZeile(QStringView line)
{
    qsizetype a = 0;
    while (a < line.size() && IsBlank(line[a]))
        ++a;
    line = line.mid(a);
    if (line.isEmpty())
        return;
    // Only a ";" standing alone as the first word makes a comment, so a line such as ;="Semikolon"
    // still defines the semicolon.
    const qsizetype space = line.indexOf(u' ');
    if ((space < 0 ? line : line.left(space)) == u";")
        return;
    if (!line.contains(u'"'))
        return;
    // "1=" to "4=" name the situations, not the digits. A repeated situation line replaces the
    // earlier list, whereas for characters the first entry counts.
    if (line.size() >= 2 && line[1] == u'=') {
        switch (line[0].unicode()) {
        case u'1':
            FZeilenschaltung = SplitAlternativen(line.mid(2));
            return;
        case u'2':
            FLeerzeile = SplitAlternativen(line.mid(2));
            return;
        case u'3':
            FAkzent = SplitAlternativen(line.mid(2));
            return;
        case u'4':
            FSonstiges = SplitAlternativen(line.mid(2));
            return;
        default:
            break;
        }
        if (line.size() > 2)
            Add({line[0], SplitAlternativen(line.mid(2))});
    }
}

TArrStringListe TSpracheCharText::SplitAlternativen(QStringView list)
{
    TArrStringListe result;
    // The list "Punkt" | "" | "Ende" gives two alternatives: the empty piece is dropped, so "Ende"
    // becomes number 2. Quotes do not protect a "|" inside them.
    for (QStringView piece : list.split(u'|', Qt::SkipEmptyParts)) {
        piece = TrimBlanksView(piece);
        if (piece.startsWith(u'"'))
            piece = piece.mid(1);
        if (piece.endsWith(u'"'))
            piece.chop(1);
        piece = TrimBlanksView(piece);
        if (!piece.isEmpty())
            result.append(piece.toString());
    }
    return result;
}

void TSpracheCharText::Add(const TSpracheCharTextRec &ASpracheCharTextRec)
{
    // A character may come more than once; its first entry is the one that counts.
    if (!FErsterEintrag.contains(ASpracheCharTextRec.C.unicode()))
        FErsterEintrag.insert(ASpracheCharTextRec.C.unicode(), int(FListe.size()));
    FListe.push_back(ASpracheCharTextRec);
}

void TSpracheCharText::Clear()
{
    FListe.clear();
    FErsterEintrag.clear();
    FZeilenschaltung.clear();
    FLeerzeile.clear();
    FAkzent.clear();
    FSonstiges.clear();
}

QString TSpracheCharText::FindCharStr(QStringView S, int Zusatz) const
{
    QString result;
    for (QChar c : S) {
        const auto it = FErsterEintrag.constFind(c.unicode());
        if (it == FErsterEintrag.constEnd())
            continue;
        const TArrStringListe &e = FListe[std::size_t(it.value())].E;
        if (e.isEmpty())
            continue;
        // Zusatz counts from 1. With two alternatives, 2 picks the second, while 3 falls back to
        // the first, unlike Alternative, which then takes the last.
        result += (Zusatz >= 2 && e.size() >= Zusatz) ? e[Zusatz - 1] : e.first();
        result += u' ';
    }
    if (!result.isEmpty())
        result.chop(1);
    return result;
}

QString TSpracheCharText::Alternative(const TArrStringListe &list, int AFlag)
{
    if (list.isEmpty())
        return {};
    if (AFlag < 1)
        AFlag = 1;
    // Flags outside the list are clamped: with two entries, 0 gives the first and 5 the last.
    return AFlag > list.size() ? list.last() : list[AFlag - 1];
}
