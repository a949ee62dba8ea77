/*
 * Exercises the updater from outside: parsing and comparing versions, deciding when a check is
 * due, keeping its state in an ini file or registry, and fetching the version file. The network
 * tests share one path: a TUpdater gets its address, certificates and limits first,
 * CheckForUpdates starts the work, and WaitFor or Shutdown ends it before Status is read.
 * TFakeClock supplies the time, so stored dates can be compared exactly. The later tests hold up
 * or refuse the fetch at different stages, to show that neither the waiting caller nor a shutdown
 * is held. The ini text functions are tested last, without an updater.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>

#include "FakeClock.h"
#include "FakeRegistry.h"
#include "KwIniText.h"
#include "KwUpdaterC.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"

namespace {

using tw::test::TestHttpsServer;

const TVersion Installed(1, 3, 9, 0);

// One server answer with the outcome it must lead to. The outcome and the success flag are
// separate because finding the same or an older version is also a successful check.
struct CheckCase
{
    const char *name;
    int status;
    QByteArray body;
    TUpdateType expected;
    bool successful;
};
// GoogleTest finds this through the namespace of CheckCase and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateCheck : public ::testing::TestWithParam<CheckCase>
{};

} // namespace

TEST(Version, ParsesExactlyFourPartsInRange)
{
    // Blanks around a part are accepted and 65535 still fits, while 70000, a negative part, a
    // missing part and commas are refused.
    struct
    {
        const char *text;
        bool ok;
        const char *result;
    } cases[] = {
        {"1.3.2.0", true, "1.3.2.0"},   {" 1 . 3 . 2 . 0 ", true, "1.3.2.0"}, {"65535.0.0.1", true, "65535.0.0.1"},
        {"1.3.2", false, "0.0.0.0"},    {"1.3.2.x", false, "0.0.0.0"},        {"1.3.2.70000", false, "0.0.0.0"},
        {"1.3.2.-1", false, "0.0.0.0"}, {"1,3,2,0", false, "0.0.0.0"},        {"", false, "0.0.0.0"},
    };
    for (const auto &c : cases) {
        TVersion v(9, 9, 9, 9);
        EXPECT_EQ(v.TrySetData(QString::fromUtf8(c.text)), c.ok) << c.text;
        EXPECT_EQ(v.ToString(), QString::fromLatin1(c.result)) << c.text;
    }
}

TEST(Version, ComparesNumerically)
{
    const TVersion a(1, 3, 10, 0), b(1, 3, 9, 0);
    EXPECT_EQ(b.CompareTo(&a), -1);
    EXPECT_EQ(a.CompareTo(&b), 1);
    EXPECT_EQ(a.CompareTo(&a), 0);
    // A null version compares as equal, so it reads as neither newer nor older.
    EXPECT_EQ(a.CompareTo(nullptr), 0);
    // Pins the program's own version, so this line must change whenever that number does.
    EXPECT_EQ(TVersion::ProgramVersion().ToString(), QStringLiteral("1.31.0.0"));
}

TEST(Updater, DueRule)
{
    TFakeClock clock;
    clock.Time = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    const QDateTime now = clock.Time;
    // Daily goes by the calendar day: 08:00 today is not due at 09:00, but 23:59 yesterday is,
    // after only nine hours. Weekly goes by elapsed time: 6 days and 23 hours is too early, 7 days
    // is due. A last check 60 seconds in the future is due as well, so a clock that was set back
    // does not block the checks. Manual mode is not due even without a stored date.
    struct
    {
        TUpdateCheckMode mode;
        QDateTime last;
        bool due;
    } cases[] = {
        {ucmEveryStart, now, true},
        {ucmDaily, QDateTime(), true},
        {ucmDaily, now.addSecs(-3600), false},
        {ucmDaily, QDateTime(QDate(2026, 3, 9), QTime(23, 59)), true},
        {ucmWeekly, QDateTime(), true},
        {ucmWeekly, now.addDays(-6).addSecs(-23 * 3600), false},
        {ucmWeekly, now.addDays(-7), true},
        {ucmWeekly, now.addSecs(60), true},
        {ucmManualOnly, QDateTime(), false},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("u.ini"));
    for (const auto &c : cases) {
        QFile::remove(ini);
        TUpdater u({}, QStringLiteral("Tastwerk"), QString(), c.mode, clock);
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        // Only the date is stored, so the mode given to the constructor stays in force. An invalid
        // date becomes an empty value, which reads back as "never checked".
        f.write("[Updater]\r\nLastSuccessfulCheck=" + UpdaterDateToString(c.last).toLatin1() + "\r\n");
        f.close();
        // Loads the stored date, so the file has to be written and closed before this call.
        u.UseIniStorage(ini);
        EXPECT_EQ(u.IsUpdateCheckDue(), c.due) << int(c.mode) << ' ' << c.last.toString().toStdString();
    }
}

TEST(Updater, StoredDatesAndModes)
{
    // The stored form is year, month, day, hour, minute and second without separators; blanks
    // around it are ignored.
    EXPECT_EQ(UpdaterDateFromString(QStringLiteral(" 20260309235900 ")), QDateTime(QDate(2026, 3, 9), QTime(23, 59)));
    // In order: 13 digits, 15 digits, month 13, 30 February, and a letter as the last of 14
    // characters.
    for (const char *bad : {"2026030923590", "202603092359000", "20261309235900", "20260230120000", "2026030923590x"})
        EXPECT_FALSE(UpdaterDateFromString(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_EQ(UpdaterDateToString(QDateTime()), QString());

    TFakeClock clock;
    QTemporaryDir dir;
    // Both values are unusable: the mode is out of range and the month is 13. Loading must keep
    // the constructor's mode and leave the date invalid.
    const QString ini = tw::test::writeFile(dir, QStringLiteral("u.ini"),
                                            "[Updater]\r\nCheckMode=7\r\nLastSuccessfulCheck=20261309235900\r\n");
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmDaily, clock);
    u.UseIniStorage(ini);
    EXPECT_EQ(u.CheckMode(), ucmDaily);
    EXPECT_FALSE(u.LastSuccessfulCheck().isValid());

    u.SetCheckMode(ucmWeekly); // a change is saved at once
    // Starts with a different mode, so ucmWeekly can only have come from the file.
    TUpdater again({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock);
    again.UseIniStorage(ini);
    EXPECT_EQ(again.CheckMode(), ucmWeekly);
}

TEST(Updater, RegistryStorage)
{
    TFakeClock clock;
    TFakeRegistry registry;
    const QString key = QStringLiteral("\\Software\\Tastwerk");
    {
        auto k = registry.OpenKey(key, true);
        k->WriteDWord(QStringLiteral("UpdaterCheckMode"), 7); // out of range: ignored
        // The date is good although the mode beside it is not: each value is judged by itself, and
        // one bad value does not discard the other.
        k->WriteString(QStringLiteral("UpdaterLastSuccessfulCheck"), QStringLiteral("20260309235900"));
    }
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmDaily, clock);
    u.UseRegistryStorage(registry, key);
    EXPECT_EQ(u.CheckMode(), ucmDaily);
    EXPECT_EQ(u.LastSuccessfulCheck(), QDateTime(QDate(2026, 3, 9), QTime(23, 59)));

    u.SetCheckMode(ucmManualOnly);
    auto k = registry.OpenKey(key, false);
    ASSERT_TRUE(k);
    // ucmManualOnly is stored as 3. Saving the mode must also leave the stored date as it was.
    EXPECT_EQ(k->ReadDWord(QStringLiteral("UpdaterCheckMode")), std::optional<quint32>(3));
    EXPECT_EQ(k->ReadString(QStringLiteral("UpdaterLastSuccessfulCheck")),
              std::optional<QString>(QStringLiteral("20260309235900")));
}

TEST(Updater, AddressAndSection)
{
    TFakeClock clock;
    // The blanks around the program name are trimmed before it is used twice in the address, as
    // the directory and as the file name with ".ver".
    TUpdater u({}, QStringLiteral(" Tastwerk "), QString(), ucmEveryStart, clock,
               QStringLiteral("https://example.invalid/updates/"));
    EXPECT_EQ(u.VersionUrl(), QStringLiteral("https://example.invalid/updates/Tastwerk/Tastwerk.ver"));
    // Of a given version file name only the last path part counts: "sub/Beta.txt" becomes
    // "Beta.txt", still below the program's directory. No base address is passed, so this also
    // covers the default one.
    TUpdater v({}, QStringLiteral("Tastwerk"), QStringLiteral("sub/Beta.txt"), ucmEveryStart, clock);
    EXPECT_EQ(v.VersionFileName(), QStringLiteral("Beta.txt"));
    EXPECT_TRUE(v.VersionUrl().startsWith(u"https://"));
    EXPECT_TRUE(v.VersionUrl().endsWith(u"/updates/Tastwerk/Beta.txt"));
}

TEST_P(UpdateCheck, AgainstLocalServer)
{
    const CheckCase &c = GetParam();
    TestHttpsServer server("server.pem", "server.key", TestHttpsServer::Answer, c.status, c.body);
    TFakeClock clock;
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("u.ini"));
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmDaily, clock, server.BaseUrl(), Installed);
    // The local server's certificate is accepted only through this test CA, which has to be set
    // before the check starts.
    u.SetCaCertificates(QSslCertificate::fromPath(tw::test::TlsFile("ca.pem")));
    // The file does not exist yet; if it is there after the check, the check has written it.
    u.UseIniStorage(ini);
    u.CheckForUpdates();
    u.WaitFor();
    EXPECT_FALSE(u.Checking());
    EXPECT_EQ(u.Status(), c.expected);
    // The time of the last check is recorded for failures too; only the last successful check
    // depends on the outcome.
    EXPECT_EQ(u.LastCheck(), clock.Time);
    EXPECT_EQ(u.LastSuccessfulCheck().isValid(), c.successful);
    EXPECT_EQ(QFile::exists(ini), c.successful); // saved only after success
    EXPECT_TRUE(server.Request().startsWith("GET /updates/Tastwerk/Tastwerk.ver HTTP/1.1\r\n"));
    EXPECT_TRUE(server.Request().contains("User-Agent: Mozilla/3.0\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateCheck,
    ::testing::Values(
        CheckCase{"upgrade", 200, "[Tastwerk]\r\nVersion=1.3.10.0\r\n", utUpgrade, true},
        CheckCase{"same", 200, "[tastwerk]\nversion = 1.3.9.0\n", utNone, true},
        CheckCase{"downgrade", 200, "[Other]\nVersion=9.0.0.0\n[Tastwerk]\nVersion=1.2.0.0", utDowngrade, true},
        CheckCase{"empty", 200, "  \r\n", utError, false},
        CheckCase{"malformed", 200, "[Tastwerk]\r\nVersion=1.3\r\n", utError, false},
        CheckCase{"noSection", 200, "Version=2.0.0.0\r\n", utError, false},
        CheckCase{"errorPageWithVersion", 404, "[Tastwerk]\r\nVersion=2.0.0.0\r\n", utUpgrade, true},
        // The version file may hold up to 64 KiB; a larger one is not read.
        CheckCase{"largeButAllowed", 200, "[Tastwerk]\r\nVersion=2.0.0.0\r\n" + QByteArray(60 * 1024, ';'), utUpgrade,
                  true},
        CheckCase{"tooLarge", 200, "[Tastwerk]\r\nVersion=2.0.0.0\r\n" + QByteArray(70 * 1024, ';'), utError, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Updater, UntrustedCertificateIsAnError)
{
    // The server offers a newer version, so utError can only come from refusing its certificate,
    // not from the content.
    TestHttpsServer server("other.pem", "other.key", TestHttpsServer::Answer, 200, "[Tastwerk]\nVersion=2.0.0.0\n");
    TFakeClock clock;
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock, server.BaseUrl(), Installed);
    u.SetCaCertificates(QSslCertificate::fromPath(tw::test::TlsFile("ca.pem")));
    u.CheckForUpdates();
    u.WaitFor();
    EXPECT_EQ(u.Status(), utError);
    EXPECT_TRUE(server.Request().isEmpty()); // nothing was sent over the refused connection
}

TEST(Updater, PlainHttpIsNeverFetched)
{
    TFakeClock clock;
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               QStringLiteral("http://127.0.0.1:9/updates/"), Installed);
    u.CheckForUpdates();
    u.WaitFor();
    EXPECT_EQ(u.Status(), utError);
}

TEST(Updater, UnknownHostIsAnError)
{
    // The top-level domain "invalid" is reserved and never resolves, so the check fails at the
    // name lookup. The time of the check is still recorded.
    TFakeClock clock;
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               QStringLiteral("https://updates.tastwerk.invalid/updates/"), Installed);
    u.CheckForUpdates();
    u.WaitFor();
    EXPECT_EQ(u.Status(), utError);
    EXPECT_EQ(u.LastCheck(), clock.Time);
}

TEST(Updater, SilentServerShutdownAndNotification)
{
    TestHttpsServer server("server.pem", "server.key", TestHttpsServer::NeverAnswer, 200, {});
    TFakeClock clock;
    bool windowAlive = true;
    TUpdater u([&] { return windowAlive; }, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               server.BaseUrl(), Installed);
    u.SetCaCertificates(QSslCertificate::fromPath(tw::test::TlsFile("ca.pem")));
    // Short, so that the silent server is given up quickly.
    u.SetTimeoutMs(300);
    // These three numbers must come back unchanged as the arguments of Notify.
    u.ConfigureNotification(1234, 5, 6);
    int notified = 0;
    QObject::connect(&u, &TUpdater::Notify, [&](int m, qintptr w, qintptr l) {
        EXPECT_EQ(m, 1234);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(l, 6);
        ++notified;
    });

    // A server that never answers: the fetch gives up, the check is an error and is reported.
    u.CheckForUpdates();
    u.CheckForUpdates(); // ignored while checking
    u.WaitFor();
    // Runs pending events, so a notification queued for this thread has arrived before it is
    // counted, and a surplus one would show as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(u.Status(), utError);
    EXPECT_EQ(notified, 1);

    // Shutdown during a check: the thread is joined and nothing is reported.
    u.CheckForUpdates();
    // Requests() counts over the server's whole life, so 2 means the second check has arrived.
    // Shutting down earlier might not hit a running fetch.
    for (int i = 0; i < 2000 && server.Requests() < 2; ++i)
        QThread::msleep(1);
    ASSERT_EQ(server.Requests(), 2); // the second fetch is under way
    u.Shutdown();
    // Gives a notification that was wrongly queued the chance to arrive; the count must stay at 1.
    QCoreApplication::processEvents();
    EXPECT_FALSE(u.Checking());
    EXPECT_EQ(notified, 1);
    u.CheckForUpdates(); // no check starts after shutdown
    EXPECT_FALSE(u.Checking());
}

// A server that sends one byte now and then never trips the time-out without progress; the
// check still ends at its deadline, and a shutdown does not wait for it.
TEST(Updater, DrippingServerIsGivenUpAndNeverHoldsTheShutdown)
{
    const QByteArray body = "[Tastwerk]\r\nVersion=2.0.0.0\r\n" + QByteArray(1000, ';'); // 200 s at 5 bytes/s
    TestHttpsServer server("server.pem", "server.key", TestHttpsServer::Drip, 200, body);
    TFakeClock clock;
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock, server.BaseUrl(), Installed);
    u.SetCaCertificates(QSslCertificate::fromPath(tw::test::TlsFile("ca.pem")));
    // At 5 bytes per second some progress comes about every 200 ms, so only this overall limit can
    // end a transfer that would need over 200 seconds.
    u.SetDeadlineMs(1500);
    u.CheckForUpdates();
    ASSERT_TRUE(u.WaitFor(60000));
    EXPECT_EQ(u.Status(), utError);
    EXPECT_FALSE(u.LastSuccessfulCheck().isValid());

    TUpdater v({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock, server.BaseUrl(), Installed);
    v.SetCaCertificates(QSslCertificate::fromPath(tw::test::TlsFile("ca.pem")));
    v.CheckForUpdates();
    // Both updaters use the same server: the first request was u's, the second is v's.
    for (int i = 0; i < 2000 && server.Requests() < 2; ++i)
        QThread::msleep(5);
    ASSERT_EQ(server.Requests(), 2); // the body is being dripped
    EXPECT_FALSE(v.WaitFor(200));    // the window stops waiting, the check goes on
    EXPECT_TRUE(v.Checking());
    // Started after the 200 ms wait, so that only Shutdown is measured.
    QElapsedTimer t;
    t.start();
    v.Shutdown();
    EXPECT_LT(t.elapsed(), 10000); // within about 50 ms when idle; 200 s before
    EXPECT_FALSE(v.Checking());
}

// A name server that never answers holds neither the waiting window nor the shutdown,
// and the lookup counts towards the deadline.
TEST(Updater, ResolverThatNeverAnswers)
{
    // Shared ownership, because a blocked lookup outlives the check that started it; the lambda's
    // copies keep the semaphore and the counter alive until it returns.
    const auto release = std::make_shared<QSemaphore>();
    const auto asked = std::make_shared<std::atomic<int>>(0);
    const auto hang = [release, asked](const QString &) {
        ++*asked;
        release->acquire();
        // Passes the permit on: the single release at the end of the test wakes one blocked
        // lookup, and that one wakes the next.
        release->release();
        return true;
    };
    TFakeClock clock;
    TUpdater u({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               QStringLiteral("https://updates.tastwerk.test/updates/"), Installed);
    u.SetResolver(hang);
    u.SetDeadlineMs(500);
    u.CheckForUpdates();
    ASSERT_TRUE(u.WaitFor(60000));
    EXPECT_EQ(u.Status(), utError);
    // The check may be given up before the lookup has got as far as counting, so the test waits
    // for the counter here.
    for (int i = 0; i < 2000 && asked->load() == 0; ++i)
        QThread::msleep(5);
    EXPECT_EQ(asked->load(), 1); // the name went to the given resolver

    TUpdater v({}, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               QStringLiteral("https://updates.tastwerk.test/updates/"), Installed);
    v.SetResolver(hang);
    v.CheckForUpdates();
    EXPECT_FALSE(v.WaitFor(300));
    QElapsedTimer t;
    t.start();
    v.Shutdown();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(v.Checking());
    EXPECT_EQ(v.Status(), utNone); // given up at shutdown: nothing decided
    release->release();            // the left-behind lookups end
}

TEST(Updater, GoneWindowSkipsTheCheck)
{
    TFakeClock clock;
    TUpdater u([] { return false; }, QStringLiteral("Tastwerk"), QString(), ucmEveryStart, clock,
               QStringLiteral("https://127.0.0.1:9/updates/"), Installed);
    u.CheckForUpdates();
    u.WaitFor();
    // utNone instead of utError tells a skipped check from a failed one; the time of the check is
    // recorded all the same.
    EXPECT_EQ(u.Status(), utNone);
    EXPECT_EQ(u.LastCheck(), clock.Time);
}

TEST(IniText, ReadAndWrite)
{
    const QString text = QStringLiteral("[A]\r\nx=1\r\n[Updater]\r\nCheckMode = 2 \r\n");
    EXPECT_EQ(IniReadString(text, QStringLiteral("updater"), QStringLiteral("checkmode")), QStringLiteral("2"));
    // CheckMode exists only in [Updater], so asking for it in [A] must give the default and not
    // the value of the other section.
    EXPECT_EQ(IniReadString(text, QStringLiteral("A"), QStringLiteral("CheckMode"), QStringLiteral("d")),
              QStringLiteral("d"));
    QString w = IniWriteString(text, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("3"));
    // A new key goes to the end of its own section, and the other lines stay as they were, down to
    // the blanks around the equals sign.
    EXPECT_EQ(w, QStringLiteral("[A]\r\nx=1\r\ny=3\r\n[Updater]\r\nCheckMode = 2 \r\n"));
    w = IniWriteString(w, QStringLiteral("Updater"), QStringLiteral("CheckMode"), QStringLiteral("1"));
    EXPECT_EQ(IniReadString(w, QStringLiteral("Updater"), QStringLiteral("CheckMode")), QStringLiteral("1"));
    // With an empty text, both the section and the key are created.
    EXPECT_EQ(IniWriteString(QString(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
              QStringLiteral("[S]\r\nk=v\r\n"));
}
