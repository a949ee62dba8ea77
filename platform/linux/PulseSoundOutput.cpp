/*
 * Plays short sounds through the shared mixer, each kind on its own channel. PlaySound decodes WAV
 * images and keeps the results by content. Beep and SystemSound try the desktop's sound theme
 * first and fall back to a computed tone.
 */
#include "PulseSoundOutput.h"

#include "AudioMixer.h"

#include <QProcess>
#include <QStandardPaths>

using namespace kwaudio;

TPulseSoundOutput::TPulseSoundOutput()
{
    TAudioMixer::Instance(); // start connecting now, off this thread
}

bool TPulseSoundOutput::PlaySound(const QByteArray &image, std::uint32_t flags)
{
    auto it = FDecoded.constFind(image);
    std::shared_ptr<const TPcm> pcm;
    if (it != FDecoded.cend()) {
        pcm = it.value();
    } else {
        auto decoded = DecodeWav(image);
        if (!decoded)
            return false;
        pcm = std::make_shared<const TPcm>(std::move(*decoded));
        // Once 32 images are kept, further ones still play but are decoded at each call.
        if (FDecoded.size() < 32)
            FDecoded.insert(image, pcm);
    }
    TAudioMixer &mixer = TAudioMixer::Instance();
    if (pcm->empty()) {
        mixer.Stop(chSound); // a silent sound still replaces the one playing
        return true;
    }
    const std::uint64_t id = mixer.Play(chSound, pcm);
    // A synchronous call waits for the sound's length plus half a second: 48000 samples give 1500
    // ms.
    if (!(flags & SndAsync))
        mixer.WaitDone(id, int(pcm->size() * 1000 / MixRate) + 500);
    return id != 0;
}

bool TPulseSoundOutput::ThemeSound(const QString &name)
{
    // The desktop's sound theme, where its player is installed and a desktop session runs.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QString player = QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
    // True means only that the player was started, not that the theme has this sound; the tone
    // replaces a player that could not start.
    return !player.isEmpty() && QProcess::startDetached(player, {QStringLiteral("-i"), name});
}

void TPulseSoundOutput::Beep()
{
    if (ThemeSound(QStringLiteral("bell")))
        return;
    // Computed at the first use and shared by all later beeps.
    static const auto tone = std::make_shared<const TPcm>(Tone(880, 120, 0.35));
    TAudioMixer::Instance().Play(chBeep, tone);
}

void TPulseSoundOutput::SystemSound(const QString &alias)
{
    struct TAlias
    {
        const char *Alias, *Theme;
        int Hz;
    };
    static const TAlias table[] = {{"SystemAsterisk", "dialog-information", 660},
                                   {"SystemExclamation", "dialog-warning", 520},
                                   {"SystemHand", "dialog-error", 330},
                                   {"SystemQuestion", "dialog-question", 740}};
    for (const TAlias &a : table)
        if (alias == QLatin1String(a.Alias)) {
            if (!ThemeSound(QLatin1String(a.Theme)))
                TAudioMixer::Instance().Play(chBeep, std::make_shared<const TPcm>(Tone(a.Hz, 150, 0.35)));
            return;
        }
    // An alias outside the table gets the plain beep.
    Beep();
}
