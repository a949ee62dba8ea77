/*
 * Passes commands from a second program start to the running one through values in a registry key.
 * The second start fails to claim the instance and writes a focus command; in the first, a watch
 * thread polls the key, takes the values out and hands one command to the window's thread as an
 * event. Reading also deletes, so a command is delivered at most once. The watch must be destroyed
 * before its window and on that window's thread.
 */
#include "KwRegistry.h"

#include "LogCategories.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

const QString ValueParameters = QStringLiteral("ProgramParameters");
const QString ValueSetFocus = QStringLiteral("ProgramSetFocus");
const QString ValueClose = QStringLiteral("ProgramClose");

// sendEvent runs the handler before it returns, so the event may live on the stack, but the call
// must be made on the window's own thread.
bool SendProgramMessage(QObject *window, int msg)
{
    if (!window)
        return false;
    TProgramMessageEvent e(msg);
    QCoreApplication::sendEvent(window, &e);
    return true;
}

// Takes one value out of the key. False on a registry error (also a value that is not
// a string), which leaves the value in place.
bool TakeValue(IRegistryKey &key, const QString &name, QString &field, bool &taken)
{
    // A missing value is the usual case and no error: field and taken stay as they are.
    if (!key.ValueExists(name))
        return true;
    const std::optional<QString> v = key.ReadString(name);
    // The field is filled only after the value is gone from the key. A value that cannot be
    // deleted is therefore not passed on, or it would be delivered again at the next poll.
    if (!v || !key.DeleteValue(name))
        return false;
    field = *v;
    taken = true;
    return true;
}

} // namespace

QEvent::Type TProgramMessageEvent::EventType()
{
    // The number is registered on the first call and kept, so sender and receiver compare against
    // the same type.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TProgramMessageEvent::TProgramMessageEvent(int msg, const QString &data) : QEvent(EventType()), Msg(msg), Data(data) {}

void TRegistrySettings::SetData(const QString &AParameters, const QString &ASetFocus, const QString &AClose)
{
    Parameters = AParameters;
    SetFocus = ASetFocus;
    Close = AClose;
}

TRegistrySettings TRegistrySettings::rsParameters(const QString &AParameters)
{
    TRegistrySettings s;
    // With an empty argument this picks up the parameters of the running process itself.
    s.Parameters = CommandLineParameters(AParameters);
    return s;
}

TRegistrySettings TRegistrySettings::rsSetFocus(const QString &ASetFocus)
{
    TRegistrySettings s;
    // An empty string means "not set" to IsEmpty and to the writer, so a placeholder stands in.
    // The receiver tests only whether the value is empty, not what it says.
    s.SetFocus = ASetFocus.isEmpty() ? QStringLiteral("1") : ASetFocus;
    return s;
}

TRegistrySettings TRegistrySettings::rsClose(const QString &AClose)
{
    TRegistrySettings s;
    s.Close = AClose.isEmpty() ? QStringLiteral("1") : AClose;
    return s;
}

const TProgramNames &TastwerkNames()
{
    static const TProgramNames names{QStringLiteral("Tastwerk V1.31"), QStringLiteral("Tastwerk V1.31"),
                                     QStringLiteral("Tastwerk")};
    return names;
}

const TProgramNames &TastwandlerNames()
{
    static const TProgramNames names{QStringLiteral("Tastwerk-Zeilenkonverter V1.12"),
                                     QStringLiteral("Tastwerk-Zeilenkonverter V1.12"), QStringLiteral("Tastwandler")};
    return names;
}

QString HandOffKey(const QString &appName)
{
    return appName.startsWith(u'\\') ? appName.mid(1) : appName;
}

bool WriteRegistrySettings(IRegistry &registry, const QString &appName, const TRegistrySettings &settings)
{
    // Nothing to hand off counts as success, and the key is not opened for it.
    if (settings.IsEmpty())
        return true;
    const std::unique_ptr<IRegistryKey> key = registry.OpenKey(HandOffKey(appName), true);
    if (!key) {
        qCDebug(lcHandOff) << "cannot open" << HandOffKey(appName) << "to hand off";
        return false;
    }
    qCDebug(lcHandOff) << "handing off to the running instance: parameters" << settings.Parameters << "focus"
                       << settings.SetFocus << "close" << settings.Close;
    // After the first failed write the remaining ones are skipped; values already written stay in
    // the key.
    bool ok = true;
    if (!settings.Parameters.isEmpty())
        ok = ok && key->WriteString(ValueParameters, settings.Parameters);
    if (!settings.SetFocus.isEmpty())
        ok = ok && key->WriteString(ValueSetFocus, settings.SetFocus);
    if (!settings.Close.isEmpty())
        ok = ok && key->WriteString(ValueClose, settings.Close);
    return ok;
}

bool ReadRegistrySettings(IRegistry &registry, const QString &appName, TRegistrySettings &settings)
{
    // Cleared first, because the watch passes the same object at each poll and old commands must
    // not show up again.
    settings = TRegistrySettings();
    const QString path = HandOffKey(appName);
    const std::unique_ptr<IRegistryKey> key = registry.OpenKey(path, false);
    if (!key)
        return false;
    bool taken = false;
    if (!TakeValue(*key, ValueParameters, settings.Parameters, taken) ||
        !TakeValue(*key, ValueSetFocus, settings.SetFocus, taken) ||
        !TakeValue(*key, ValueClose, settings.Close, taken))
        return false;
    QStringList rest;
    // Values under other names keep the key alive.
    if (!key->ValueNames(rest))
        return false;
    // Removed only if still empty at that moment: a command written meanwhile stays.
    if (rest.isEmpty())
        registry.DeleteKeyIfEmpty(path);
    if (taken)
        qCDebug(lcHandOff) << "hand-off received: parameters" << settings.Parameters << "focus" << settings.SetFocus
                           << "close" << settings.Close;
    return taken;
}

QString CommandLineParameters(const QString &text)
{
    return CommandLineParameters(text, QCoreApplication::arguments());
}

QString CommandLineParameters(const QString &text, const QStringList &arguments)
{
    if (!text.isEmpty())
        return text;
    QString result;
    // Index 0 is the program itself. {"prog", "a.txt", "b.txt"} becomes "a.txt|b.txt"; blank
    // arguments are left out.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString p = arguments[i].trimmed();
        if (p.isEmpty())
            continue;
        result += p;
        if (i < arguments.size() - 1)
            result += u'|';
    }
    return result;
}

