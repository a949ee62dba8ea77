/*
 * Tests how a second program start hands a command to the running instance through a registry key,
 * using fakes for registry, instance lock and window list. The second start writes the command
 * values; the running instance reads and removes them, and its watch thread turns them into window
 * messages. A recorder object takes the place of the main window. Commands already present when
 * the watch starts are stale and get dropped, so the thread tests wait for the key to vanish
 * before they write a new one.
 */
#include "FakeRegistry.h"
#include "FakeSingleInstance.h"
#include "FakeWindowSystem.h"
#include "KwRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString SetFocusName = QStringLiteral("ProgramSetFocus");

// Plays the program window: it keeps each program message in order of arrival and replies with a
// preset answer.
class TRecorder : public QObject
{
public:
    QList<std::pair<int, QString>> Messages;
    // 0 means accepted; the copy-data test sets 1 to refuse.
    qintptr Answer = 0;
    bool event(QEvent *e) override
    {
        // Other events go to the base class. The cast below is valid only after this check of the
        // event type.
        if (e->type() != TProgramMessageEvent::EventType())
            return QObject::event(e);
        auto *m = static_cast<TProgramMessageEvent *>(e);
        Messages.append({m->Msg, m->Data});
        m->Result = Answer;
        return true;
    }
};

// Runs the event loop of the calling thread until the condition holds or the time is up. Messages
// from the watch thread reach the recorder only while events are processed here, so merely
// sleeping would never see them.
template <typename F>
bool WaitFor(F done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TRegValue Str(const QString &name, const QString &text)
{
    return TRegValue{name, TRegType::String, 0, text};
}

TEST(HandOff, RecordOperations)
{
    TRegistrySettings s;
    s.SetData(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_EQ(s.Parameters, QStringLiteral("a"));
    EXPECT_EQ(s.SetFocus, QStringLiteral("b"));
    EXPECT_EQ(s.Close, QStringLiteral("c"));
    // An empty argument becomes "1", because an empty field stands for no command at all.
    EXPECT_EQ(TRegistrySettings::rsSetFocus({}).SetFocus, QStringLiteral("1"));
    EXPECT_EQ(TRegistrySettings::rsSetFocus(QStringLiteral("x")).SetFocus, QStringLiteral("x"));
    EXPECT_TRUE(TRegistrySettings::rsSetFocus({}).Parameters.isEmpty());
    EXPECT_EQ(TRegistrySettings::rsClose({}), (TRegistrySettings{{}, {}, QStringLiteral("1")}));
    EXPECT_EQ(TRegistrySettings::rsParameters(QStringLiteral("p")), (TRegistrySettings{QStringLiteral("p"), {}, {}}));
}

TEST(HandOff, CommandLineParametersJoinTheTrimmedArguments)
{
    const QString prog = QStringLiteral("Tastwerk");
    // Arguments are trimmed and joined with a bar, without the program name: " a " and "b" give
    // "a|b". An empty argument at the front or in the middle leaves no extra bar.
    struct Case
    {
        QStringList args;
        QString expected;
    } cases[] = {
        {{prog}, {}},
        {{prog, " a ", "b"}, "a|b"},
        {{prog, "a", "", "b"}, "a|b"},
        {{prog, "a", " "}, "a|"}, // a trailing empty parameter leaves a trailing "|"
        {{prog, "", "a"}, "a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLineParameters({}, c.args), c.expected) << c.args.join(u',').toStdString();
    // A text passed in explicitly takes precedence over the argument list.
    EXPECT_EQ(CommandLineParameters(QStringLiteral("x"), {prog, "a"}), QStringLiteral("x"));
}

TEST(HandOff, WriteThenReadTakesTheCommandAndRemovesTheKey)
{
    TFakeRegistry reg;
    EXPECT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwerk"), TRegistrySettings()));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk"))); // nothing to do, nothing made

    // A leading backslash names the same key, as the lookup without it shows.
    ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("\\Tastwerk"), TRegistrySettings::rsSetFocus({})));
    EXPECT_EQ(reg.Key(QStringLiteral("Tastwerk")).Find(SetFocusName)->Text, QStringLiteral("1"));

    TRegistrySettings s;
    // Filled with old values to show that a read replaces all three fields, also those for which
    // the key holds no value.
    s.SetData(QStringLiteral("alt"), QStringLiteral("alt"), QStringLiteral("alt"));
    EXPECT_TRUE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    EXPECT_EQ(s, (TRegistrySettings{{}, QStringLiteral("1"), {}}));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk")));
    // The second read finds no key: it returns false and leaves the record empty.
    EXPECT_FALSE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(HandOff, ForeignValuesStayAndKeepTheKey)
{
    TFakeRegistry reg;
    // A value the hand-off doesn't know must survive the read. It also keeps the key alive, which
    // is otherwise removed once it is empty.
    reg.SetValue(QStringLiteral("Tastwerk"), Str(QStringLiteral("Fremd"), QStringLiteral("x")));
    reg.SetValue(QStringLiteral("Tastwerk"), Str(QStringLiteral("ProgramParameters"), QStringLiteral("p")));
    reg.SetValue(QStringLiteral("Tastwerk"), Str(SetFocusName, QStringLiteral("1")));
    TRegistrySettings s;
    EXPECT_TRUE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    EXPECT_EQ(s, (TRegistrySettings{QStringLiteral("p"), QStringLiteral("1"), {}}));
    EXPECT_EQ(reg.Key(QStringLiteral("Tastwerk")).Names(), QStringList{"Fremd"});

    // Only foreign values: nothing taken, the key stays.
    EXPECT_FALSE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Tastwerk")));
}

