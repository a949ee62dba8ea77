/*
 * Fetches a small version file over HTTPS on a worker thread and compares the version in it with
 * the program's own. CheckForUpdates starts the thread; RunCheck goes through Fetch and Evaluate,
 * records the outcome and emits Notify. Results are shared under FCriticalSection, while
 * FEventMutex guards the finished flag and the start time. Time-outs, certificates, resolver and
 * notification values have no lock, so they must be set while no check runs.
 */
#include "KwUpdaterC.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

#include <netdb.h>
#include <sys/socket.h>
#include <thread>

#include "IClock.h"
#include "KwIniText.h"
#include "TwBuildConfig.h"

TUpdater::TUpdater(std::function<bool()> windowExists, const QString &updaterFolder, const QString &versionFileName,
                   TUpdateCheckMode defaultCheckMode, const IClock &clock, const QString &baseUrl,
                   TVersion currentVersion)
    : FWindowExists(std::move(windowExists)), FUpdaterFolder(updaterFolder.trimmed()), FCurrentVersion(currentVersion),
      FCheckMode(defaultCheckMode), FClock(clock)
{
    // Only the last path component counts: "a/b.ver" becomes "b.ver" with section "b". Without a
    // name, folder "Tool" gives "Tool.ver" and section "Tool".
    const QString givenName = QFileInfo(versionFileName).fileName();
    FVersionFileName = givenName.isEmpty() ? FUpdaterFolder + QStringLiteral(".ver") : givenName;
    FVersionSection = QFileInfo(FVersionFileName).completeBaseName();
    const QString base = baseUrl.isEmpty() ? QStringLiteral(TW_UPDATE_BASE_URL) : baseUrl;
    FVersionUrl = base + FUpdaterFolder + u'/' + FVersionFileName;
}

TUpdater::~TUpdater()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    Shutdown();
}

void TUpdater::ConfigureNotification(int message, qintptr wParam, qintptr lParam)
{
    FNotifyMessage = message;
    FNotifyWParam = wParam;
    FNotifyLParam = lParam;
}

TVersion TUpdater::CurrentVersion() const
{
    QMutexLocker lock(&FCriticalSection);
    return FCurrentVersion;
}

TVersion TUpdater::NewVersion() const
{
    QMutexLocker lock(&FCriticalSection);
    return FNewVersion;
}

QDateTime TUpdater::LastCheck() const
{
    QMutexLocker lock(&FCriticalSection);
    return FLastCheck;
}

QDateTime TUpdater::LastSuccessfulCheck() const
{
    QMutexLocker lock(&FCriticalSection);
    return FLastSuccessfulCheck;
}

TUpdateType TUpdater::Status() const
{
    QMutexLocker lock(&FCriticalSection);
    return FStatus;
}

TUpdateCheckMode TUpdater::CheckMode() const
{
    QMutexLocker lock(&FCriticalSection);
    return FCheckMode;
}

void TUpdater::SetCheckMode(TUpdateCheckMode mode)
{
    {
        // The block releases the lock before SaveSettings runs; an unchanged mode saves nothing.
        QMutexLocker lock(&FCriticalSection);
        if (FCheckMode == mode)
            return;
        FCheckMode = mode;
    }
    SaveSettings();
}

bool TUpdater::IsUpdateCheckDue() const
{
    const QDateTime now = FClock.Now();
    const QDateTime last = LastSuccessfulCheck();
    switch (CheckMode()) {
    case ucmEveryStart:
        return true;
    case ucmDaily:
        // Compares calendar days, not hours: after a check at 23:59 the next is due at 00:01.
        return !last.isValid() || last.date() != now.date();
    case ucmWeekly:
        // A last check lying in the future, as after the clock was set back, counts as due instead
        // of postponing the next one.
        return !last.isValid() || last > now || last.msecsTo(now) >= qint64(7) * 24 * 3600 * 1000;
    case ucmManualOnly:
        return false;
    }
    return false;
}

void TUpdater::CheckForUpdatesAtStartup()
{
    if (IsUpdateCheckDue())
        CheckForUpdates();
}

void TUpdater::SetFinished(bool finished)
{
    {
        // The flag changes under the mutex so that a waiter between testing it and falling asleep
        // cannot miss the wake-up.
        std::lock_guard lock(FEventMutex);
        FThreadFinished = finished;
    }
    if (finished)
        FEventCond.notify_all();
}