bool SendCopyData(QObject *window, const QString &text)
{
    const QString data = CommandLineParameters(text).trimmed();
    // Tested before the window, so having nothing to send succeeds even with a null window.
    if (data.isEmpty())
        return true;
    if (!window)
        return false;
    TProgramMessageEvent e(WM_COPYDATA, data);
    QCoreApplication::sendEvent(window, &e);
    // Result starts at 0, so a window that leaves it alone counts as having accepted the data.
    return e.Result == 0;
}

// The queue context is created here, on the constructing thread, and so commands queued to it run
// there and not on the watch thread. The thread starts in the body, once the fields that run()
// reads are set.
TWatchRegistrySettings::TWatchRegistrySettings(IRegistry &registry, QObject *AAppHandle, const QString &AAppName,
                                               TWatchDelivery delivery)
    : FRegistry(registry), FAppHandle(AAppHandle), FAppName(AAppName), FDelivery(delivery), FQueueContext(new QObject)
{
    start();
}

TWatchRegistrySettings::~TWatchRegistrySettings()
{
    requestInterruption();
    // A direct delivery in progress waits for this thread: serve it while waiting.
    while (!wait(QDeadlineTimer(5))) {
        if (FAppHandle)
            QCoreApplication::sendPostedEvents(FAppHandle, QEvent::MetaCall);
    }
    // Deleted only after the thread has ended, since Deliver still uses it until then.
    delete FQueueContext; // drops the commands queued to it that have not run
}

// The interruption flag is looked at before each short sleep; one sleep of 100 ms would hold up
// the destructor for that long.
bool TWatchRegistrySettings::Pause()
{
    for (int i = 0; i < 4; ++i) {
        if (isInterruptionRequested())
            return false;
        msleep(25);
    }
    return !isInterruptionRequested();
}

