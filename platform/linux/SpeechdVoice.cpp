#include "SpeechdVoice.h"

#include "LogCategories.h"

#include <QFileInfo>
#include <QTimer>
#include <libspeechd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using TClock = std::chrono::steady_clock;

namespace {

constexpr auto RetryAfter = std::chrono::seconds(3);

struct TSpdToken : IVoiceToken
{
    QString Name, Language, Variant;
    QString Id() const override { return Name; }
};

// The voice list, read once in the background by a connection of its own.
struct TVoiceList
{
    std::mutex Lock;
    bool Started = false;
    bool Ready = false;
    TClock::time_point StartedAt;
    TClock::time_point ListedAt;
    std::vector<TVoiceToken> Voices;
    std::vector<std::function<void()>> Waiting; // told once the list is ready; thread-safe
};
TVoiceList &VoiceList()
{
    static TVoiceList *list = new TVoiceList; // the reader thread may outlive static destruction
    return *list;
}

// libspeechd writes to its socket without MSG_NOSIGNAL: a speech service that goes away
// mid-write would end the whole program with SIGPIPE instead of failing that one call.
void BrokenPipesFailCalls()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

SPDConnection *Open(const char *name, SPDConnectionMode mode)
{
    BrokenPipesFailCalls();
    char *error = nullptr;
    SPDConnectionAddress *address = spd_get_default_address(&error);
    free(error);
    if (!address)
        return nullptr;
    error = nullptr;
    SPDConnection *c = spd_open2("Tastwerk", name, nullptr, mode, address, 0, &error);
    if (!c)
        qCDebug(lcSpeech) << "speech-dispatcher connection" << name << "failed:" << (error ? error : "");
    free(error);
    SPDConnectionAddress__free(address);
    return c;
}

// spd_get_client_id reads its reply without looking: a service that closes the connection just
// after the greeting (it ends, or it went away) would crash the program there.
int ClientIdOf(SPDConnection *c)
{
    char *reply = nullptr;
    int id = -1;
    // "245-<id>" then the closing line
    if (spd_execute_command_with_reply(c, "HISTORY GET CLIENT_ID", &reply) == 0 && reply && std::strlen(reply) > 4 &&
        reply[3] == '-') {
        char *end = nullptr;
        const long n = std::strtol(reply + 4, &end, 10);
        if (end != reply + 4 && n >= 0 && n <= INT_MAX)
            id = int(n);
    }
    free(reply);
    return id;
}

} // namespace

bool SpeechdSocketThere()
{
    BrokenPipesFailCalls(); // every connection, ours or the screen reader service's, asks here first
    char *error = nullptr;
    SPDConnectionAddress *address = spd_get_default_address(&error);
    free(error);
    if (!address)
        return false;
    const bool there = address->method != SPD_METHOD_UNIX_SOCKET ||
                       (address->unix_socket_name && QFileInfo::exists(QString::fromUtf8(address->unix_socket_name)));
    SPDConnectionAddress__free(address);
    return there;
}

// What the voice object, its call queue and libspeechd's thread share. Conn and the wanted
// settings belong to the call queue's thread; the rest is guarded by Lock.
struct TSpdLink : std::enable_shared_from_this<TSpdLink>
{
    SPDConnection *Conn = nullptr;
    std::size_t ClientId = 0;
    bool Failed = false;
    TClock::time_point FailedAt;
    QByteArray Language = "de", Name;
    int Rate = 0, Volume = 100;

    std::mutex Lock;
    TSpeechdVoice *Voice = nullptr; // cleared when the voice object goes
    QObject *Target = nullptr;
    std::map<std::size_t, int> Streams;             // message id -> our stream number
    std::vector<std::pair<std::size_t, int>> Early; // notifications that beat their id
    std::set<int> Finished;                         // ended streams a synchronous Speak may wait for
    std::condition_variable Ended;

