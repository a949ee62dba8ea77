/*
 * Checks how TQtKeyState answers whether Escape is down. It picks up key events sent to unrelated
 * objects in the application, so it must be constructed before the events it should notice.
 * Without an X server the answer rests on the remembered press, which a release, elapsed time, a
 * focus change or deactivation ends; with a display the server's key state has the last word. The
 * tests replace its Now function to control time.
 */
#include "QtKeyState.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The target is a throwaway object: the key state sees the event on its way through the
// application, not at a receiver. sendEvent delivers synchronously, so the state can be queried
// right after the call.
void Send(QEvent::Type type, int key, bool autoRepeat = false)
{
    QObject target;
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&target, &event);
}

void SendPlain(QEvent::Type type)
{
    QEvent event(type);
    QObject target;
    QCoreApplication::sendEvent(
        type == QEvent::ApplicationDeactivate ? static_cast<QObject *>(QCoreApplication::instance()) : &target, &event);
}

// Time moved by hand; the lambdas put into Now hold it by reference, so changing Ms takes effect
// at the next query.
struct Clock
{
    qint64 Ms = 0;
};

TEST(QtKeyState, TracksEscapeFromTheApplicationsKeyEvents)
{
    TQtKeyState keys;
    Clock clock;
    keys.Now = [&clock] { return clock.Ms; };
    EXPECT_FALSE(keys.EscapeDown());
    Send(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(keys.EscapeDown());
    // Another key's press must leave the remembered Escape alone.
    Send(QEvent::KeyPress, Qt::Key_A);
    Send(QEvent::KeyRelease, Qt::Key_Escape, true); // key repeat is no release
    EXPECT_TRUE(keys.EscapeDown());
    Send(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(keys.EscapeDown());
}

// A press whose release never arrives must not keep Escape down: waiting loops would spin forever.
TEST(QtKeyState, ALostReleaseEndsWithoutAnXServer)
{
    struct Case
    {
        const char *what;
        std::function<void(Clock &)> after;
    };
    const Case cases[] = {
        {"time passes", [](Clock &c) { c.Ms += TQtKeyState::RememberMs + 1; }},
        {"a dialog closes and the focus moves", [](Clock &) { SendPlain(QEvent::FocusIn); }},
        {"another program is activated", [](Clock &) { SendPlain(QEvent::ApplicationDeactivate); }},
    };
    for (const Case &k : cases) {
        // A new object per case, so that no earlier press or ending carries over.
        TQtKeyState keys;
        Clock clock;
        keys.Now = [&clock] { return clock.Ms; };
        Send(QEvent::KeyPress, Qt::Key_Escape);
        ASSERT_TRUE(keys.EscapeDown()) << k.what;
        k.after(clock);
        EXPECT_FALSE(keys.EscapeDown()) << k.what;
    }

    // Held down, the key repeats and so stays down.
    TQtKeyState keys;
    Clock clock;
    keys.Now = [&clock] { return clock.Ms; };
    Send(QEvent::KeyPress, Qt::Key_Escape);
    for (int i = 0; i < 5; ++i) {
        // After five rounds the clock stands at about two and a half times RememberMs, yet the
        // latest press is always recent. Escape stays down only if each repeat renews the time;
        // counting from the first press would fail on a later round.
        clock.Ms += TQtKeyState::RememberMs / 2;
        Send(QEvent::KeyPress, Qt::Key_Escape, true);
        EXPECT_TRUE(keys.EscapeDown()) << "repeat " << i;
    }
}

// On X11 the server's key map decides: a press seen without its release is no held key.
TEST(QtKeyState, AsksTheXServerWhetherEscapeIsDown)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty()) {
        if (tw::test::liveTestsRequired())
            FAIL() << "Xvfb oder xdotool fehlt";
        GTEST_SKIP() << "Xvfb or xdotool not installed";
    }
    // If an ASSERT leaves the test early, the QProcess destructor kills the server.
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    ASSERT_TRUE(server.waitForStarted(5000));
    QByteArray out;
    while (!out.contains('\n') && server.waitForReadyRead(10000))
        out += server.readAllStandardOutput();
    ASSERT_TRUE(out.contains('\n')) << "Xvfb did not report its display";
    const QByteArray display = ':' + out.trimmed();
    const auto xdo = [&](const QString &action) {
        QProcess p;
        // DISPLAY is set for the child only; the test process keeps its own environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        p.setProcessEnvironment(env);
        p.start(xdotool, {action, QStringLiteral("Escape")});
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };

    {
        // The scope destroys the key state before its server is stopped.
        TQtKeyState keys(nullptr, display);
        keys.Now = [] { return qint64(0); }; // time alone would never end it here
        // This press exists only as a Qt event, so the server contradicts it.
        Send(QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_FALSE(keys.EscapeDown()) << "the X server has no key down";

        ASSERT_TRUE(xdo(QStringLiteral("keydown")));
        // Now both agree: the server holds the key and a press event was seen.
        Send(QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_TRUE(keys.EscapeDown());
        ASSERT_TRUE(xdo(QStringLiteral("keyup")));
        EXPECT_FALSE(keys.EscapeDown()) << "released at the server, no release event seen";
    }
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace
