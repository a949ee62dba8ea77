// A second process on the statistics database.
//
//   tw_statistik_helper sperren <datei>    holds a write transaction: prints "GESPERRT", then
//                                          keeps it until its standard input closes
//   tw_statistik_helper schreiben <datei>  writes line after line through the store; after each
//                                          line is committed prints its number, until killed
#include "StatistikSpeicherC.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString datei = args.at(2);
    if (args.at(1) == u"sperren") {
        TStatistikDb db(datei);
        if (!db.Oeffnen() || !db.Beginnen())
            return 1;
        QSqlQuery(db.Db()).exec(QStringLiteral("UPDATE laeufe SET zeilen = zeilen"));
        std::printf("GESPERRT\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        db.Zuruecknehmen();
        return 0;
    }
    if (args.at(1) == u"schreiben") {
        TStatistikSpeicher speicher(datei);
        speicher.LaufBeginnen({QDateTime::currentDateTime(), QStringLiteral("lena"), QStringLiteral("Grundkurs"),
                               QStringLiteral("Lektion 1")});
        for (int i = 1; i <= 100000; ++i) {
            TZeilenVersuch v;
            v.Ende = QDateTime::currentDateTime();
            v.Zeile = i;
            v.Text = QStringLiteral("Der Hund bellt.");
            v.Anschlaege = 16;
            v.TippMs = 4000;
            v.Richtig = true;
            v.Verwechslungen = {{QStringLiteral("e"), QStringLiteral("r"), 1}};
            speicher.ZeileSpeichern(v);
            if (!speicher.Warten())
                return 1;
            std::printf("%d\n", i);
            std::fflush(stdout);
            // The next line is being typed.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    return 2;
}