    SPDConnection *Connection();
    void Close();
    void Apply();
    void Said(int stream, int msgId);
    void Notified(std::size_t msgId, int type);
    void Deliver(int stream, int type); // Lock held
};

namespace {

// Client id -> link. Never destroyed: the call queue may still close a connection while the
// process ends.
struct TRegistry
{
    std::mutex Lock;
    std::map<std::size_t, std::weak_ptr<TSpdLink>> Links;
};
TRegistry &Registry()
{
    static TRegistry *registry = new TRegistry;
    return *registry;
}

void OnNotification(std::size_t msgId, std::size_t clientId, SPDNotificationType type)
{
    std::shared_ptr<TSpdLink> link;
    {
        std::lock_guard g(Registry().Lock);
        auto it = Registry().Links.find(clientId);
        if (it != Registry().Links.end())
            link = it->second.lock();
    }
    if (link)
        link->Notified(msgId, int(type));
}

} // namespace

SPDConnection *TSpdLink::Connection()
{
    if (Conn || (Failed && TClock::now() - FailedAt < RetryAfter))
        return Conn;
    Conn = Open("Stimme", SPD_MODE_THREADED);
    qCDebug(lcSpeech) << (Conn ? "speech-dispatcher connected" : "speech-dispatcher not reachable, retry later");
    Failed = !Conn;
    FailedAt = TClock::now();
    if (!Conn)
        return nullptr;
    Conn->callback_begin = OnNotification;
    Conn->callback_end = OnNotification;
    Conn->callback_cancel = OnNotification;
    spd_set_notification_on(Conn, SPD_BEGIN);
    spd_set_notification_on(Conn, SPD_END);
    spd_set_notification_on(Conn, SPD_CANCEL);
    const int id = ClientIdOf(Conn);
    if (id < 0) { // lost again at once: as if it had never answered
        spd_close(Conn);
        Conn = nullptr;
        Failed = true;
        return nullptr;
    }
    {
        ClientId = std::size_t(id);
        std::lock_guard g(Registry().Lock);
        Registry().Links[ClientId] = weak_from_this();
    }
    Apply();
    return Conn;
}

void TSpdLink::Apply()
{
    if (!Conn)
        return;
    spd_set_language(Conn, Language.constData());
    if (!Name.isEmpty())
        spd_set_synthesis_voice(Conn, Name.constData());
    spd_set_voice_rate(Conn, qBound(-100, Rate * 10, 100));
    spd_set_volume(Conn, qBound(-100, Volume * 2 - 100, 100));
}

void TSpdLink::Close()
{
    if (!Conn)
        return;
    {
        std::lock_guard g(Registry().Lock);
        Registry().Links.erase(ClientId);
    }
    spd_close(Conn);
    Conn = nullptr;
}

void TSpdLink::Deliver(int stream, int type)
{
    const bool begin = type == SPD_EVENT_BEGIN;
    if (!begin) {
        Finished.insert(stream);
        if (Finished.size() > 64)
            Finished.erase(Finished.begin());
        Ended.notify_all();
    }
    if (Target)
        QMetaObject::invokeMethod(
            Target, [voice = Voice, stream, begin] { voice->Notify(stream, begin); }, Qt::QueuedConnection);
}

void TSpdLink::Said(int stream, int msgId)
{
    std::lock_guard g(Lock);
    if (msgId < 0) { // refused: the stream ends without a word
        Deliver(stream, SPD_EVENT_CANCEL);
        return;
    }
    Streams[std::size_t(msgId)] = stream;
    if (Streams.size() > 256)
        Streams.erase(Streams.begin());
    for (auto it = Early.begin(); it != Early.end();)
        if (it->first == std::size_t(msgId)) {
            Deliver(stream, it->second);
            it = Early.erase(it);
        } else {
            ++it;
        }
}

