#pragma once
// Escape's state: seen in the application's own key events and, on X11, confirmed by asking the
// X server which keys are down. A release can get lost (a screen reader's accessibility bridge
// holds key events, a dialog closes on the press), so a remembered press alone never keeps
// Escape down for long: without X it ends on a focus change or after a short time.
#include "IKeyState.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

class TQtKeyState : public QObject, public IKeyState
{
public:
    // xDisplay: the X display to ask ("" for $DISPLAY); a null QByteArray asks no X server.
    explicit TQtKeyState(QObject *parent = nullptr, const QByteArray &xDisplay = QByteArray());
    ~TQtKeyState() override;
    bool EscapeDown() const override;

    // Without an X server, a press counts this long (key repeat renews it while the key is held).
    static constexpr qint64 RememberMs = 1000;
    // Milliseconds of a steady clock; tests replace it.
    std::function<qint64()> Now;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TXServer;
    mutable bool FEscapeDownS = false;
    qint64 FPressedAt = 0;
    std::unique_ptr<TXServer> FX;
};