void TUpdater::CheckForUpdates()
{
    if (FChecking.load() || FStopRequested.load())
        return;
    // RunCheck clears FChecking before its final SetFinished(true). Waiting for the old thread
    // keeps that late call from marking the new check as finished.
    if (FThread) {
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
    {
        QMutexLocker lock(&FCriticalSection);
        FStatus = utNone;
        FNewVersion.Clear();
    }
    // Both flags change before the thread starts; otherwise WaitFor could still see the previous
    // check's finished state and return early.
    FChecking.store(true);
    SetFinished(false);
    {
        std::lock_guard lock(FEventMutex);
        FCheckStarted.start();
    }
    FThread = QThread::create([this] { RunCheck(); });
    if (!FThread) {
        QMutexLocker lock(&FCriticalSection);
        FStatus = utError;
        FLastCheck = FClock.Now();
        lock.unlock();
        FChecking.store(false);
        SetFinished(true);
        return;
    }
    FThread->start();
}

void TUpdater::WaitFor()
{
    {
        // The flag starts out true, so this returns at once when no check was ever started.
        // FThread has no lock: CheckForUpdates, WaitFor and Shutdown belong on one thread.
        std::unique_lock lock(FEventMutex);
        FEventCond.wait(lock, [this] { return FThreadFinished; });
    }
    if (FThread) {
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
}

bool TUpdater::WaitFor(int maxMs)
{
    {
        std::unique_lock lock(FEventMutex);
        // With maxMs 3000 and 1200 ms gone, 1800 remain; after 5000 ms it is 0 and the flag is
        // merely tested. A finished state skips elapsed(), as the timer may never have been
        // started.
        const qint64 left = FThreadFinished ? 0 : qMax<qint64>(0, maxMs - FCheckStarted.elapsed());
        if (!FEventCond.wait_for(lock, std::chrono::milliseconds(left), [this] { return FThreadFinished; }))
            return false;
    }
    WaitFor();
    return true;
}

void TUpdater::Shutdown()
{
    // Set before waiting, because GivingUp polls it to end the check early. It is never cleared,
    // so later calls of CheckForUpdates do nothing.
    FStopRequested.store(true);
    WaitFor();
}

namespace {

bool SystemResolver(const QString &host)
{
    const QByteArray name = QUrl::toAce(host);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *result = nullptr;
    // toAce gives an empty result for an invalid host name, which counts as unknown without a
    // lookup.
    const bool known = !name.isEmpty() && ::getaddrinfo(name.constData(), nullptr, &hints, &result) == 0;
    if (result)
        ::freeaddrinfo(result);
    return known;
}

} // namespace

bool TUpdater::GivingUp()
{
    if (FStopRequested.load())
        return true;
    std::lock_guard lock(FEventMutex);
    return FCheckStarted.hasExpired(FDeadlineMs);
}

// A name no name server knows cannot answer; failing here, before the TLS stack is loaded, saves
// an offline start several MB. Behind a proxy the proxy resolves the name, so nothing is decided.
// The lookup itself cannot be interrupted: it runs on a thread of its own, which is left to
// finish by itself when the check gives up first.
bool TUpdater::HostErreichbar(const QUrl &url)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::usesSystemConfiguration()
                                             ? QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url))
                                             : QList<QNetworkProxy>{QNetworkProxy::applicationProxy()};
    for (const QNetworkProxy &proxy : proxies)
        if (proxy.type() != QNetworkProxy::NoProxy)
            return true;

    struct TLookup
    {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Answered = false;
        bool Known = false;
    };
    // The detached thread may outlive this call and even the TUpdater, so it shares ownership of
    // the state and holds copies of resolver and host. A resolver must not refer to anything that
    // could be gone by then.
    const auto lookup = std::make_shared<TLookup>();
    std::thread([lookup, resolver = FResolver ? FResolver : TResolver(SystemResolver), host = url.host()] {
        const bool known = resolver(host);
        std::lock_guard lock(lookup->Mutex);
        lookup->Answered = true;
        lookup->Known = known;
        lookup->Done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->Mutex);
    while (!lookup->Answered) {
        if (GivingUp())
            return false;
        // Waiting releases the mutex, which lets the lookup thread store its answer; the 50 ms
        // slices bound the delay before GivingUp is asked again.
        lookup->Done.wait_for(lock, std::chrono::milliseconds(50));
    }
    return lookup->Known;
}