TEST(HandOff, ARegistryErrorLeavesTheRestInPlace)
{
    TFakeRegistry reg;
    reg.SetValue(QStringLiteral("Tastwerk"), Str(SetFocusName, QStringLiteral("1")));
    // The close command has the wrong type, so the read fails at that value. The focus value was
    // already taken by then, and the failed one stays in the key.
    reg.SetValue(QStringLiteral("Tastwerk"), TRegValue{QStringLiteral("ProgramClose"), TRegType::DWord, 1, {}});
    TRegistrySettings s;
    EXPECT_FALSE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    EXPECT_EQ(reg.Key(QStringLiteral("Tastwerk")).Names(), QStringList{"ProgramClose"});

    reg.FailOpen = true;
    EXPECT_FALSE(WriteRegistrySettings(reg, QStringLiteral("Tastwerk"), TRegistrySettings::rsSetFocus({})));
    EXPECT_FALSE(ReadRegistrySettings(reg, QStringLiteral("Tastwerk"), s));
    reg.FailOpen = false;
    // Here the key can be opened, but storing the value fails, which must be reported too.
    reg.FailWrites = true;
    EXPECT_FALSE(WriteRegistrySettings(reg, QStringLiteral("Tastwandler"), TRegistrySettings::rsSetFocus({})));
}

TEST(HandOff, TitleMustEndWithTheFirstOccurrence)
{
    // The program title has 14 characters. After 250 others it would end at 264, so its end is
    // lost beyond the 260 that are read; after 246 it ends exactly at 260 and is found.
    struct Case
    {
        QString title;
        bool match;
    } cases[] = {
        {"Grundkurs - Tastwerk V1.31", true},
        {"Tastwerk V1.31", true},
        {"Tastwerk V1.31 - Tastwerk V1.31", false}, // contained twice
        {"Tastwerk V1.31 (alt)", false},
        {"grundkurs - tastwerk v1.31", false},          // case matters
        {QString(250, u'x') + "Tastwerk V1.31", false}, // only 260 characters are read
        {QString(246, u'x') + "Tastwerk V1.31", true},
    };
    for (const Case &c : cases) {
        TFakeWindowSystem ws;
        // The editor window comes first and must be passed over; 9 is the handle of the tested
        // title, and 0 means nothing was found.
        ws.Windows = {{7, QStringLiteral("Editor")}, {9, c.title}};
        EXPECT_EQ(FindWindowByTitleEnd(ws, TastwerkNames().TitleText), c.match ? 9u : 0u) << c.title.toStdString();
    }
    TFakeWindowSystem ws;
    ws.Windows = {{3, QStringLiteral("A - Tastwerk V1.31")}, {4, QStringLiteral("B - Tastwerk V1.31")}};
    EXPECT_EQ(FindWindowByTitleEnd(ws, QStringLiteral("Tastwerk V1.31")), 3u); // the first in order
    EXPECT_EQ(FindWindowByTitleEnd(ws, TastwandlerNames().TitleText), 0u);
}