void TWatchRegistrySettings::run()
{
    TRegistrySettings s;
    ReadRegistrySettings(FRegistry, FAppName, s); // commands from before the start are stale
    while (Pause()) {
        if (ReadRegistrySettings(FRegistry, FAppName, s)) {
            Deliver(s);
            // A second pause after a delivery: together with the one in the loop condition, about
            // 200 ms pass before the key is read again.
            if (!Pause())
                break;
        }
    }
}

void TWatchRegistrySettings::Deliver(const TRegistrySettings &s)
{
    // Only the first command by priority goes out; the others were taken and are dropped.
    const QString parameters = s.Parameters;
    // At most one of the three strings stays filled. With focus and close both "1", setFocus is
    // "1" and close becomes empty.
    const QString setFocus = parameters.isEmpty() ? s.SetFocus : QString();
    const QString close = parameters.isEmpty() && setFocus.isEmpty() ? s.Close : QString();
    if (FDelivery == TWatchDelivery::Queued) {
        QueueRegistryCommand(this, FAppHandle, parameters, setFocus, close);
        return;
    }
    const QPointer<QObject> target = FAppHandle;
    if (!target)
        return;
    // Blocks the watch thread, so no further command is taken while the window is busy with this
    // one. The window must live on another thread, or the call would wait for itself.
    QMetaObject::invokeMethod(
        target.data(),
        [target, parameters, setFocus, close] {
            if (!parameters.isEmpty())
                SendCopyData(target, parameters);
            else if (!setFocus.isEmpty())
                SendProgramMessage(target, WM_PROGRAM_SETFOCUS);
            else if (!close.isEmpty())
                SendProgramMessage(target, WM_PROGRAM_CLOSE);
        },
        Qt::BlockingQueuedConnection);
}

void QueueRegistryCommand(TWatchRegistrySettings *AThread, const QPointer<QObject> &AAppHandle,
                          const QString &AParameters, const QString &ASetFocus, const QString &AClose)
{
    // The call is bound to the queue context and not to the window, so deleting the context
    // cancels it. The guarded pointer covers the other case, a window that went first.
    QMetaObject::invokeMethod(
        AThread->QueueContext(),
        [window = AAppHandle, p = AParameters, s = ASetFocus, c = AClose] {
            if (!window)
                return;
            if (!p.isEmpty())
                SendCopyData(window, p);
            else if (!s.isEmpty())
                SendProgramMessage(window, WM_PROGRAM_SETFOCUS);
            else if (!c.isEmpty())
                SendProgramMessage(window, WM_PROGRAM_CLOSE);
        },
        Qt::QueuedConnection);
}

TWindowHandle FindWindowByTitleEnd(IWindowSystem &windows, const QString &text)
{
    for (const TWindowInfo &w : windows.TopLevelWindows()) {
        const QString title = w.Title.left(260);
        // Only the first occurrence counts: the title "X - X" does not match the text "X", because
        // the one found at 0 ends at 1 and not at 5.
        const qsizetype at = title.indexOf(text, 0, Qt::CaseSensitive);
        if (at >= 0 && at + text.size() == title.size())
            return w.Handle;
    }
    return 0;
}

bool ForceForegroundWindow(IWindowSystem &windows, TWindowHandle window)
{
    // Done before the foreground check, so that a minimised window is restored even if it already
    // counts as the foreground one.
    if (windows.IsMinimized(window))
        windows.Restore(window);
    if (windows.ForegroundWindow() == window)
        return true;
    windows.RaiseAndActivate(window);
    // Asked again, because a window system may refuse to activate a window; the answer is what
    // really happened.
    return windows.ForegroundWindow() == window;
}

bool ClaimProgramInstance(ISingleInstance &instance, IWindowSystem &windows, IRegistry &registry,
                          const TProgramNames &names)
{
    if (instance.Claim(names.MutexName))
        return true;
    if (!instance.ClaimError().isEmpty())
        return false; // no instance runs that could be asked
    // Without a window to be found, no command is written that would lie unread in the key. The
    // caller gets false either way.
    if (FindWindowByTitleEnd(windows, names.TitleText) != 0)
        WriteRegistrySettings(registry, names.AppName, TRegistrySettings::rsSetFocus(QString()));
    return false;
}
