#pragma once
// Escape's state, tracked from the application's own key events.
#include "IKeyState.h"

#include <QObject>

class TQtKeyState : public QObject, public IKeyState
{
public:
    explicit TQtKeyState(QObject *parent = nullptr);
    bool EscapeDown() const override { return FEscapeDownS; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FEscapeDownS = false;
};
