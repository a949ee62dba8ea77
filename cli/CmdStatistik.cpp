// tastwerk-cli statistik [--datenbank DATEI] [--seit DATUM] [--datei TITEL] [--json|--csv]
//                        [--import PROTOKOLL...]
#include "CliCommand.h"
#include "InhaltPruefung.h"
#include "KennzahlenC.h"
#include "ProtokollImportC.h"
#include "StatistikAbfrageC.h"

#include <QLocale>
#include <QStandardPaths>

namespace {

// Reads the typing statistics from a database and prints runs, days and confusions as aligned
// text, CSV or JSON, or imports protocols into that database. Run settles the options first; then
// it either hands over to Importieren or asks TStatistikAbfrage for three lists under one filter.
// Text and CSV share the TTabelle rows that Werte fills, while JsonSumme formats the same
// TLaufSumme values on its own. A new figure therefore has to be added on both paths, and in the
// column headings as well.
const char *const Aufruf =
    "Aufruf: tastwerk-cli statistik [--datenbank DATEI] [--seit DATUM] [--datei TITEL] [--json|--csv]\n"
    "                               [--import PROTOKOLL...]\n";

// The learner's own database, where the trainer keeps it.
QString Vorgabe()
{
    return StatistikDateiname(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                              QStringLiteral("/Tastwerk"));
}

// Tries the ISO form first and the German form second, so 2024-03-05 and 05.03.2024 give the same
// day. Text that fits neither gives an invalid date, which the caller has to check.
QDate Datum(const QString &text)
{
    QDate d = QDate::fromString(text, Qt::ISODate);
    return d.isValid() ? d : QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

// A single space would be invisible in a table cell, so it is named; everything else, the empty
// string included, passes unchanged.
QString Zeichen(const QString &z)
{
    return z == u" " ? QStringLiteral("Leerzeichen") : z;
}

QString Verwechslungen(const QVector<TVerwechslung> &liste)
{
    QStringList teile;
    for (const TVerwechslung &v : liste)
        teile << QStringLiteral("%1 (%2)").arg(VerwechslungText(v, nullptr)).arg(v.Anzahl);
    // From two entries on the joined text contains a semicolon, which makes Csv put this cell in
    // quotes.
    return teile.join(QStringLiteral("; "));
}

// A table as rows of cells; numbers right-aligned in the text form.
struct TTabelle
{
    QString Name;
    QStringList Spalten;
    QList<bool> Zahl; // per column
    // Each row needs no more cells than Spalten and Zahl have entries, because Text uses the cell
    // index on the widths and on Zahl without a check.
    QList<QStringList> Zeilen;
};

// Returns the cells in the order of the headings set up in Run. A run has 4 leading cells, the 6
// sums and the confusions, 11 in all; a day has its date and the 6 sums, 7 in all. Changing the
// order here means changing SummenSpalten and the Zahl lists too.
QStringList Werte(const TLaufSumme &s, bool mitLauf)
{
    QStringList z;
    if (mitLauf)
        z << s.Beginn.toString(QStringLiteral("yyyy-MM-dd HH:mm")) << s.Benutzer << s.Bereich << s.Datei;
    else
        z << s.Beginn.date().toString(Qt::ISODate);
    // Without typing time there is no speed to state, so that cell stays empty instead of showing
    // a zero.
    z << QString::number(s.Zeilen) << QString::number(s.RichtigeZeilen) << QString::number(s.Anschlaege)
      << QString::number(s.FalscheAnschlaege) << (s.TippSekunden > 0 ? Zahl(s.AnschlaegeProMinute()) : QString())
      << Zahl(s.FehlerProHundert());
    if (mitLauf)
        z << Verwechslungen(s.Verwechslungen);
    return z;
}

// These six headings stand in the order in which Werte appends its sums, and both the run table
// and the day table use them.
const QStringList SummenSpalten = {QStringLiteral("Zeilen"),
                                   QStringLiteral("Richtige Zeilen"),
                                   QStringLiteral("Anschläge"),
                                   QStringLiteral("Falsche Anschläge"),
                                   QStringLiteral("Anschläge pro Minute"),
                                   QStringLiteral("Fehler auf 100 Anschläge")};

// Works in two passes: the widths are taken from the headings and all rows first, and only then
// are the lines printed. With the heading "Zeilen" and shorter cells the column is 6 wide, so "12"
// is printed with four blanks before it, plus the two that start each column.
void Text(const TTabelle &t, QTextStream &out)
{
    out << t.Name << '\n';
    // An empty table keeps its name and says so, without a heading row.
    if (t.Zeilen.isEmpty()) {
        out << "  (keine)\n\n";
        return;
    }
    // The headings set the smallest width of each column; the loop below can only widen it.
    QList<qsizetype> breite;
    for (const QString &s : t.Spalten)
        breite << s.size();
    for (const QStringList &z : t.Zeilen)
        for (qsizetype i = 0; i < z.size(); ++i)
            breite[i] = std::max(breite[i], z[i].size());
    auto zeile = [&](const QStringList &z) {
        QString s;
        for (qsizetype i = 0; i < z.size(); ++i) {
            // A text cell at the end of a line is not padded, so the line gets no trailing blanks
            // from it.
            const bool letzte = i + 1 == z.size();
            const QString zelle =
                t.Zahl[i] ? z[i].rightJustified(breite[i]) : (letzte ? z[i] : z[i].leftJustified(breite[i]));
            s += (i ? QStringLiteral("  ") : QStringLiteral("  ")) + zelle;
        }
        out << s << '\n';
    };
    zeile(t.Spalten);
    for (const QStringList &z : t.Zeilen)
        zeile(z);
    out << '\n';
}

// Semicolons and decimal commas, as German spreadsheets read them.
QString Csv(const QString &zelle)
{
    // Besides separators, quotes and line breaks, blanks at either end also call for quotes, so
    // that a cell holding one space stays recognisable. An empty cell equals its trimmed form and
    // is written as nothing between two semicolons.
    if (!zelle.contains(u';') && !zelle.contains(u'"') && !zelle.contains(u'\n') && zelle.trimmed() == zelle)
        return zelle;
    QString s = zelle;
    // Quotes inside a quoted cell are doubled: a"b becomes "a""b".
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// The table name is not written, so a reader tells the tables apart by their heading rows and by
// the blank line that goes before each table but the first.
void CsvTabelle(const TTabelle &t, QTextStream &out, bool erste)
{
    if (!erste)
        out << '\n';
    auto zeile = [&](const QStringList &z) {
        QStringList c;
        for (const QString &s : z)
            c << Csv(s);
        out << c.join(u';') << '\n';
    };
    zeile(t.Spalten);
    for (const QStringList &z : t.Zeilen)
        zeile(z);
}

// JSON is written straight to the output: ten years of runs are thousands of objects, which
// QJsonDocument would first build in memory.
QString JsonText(const QString &s)
{
    QString r = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == u'"' || c == u'\\')
            r += u'\\' + QString(c);
        else if (c.unicode() < 0x20)
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            r += c;
    }
    return r + u'"';
}

// QString::number writes a decimal point whatever the locale, as JSON requires, and the shortest
// precision gives just the digits needed to read the same double back.
QString JsonZahl(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString JsonVerwechslung(const TVerwechslung &w)
{
    // An empty Erwartet or Getippt stays an empty JSON string, and a space stays a space; the word
    // from Zeichen is used in the text tables only.
    return QStringLiteral("{\"Erwartet\":%1,\"Getippt\":%2,\"Anzahl\":%3}")
        .arg(JsonText(w.Erwartet), JsonText(w.Getippt))
        .arg(w.Anzahl);
}

QString JsonSumme(const TLaufSumme &s, bool mitLauf)
{
    QString o = QStringLiteral("{");
    // The four texts are inserted by one call, which does not search inserted text for further
    // markers. A title containing %1 therefore stays as it is, whereas chained calls would fill
    // it.
    if (mitLauf)
        o += QStringLiteral("\"Beginn\":%1,\"Benutzer\":%2,\"Bereich\":%3,\"Datei\":%4,")
                 .arg(JsonText(s.Beginn.toString(Qt::ISODate)), JsonText(s.Benutzer), JsonText(s.Bereich),
                      JsonText(s.Datei));
    else
        o += QStringLiteral("\"Tag\":%1,").arg(JsonText(s.Beginn.date().toString(Qt::ISODate)));
    // The counts fill %1 to %4 one after another and the last call fills the remaining three
    // markers at once. It takes strings, because the speed is either a number or the word null
    // when there is no typing time.
    o += QStringLiteral("\"Zeilen\":%1,\"Richtige Zeilen\":%2,\"Anschläge\":%3,\"Falsche Anschläge\":%4,"
                        "\"Tippzeit in Sekunden\":%5,\"Anschläge pro Minute\":%6,\"Fehler auf 100 Anschläge\":%7")
             .arg(s.Zeilen)
             .arg(s.RichtigeZeilen)
             .arg(s.Anschlaege)
             .arg(s.FalscheAnschlaege)
             .arg(JsonZahl(s.TippSekunden),
                  s.TippSekunden > 0 ? JsonZahl(s.AnschlaegeProMinute()) : QStringLiteral("null"),
                  JsonZahl(s.FehlerProHundert()));
    // Only runs carry this list; a run without confusions gets an empty array, not a missing key.
    if (mitLauf) {
        QStringList v;
        for (const TVerwechslung &w : s.Verwechslungen)
            v << JsonVerwechslung(w);
        o += QStringLiteral(",\"Häufigste Verwechslungen\":[") + v.join(u',') + u']';
    }
    return o + u'}';
}

// Each protocol is handled on its own. If the second of three reports an error, the first and
// third are still imported, but the exit code is ExitFailure, since a later success does not reset
// rc.
int Importieren(const QString &datenbank, const QStringList &dateien, QTextStream &out, QTextStream &err)
{
    TStatistikDb db(datenbank);
    if (!db.Oeffnen()) {
        err << "Die Statistik \"" << datenbank << "\" kann nicht geöffnet werden: " << db.Fehler().text() << '\n';
        return ExitFailure;
    }
    int rc = ExitOk;
    for (const QString &datei : dateien) {
        const TImportErgebnis e = ProtokollImportieren(db, datei);
        if (!e.Fehler.isEmpty()) {
            err << e.Fehler << '\n';
            rc = ExitFailure;
            continue;
        }
        out << datei << ": " << e.Laeufe << (e.Laeufe == 1 ? " Lauf" : " Läufe") << " mit " << e.Zeilen
            << (e.Zeilen == 1 ? " Zeile" : " Zeilen") << " übernommen, " << e.Vorhanden << " schon vorhanden\n";
    }
    return rc;
}

int Run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList rest = args;
    // The two flags are taken out before the arguments are cut at --import, so they are recognised
    // behind it too and do not end up among the protocol names.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    const bool csv = rest.removeAll(QStringLiteral("--csv")) > 0;
    const std::optional<QString> datenbank = OptionWert(rest, QStringLiteral("--datenbank"));
    const std::optional<QString> seit = OptionWert(rest, QStringLiteral("--seit"));
    const std::optional<QString> titel = OptionWert(rest, QStringLiteral("--datei"));
    QStringList importe;
    // Everything behind --import is a protocol name: "--import a.pro b.pro" puts both names into
    // importe and leaves rest empty. Options with a value are fetched before this cut.
    const qsizetype import = rest.indexOf(QStringLiteral("--import"));
    if (import >= 0) {
        importe = rest.mid(import + 1);
        rest = rest.mid(0, import);
    }
    // A missing optional is treated as a wrong call, while an empty string further down means that
    // the option was not given. Whatever is still in rest is unknown, and --import needs at least
    // one name.
    if (!datenbank || !seit || !titel || (json && csv) || !rest.isEmpty() || (import >= 0 && importe.isEmpty())) {
        err << Aufruf;
        return ExitUsage;
    }
    const QString datei = datenbank->isEmpty() ? Vorgabe() : *datenbank;
    // An import ends the command here, before a filter is built or a query object is opened.
    if (!importe.isEmpty())
        return Importieren(datei, importe, out, err);

    TStatistikFilter filter;
    filter.Datei = *titel;
    // Without --seit the date in the filter keeps its initial value; a date that was given but
    // cannot be read is a wrong call, not an unlimited query.
    if (!seit->isEmpty()) {
        filter.Seit = Datum(*seit);
        if (!filter.Seit.isValid()) {
            err << "Das Datum \"" << *seit << "\" ist ungültig; erwartet wird JJJJ-MM-TT oder TT.MM.JJJJ.\n";
            return ExitUsage;
        }
    }
    TStatistikAbfrage a(datei);
    if (!a.Offen()) {
        err << a.Fehler() << '\n';
        return ExitFailure;
    }
    const QVector<TLaufSumme> laeufe = a.Laeufe(filter);
    const QVector<TLaufSumme> tage = a.Tage(filter);
    const QVector<TVerwechslung> verwechslungen = a.Verwechslungen(filter);
    // The error is checked after all three queries and before the first output, so a failed query
    // does not leave half a table or broken JSON behind.
    if (!a.Fehler().isEmpty()) {
        err << a.Fehler() << '\n';
        return ExitFailure;
    }

    if (json) {
        // The separator goes before each element except the first, so no comma is left before the
        // closing bracket. With n = 0 the list is written as an empty pair of brackets. The
        // parameter letzte drops the comma after the list, which JSON does not allow before the
        // closing brace.
        auto liste = [&](const char *name, qsizetype n, const auto &element, bool letzte) {
            out << "\"" << name << "\":[";
            for (qsizetype i = 0; i < n; ++i)
                out << (i ? ",\n" : "\n") << element(i);
            out << "]" << (letzte ? "\n" : ",\n");
        };
        out << "{\n";
        liste(
            "Läufe", laeufe.size(), [&](qsizetype i) { return JsonSumme(laeufe[i], true); }, false);
        liste(
            "Tage", tage.size(), [&](qsizetype i) { return JsonSumme(tage[i], false); }, false);
        liste(
            "Verwechslungen", verwechslungen.size(), [&](qsizetype i) { return JsonVerwechslung(verwechslungen[i]); },
            true);
        out << "}\n";
        return ExitOk;
    }

    // Headings and flags must have the same length: 4 + 6 + 1 headings against 11 flags here, 1 +
    // 6 against 7 in the day table. Only the six sums are right-aligned.
    TTabelle tl{QStringLiteral("Läufe"),
                QStringList{QStringLiteral("Beginn"), QStringLiteral("Benutzer"), QStringLiteral("Bereich"),
                            QStringLiteral("Datei")} +
                    SummenSpalten + QStringList{QStringLiteral("Häufigste Verwechslungen")},
                {false, false, false, false, true, true, true, true, true, true, false},
                {}};
    for (const TLaufSumme &s : laeufe)
        tl.Zeilen << Werte(s, true);
    TTabelle tt{QStringLiteral("Tage"),
                QStringList{QStringLiteral("Tag")} + SummenSpalten,
                {false, true, true, true, true, true, true},
                {}};
    for (const TLaufSumme &s : tage)
        tt.Zeilen << Werte(s, false);
    TTabelle tv{QStringLiteral("Verwechslungen"),
                {QStringLiteral("Erwartet"), QStringLiteral("Getippt"), QStringLiteral("Anzahl")},
                {false, false, true},
                {}};
    // CSV keeps the raw character for further processing, where Csv quotes a space; the text form
    // names it through Zeichen.
    for (const TVerwechslung &w : verwechslungen)
        tv.Zeilen << QStringList{csv ? w.Erwartet : Zeichen(w.Erwartet), csv ? w.Getippt : Zeichen(w.Getippt),
                                 QString::number(w.Anzahl)};
    if (csv) {
        CsvTabelle(tl, out, true);
        CsvTabelle(tt, out, false);
        CsvTabelle(tv, out, false);
    } else {
        Text(tl, out);
        Text(tt, out);
        Text(tv, out);
    }
    return ExitOk;
}

// The initialiser of this constant enters the command in the registry during static
// initialisation; the stored bool itself carries no further state.
const bool registered = CliRegistry::Add({
    QStringLiteral("statistik"),
    QStringLiteral("statistik [--datenbank DATEI] [--seit DATUM] [--datei TITEL] [--json|--csv]"),
    QStringLiteral("Tempo, Fehler und Verwechslungen aus der Statistik eines Lernenden"),
    QStringLiteral("Zeigt die Statistik, die Tastwerk beim Training führt: jeden Lauf und jeden Tag mit\n"
                   "Zeilen, Anschlägen, Anschlägen pro Minute und Fehlern auf 100 Anschläge, dazu die Tabelle\n"
                   "der Verwechslungen (erwartet, getippt, wie oft; ein leeres Feld heißt: fehlt oder zu viel).\n"
                   "Die Datei wird nur gelesen; eine von einem anderen Rechner kopierte Datei genügt.\n"
                   "Als Fehler zählt jedes falsche, überzählige oder falsch geschriebene Zeichen bei einem\n"
                   "falschen Enter; fehlt das Ende einer zu früh abgeschickten Zeile, zählt das einmal.\n"
                   "Pausen über 10 Sekunden und die Zeit, in der vorgelesen wird, zählen nicht als Tippzeit.\n\n"
                   "  --datenbank DATEI   die Statistik-Datei (Vorgabe: Statistik.sqlite im Tastwerk-Ordner\n"
                   "                      der Benutzerdaten)\n"
                   "  --seit DATUM        nur Läufe ab diesem Tag (JJJJ-MM-TT oder TT.MM.JJJJ)\n"
                   "  --datei TITEL       nur Läufe dieser Trainingsdatei (ihr Titel)\n"
                   "  --json              Ausgabe als JSON\n"
                   "  --csv               Ausgabe als CSV (Semikolon, Dezimalkomma), eine Tabelle nach der anderen\n"
                   "  --import PROTOKOLL...  übernimmt Trainingsprotokolle (*.pro) in die Statistik; ein\n"
                   "                      zweites Mal übernimmt nichts doppelt. Protokolle haben keine\n"
                   "                      Zeiten: diese Läufe haben Fehler, aber kein Tempo."),
    Run,
});

} // namespace
