// Tastwandler: turns texts into training files for Tastwerk.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "EinzelInstanz.h"
#include "Haupt.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tastwandler"));
    QApplication::setDesktopFileName(QStringLiteral("tastwandler"));

    // A second start only brings the running converter to the front.
    TEinzelInstanz instanz(QStringLiteral("Tastwerk-Zeilenkonverter V1.12"));
    if (!instanz.Beanspruchen()) {
        instanz.NachVorneBitten();
        return 0;
    }

    // The standard dialogs and boxes speak German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qt;
    if (qt.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);

    TForm1 form;
    QObject::connect(&instanz, &TEinzelInstanz::NachVorneGebeten, &form, &TForm1::NachVorne);
    form.show();
    return app.exec();
}
