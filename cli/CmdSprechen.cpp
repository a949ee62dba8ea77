// tastwerk-cli sprechen TEXT [--datei DATEI] [--tabelle DATEI] [--teile] [--stuecke]
#include "CliCommand.h"
#include "CliEingabe.h"
#include "VorlageC.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Splits one text with TVorlage and prints the result in up to three forms: the spoken string, the
// words with their parts, or the speech pieces. Run takes the options out of a copy of the
// arguments, gets the text through EingabeText, builds the TVorlage with a named table or the
// program directory, and calls Split before anything is printed. The two print functions then read
// the lists Wort and SprichSl of that object. Run is reached through the entry made in CliRegistry
// at the end.
const QString Aufruf =
    QStringLiteral("Aufruf: tastwerk-cli sprechen TEXT|--datei DATEI [--tabelle DATEI] [--teile] [--stuecke]\n");

QString TypName(TVorlageWortTeileTyp t)
{
    switch (t) {
    case wtNone:
        return QStringLiteral("wtNone");
    case wtZeilenschaltung:
        return QStringLiteral("wtZeilenschaltung");
    case wtLeerzeile:
        return QStringLiteral("wtLeerzeile");
    case wtText:
        return QStringLiteral("wtText");
    case wtGrenze:
        return QStringLiteral("wtGrenze");
    case wtSatzzeichen:
        return QStringLiteral("wtSatzzeichen");
    case wtStrich:
        return QStringLiteral("wtStrich");
    }
    // A value outside the listed enumerators is printed as its number, so the function returns a
    // name for it too.
    return QString::number(int(t));
}

// Line breaks and other control characters made visible.
QString Sichtbar(const QString &s)
{
    // Characters below 0x20 without a short form become \x and two hex digits: 0x1B is shown as
    // \x1b, so each part stays on one output line.
    QString r;
    for (QChar c : s) {
        if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\t')
            r += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            r += c;
    }
    return r;
}

void TeileAusgeben(const TVorlage &v, QTextStream &out)
{
    for (std::size_t i = 0; i < v.Wort.size(); ++i) {
        const TVorlageWortRec &w = v.Wort[i];
        // The word number counts from 1 for the reader, while the index in Wort starts at 0; the
        // position is printed as stored.
        out << "Wort " << i + 1 << "  Position " << w.ReSelStart << "  Länge " << w.ReSelLength << "  Pause "
            << (w.PauseS ? "ja" : "nein") << '\n';
        for (const TVorlageWortTeileRec &t : w.Teile)
            out << "  Teil \"" << Sichtbar(t.Text) << "\"  " << TypName(t.Typ) << "  Zusatz " << t.Zusatz << '\n';
        out << "  gesprochen: " << w.Sprachtext << '\n';
    }
}

void StueckeAusgeben(const TVorlage &v, QTextStream &out)
{
    for (std::size_t i = 0; i < v.SprichSl.size(); ++i) {
        const TSprichSlRec &s = v.SprichSl[i];
        out << "Stück " << i + 1 << "  Position " << s.ReSelStart << "  Länge " << s.ReSelLength << '\n'
            << "  geschrieben: " << Sichtbar(s.TextNormal) << '\n'
            << "  gesprochen: " << s.TextSprich << '\n';
    }
}

int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    // removeAll finds and removes the flag in one step, wherever it stands, so the later steps see
    // the arguments without it.
    const bool teileS = args.removeAll(QStringLiteral("--teile")) > 0;
    const bool stueckeS = args.removeAll(QStringLiteral("--stuecke")) > 0;
    bool fehlerS = false;
    const auto tabelle = OptionMitWert(args, QStringLiteral("--tabelle"), fehlerS);
    const auto datei = OptionMitWert(args, QStringLiteral("--datei"), fehlerS);
    QString text;
    // Any code other than ExitOk ends the command here, before a table is loaded.
    if (const int rc = EingabeText(args, fehlerS, datei, Aufruf, err, text); rc != ExitOk)
        return rc;

    std::unique_ptr<TVorlage> vorlage;
    if (tabelle) {
        auto t = std::make_unique<TSpracheCharText>();
        t->Filename = *tabelle;
        // A table the user named must load, otherwise the command fails; a missing default table
        // only leads to the hint further down.
        if (!t->LoadListe()) {
            err << "Die Sprechtabelle " << *tabelle << " konnte nicht gelesen werden.\n";
            return ExitFailure;
        }
        // The TVorlage takes over the table; t is null from here on.
        vorlage = std::make_unique<TVorlage>(std::move(t));
    } else {
        vorlage = std::make_unique<TVorlage>(QCoreApplication::applicationDirPath());
        if (!QFileInfo(vorlage->SpracheCharText().Filename).isFile())
            err << "Hinweis: keine Sprechtabelle gefunden (" << vorlage->SpracheCharText().Filename
                << "); Satzzeichen bleiben stumm.\n";
    }

    vorlage->Split(text);
    if (teileS)
        TeileAusgeben(*vorlage, out);
    // The blank line separates the two lists, so it is written only when both were asked for.
    if (teileS && stueckeS)
        out << '\n';
    if (stueckeS)
        StueckeAusgeben(*vorlage, out);
    // Without either flag the output is just the spoken text.
    if (!teileS && !stueckeS)
        out << vorlage->GetSprichSlStr() << '\n';
    return ExitOk;
}

const bool registered = CliRegistry::Add({
    QStringLiteral("sprechen"),
    QStringLiteral("sprechen TEXT [--teile] [--stuecke]"),
    QStringLiteral("Text so ausgeben, wie Tastwerk ihn spricht"),
    QStringLiteral("Zerlegt TEXT wie Tastwerk eine Übungszeile und gibt aus, was die Stimme sagt.\n"
                   "So hörst du vorab, wie eine Zeile gesprochen wird. \\n im TEXT steht für einen\n"
                   "Zeilenwechsel, \\\\ für einen umgekehrten Schrägstrich.\n\n"
                   "  --datei DATEI     den Text aus DATEI lesen statt aus TEXT\n"
                   "  --tabelle DATEI   diese Sprechtabelle verwenden statt Config/SpracheCharText.txt\n"
                   "  --teile           jedes Wort mit seinen Teilen, deren Art und Zusatz, Position,\n"
                   "                    Länge, Pause und gesprochenem Text ausgeben\n"
                   "  --stuecke         die Sprechstücke ausgeben (geschrieben und gesprochen)"),
    Run,
});

} // namespace
