#include "KwDeutsch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void QtAufDeutsch()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lives as long as the application; a missing translation leaves Qt's English texts.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}
