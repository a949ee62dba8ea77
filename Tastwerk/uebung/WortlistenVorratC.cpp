/*
 * Runs the loader once on its own thread, keeps the result behind a mutex, and passes it to
 * callbacks directly or, for those that came too early, through their context object's event loop.
 */
#include "WortlistenVorratC.h"

#include <QObject>

TWortlistenVorrat::TWortlistenVorrat(std::function<TListen()> laden) : FLaden(std::move(laden)) {}

TWortlistenVorrat::~TWortlistenVorrat()
{
    // Destroying a std::thread that is still joinable ends the program, and the reader uses
    // members of this object until it returns.
    if (FThread.joinable())
        FThread.join();
}

void TWortlistenVorrat::Vorbereiten()
{
    std::lock_guard g(FLock);
    if (FGestartet)
        return;
    FGestartet = true;
    FThread = std::thread([this] {
        TListen listen;
        try {
            listen = FLaden();
        } catch (...) {
            // Without lists a drill practises the keys alone.
        }
        auto gelesen = std::make_shared<const TListen>(std::move(listen));
        std::vector<std::pair<QObject *, TFertig>> wartend;
        {
            // Storing the lists and taking the queue under one lock leaves no gap in which
            // WennBereit could queue a callback nobody fetches.
            std::lock_guard lg(FLock);
            FListen = gelesen;
            wartend.swap(FWartend);
        }
        for (auto &[kontext, fertig] : wartend)
            QMetaObject::invokeMethod(
                kontext, [gelesen, fertig = std::move(fertig)] { fertig(*gelesen); }, Qt::QueuedConnection);
    });
}

bool TWortlistenVorrat::Bereit() const
{
    std::lock_guard g(FLock);
    return FListen != nullptr;
}

void TWortlistenVorrat::WennBereit(QObject *kontext, TFertig fertig)
{
    std::shared_ptr<const TListen> listen;
    {
        std::lock_guard g(FLock);
        listen = FListen;
        if (!listen)
            FWartend.emplace_back(kontext, std::move(fertig));
    }
    if (listen) {
        // Called after the lock is released, so that fertig may use this object again without
        // blocking on FLock.
        fertig(*listen);
        return;
    }
    Vorbereiten();
}
