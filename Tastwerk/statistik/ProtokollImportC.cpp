/*
 * Turns the text of a training log into runs with line attempts and stores them in the statistics
 * database. ProtokollLesen goes through the log entry by entry, gathers the wrong Enters of a line
 * in TOffeneZeile and lets Versuch make one attempt of them when the line is finished or left.
 * ProtokollImportieren reads the log before it touches the database, skips runs that are already
 * there and writes the others in a single transaction, so a failure leaves none of them behind.
 */
#include "ProtokollImportC.h"

#include "KwTextFile.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Words the learner need not type again after a wrong Enter: the whole correct words.
qsizetype Behalten(const QString &getippt, const QString &soll)
{
    qsizetype i = 0;
    const qsizetype n = std::min(getippt.size(), soll.size());
    while (i < n && getippt.at(i) == soll.at(i))
        ++i;
    // The typed text is kept whole if it covers the line or stops just before a space: "das" for
    // "das haus" keeps 3 characters.
    if (i == soll.size() || (i < soll.size() && i == getippt.size() && soll.at(i) == u' '))
        return i;
    // Otherwise the count goes back to the start of the word with the error: "das hut" agrees with
    // "das haus" for 5 characters and keeps 4, the space included.
    while (i > 0 && soll.at(i - 1) != u' ')
        --i;
    return i;
}

// A line still being worked on, with the wrong attempts since it was first met. Nr is -1 while no
// line is open.
struct TOffeneZeile
{
    int Nr = -1;
    QString Text;
    QStringList Falsch; // typed texts of the wrong Enters
};

// Estimates the keystrokes of a line from its typed texts. For "das haus" with one wrong "das
// hut", the wrong try counts 7 + 1 for Enter, and the right one 8 - 4 + 1 = 5, together 13.
TZeilenVersuch Versuch(const TOffeneZeile &z, bool richtig, const QDateTime &zeit)
{
    TZeilenVersuch v;
    v.Ende = zeit;
    v.Zeile = z.Nr;
    v.Text = z.Text;
    v.Richtig = richtig;
    v.FalscheEnter = int(z.Falsch.size());
    qsizetype behalten = 0;
    for (const QString &g : z.Falsch) {
        // A text shorter than the kept part counts no characters, only the Enter.
        v.Anschlaege += int(std::max<qsizetype>(g.size() - behalten, 0) + 1);
        const QVector<TAbweichung> a = ZeileAbgleichen(g, z.Text, true);
        // A wrong Enter counts at least one wrong keystroke, even if the comparison finds none.
        v.FalscheAnschlaege += std::max(1, FalscheAnschlaege(a, z.Text.size()));
        VerwechslungenZaehlen(a, v.Verwechslungen);
        behalten = Behalten(g, z.Text);
    }
    if (richtig)
        v.Anschlaege += int(z.Text.size() - behalten + 1);
    // Wrong keystrokes may not exceed the keystrokes, or the error rate would pass 100.
    v.FalscheAnschlaege = std::min(v.FalscheAnschlaege, v.Anschlaege);
    return v;
}

} // namespace

QVector<TImportLauf> ProtokollLesen(const QString &text)
{
    static const QRegularExpression kopf(QStringLiteral("^Tastwerk-Protokoll vom (\\d\\d\\.\\d\\d\\.\\d{4}):$"));
    static const QRegularExpression zeit(QStringLiteral("^(Startzeit|Fortsetzungs-Zeit): (\\d\\d:\\d\\d:\\d\\d)$"));
    static const QRegularExpression zeile(
        QStringLiteral("^Zeile: (\\d+)/\\d+ \\((Richtig|Falsch|Übersprungen|Zurückgesprungen)\\)$"));

    QVector<TImportLauf> laeufe;
    QDate datum;
    TLaufKopf kopfDaten;
    TOffeneZeile offen;
    QString art;
    bool inLauf = false;
    // CR LF stands first in the pattern. Split at CR and LF singly, it would leave an empty entry
    // between a line and its text, and the look at the next entry would miss it.
    const QStringList eintraege = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const QString &e = eintraege.at(i);
        auto wert = [&](const QString &praefix) { return e.mid(praefix.size()); };
        QRegularExpressionMatch m;
        if ((m = kopf.match(e)).hasMatch()) {
            datum = QDate::fromString(m.captured(1), QStringLiteral("dd.MM.yyyy"));
            kopfDaten = {};
            // Line entries are ignored until a time entry opens a run under the new header.
            inLauf = false;
        } else if (e.startsWith(u"Benutzername: ")) {
            kopfDaten.Benutzer = wert(QStringLiteral("Benutzername: "));
        } else if (e.startsWith(u"Trainingsbereich: ")) {
            kopfDaten.Bereich = wert(QStringLiteral("Trainingsbereich: "));
        } else if (e.startsWith(u"Trainingstitel: ")) {
            kopfDaten.Datei = wert(QStringLiteral("Trainingstitel: "));
        } else if ((m = zeit.match(e)).hasMatch() && datum.isValid()) {
            // A continuation may be on a later day; the log does not say, so the header's day is taken.
            kopfDaten.Beginn = QDateTime(datum, QTime::fromString(m.captured(2), QStringLiteral("hh:mm:ss")));
            // Each start or continuation time opens a run of its own with a copy of the header
            // data read so far.
            laeufe.append({kopfDaten, {}});
            offen = {};
            inLauf = true;
        } else if (inLauf && (m = zeile.match(e)).hasMatch()) {
            const int nr = m.captured(1).toInt();
            art = m.captured(2);
            // The text is taken from the entry after the line entry, and ++i steps over it so that
            // it is not examined again.
            QString text = i + 1 < eintraege.size() && eintraege.at(i + 1).startsWith(u"Text: ")
                               ? eintraege.at(++i).mid(6)
                               : QString();
            // Repeated tries at the same line share one record; another number or text starts a
            // new one.
            if (offen.Nr != nr || offen.Text != text)
                offen = {nr, text, {}};
            TImportLauf &lauf = laeufe.last();
            if (art == u"Falsch") {
                if (i + 1 < eintraege.size() && eintraege.at(i + 1).startsWith(u"Getippt: "))
                    offen.Falsch << eintraege.at(++i).mid(9);
            } else if (art == u"Richtig") {
                // The log gives times only for the start of a run, so its attempts carry that
                // time.
                lauf.Zeilen.append(Versuch(offen, true, lauf.Kopf.Beginn));
                offen = {};
            } else {
                // Leaving a line counts as an attempt only where something wrong was typed.
                if (!offen.Falsch.isEmpty())
                    lauf.Zeilen.append(Versuch(offen, false, lauf.Kopf.Beginn));
                offen = {};
            }
        }
    }
    // Runs without a single attempt are dropped, so the import creates no empty ones.
    laeufe.removeIf([](const TImportLauf &l) { return l.Zeilen.isEmpty(); });
    return laeufe;
}

