#include "QtKeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void Send(QEvent::Type type, int key, bool autoRepeat = false)
{
    QObject target;
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &event);
}

TEST(QtKeyState, TracksEscapeFromTheApplicationsKeyEvents)
{
    TQtKeyState keys;
    EXPECT_FALSE(keys.EscapeDown());
    Send(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(keys.EscapeDown());
    Send(QEvent::KeyPress, Qt::Key_A);
    Send(QEvent::KeyRelease, Qt::Key_Escape, true); // key repeat is no release
    EXPECT_TRUE(keys.EscapeDown());
    Send(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(keys.EscapeDown());
    Send(QEvent::KeyPress, Qt::Key_Escape);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivate);
    EXPECT_FALSE(keys.EscapeDown()) << "the release would go to another program";
}

} // namespace
