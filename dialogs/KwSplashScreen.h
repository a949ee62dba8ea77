#pragma once
// A borderless picture in the middle of the screen while the trainer starts.
#include <QWidget>
#include <functional>

#include "KwTimer.h"

class QLabel;

class TSplashScreenForm : public QWidget
{
    Q_OBJECT
public:
    TSplashScreenForm(QWidget *owner, const QString &filename, const TTimerFabrik &timerMachen = QtTimerMachen);

    QLabel *Image1;
    std::unique_ptr<ITimer> Timer1;

    // The splash file beside a program file: its extension replaced by ".ss".
    static QString SplashFilename(const QString &programFile);
    // Loads the picture as JPEG, else as BMP; the client area takes its size.
    bool LoadPicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1Timer();

    QString FFilename;
};

// Waits at most maxMs for the background load; true once it has ended.
using TLadenWarten = std::function<bool(int maxMs)>;

// Shows the splash of programFile (if it exists) for at least about 1.25 s and until the load
// has ended, processing events at least every 25 ms; then hides and frees it.
void SplashZeigen(const QString &programFile, const TLadenWarten &geladen);
