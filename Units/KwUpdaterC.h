#pragma once
// Background check whether the update server offers a newer version of the program.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "KwVersion.h"

class IClock;
class IRegistry;
class QThread;

enum TUpdateType { utNone, utError, utDowngrade, utUpgrade };
enum TUpdateCheckMode { ucmEveryStart, ucmDaily, ucmWeekly, ucmManualOnly };
enum TUpdateStorageKind { uskNone, uskIni, uskRegistry };

// "yyyymmddhhnnss" in local time; an invalid date-time is written as an empty string.
QString UpdaterDateToString(const QDateTime &t);
// Exactly 14 digits forming a valid date and time; otherwise an invalid date-time (never checked).
QDateTime UpdaterDateFromString(const QString &text);

class TUpdater : public QObject
{
    Q_OBJECT
public:
    // windowExists tells whether the main window still exists; empty means no window was given.
    TUpdater(std::function<bool()> windowExists, const QString &updaterFolder, const QString &versionFileName,
             TUpdateCheckMode defaultCheckMode, const IClock &clock, const QString &baseUrl = QString(),
             TVersion currentVersion = TVersion::ProgramVersion());
    ~TUpdater() override;

    void UseIniStorage(const QString &fileName);
    void UseRegistryStorage(IRegistry &registry, const QString &key);
    void ClearStorage();
    void LoadSettings();
    void SaveSettings();

    // Message 0 means no notification; otherwise Notify is emitted (queued) when a check ends.
    void ConfigureNotification(int message, qintptr wParam, qintptr lParam);

    bool IsUpdateCheckDue() const;
    void CheckForUpdatesAtStartup();
    void CheckForUpdates();
    void WaitFor();
    // Waits until the check ends, but no longer than maxMs after the check began; true
    // when no check runs any more.
    bool WaitFor(int maxMs);
    // Ends a running check (it gives up within about 50 ms, even while the name of the
    // server is still being looked up) and starts no more.
    void Shutdown();

    bool Checking() const { return FChecking.load(); }
    TVersion CurrentVersion() const;
    TVersion NewVersion() const;
    QDateTime LastCheck() const;
    QDateTime LastSuccessfulCheck() const;
    TUpdateType Status() const;
    TUpdateCheckMode CheckMode() const;
    void SetCheckMode(TUpdateCheckMode mode);
    QString UpdaterFolder() const { return FUpdaterFolder; }
    QString VersionFileName() const { return FVersionFileName; }
    QString VersionUrl() const { return FVersionUrl; }
    TUpdateStorageKind StorageKind() const { return FStorageKind; }

    // Trust only these authorities instead of the system's (tests with their own server).
    void SetCaCertificates(const QList<QSslCertificate> &certificates) { FCaCertificates = certificates; }
    // Time without progress after which a fetch gives up; 5000 ms unless a test shortens it.
    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }
    // Time after which a check gives up however much progress it makes, name lookup
    // included; 20000 ms unless a test shortens it.
    void SetDeadlineMs(int ms) { FDeadlineMs = ms; }
    // Looks up a host name, true when it is known. It runs on a thread of its own that
    // is left behind when it does not answer in time.
    using TResolver = std::function<bool(const QString &host)>;
    void SetResolver(TResolver resolver) { FResolver = std::move(resolver); }

    // A version file larger than this is not read.
    static constexpr qint64 MaxVersionFileSize = 64 * 1024;

signals:
    void Notify(int message, qintptr wParam, qintptr lParam);

private:
    void RunCheck();
    bool Fetch(QByteArray &body);
    bool HostErreichbar(const QUrl &url);
    bool GivingUp();
    void Evaluate(const QByteArray &body, bool &successful);
    void SetFinished(bool finished);
    void LoadRegistrySettings();
    void SaveRegistrySettings(TUpdateCheckMode mode, const QString &lastSuccessfulCheck);

    std::function<bool()> FWindowExists;
    QString FUpdaterFolder;
    QString FVersionFileName;
    QString FVersionSection;
    QString FVersionUrl;
    std::atomic<bool> FChecking{false};
    std::atomic<bool> FStopRequested{false};
    mutable QMutex FCriticalSection;
    TVersion FCurrentVersion;
    TVersion FNewVersion;
    QDateTime FLastCheck;
    QDateTime FLastSuccessfulCheck;
    TUpdateType FStatus = utNone;
    QThread *FThread = nullptr;
    // Manual-reset event, signalled while no check runs.
    std::mutex FEventMutex;
    std::condition_variable FEventCond;
    bool FThreadFinished = true;
    TUpdateCheckMode FCheckMode;
    TUpdateStorageKind FStorageKind = uskNone;
    QString FStorageLocation;
    IRegistry *FRegistry = nullptr;
    int FNotifyMessage = 0;
    qintptr FNotifyWParam = 0;
    qintptr FNotifyLParam = 0;
    const IClock &FClock;
    QList<QSslCertificate> FCaCertificates;
    int FTimeoutMs = 5000;
    int FDeadlineMs = 20000;
    TResolver FResolver;
    QElapsedTimer FCheckStarted; // guarded by FEventMutex
};
