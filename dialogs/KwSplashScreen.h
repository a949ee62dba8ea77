#pragma once
// A borderless picture in the middle of the screen while the trainer starts.
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

class TSplashScreenForm : public QWidget
{
    Q_OBJECT
public:
    TSplashScreenForm(QWidget *owner, const QString &filename);

    QLabel *Image1;
    QTimer *Timer1;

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

// Shows the splash of programFile (if it exists) for at least about 1.25 s and while
// loading() is true, processing events meanwhile; then hides and frees it.
void SplashZeigen(const QString &programFile, const std::function<bool()> &loading);
