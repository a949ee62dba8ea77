#pragma once
// The drills' word lists, read once on a thread of their own and then kept: the system's German
// list holds some 350,000 full forms, and reading and reducing it takes a good part of a second,
// far too long for the window's thread.
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

class TWortlistenVorrat
{
public:
    using TListen = QList<QStringList>;
    using TFertig = std::function<void(const TListen &)>;

    // laden runs on the reading thread (WortlistenLaden of the program folder in the program).
    explicit TWortlistenVorrat(std::function<TListen()> laden);
    ~TWortlistenVorrat(); // waits for the reading thread
    TWortlistenVorrat(const TWortlistenVorrat &) = delete;
    TWortlistenVorrat &operator=(const TWortlistenVorrat &) = delete;

    // Starts reading, once; returns at once.
    void Vorbereiten();
    bool Bereit() const;
    // Calls fertig with the lists in kontext's thread: at once when they are read, else through
    // kontext's event loop once they are (reading starts if nobody has started it). kontext must
    // outlive this object.
    void WennBereit(QObject *kontext, TFertig fertig);

private:
    std::function<TListen()> FLaden;
    mutable std::mutex FLock;
    bool FGestartet = false;
    std::shared_ptr<const TListen> FListen; // set once read
    std::vector<std::pair<QObject *, TFertig>> FWartend;
    std::thread FThread;
};
