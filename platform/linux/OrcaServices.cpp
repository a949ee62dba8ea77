#include "OrcaServices.h"

#include "LogCategories.h"
#include "SpeechdVoice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <brlapi.h>
// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#include <libspeechd.h>
#include <unistd.h>

#include <atomic>

namespace {
constexpr int RetryMs = 3000;
constexpr int KeepAnswerMs = 1500;
} // namespace

bool TLinuxScreenReaderProbe::ScreenReaderRunning() const
{
    if (FAsked.isValid() && FAsked.elapsed() < KeepAnswerMs)
        return FAnswer;
    FOrcaS = OrcaProcessRuns();
    FAnswer = FOrcaS || AccessibilityBusSaysSo() || DesktopSettingSaysSo();
    if (int(FAnswer) != FLogged) {
        qCDebug(lcScreenReader) << (FAnswer ? (FOrcaS ? "Orca runs" : "a screen reader is enabled, no Orca process")
                                            : "no screen reader");
        FLogged = int(FAnswer);
    }
    FAsked.start();
    return FAnswer;
}

bool TLinuxScreenReaderProbe::ReadsFocus() const
{
    return ScreenReaderRunning() && FOrcaS;
}

namespace {
// An Orca of another desktop session of the same user (another display) is not ours.
bool InOurSession(const QString &procDir)
{
    const QByteArray ours = qgetenv("XDG_RUNTIME_DIR");
    if (ours.isEmpty())
        return true;
    QFile env(procDir + QStringLiteral("/environ"));
    if (!env.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &entry : env.readAll().split('\0'))
        if (entry.startsWith("XDG_RUNTIME_DIR="))
            return entry.mid(16) == ours;
    return true;
}
} // namespace

bool TLinuxScreenReaderProbe::OrcaProcessRuns()
{
    const uint me = ::getuid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit())
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "orca" &&
            QFileInfo(proc.filePath(pid)).ownerId() == me && InOurSession(proc.filePath(pid)))
            return true;
    }
    return false;
}

bool TLinuxScreenReaderProbe::AccessibilityBusSaysSo()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
        qCDebug(lcA11yBus) << "no accessibility bus on the session bus";
        return false;
    }
    QDBusInterface props(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    props.setTimeout(300);
    QDBusReply<QVariant> reply =
        props.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"));
    if (!reply.isValid())
        qCDebug(lcA11yBus) << "ScreenReaderEnabled unreadable:" << reply.error().message();
    return reply.isValid() && reply.value().toBool();
}

bool TLinuxScreenReaderProbe::DesktopSettingSaysSo()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Read in-process from one settings object: dconf serves each read from its mapped
    // database, fresh after a change. Starting the gsettings tool instead took 28 ms per ask.
    static GSettings *const settings = []() -> GSettings * {
        GSettingsSchemaSource *source = g_settings_schema_source_get_default();
        GSettingsSchema *schema =
            source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE) : nullptr;
        if (!schema)
            return nullptr;
        GSettings *found = g_settings_schema_has_key(schema, "screen-reader-enabled")
                               ? g_settings_new_full(schema, nullptr, nullptr)
                               : nullptr;
        g_settings_schema_unref(schema);
        return found;
    }();
    return settings && g_settings_get_boolean(settings, "screen-reader-enabled");
}

struct TSpeechdService::TLink
{
    SPDConnection *Conn = nullptr; // the queue's thread only
    QElapsedTimer Failed;
    std::atomic<bool> FailedOfLate{false};

    SPDConnection *Connection()
    {
        if (Conn || (Failed.isValid() && Failed.elapsed() < RetryMs))
            return Conn;
        char *error = nullptr;
        SPDConnectionAddress *address = spd_get_default_address(&error);
        free(error);
        error = nullptr;
        if (address) {
            Conn = spd_open2("Tastwerk", "Bildschirmleser", nullptr, SPD_MODE_SINGLE, address, 0, &error);
            free(error);
            SPDConnectionAddress__free(address);
        }
        if (Conn)
            spd_set_language(Conn, "de");
        else
            Failed.start();
        FailedOfLate = !Conn;
        return Conn;
    }
};