TEST(HandOff, ForceForegroundRestoresAndRaises)
{
    TFakeWindowSystem ws;
    ws.Windows = {{1, "a"}, {2, "b"}};
    ws.Foreground = 1;
    // A minimized window has to be restored before it is raised, and the log checks that order.
    ws.Minimized = {2};
    EXPECT_TRUE(ForceForegroundWindow(ws, 2));
    EXPECT_EQ(ws.Log, (QStringList{"restore 2", "raise 2"}));
    ws.Log.clear();
    EXPECT_TRUE(ForceForegroundWindow(ws, 2)); // already in front: nothing to do
    EXPECT_TRUE(ws.Log.isEmpty());
    ws.RefuseActivation = true;
    EXPECT_FALSE(ForceForegroundWindow(ws, 1));
}

TEST(HandOff, SecondStartAsksTheFirstOnlyWhenItsWindowIsThere)
{
    TFakeRegistry reg;
    TFakeSingleInstance inst;
    TFakeWindowSystem ws;
    // The first claim takes the instance, and the later calls meet it because they share the same
    // fake.
    EXPECT_TRUE(ClaimProgramInstance(inst, ws, reg, TastwerkNames()));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk")));

    // The claim is refused although no window can be found. Nothing is written then, so no command
    // is left in the registry.
    EXPECT_FALSE(ClaimProgramInstance(inst, ws, reg, TastwerkNames())); // window not there yet
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk")));

    ws.Windows = {{5, QStringLiteral("Grundkurs - Tastwerk V1.31")}};
    EXPECT_FALSE(ClaimProgramInstance(inst, ws, reg, TastwerkNames()));
    EXPECT_EQ(reg.Key(QStringLiteral("Tastwerk")).Names(), QStringList{SetFocusName});
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwandler")));
    // The converter is a program of its own.
    EXPECT_TRUE(ClaimProgramInstance(inst, ws, reg, TastwandlerNames()));
}

TEST(HandOff, CopyDataCountsAsAcceptedWhenTheAnswerIsZero)
{
    TRecorder w;
    // The text is trimmed before it is sent.
    EXPECT_TRUE(SendCopyData(&w, QStringLiteral("  a|b ")));
    ASSERT_EQ(w.Messages.size(), 1);
    EXPECT_EQ(w.Messages[0], (std::pair<int, QString>{WM_COPYDATA, "a|b"}));
    w.Answer = 1;
    EXPECT_FALSE(SendCopyData(&w, QStringLiteral("x")));
    EXPECT_FALSE(SendCopyData(nullptr, QStringLiteral("x")));
    // Blank text succeeds even without a window, while real text without a window fails.
    EXPECT_TRUE(SendCopyData(nullptr, QStringLiteral("  "))); // nothing to send
}