void TSpdLink::Notified(std::size_t msgId, int type)
{
    std::lock_guard g(Lock);
    auto it = Streams.find(msgId);
    if (it == Streams.end()) {
        // spd_say has not returned the id to our queue yet.
        Early.emplace_back(msgId, type);
        if (Early.size() > 64)
            Early.erase(Early.begin());
        return;
    }
    Deliver(it->second, type);
}

void TSpeechdVoice::PrepareVoiceList()
{
    TVoiceList &list = VoiceList();
    {
        std::lock_guard g(list.Lock);
        // A list that came back empty (no service then) is read again after a while.
        const bool retry =
            list.Ready && list.Voices.empty() && TClock::now() - list.ListedAt > std::chrono::seconds(10);
        if (list.Started && !retry)
            return;
        list.Started = true;
        list.Ready = false;
        list.StartedAt = TClock::now();
    }
    // The category is made here, not first on the reader thread, which may still run while the
    // process ends and Qt's logging is taken down; it touches the logging only when asked to.
    const bool melden = lcSpeech().isDebugEnabled();
    std::thread([&list, melden] {
        std::vector<TVoiceToken> voices;
        if (SPDConnection *c = Open("Stimmenliste", SPD_MODE_SINGLE)) {
            if (SPDVoice **v = spd_list_synthesis_voices(c)) {
                for (SPDVoice **p = v; *p; ++p) {
                    auto t = std::make_shared<TSpdToken>();
                    t->Name = QString::fromUtf8((*p)->name);
                    t->Language = QString::fromUtf8((*p)->language);
                    t->Variant = QString::fromUtf8((*p)->variant);
                    voices.push_back(std::move(t));
                }
                free_spd_voices(v);
            }
            spd_close(c);
        }
        const std::size_t count = voices.size();
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard g(list.Lock);
            list.Voices = std::move(voices);
            list.Ready = true;
            list.ListedAt = TClock::now();
            waiting.swap(list.Waiting);
        }
        if (melden)
            qCDebug(lcSpeech) << "voice list complete:" << count << "voices";
        for (auto &w : waiting)
            w();
    }).detach();
}

TSpeechdVoice::TSpeechdVoice() : FLink(std::make_shared<TSpdLink>()), FTarget(std::make_unique<QObject>())
{
    if (!SpeechdSocketThere())
        throw TSpeechError("speech-dispatcher not running");
    FLink->Voice = this;
    FLink->Target = FTarget.get();
    FCalls.Post([link = FLink] { link->Connection(); });
    PrepareVoiceList();
    // The service's default voice for German until another one is chosen; it is no list entry.
    auto t = std::make_shared<TSpdToken>();
    t->Language = QStringLiteral("de");
    FVoice = t;
}

TSpeechdVoice::~TSpeechdVoice()
{
    {
        std::lock_guard g(FLink->Lock);
        FLink->Voice = nullptr;
        FLink->Target = nullptr;
    }
    FCalls.Post([link = FLink] { link->Close(); });
}

std::vector<TVoiceToken> TSpeechdVoice::GetVoices()
{
    PrepareVoiceList();
    TVoiceList &list = VoiceList();
    std::lock_guard g(list.Lock);
    return list.Voices; // empty while the first listing runs
}

bool TSpeechdVoice::VoicesListed()
{
    TVoiceList &list = VoiceList();
    std::lock_guard g(list.Lock);
    return list.Ready || TClock::now() - list.StartedAt > std::chrono::milliseconds(ListingGuardMs);
}

void TSpeechdVoice::WhenVoicesListed(std::function<void()> done)
{
    // Told once: by the listing, or by the guard when the service hangs.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    auto fire = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    TVoiceList &list = VoiceList();
    std::unique_lock g(list.Lock);
    const auto guardLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
        list.StartedAt + std::chrono::milliseconds(ListingGuardMs) - TClock::now());
    if (list.Ready || guardLeft.count() <= 0) {
        g.unlock();
        fire();
        return;
    }
    list.Waiting.push_back([link = std::weak_ptr<TSpdLink>(FLink), fire] {
        if (auto l = link.lock()) {
            std::lock_guard lg(l->Lock);
            if (l->Target)
                QMetaObject::invokeMethod(l->Target, fire, Qt::QueuedConnection);
        }
    });
    g.unlock();
    QTimer::singleShot(int(guardLeft.count()) + 1, FTarget.get(), fire);
}

