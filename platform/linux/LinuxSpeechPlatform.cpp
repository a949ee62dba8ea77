/*
 * Supplies the speech, sound and media objects used on Linux. The service table and the sound
 * output are built on first use and shared from then on, while the voice entries and
 * NewLinuxMediaPlayer create a new object at each call.
 */
#include "LinuxSpeechPlatform.h"

#include "EspeakVoice.h"
#include "Mpg123MediaPlayer.h"
#include "OrcaServices.h"
#include "PulseSoundOutput.h"
#include "SpeechdQueue.h"
#include "SpeechdVoice.h"
#include "WindowsOnlyServices.h"

const TSpeechPlatform &LinuxSpeechPlatform()
{
    static const TSpeechPlatform platform = [] {
        // Static because the table keeps plain pointers to these objects, which must stay valid
        // after the lambda returns.
        static TLinuxWindowSearch windows;
        static TLinuxComObjects com;
        static TQtLibraryLoader libraries;
        static TLinuxScreenReaderProbe probe;
        static TSpeechdService speech;
        static TBrlapiDisplay braille(&TLinuxScreenReaderProbe::OrcaProcessRuns);
        static TSpeechdQueue queue;
        TSpeechPlatform p;
        p.Windows = &windows;
        p.Com = &com;
        p.Libraries = &libraries;
        p.ScreenReaderProbe = &probe;
        p.ScreenReaderSpeech = &speech;
        p.BrailleDisplay = &braille;
        p.SpeechQueue = &queue;
        p.AutomationVoice = [] { return std::make_unique<TSpeechdVoice>(); };
        p.NativeVoice = [] { return std::make_unique<TEspeakVoice>(); };
        // Being part of the initialiser, both preparations are started once, by the first call.
        TSpeechdVoice::PrepareVoiceList();
        TEspeakVoice::PrepareEngine();
        return p;
    }();
    return platform;
}

ISoundOutput &LinuxSoundOutput()
{
    static TPulseSoundOutput output;
    return output;
}

std::unique_ptr<IMediaPlayer> NewLinuxMediaPlayer()
{
    return std::make_unique<TMpg123MediaPlayer>();
}