TEST(WatchThread, DropsStaleCommandsThenDeliversOneByPriority)
{
    TFakeRegistry reg;
    TRecorder w;
    reg.SetValue(QStringLiteral("Tastwerk"), Str(SetFocusName, QStringLiteral("1")));
    {
        TWatchRegistrySettings watch(reg, &w, QStringLiteral("Tastwerk"));
        // The vanished key shows that the cleanup at the start is over. A command written earlier
        // could be dropped as stale.
        ASSERT_TRUE(WaitFor([&] { return !reg.KeyExists(QStringLiteral("Tastwerk")); }));

        // With all three commands present, only the parameters are delivered; focus and close are
        // discarded along with the key.
        ASSERT_TRUE(
            WriteRegistrySettings(reg, QStringLiteral("Tastwerk"),
                                  TRegistrySettings{QStringLiteral("p"), QStringLiteral("1"), QStringLiteral("1")}));
        ASSERT_TRUE(WaitFor([&] { return !w.Messages.isEmpty(); }));
        EXPECT_EQ(w.Messages, (QList<std::pair<int, QString>>{{WM_COPYDATA, "p"}}));
        EXPECT_FALSE(reg.KeyExists(QStringLiteral("Tastwerk"))); // the others were dropped

        ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwerk"), TRegistrySettings::rsClose({})));
        ASSERT_TRUE(WaitFor([&] { return w.Messages.size() == 2; }));
        EXPECT_EQ(w.Messages[1].first, WM_PROGRAM_CLOSE);

        ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwerk"), TRegistrySettings::rsSetFocus({})));
        ASSERT_TRUE(WaitFor([&] { return w.Messages.size() == 3; }));
        EXPECT_EQ(w.Messages[2].first, WM_PROGRAM_SETFOCUS);
    }
    // Ending the watch must not deliver anything further.
    EXPECT_EQ(w.Messages.size(), 3);
}

TEST(WatchThread, QueuedCommandsForAGoneWindowOrThreadAreDropped)
{
    TFakeRegistry reg;
    auto *w = new TRecorder;
    auto *watch = new TWatchRegistrySettings(reg, w, QStringLiteral("Tastwerk"));
    // The command is only queued here and runs when events are processed, which leaves time to
    // delete the watch or the window first.
    QueueRegistryCommand(watch, QPointer<QObject>(w), {}, QStringLiteral("1"), {});
    delete watch; // removes the closure before it ran
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Messages.isEmpty());

    watch = new TWatchRegistrySettings(reg, w, QStringLiteral("Tastwerk"));
    QueueRegistryCommand(watch, QPointer<QObject>(w), {}, QStringLiteral("1"), {});
    // The QPointer becomes null with the window. There is nothing left to compare afterwards; the
    // test is that processing the queued command doesn't touch the deleted object.
    delete w; // the window check on the UI thread finds nothing
    QCoreApplication::processEvents();
    delete watch;
}

TEST(WatchThread, TheConverterSendsDirectlyAndWaitsForTheWindow)
{
    TFakeRegistry reg;
    TRecorder w;
    reg.SetValue(QStringLiteral("Tastwandler"), Str(SetFocusName, QStringLiteral("alt")));
    {
        // With direct delivery the watch thread sends the message itself and waits until the
        // window has handled it.
        TWatchRegistrySettings watch(reg, &w, QStringLiteral("Tastwandler"), TWatchDelivery::Direct);
        // Once the stale command is gone, the thread polls for new ones.
        ASSERT_TRUE(WaitFor([&] { return !reg.KeyExists(QStringLiteral("Tastwandler")); }));
        ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwandler"), TRegistrySettings::rsSetFocus({})));
        ASSERT_TRUE(WaitFor([&] { return !w.Messages.isEmpty(); }));
        EXPECT_EQ(w.Messages[0].first, WM_PROGRAM_SETFOCUS);

        // The program ends while the thread waits in a send: the end serves it, no hang.
        ASSERT_TRUE(WriteRegistrySettings(reg, QStringLiteral("Tastwandler"), TRegistrySettings::rsClose({})));
        // Sleeps without processing events on purpose: the thread takes the command and then stays
        // in its send. WaitFor would deliver the message right here and the case of ending during
        // a send would not occur.
        while (reg.KeyExists(QStringLiteral("Tastwandler")))
            QThread::msleep(5);
    }
    // No events were processed after the close was written, so this message was delivered while
    // the watch was being destroyed.
    ASSERT_EQ(w.Messages.size(), 2);
    EXPECT_EQ(w.Messages[1].first, WM_PROGRAM_CLOSE);
}

} // namespace
