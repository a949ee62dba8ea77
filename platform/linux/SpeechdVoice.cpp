#include "SpeechdVoice.h"

#include <QList>
#include <QPointer>
#include <libspeechd.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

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
    std::chrono::steady_clock::time_point ListedAt;
    std::vector<TVoiceToken> Voices;
};
TVoiceList &VoiceList()
{
    static TVoiceList *list = new TVoiceList; // the reader thread may outlive static destruction
    return *list;
}

SPDConnection *Open(const char *name, SPDConnectionMode mode)
{
    char *error = nullptr;
    SPDConnectionAddress *address = spd_get_default_address(&error);
    free(error);
    if (!address)
        return nullptr;
    error = nullptr;
    SPDConnection *c = spd_open2("Tastwerk", name, nullptr, mode, address, 0, &error);
    free(error);
    SPDConnectionAddress__free(address);
    return c;
}

std::mutex RegistryLock;
std::map<std::size_t, TSpeechdVoice *> Registry; // client id -> voice

void OnNotification(std::size_t msgId, std::size_t clientId, SPDNotificationType type)
{
    std::lock_guard g(RegistryLock);
    auto it = Registry.find(clientId);
    if (it != Registry.end())
        it->second->Notified(msgId, int(type));
}

} // namespace

void TSpeechdVoice::PrepareVoiceList()
{
    TVoiceList &list = VoiceList();
    {
        std::lock_guard g(list.Lock);
        // A list that came back empty (no service then) is read again after a while.
        const bool retry = list.Ready && list.Voices.empty()
                           && std::chrono::steady_clock::now() - list.ListedAt > std::chrono::seconds(10);
        if (list.Started && !retry)
            return;
        list.Started = true;
        list.Ready = false;
    }
    std::thread([&list] {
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
        std::lock_guard g(list.Lock);
        list.Voices = std::move(voices);
        list.Ready = true;
        list.ListedAt = std::chrono::steady_clock::now();
    }).detach();
}

TSpeechdVoice::TSpeechdVoice() : FTarget(std::make_unique<QObject>())
{
    auto *c = Open("Stimme", SPD_MODE_THREADED);
    if (!c)
        throw TSpeechError("speech-dispatcher not reachable");
    FConnection = c;
    c->callback_begin = OnNotification;
    c->callback_end = OnNotification;
    c->callback_cancel = OnNotification;
    spd_set_notification_on(c, SPD_BEGIN);
    spd_set_notification_on(c, SPD_END);
    spd_set_notification_on(c, SPD_CANCEL);
    spd_set_language(c, "de");
    FClientId = std::size_t(spd_get_client_id(c));
    {
        std::lock_guard g(RegistryLock);
        Registry[FClientId] = this;
    }
    PrepareVoiceList();
    // The service's default voice for German until another one is chosen; it is no list entry.
    auto t = std::make_shared<TSpdToken>();
    t->Language = QStringLiteral("de");
    FVoice = t;
}

TSpeechdVoice::~TSpeechdVoice()
{
    {
        std::lock_guard g(RegistryLock);
        Registry.erase(FClientId);
    }
    spd_close(static_cast<SPDConnection *>(FConnection));
}

std::vector<TVoiceToken> TSpeechdVoice::GetVoices()
{
    PrepareVoiceList();
    TVoiceList &list = VoiceList();
    std::lock_guard g(list.Lock);
    return list.Voices; // empty while the first listing runs
}

QString TSpeechdVoice::Description(const TVoiceToken &token, int)
{
    const auto &t = static_cast<const TSpdToken &>(*token);
    if (t.Name.isEmpty())
        return QStringLiteral("Sprachausgabe (%1)").arg(t.Language);
    return QStringLiteral("%1 (%2)").arg(t.Name, t.Language);
}

void TSpeechdVoice::SetVoice(const TVoiceToken &token)
{
    if (!token)
        return;
    FVoice = token;
    auto *c = static_cast<SPDConnection *>(FConnection);
    const auto &t = static_cast<const TSpdToken &>(*token);
    spd_set_language(c, t.Language.toUtf8().constData());
    if (!t.Name.isEmpty() && spd_set_synthesis_voice(c, t.Name.toUtf8().constData()) != 0)
        throw TSpeechError("voice refused");
}

void TSpeechdVoice::SetRate(int rate)
{
    FRate = rate;
    spd_set_voice_rate(static_cast<SPDConnection *>(FConnection), qBound(-100, rate * 10, 100));
}

void TSpeechdVoice::SetVolume(int volume)
{
    FVolume = volume;
    spd_set_volume(static_cast<SPDConnection *>(FConnection), qBound(-100, volume * 2 - 100, 100));
}

int TSpeechdVoice::Speak(const QString &text, std::uint32_t flags)
{
    auto *c = static_cast<SPDConnection *>(FConnection);
    if (flags & SpfPurge)
        spd_cancel(c);
    if (text.isEmpty())
        return 0;
    const int id = spd_say(c, SPD_MESSAGE, text.toUtf8().constData());
    if (id < 0)
        throw TSpeechError("say failed");
    if (!(flags & SpfAsync)) {
        std::unique_lock g(FLock);
        FEnded.wait_for(g, std::chrono::seconds(60), [&] { return FFinished.count(std::size_t(id)) > 0; });
        FFinished.erase(std::size_t(id));
    }
    return id;
}

void TSpeechdVoice::Pause()
{
    spd_pause(static_cast<SPDConnection *>(FConnection));
}

void TSpeechdVoice::Resume()
{
    spd_resume(static_cast<SPDConnection *>(FConnection));
}

void TSpeechdVoice::Notified(std::size_t msgId, int type)
{
    const bool begin = type == SPD_EVENT_BEGIN;
    if (!begin) {
        std::lock_guard g(FLock);
        FFinished.insert(msgId);
        if (FFinished.size() > 64)
            FFinished.erase(FFinished.begin());
        FEnded.notify_all();
    }
    QMetaObject::invokeMethod(
        FTarget.get(),
        [this, msgId, begin] {
            const TStreamEvent &handler = begin ? FOnStart : FOnEnd;
            if (handler)
                handler(this, int(msgId), 0);
        },
        Qt::QueuedConnection);
}
