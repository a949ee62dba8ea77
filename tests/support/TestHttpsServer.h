#pragma once
// A one-file HTTPS server on 127.0.0.1 for tests of the update check. It runs in its own
// thread, so the test thread may block while a client waits for it.
#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <atomic>

namespace tw::test {

// A file of the test TLS material (a throw-away authority and the certificates it signed).
QString TlsFile(const char *name);

// A one-file HTTPS server on 127.0.0.1 in its own thread, so the test thread may block in WaitFor.
class TestHttpsServer
{
public:
    // Drip: the headers promise the body, which then comes one byte every 200 ms.
    enum Mode { Answer, NeverAnswer, Drip };

    TestHttpsServer(const char *certName, const char *keyName, Mode mode, int status, QByteArray body);
    ~TestHttpsServer();
    QString BaseUrl() const { return QStringLiteral("https://127.0.0.1:%1/updates/").arg(FPort); }
    // Read only after the client has finished with the server.
    QByteArray Request() const { return FRequest; }
    int Requests() const { return FRequests.load(); }

private:
    QThread *FThread = nullptr;
    std::atomic<QEventLoop *> FLoop{nullptr};
    quint16 FPort = 0;
    QByteArray FRequest;
    std::atomic<int> FRequests{0};
};

} // namespace tw::test
