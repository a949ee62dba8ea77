/*
 * Reads a training file into a title and a list of line pairs and counts the keystrokes of its
 * typing lines. Load checks the number of lines, takes the markers out of the title and the lines,
 * and appends a pair once its second line is read. The marker helpers change the line passed to
 * them, so the order of their calls decides what remains as text. Load reports no failure itself;
 * callers look for an empty title or an empty list.
 */
#include "DateiC.h"

#include "KwTextFile.h"
#include "PfadC.h"
#include "ZeilenC.h"

#include <QFileInfo>
#include <array>
#include <exception>

namespace {

const QString VoiceMarker = QStringLiteral("{{+}}");

QString Replaced(QString line)
{
    line.replace(QChar(u'\t'), QChar(u' '));
    line.replace(QChar(u'\u201C'), QChar(u'"'));
    line.replace(QChar(u'\u201D'), QChar(u'"'));
    return line;
}

} // namespace

TDatei::TDatei(const QString &AFilename, const QString &AMp3Ordner)
{
    // The folder must be set first, because Load already resolves the audio names with it.
    SetMp3Ordner(AMp3Ordner);
    Load(AFilename);
}

void TDatei::SetMp3Ordner(const QString &AOrdner)
{
    // An empty folder stays empty instead of becoming "/"; Mp3Pfad then returns the names as
    // written.
    FMp3Ordner = AOrdner;
    if (!FMp3Ordner.isEmpty() && !FMp3Ordner.endsWith(u'/'))
        FMp3Ordner += u'/';
}

TDateiRec TDatei::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return FListe.at(Index);
}

void TDatei::Put(int Index, const TDateiRec &Value)
{
    if (Index >= 0 && Index < Count())
        FListe[Index] = Value;
}

// The audio folder is kept, so one object can load many files in turn.
void TDatei::Clear()
{
    FListe.clear();
    Filename.clear();
    Titel.clear();
    OriginalCount = 0;
}

QString TDatei::Mp3Pfad(const QString &AName) const
{
    if (AName.isEmpty() || FMp3Ordner.isEmpty())
        return AName;
    // A name that leads out of the folder plays nothing, even where such a file exists.
    return PfadAufloesen(FMp3Ordner, AName, TPfadArt::Datei).Pfad;
}

void TDatei::Load(const QString &AFilename)
{
    Clear();
    if (AFilename.isEmpty() || !QFileInfo::exists(AFilename))
        return;
    Filename = AFilename;
    try {
        TFileTextType kind;
        const QString text = LoadTextFromFile(AFilename, kind, MaxTrainingsdateiBytes);
        // Counted first, so that a file of nothing but line breaks never gets its pairs.
        const qsizetype count = CountTextLines(text, MaxTrainingsdateiZeilen);
        // Filename is already set here while Titel stays empty, so Filename alone does not show
        // that loading worked.
        if (count < 3 || count > MaxTrainingsdateiZeilen)
            return;
        TTextZeilen lines(text);
        QStringView view;
        lines.Next(view);

        QString titel = TrimText(view.toString());
        const bool fileVoice = ExtractVoiceMarker(titel);
        // An accepted file thus has a title that is not empty, which the lists in DatenC.cpp
        // require.
        Titel = titel.isEmpty() ? QStringLiteral("-") : titel;

        TDateiRec rec;
        for (qsizetype i = 1; lines.Next(view); ++i) {
            QString line = TrimText(Replaced(view.toString()));
            if (i % 2 == 1) {
                rec = TDateiRec();
                // The call stands left of || because it also removes the marker; behind fileVoice
                // it would be skipped. It must also run before ExtractAudioMarker, which would
                // take "{{+}}" for an audio text named "+".
                rec.AStimme2S = ExtractVoiceMarker(line) || fileVoice;
                rec.Mp3Name = ExtractAudioMarker(line);
                // A line holding only the marker still plays its audio text from the folder.
                rec.Mp3Filename = Mp3Pfad(rec.Mp3Name);
                rec.A = line.isEmpty() ? QStringLiteral("-") : line;
            } else {
                rec.BStimme2S = ExtractVoiceMarker(line) || fileVoice;
                if (line.isEmpty()) {
                    rec.B = QStringLiteral("-");
                } else {
                    rec.B = line;
                    OriginalCount += CountKeystrokes(line);
                }
                FListe.append(rec);
            }
        }
        if (count % 2 == 0) {
            rec.B = QStringLiteral("-");
            rec.BStimme2S = fileVoice;
            FListe.append(rec);
        }
    } catch (const std::exception &) {
        // An unreadable file keeps what was read so far; the caller drops files without pairs.
    }
}

namespace {

// Keystrokes of the ASCII characters; everything else is looked at one by one.
constexpr std::array<unsigned char, 128> AsciiKeystrokes = [] {
    std::array<unsigned char, 128> t{};
    // Two keystrokes is the default, and the loops below lower the characters typed without Shift
    // or AltGr. A line feed costs nothing, while a carriage return counts as one.
    for (auto &v : t)
        v = 2;
    for (char c : {'\t', '\r', ' ', '#', '+', ',', '-', '.', '<'})
        t[size_t(c)] = 1;
    for (char c = '0'; c <= '9'; ++c)
        t[size_t(c)] = 1;
    for (char c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] = 1;
    t[size_t('\n')] = 0;
    return t;
}();

} // namespace

// "Grüße" gives 2 + 1 + 1 + 1 + 1 = 6.
int CountKeystrokes(const QString &line)
{
    int n = 0;
    for (QChar qc : line) {
        const char16_t c = qc.unicode();
        if (c < 128)
            n += AsciiKeystrokes[c];
        else
            n += (c == u'ß' || c == u'ä' || c == u'ö' || c == u'ü') ? 1 : 2;
    }
    return n;
}

bool ExtractVoiceMarker(QString &line)
{
    if (!line.contains(u'{')) // the common case, and much cheaper than the full search
        return false;
    const qsizetype at = line.indexOf(VoiceMarker);
    if (at < 0)
        return false;
    line = TrimText(line.left(at) + line.mid(at + VoiceMarker.size()));
    return true;
}

QString ExtractAudioMarker(QString &line)
{
    if (!line.contains(u'{'))
        return {};
    // In "Hallo {{gruss.mp3}}" a is 6 and b is 17, so the name is the 9 characters from position 8
    // and the line becomes "Hallo". An empty "{{}}" is removed as well, but a "}}" ahead of the
    // first "{{" leaves the line untouched.
    const qsizetype a = line.indexOf(QLatin1String("{{"));
    const qsizetype b = line.indexOf(QLatin1String("}}"));
    if (a < 0 || b < 0 || b < a)
        return {};
    const QString name = TrimText(line.mid(a + 2, b - a - 2));
    line = TrimText(line.left(a) + line.mid(b + 2));
    return name;
}
