#pragma once
// One instance per program and user, and the hand-off of commands from a second start
// to the running instance through the per-user registry.
#include "IRegistry.h"
#include "ISingleInstance.h"
#include "IWindowSystem.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

constexpr int WM_USER = 0x0400;
constexpr int WM_COPYDATA = 74;
constexpr int WM_PROGRAM_CLOSE = WM_USER + 100;
constexpr int WM_PROGRAM_SETFOCUS = WM_USER + 200;

// A window message for a main window, delivered with QCoreApplication::sendEvent. A
// window that handles it may set Result; WM_COPYDATA counts as accepted when Result is 0.
class TProgramMessageEvent : public QEvent
{
public:
    static QEvent::Type EventType();
    explicit TProgramMessageEvent(int msg, const QString &data = {});
    int Msg;
    QString Data;
    qintptr Result = 0;
};

struct TRegistrySettings
{
    QString Parameters; // "ProgramParameters"
    QString SetFocus;   // "ProgramSetFocus"
    QString Close;      // "ProgramClose"

    void SetData(const QString &AParameters, const QString &ASetFocus, const QString &AClose);
    static TRegistrySettings rsParameters(const QString &AParameters);
    static TRegistrySettings rsSetFocus(const QString &ASetFocus);
    static TRegistrySettings rsClose(const QString &AClose);
    bool IsEmpty() const { return Parameters.isEmpty() && SetFocus.isEmpty() && Close.isEmpty(); }
    bool operator==(const TRegistrySettings &) const = default;
};

struct TProgramNames
{
    QString MutexName;
    QString TitleText; // the main window title ends with it
    QString AppName;   // hand-off key below HKEY_CURRENT_USER
};
const TProgramNames &TastwerkNames();
const TProgramNames &TastwandlerNames();

// The hand-off key of an application name: one leading backslash removed.
QString HandOffKey(const QString &appName);

bool WriteRegistrySettings(IRegistry &registry, const QString &appName, const TRegistrySettings &settings);
// Takes the waiting command out of the key; the key goes when nothing else is left in it.
bool ReadRegistrySettings(IRegistry &registry, const QString &appName, TRegistrySettings &settings);

// The text, or when it is empty the program's parameters 1..n joined by "|".
QString CommandLineParameters(const QString &text);
QString CommandLineParameters(const QString &text, const QStringList &arguments);

// Sends WM_COPYDATA with CommandLineParameters(text), trimmed; true when there was
// nothing to send or the receiver accepted it.
bool SendCopyData(QObject *window, const QString &text);

enum class TWatchDelivery {
    Queued, // the trainer: queued to the UI thread, dropped when the window is gone
    Direct, // the converter: the watch thread waits until the window has handled it
};

// Polls the hand-off key every 100 ms and passes each command to the window. Runs from
// construction; the destructor ends it (within about 25 ms) and drops commands it
// queued that have not run yet. Create and destroy it on the window's thread.
class TWatchRegistrySettings : public QThread
{
public:
    TWatchRegistrySettings(IRegistry &registry, QObject *AAppHandle, const QString &AAppName,
                           TWatchDelivery delivery = TWatchDelivery::Queued);
    ~TWatchRegistrySettings() override;
    QObject *QueueContext() const { return FQueueContext; }

protected:
    void run() override;

private:
    bool Pause(); // four 25 ms steps; false when asked to end
    void Deliver(const TRegistrySettings &s);

    IRegistry &FRegistry;
    QPointer<QObject> FAppHandle;
    QString FAppName;
    TWatchDelivery FDelivery;
    QObject *FQueueContext;
};

// Runs one command later on the UI thread, unless AAppHandle is gone by then.
void QueueRegistryCommand(TWatchRegistrySettings *AThread, const QPointer<QObject> &AAppHandle,
                          const QString &AParameters, const QString &ASetFocus, const QString &AClose);

// First top-level window whose title's first occurrence of text ends the title.
TWindowHandle FindWindowByTitleEnd(IWindowSystem &windows, const QString &text);
// Restores a minimised window and brings it to the front; true when it is in front.
bool ForceForegroundWindow(IWindowSystem &windows, TWindowHandle window);

// The start of each program: true for the first instance, which goes on starting.
// A second start asks the running instance to come to the front (when its window can
// be found) and gets false: it ends at once, without a window. False with
// instance.ClaimError() set: the lock could not be taken at all.
bool ClaimProgramInstance(ISingleInstance &instance, IWindowSystem &windows, IRegistry &registry,
                          const TProgramNames &names);
