/*
 * Runs a small TLS server on a thread of its own, where the sockets, their handlers and the event
 * loop live. The constructor returns only after the port is known, so the address can be used at
 * once. Requests are collected as they arrive and answered according to the mode: a whole
 * response, silence, or a body sent byte by byte. The destructor ends the loop from outside and
 * joins the thread.
 */
#include "TestHttpsServer.h"

#include <QFile>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include "TestSupport.h"

namespace tw::test {

QString TlsFile(const char *name)
{
    return sourceDir() + QStringLiteral("/tests/Units/fixtures/tls/") + QString::fromLatin1(name);
}

TestHttpsServer::TestHttpsServer(const char *certName, const char *keyName, Mode mode, int status, QByteArray body)
{
    QSemaphore ready;
    // The thread borrows ready from the constructor's stack. That holds because the constructor
    // blocks in acquire until release has been called, and the thread does not touch it
    // afterwards.
    FThread = QThread::create([=, this, &ready] {
        QSslServer server;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate::fromPath(TlsFile(certName)).value(0));
        QFile keyFile(TlsFile(keyName));
        keyFile.open(QIODevice::ReadOnly);
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(config);
        QList<QSslSocket *> open;
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
            while (auto *s = static_cast<QSslSocket *>(server.nextPendingConnection())) {
                open.append(s);
                QObject::connect(s, &QSslSocket::readyRead, [=, this] {
                    FRequest += s->readAll();
                    if (FRequest.contains("\r\n\r\n"))
                        ++FRequests;
                    if (mode == NeverAnswer || !FRequest.contains("\r\n\r\n"))
                        return;
                    if (mode == Drip) {
                        if (s->property("drip").toBool())
                            return;
                        // Marks the socket, so that more incoming data does not start a second
                        // timer on it.
                        s->setProperty("drip", true);
                        s->write("HTTP/1.1 " + QByteArray::number(status) +
                                 " X\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
                        auto *timer = new QTimer(s);
                        QObject::connect(timer, &QTimer::timeout, s, [=, sent = qsizetype(0)]() mutable {
                            if (sent < body.size())
                                s->write(body.mid(sent++, 1));
                        });
                        timer->start(200);
                        return;
                    }
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system pick a free port, so servers running side by side do not collide.
        server.listen(QHostAddress::LocalHost, 0);
        FPort = server.serverPort();
        ready.release();
        QEventLoop loop;
        FLoop = &loop;
        loop.exec();
        qDeleteAll(open);
    });
    FThread->start();
    ready.acquire();
}

TestHttpsServer::~TestHttpsServer()
{
    // FLoop is set after ready.release, so it may still be null here.
    while (!FLoop)
        QThread::msleep(1);
    QMetaObject::invokeMethod(FLoop, "quit", Qt::QueuedConnection);
    FThread->wait();
    delete FThread;
}

} // namespace tw::test
