/*
 * Sets up German for Qt's own texts and number formats, and reports a failed start.
 */
#include "KwDeutsch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>

void QtAufDeutsch()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Lives as long as the application; a missing translation leaves Qt's English texts.
    auto *qt = new QTranslator(QCoreApplication::instance());
    // An uninstalled translator stays a child of the application and is freed with it.
    if (qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

int StartFehlerMelden(const QString &programm, const QString &text)
{
    // Written and flushed first, because exec() blocks until the box is closed. The box needs an
    // existing QApplication.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, programm, text, QMessageBox::Ok);
    box.setAccessibleName(programm);
    box.exec();
    return 1;
}