TSpeechdService::TSpeechdService() : FLink(std::make_shared<TLink>()) {}

TSpeechdService::~TSpeechdService()
{
    FCalls.Post([link = FLink] {
        if (link->Conn)
            spd_close(link->Conn);
        link->Conn = nullptr;
    });
}

bool TSpeechdService::Say(const QString &text, bool interrupt)
{
    if (!SpeechdSocketThere())
        return false;
    FSaid = true;
    const bool posted = FCalls.Post([link = FLink, utf8 = text.toUtf8(), interrupt] {
        SPDConnection *c = link->Connection();
        if (!c)
            return;
        if (interrupt)
            spd_cancel(c);
        // Orca speaks with SPD_MESSAGE, which cancels any SPD_TEXT: its key echo would cut the
        // line the learner asked for. Ours queue behind its messages and are not cut by them.
        if (spd_say(c, SPD_MESSAGE, utf8.constData()) < 0) {
            spd_close(c);
            link->Conn = nullptr;
            link->Failed.start();
            link->FailedOfLate = true;
        }
    });
    return posted && !FLink->FailedOfLate;
}

bool TSpeechdService::Cancel()
{
    if (!FSaid)
        return false;
    return FCalls.Post([link = FLink] {
        if (link->Conn)
            spd_cancel(link->Conn);
    });
}

TBrlapiDisplay::TBrlapiDisplay(std::function<bool()> otherOwner, int showMs) : FOtherOwner(std::move(otherOwner))
{
    FLeave.setSingleShot(true);
    FLeave.setInterval(showMs);
    FLeave.callOnTimeout([this] { Release(); });
}

TBrlapiDisplay::~TBrlapiDisplay()
{
    Release();
}

void TBrlapiDisplay::Release()
{
    FLeave.stop();
    if (!FConnected)
        return;
    brlapi_leaveTtyMode();
    brlapi_closeConnection();
    FConnected = false;
}

bool TBrlapiDisplay::Connect()
{
    if (FConnected)
        return true;
    if (FFailed.isValid() && FFailed.elapsed() < RetryMs)
        return false;
    if (brlapi_openConnection(nullptr, nullptr) < 0) {
        qCDebug(lcBraille) << "no braille server:" << brlapi_strerror(&brlapi_error);
        FFailed.start();
        return false;
    }
    // BrlAPI's default answer to an error the server reports later is to abort the program.
    brlapi_setExceptionHandler([](int, brlapi_packetType_t, const void *, size_t) {});
    // Without a controlling terminal (a desktop session, or headless) the default tty fails.
    if (brlapi_enterTtyMode(BRLAPI_TTY_DEFAULT, nullptr) < 0 && brlapi_enterTtyModeWithPath(nullptr, 0, nullptr) < 0) {
        qCDebug(lcBraille) << "braille display not available to us:" << brlapi_strerror(&brlapi_error);
        brlapi_closeConnection();
        FFailed.start();
        return false;
    }
    qCDebug(lcBraille) << "braille display connected";
    FConnected = true;
    return true;
}

bool TBrlapiDisplay::Write(const QString &text)
{
    // Orca already shows the focus and the text on the display; a client in TTY mode would keep it.
    if (FOtherOwner && FOtherOwner())
        return false;
    if (!Connect())
        return false;
    const std::wstring w = text.toStdWString();
    if (brlapi_writeWText(BRLAPI_CURSOR_OFF, w.c_str()) < 0) {
        qCDebug(lcBraille) << "braille write failed:" << brlapi_strerror(&brlapi_error) << "- reconnecting later";
        brlapi_closeConnection();
        FConnected = false;
        FLeave.stop();
        FFailed.start();
        return false;
    }
    // A message, not a new owner of the display: what was shown before comes back.
    FLeave.start();
    return true;
}
