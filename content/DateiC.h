#pragma once
// One training file: a title line followed by pairs of template (A) and typing (B) lines.
#include <QList>
#include <QString>

struct TDateiRec
{
    QString A;           // "-" when the file's A line is empty
    QString B;           // "-" when the file's B line is empty or missing
    QString Mp3Filename; // audio text of the pair, or empty
    bool AStimme2S = false;
    bool BStimme2S = false;
    QString Mp3Name; // the name in the audio marker as written, or empty

    bool operator==(const TDateiRec &) const = default;
};

using TDateiListe = QList<TDateiRec>;

// Limits of a training file, far beyond any real lesson; a file past them is left out like
// an unreadable one. The line limit keeps a file of bare line breaks from costing a pair
// record per two bytes.
constexpr qint64 MaxTrainingsdateiBytes = 16 * 1024 * 1024;
constexpr qsizetype MaxTrainingsdateiZeilen = 200000;

class TDatei
{
public:
    TDatei() = default;
    // AMp3Ordner: folder of the audio texts that the markers in A lines name.
    explicit TDatei(const QString &AFilename, const QString &AMp3Ordner = {});

    void Load(const QString &AFilename);

    int Count() const { return int(FListe.size()); }
    TDateiRec Get(int Index) const;
    void Put(int Index, const TDateiRec &Value);
    TDateiRec Items(int Index) const { return Get(Index); }
    void Add(const TDateiRec &ARec) { FListe.append(ARec); }
    void Clear();
    TDateiListe GetListe() const { return FListe; }

    // Set before Load; a trailing delimiter is added when missing. Marker names are
    // resolved below it as on Windows (see PfadC.h).
    QString Mp3Ordner() const { return FMp3Ordner; }
    void SetMp3Ordner(const QString &AOrdner);

    QString Filename;
    QString Titel;
    int OriginalCount = 0;

private:
    QString Mp3Pfad(const QString &AName) const;

    TDateiListe FListe;
    QString FMp3Ordner;
};

// Keystrokes a line needs on a German keyboard: Shift and AltGr characters count twice.
int CountKeystrokes(const QString &line);

// Remove the first "{{+}}" and answer whether there was one.
bool ExtractVoiceMarker(QString &line);
// Remove the first "{{name}}" and answer the trimmed name (empty when there is none).
QString ExtractAudioMarker(QString &line);
