// Live test against a private Xvfb server (no window manager): skipped where Xvfb is
// missing, failed then in CI.
#include "TestSupport.h"
#include "X11WindowSystem.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Gives each test a server and a client connection of its own: SetUp starts Xvfb and connects,
// MakeWindow creates titled windows over that connection, TearDown closes both. GoogleTest calls
// TearDown even after a skip or a failed assertion in SetUp, so it has to cope with a null FConn
// and a server that never started.
class X11Windows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            if (tw::test::liveTestsRequired())
                FAIL() << "Xvfb fehlt";
            GTEST_SKIP() << "Xvfb not installed";
        }
        // -displayfd 1: the server picks a free display and prints its number.
        FServer.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        ASSERT_TRUE(FServer.waitForStarted(5000));
        QByteArray out;
        // The number may arrive in pieces; only the newline shows it is complete. A timeout or the
        // server's exit ends the loop as well.
        while (!out.contains('\n') && FServer.waitForReadyRead(10000))
            out += FServer.readAllStandardOutput();
        ASSERT_TRUE(out.contains('\n')) << "Xvfb did not report its display";
        // An output of "99\n" becomes ":99".
        FDisplay = ':' + out.trimmed();
        FConn = xcb_connect(FDisplay.constData(), nullptr);
        // xcb_connect never returns null; a failed connection shows only in its error state.
        ASSERT_FALSE(xcb_connection_has_error(FConn));
        FScreen = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data;
    }

    void TearDown() override
    {
        if (FConn)
            xcb_disconnect(FConn);
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            FServer.waitForFinished(5000);
        }
    }

    xcb_window_t MakeWindow(const char *utf8Title)
    {
        const xcb_window_t w = xcb_generate_id(FConn);
        xcb_create_window(FConn, XCB_COPY_FROM_PARENT, w, FScreen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, FScreen->root_visual, 0, nullptr);
        // The second argument 0 of xcb_intern_atom creates a missing atom, needed on a fresh
        // server where nobody may have used the name yet.
        const auto atom = [&](const char *name) {
            xcb_intern_atom_reply_t *r =
                xcb_intern_atom_reply(FConn, xcb_intern_atom(FConn, 0, uint16_t(strlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(r);
            return a;
        };
        // Format 8 makes the length a byte count, so the two-byte ü counts as two.
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            uint32_t(strlen(utf8Title)), utf8Title);
        xcb_map_window(FConn, w);
        // xcb buffers requests. Waiting for this reply makes sure the server has handled the
        // window, its title and the mapping before another connection looks.
        free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr)); // round trip
        return w;
    }

    QProcess FServer;
    QByteArray FDisplay;
    xcb_connection_t *FConn = nullptr;
    xcb_screen_t *FScreen = nullptr;
};

TEST_F(X11Windows, FindsTitlesAndBringsAWindowToTheFront)
{
    const xcb_window_t a = MakeWindow("Grundkurs - Tastwerk V1.31");
    const xcb_window_t b = MakeWindow("Zeilen \xC3\xBC - Editor");
    auto ws = TX11WindowSystem::Connect(FDisplay);
    ASSERT_TRUE(ws);
    const QList<TWindowInfo> list = ws->TopLevelWindows();
    ASSERT_EQ(list.size(), 2);
    // A new window is stacked above its siblings, so b, created last, leads the list.
    EXPECT_EQ(list[0].Handle, b); // topmost first
    EXPECT_EQ(list[0].Title, QStringLiteral("Zeilen ü - Editor"));
    EXPECT_EQ(list[1].Title, QStringLiteral("Grundkurs - Tastwerk V1.31"));
    EXPECT_TRUE(ws->IsWindow(a));
    EXPECT_FALSE(ws->IsWindow(0x7FFFFFF));
    EXPECT_FALSE(ws->IsMinimized(a));

    ws->RaiseAndActivate(a);
    EXPECT_EQ(ws->ForegroundWindow(), a);
    // value(0) gives a default entry if the list is empty, so the check fails instead of aborting
    // the program.
    EXPECT_EQ(ws->TopLevelWindows().value(0).Handle, a);
}

} // namespace