bool TUpdater::Fetch(QByteArray &body)
{
    const QUrl url(FVersionUrl);
    // Only HTTPS with certificate and host-name checks; never plain HTTP.
    if (!url.isValid() || url.scheme() != u"https")
        return false;
    if (!HostErreichbar(url) || GivingUp())
        return false;
    // Created here so that it lives on the worker thread, whose local event loop below drives it.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0"));
    request.setTransferTimeout(FTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!FCaCertificates.isEmpty())
        ssl.setCaCertificates(FCaCertificates);
    request.setSslConfiguration(ssl);

    QNetworkReply *reply = manager.get(request);
    // One byte more than allowed, 65537, so that a single full buffer already reveals an oversized
    // file.
    reply->setReadBufferSize(MaxVersionFileSize + 1);
    // The transfer time-out only limits the time without progress: a server sending a byte
    // now and then would keep it going for ever, so the whole check has a deadline too.
    bool givenUp = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > MaxVersionFileSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer watch;
    // abort() makes the reply emit finished, which also ends the loop.
    QObject::connect(&watch, &QTimer::timeout, reply, [&] {
        if (GivingUp()) {
            givenUp = true;
            reply->abort();
        }
    });
    watch.start(50);
    // A reply that has already finished would not emit the signal again, and the loop would not be
    // left.
    if (!reply->isFinished())
        loop.exec();
    watch.stop();
    // A server's answer counts whatever its status; a failed connection does not.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (reply->isOpen() && !tooLarge && !givenUp)
        body += reply->readAll();
    delete reply;
    // An error page such as a 404 thus reaches Evaluate, which reports utError unless it finds a
    // usable version there.
    return answered && !tooLarge && !givenUp && body.size() <= MaxVersionFileSize;
}

void TUpdater::Evaluate(const QByteArray &body, bool &successful)
{
    const QString text = QString::fromUtf8(body);
    QString value;
    if (!text.trimmed().isEmpty())
        value = IniReadString(text, FVersionSection, QStringLiteral("Version")).trimmed();
    QMutexLocker lock(&FCriticalSection);
    FNewVersion.Clear();
    // successful stays false here, so the last successful check keeps its time and a daily or
    // weekly check remains due.
    if (value.isEmpty() || !FNewVersion.TrySetData(value) || FCurrentVersion.IsZero() || FNewVersion.IsZero()) {
        FStatus = utError;
        return;
    }
    // A negative result means the program is older than the offer: 2.1 against 2.3 is utUpgrade,
    // 2.1 against 2.0 utDowngrade. Equal versions also count as a successful check.
    const int cmp = FCurrentVersion.CompareTo(&FNewVersion);
    FStatus = cmp == 0 ? utNone : (cmp < 0 ? utUpgrade : utDowngrade);
    successful = true;
}

void TUpdater::RunCheck()
{
    bool successful = false;
    // FWindowExists is called on the worker thread and must allow that. When it is empty the check
    // still runs, but no Notify follows.
    const bool windowGone = FWindowExists && !FWindowExists();
    if (!FStopRequested.load() && !windowGone) {
        QByteArray body;
        const bool fetched = Fetch(body);
        // A check stopped by Shutdown leaves the status at utNone instead of reporting an error.
        if (!FStopRequested.load()) {
            if (fetched) {
                Evaluate(body, successful);
            } else {
                QMutexLocker lock(&FCriticalSection);
                FStatus = utError;
            }
        }
    }
    {
        // Every check that gets here records its time, even a skipped or failed one; only a
        // successful one moves both times.
        QMutexLocker lock(&FCriticalSection);
        FLastCheck = FClock.Now();
        if (successful)
            FLastSuccessfulCheck = FLastCheck;
    }
    if (successful)
        SaveSettings();
    // Asked again because the window may have closed during the fetch.
    if (!FStopRequested.load() && FNotifyMessage != 0 && FWindowExists && FWindowExists())
        emit Notify(FNotifyMessage, FNotifyWParam, FNotifyLParam);
    // Cleared before the waiters wake, so that Checking() is already false when WaitFor returns.
    // SetFinished stays last, since it announces that the results are complete.
    FChecking.store(false);
    SetFinished(true);
}