TImportErgebnis ProtokollImportieren(TStatistikDb &db, const QString &proDatei)
{
    TImportErgebnis ergebnis;
    QString text;
    try {
        text = LoadTextFromFile(proDatei);
    } catch (const std::exception &) {
        ergebnis.Fehler = QStringLiteral("Das Protokoll \"%1\" kann nicht gelesen werden.").arg(proDatei);
        return ergebnis;
    }
    const QVector<TImportLauf> laeufe = ProtokollLesen(text);
    // A database that is already open is used as it is; one opened here stays open for the caller.
    if (!db.Offen() && !db.Oeffnen()) {
        ergebnis.Fehler = QStringLiteral("Die Statistik kann nicht geöffnet werden: %1").arg(db.Fehler().text());
        return ergebnis;
    }
    if (!db.Beginnen()) {
        ergebnis.Fehler = QStringLiteral("Die Statistik kann nicht geschrieben werden: %1").arg(db.Fehler().text());
        return ergebnis;
    }
    for (const TImportLauf &l : laeufe) {
        // A run recorded live while the log was written is the same run.
        QSqlQuery q(db.Db());
        // Only runs without a source are compared here. A start within 60 seconds either way
        // counts as the same run, since the log and the database may have noted it at slightly
        // different moments.
        q.prepare(QStringLiteral("SELECT 1 FROM laeufe WHERE quelle IS NULL AND benutzer = ? AND bereich = ?"
                                 " AND datei = ? AND beginn BETWEEN ? AND ?"));
        for (const QVariant &x : {QVariant(l.Kopf.Benutzer), QVariant(l.Kopf.Bereich), QVariant(l.Kopf.Datei),
                                  QVariant(l.Kopf.Beginn.addSecs(-60).toString(Qt::ISODate)),
                                  QVariant(l.Kopf.Beginn.addSecs(60).toString(Qt::ISODate))})
            q.addBindValue(x);
        if (q.exec() && q.next()) {
            ++ergebnis.Vorhanden;
            continue;
        }
        // The source is built from user, area, file and start time, so a second import of the same
        // log yields the same text and can be recognised.
        const QString quelle =
            QStringLiteral("protokoll:%1|%2|%3|%4")
                .arg(l.Kopf.Benutzer, l.Kopf.Bereich, l.Kopf.Datei, l.Kopf.Beginn.toString(Qt::ISODate));
        const qint64 id = db.LaufAnlegen(l.Kopf, quelle);
        // A positive id is a new run, 0 a run with this source that already exists, and a negative
        // one an error.
        bool ok = id >= 0;
        if (id == 0) {
            ++ergebnis.Vorhanden;
            continue;
        }
        for (qsizetype k = 0; ok && k < l.Zeilen.size(); ++k)
            ok = db.ZeileSchreiben(id, l.Zeilen.at(k));
        if (!ok) {
            db.Zuruecknehmen();
            // The counts are cleared too, because the runs counted so far were rolled back.
            ergebnis = {};
            ergebnis.Fehler = QStringLiteral("Die Statistik kann nicht geschrieben werden: %1").arg(db.Fehler().text());
            return ergebnis;
        }
        ++ergebnis.Laeufe;
        ergebnis.Zeilen += int(l.Zeilen.size());
    }
    if (!db.Festschreiben()) {
        db.Zuruecknehmen();
        ergebnis = {};
        ergebnis.Fehler = QStringLiteral("Die Statistik kann nicht geschrieben werden: %1").arg(db.Fehler().text());
    }
    return ergebnis;
}