QString TSpeechdVoice::Description(const TVoiceToken &token, int)
{
    const auto &t = static_cast<const TSpdToken &>(*token);
    if (t.Name.isEmpty())
        return QStringLiteral("Sprachausgabe (%1, speech-dispatcher)").arg(t.Language);
    return QStringLiteral("%1 (%2, speech-dispatcher)").arg(t.Name, t.Language);
}

QString TSpeechdVoice::FormerDescription(const TVoiceToken &token)
{
    const auto &t = static_cast<const TSpdToken &>(*token);
    return t.Name.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(t.Name, t.Language);
}

QString TSpeechdVoice::Language(const TVoiceToken &token)
{
    return static_cast<const TSpdToken &>(*token).Language;
}

void TSpeechdVoice::SetVoice(const TVoiceToken &token)
{
    if (!token)
        return;
    FVoice = token;
    const auto &t = static_cast<const TSpdToken &>(*token);
    FCalls.Post([link = FLink, language = t.Language.toUtf8(), name = t.Name.toUtf8()] {
        link->Language = language;
        link->Name = name;
        if (SPDConnection *c = link->Connection()) {
            spd_set_language(c, language.constData());
            if (!name.isEmpty())
                spd_set_synthesis_voice(c, name.constData());
        }
    });
}

void TSpeechdVoice::SetRate(int rate)
{
    FRate = rate;
    FCalls.Post([link = FLink, rate] {
        link->Rate = rate;
        if (SPDConnection *c = link->Connection())
            spd_set_voice_rate(c, qBound(-100, rate * 10, 100));
    });
}

void TSpeechdVoice::SetVolume(int volume)
{
    FVolume = volume;
    FCalls.Post([link = FLink, volume] {
        link->Volume = volume;
        if (SPDConnection *c = link->Connection())
            spd_set_volume(c, qBound(-100, volume * 2 - 100, 100));
    });
}

int TSpeechdVoice::Speak(const QString &text, std::uint32_t flags)
{
    if (flags & SpfPurge)
        FCalls.Post([link = FLink] {
            if (link->Conn) // nothing of ours to cut off without a connection
                spd_cancel(link->Conn);
        });
    if (text.isEmpty())
        return 0;
    const int stream = FNextStream++;
    const bool posted = FCalls.Post([link = FLink, utf8 = text.toUtf8(), stream] {
        SPDConnection *c = link->Connection();
        const int id = c ? spd_say(c, SPD_MESSAGE, utf8.constData()) : -1;
        if (c && id < 0) { // the connection broke: open a new one next time
            qCDebug(lcSpeech) << "speech-dispatcher refused a message; reconnecting";
            link->Close();
            link->Failed = true;
            link->FailedAt = TClock::now();
        }
        link->Said(stream, id);
    });
    if (!posted)
        return 0;
    if (!(flags & SpfAsync)) {
        std::unique_lock g(FLink->Lock);
        FLink->Ended.wait_for(g, std::chrono::seconds(60), [&] { return FLink->Finished.count(stream) > 0; });
        FLink->Finished.erase(stream);
    }
    return stream;
}

void TSpeechdVoice::Pause()
{
    FCalls.Post([link = FLink] {
        if (link->Conn)
            spd_pause(link->Conn);
    });
}

void TSpeechdVoice::Resume()
{
    FCalls.Post([link = FLink] {
        if (link->Conn)
            spd_resume(link->Conn);
    });
}

void TSpeechdVoice::Notify(int stream, bool begin)
{
    const TStreamEvent &handler = begin ? FOnStart : FOnEnd;
    if (handler)
        handler(this, stream, 0);
}
