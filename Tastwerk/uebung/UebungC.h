#pragma once
// A training file that drills a few keys: first the keys in groups, then real words that
// contain them, then short phrases of those words. The same keys, word list and seed always
// give the same file.
#include <QString>
#include <QStringList>
#include <optional>

class TSpracheCharText;

constexpr int UebungMinZeilen = 12;
constexpr int UebungMaxZeilen = 20;
constexpr int UebungStandardZeilen = 16;
// More keys at once would leave each of them a line or two.
constexpr int UebungMaxTasten = 10;

// The word lists a drill takes its words from, most common words first: the short list shipped
// beside the program, then the system's German word list (when installed) for rarer keys and
// variety. Lists that cannot be read are left out.
QList<QStringList> WortlistenLaden(const QString &AProgrammOrdner);

// Leaves out every word that begins with one of the blocked beginnings (case ignored): the
// system's full-form list holds words no teacher wants in a beginner's drill.
QStringList WoerterSperren(const QStringList &AWoerter, const QStringList &AGesperrt);

// One word a line; '#' starts a comment line. Raises ETextFileError when the file cannot be read.
QStringList WoerterLaden(const QString &ADatei);

// Whether a word suits a beginner: 3 to 9 letters of the German alphabet, lower case except
// perhaps the first (no abbreviations, no names in capitals, no hyphens or apostrophes).
bool WortTauglich(QStringView AWort);

// A full-form list such as the system's holds every inflected form ("Hauses", "spießt"): keeps
// the words fit for a beginner that are not another word of the list with an inflection ending
// added.
QStringList Grundformen(const QStringList &AWoerter);

// The keys as typed by a teacher or taken from the statistics: blanks dropped, each key once, in
// the order given. Returns the German reason when they cannot be drilled, else empty.
QString TastenPruefen(const QString &AEingabe, QString &ATasten);

struct TUebung
{
    QString Titel;
    QStringList Zeilen; // the lines to type, in order
    int Tastenzeilen = 0;
    int Wortzeilen = 0;
    int Satzzeilen = 0;
};

// The seed of a drill: the same keys and number give the same one. Numbered drills of the same
// keys (a learner's second and third) differ.
quint32 UebungStartwert(const QString &ATasten, quint32 ANummer);

// ATasten must have passed TastenPruefen; AZeilen is held to 12..20. Without a seed one is made
// from the keys and the number of lines, so that the same request gives the same drill.
// AWortlisten: the words of the first list are taken before those of the next.
TUebung UebungMachen(const QString &ATasten, const QList<QStringList> &AWortlisten, int AZeilen = UebungStandardZeilen,
                     std::optional<quint32> AStartwert = std::nullopt);

// The training file: title, then every line as template and as the line to type, CR LF.
QString UebungsText(const TUebung &AUebung);

// The keys as a learner hears them: names from the speech table ("scharfes S"), capitals with the
// table's word for them, the last one joined with "und": "e, r und scharfes S".
QString TastenNennen(const QString &ATasten, const TSpracheCharText &ATabelle);
