/*
 * Shows a start picture found beside the program file and keeps it up while the program loads.
 * SplashZeigen drives it without a running event loop, alternating short waits with event
 * processing. Showing the window loads the picture; if that fails, a timer closes the window
 * again.
 */
#include "KwSplashScreen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QThread>

// The size set here only holds until LoadPicture adopts the picture's own. The timer is created
// but not started.
TSplashScreenForm::TSplashScreenForm(QWidget *owner, const QString &filename, const TTimerFabrik &timerMachen)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint), FFilename(filename)
{
    setWindowTitle(QStringLiteral("SplashScreen"));
    setAccessibleName(QStringLiteral("Tastwerk startet"));
    resize(347, 240);
    Image1 = new QLabel(this);
    Image1->setGeometry(rect());
    Timer1 = timerMachen(1, [this] { Timer1Timer(); });
}

QString TSplashScreenForm::SplashFilename(const QString &programFile)
{
    const QFileInfo fi(programFile);
    // Only the last extension is replaced: "prog.v2.exe" leads to "prog.v2.ss".
    return fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".ss");
}

bool TSplashScreenForm::LoadPicture()
{
    if (!QFileInfo::exists(FFilename))
        return false;
    QImage image;
    // The formats are named explicitly because the ".ss" extension tells nothing about the
    // content. If neither decodes, the image stays null.
    for (const char *format : {"JPEG", "BMP"}) {
        QImageReader reader(FFilename, format);
        if (reader.read(&image))
            break;
    }
    if (image.isNull())
        return false;
    Image1->setPixmap(QPixmap::fromImage(image));
    resize(image.size());
    Image1->setGeometry(rect());
    return true;
}

void TSplashScreenForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!LoadPicture())
        Timer1->Start();
    // Centring comes after loading, since the picture changes the window's size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashScreenForm::Timer1Timer()
{
    Timer1->Stop();
    close();
}

void SplashZeigen(const QString &programFile, const TLadenWarten &geladen)
{
    const QString file = TSplashScreenForm::SplashFilename(programFile);
    TSplashScreenForm *splash = nullptr;
    if (QFileInfo::exists(file)) {
        splash = new TSplashScreenForm(nullptr, file);
        splash->show();
        splash->repaint();
        // 50 rounds of 25 ms make about 1.25 s. The loop ends early once the window is closed, for
        // example by the timer.
        for (int i = 0; i < 50 && splash->isVisible(); ++i) {
            QThread::msleep(25);
            QCoreApplication::processEvents();
        }
    }
    // Waiting on the load instead of sleeping lets the window come up the moment it ends.
    while (geladen && !geladen(25))
        QCoreApplication::processEvents();
    if (splash) {
        splash->hide();
        delete splash;
    }
}
