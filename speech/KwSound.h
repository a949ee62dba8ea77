#pragma once
// The trainer's five sounds and its audio texts.
#include "EinstellungenC.h"
#include "IKeyState.h"
#include "IMediaPlayer.h"
#include "ISoundOutput.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

// Captions of the sound switches, in TSound order.
extern const std::array<QString, SoundCount> SoundNames;
// File names below the sounds folder, in TSound order.
extern const std::array<QString, SoundCount> SoundFileNames;

// The WAV image of a file; when the file is missing or unreadable, a synthesised 8-bit tone
// at 11025 Hz (empty above 6615 Hz).
QByteArray LoadWaveStream(int frequency, int durationMs, quint8 volume, const QString &fileName);

class TKwSound
{
public:
    // Loads the five sounds from soundsOrdner (Click, Falsch, Fertig, Richtig, Typing).
    TKwSound(ISoundOutput &output, IMediaPlayer &player, IKeyState &keys, const QString &soundsOrdner);

    // The settings whose switches Ton and PlayMp3 obey; read at every call.
    void SetEinstellungen(const TEinstellungen *einstellungen) { FEinstellungen = einstellungen; }
    // True while the training area is being closed (ends a waiting PlayMp3).
    std::function<bool()> CloseS;
    // Called by PlayerStop: refreshes the speech menu and triggers "Wiedergabe stoppen".
    std::function<void()> OnPlayerStop;
    // Processes pending window messages while PlayMp3 waits.
    std::function<void()> ProcessMessages;
    // Runs right before an audio text starts; may wait for a screen reader to finish speaking.
    // False: the learner pressed Escape or the area closes meanwhile, and the text is not played.
    std::function<bool()> VorAudiotext;

    void Ton(TSound soundNr, bool warteS);
    void PlayMp3(const QString &fileName, bool wartenS);
    void PlayerStop();

    const QByteArray &Stream(TSound soundNr) const { return FStreams[soundNr]; }
    IMediaPlayer &Player() { return FPlayer; }

private:
    void Pump();

    ISoundOutput &FOutput;
    IMediaPlayer &FPlayer;
    IKeyState &FKeys;
    const TEinstellungen *FEinstellungen = nullptr;
    std::array<QByteArray, SoundCount> FStreams; // SndClick, SndFalsch, SndRichtig, SndFertig, SndTyping
};

// The completion dialog's sound: "Fertig.wav" through the dialog's own player, not waiting.
void PlayFertigSound(IMediaPlayer &player, const QString &soundsOrdner, bool soundS, bool fertigS);
