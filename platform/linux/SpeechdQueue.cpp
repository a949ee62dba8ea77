/*
 * Waits for queued speech by sending a marker message and polling for its end. The connection is
 * opened at the first wait and kept; libspeechd's thread reports ended messages through EndedId,
 * which the waiting thread compares with the marker's id. After a failure, new attempts pause for
 * RetryMs.
 */
#include "SpeechdQueue.h"

#include <QThread>

#include <atomic>
#include <cstdlib>
#include <libspeechd.h>

namespace {
constexpr int RetryMs = 3000;
// Shared by the whole process, as the callback gets no pointer to the queue object.
std::atomic<std::size_t> EndedId{0};

// On libspeechd's own thread.
void Ended(std::size_t msgId, std::size_t, SPDNotificationType)
{
    EndedId.store(msgId);
}
} // namespace

TSpeechdQueue::~TSpeechdQueue()
{
    if (FConnection)
        spd_close(static_cast<SPDConnection *>(FConnection));
}

void *TSpeechdQueue::Connection()
{
    if (FConnection || (FFailed.isValid() && FFailed.elapsed() < RetryMs))
        return FConnection;
    char *error = nullptr;
    SPDConnectionAddress *address = spd_get_default_address(&error);
    free(error);
    error = nullptr;
    SPDConnection *c = nullptr;
    if (address) {
        c = spd_open2("Tastwerk", "Warten", nullptr, SPD_MODE_THREADED, address, 0, &error);
        free(error);
        SPDConnectionAddress__free(address);
    }
    if (!c) {
        FFailed.start();
        return nullptr;
    }
    c->callback_end = Ended;
    // A cancelled marker counts as ended too, or the wait would run to its timeout.
    c->callback_cancel = Ended;
    spd_set_notification_on(c, SPD_END);
    spd_set_notification_on(c, SPD_CANCEL);
    FConnection = c;
    return FConnection;
}

bool TSpeechdQueue::WaitUntilSaid(int timeoutMs, const std::function<bool()> &keepWaiting)
{
    auto *c = static_cast<SPDConnection *>(Connection());
    if (!c)
        return false;
    // A single space is queued and ended like any text, and makes no sound.
    const int id = spd_say(c, SPD_MESSAGE, " ");
    if (id < 0) {
        spd_close(c);
        FConnection = nullptr;
        FFailed.start();
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (EndedId.load() != std::size_t(id) && t.elapsed() < timeoutMs) {
        if (keepWaiting && !keepWaiting())
            break;
        QThread::msleep(5);
    }
    // Also reached on timeout or when keepWaiting says no: true means the marker was queued, not
    // that all was said.
    return true;
}
