#include "OrcaServices.h"

#include "SpeechdVoice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <brlapi.h>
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
    FAnswer = OrcaProcessRuns() || AccessibilityBusSaysSo() || DesktopSettingSaysSo();
    FAsked.start();
    return FAnswer;
}

bool TLinuxScreenReaderProbe::OrcaProcessRuns()
{
    const uint me = ::getuid();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit())
            continue;
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "orca"
            && QFileInfo(proc.filePath(pid)).ownerId() == me)
            return true;
    }
    return false;
}

bool TLinuxScreenReaderProbe::AccessibilityBusSaysSo()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")))
        return false;
    QDBusInterface props(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    props.setTimeout(300);
    QDBusReply<QVariant> reply =
        props.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"));
    return reply.isValid() && reply.value().toBool();
}

bool TLinuxScreenReaderProbe::DesktopSettingSaysSo()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return false;
    QProcess p;
    p.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.a11y.applications"),
                        QStringLiteral("screen-reader-enabled")});
    if (!p.waitForFinished(500)) {
        p.kill();
        p.waitForFinished(100);
        return false;
    }
    return p.readAllStandardOutput().trimmed() == "true";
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
        // SPD_TEXT would cut off our own earlier text; without interrupt it must queue.
        if (spd_say(c, interrupt ? SPD_TEXT : SPD_MESSAGE, utf8.constData()) < 0) {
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

TBrlapiDisplay::~TBrlapiDisplay()
{
    if (FConnected)
        brlapi_closeConnection();
}

bool TBrlapiDisplay::Connect()
{
    if (FConnected)
        return true;
    if (FFailed.isValid() && FFailed.elapsed() < RetryMs)
        return false;
    if (brlapi_openConnection(nullptr, nullptr) < 0) {
        FFailed.start();
        return false;
    }
    // Without a controlling terminal (a desktop session, or headless) the default tty fails.
    if (brlapi_enterTtyMode(BRLAPI_TTY_DEFAULT, nullptr) < 0 && brlapi_enterTtyModeWithPath(nullptr, 0, nullptr) < 0) {
        brlapi_closeConnection();
        FFailed.start();
        return false;
    }
    FConnected = true;
    return true;
}

bool TBrlapiDisplay::Write(const QString &text)
{
    if (!Connect())
        return false;
    const std::wstring w = text.toStdWString();
    if (brlapi_writeWText(BRLAPI_CURSOR_OFF, w.c_str()) < 0) {
        brlapi_closeConnection();
        FConnected = false;
        FFailed.start();
        return false;
    }
    return true;
}
