#pragma once
// The one object through which the trainer speaks: the running screen reader or a voice of
// either voice binding, chosen by its description.
#include "Sapi5_1.h"
#include "Sapi5_4.h"
#include "SpeechPlatform.h"
#include "TolkSRD.h"

#include <QStringList>
#include <functional>
#include <memory>

struct TNrIndex
{
    int Nr = -1;    // -1 silent, 0 screen reader, 1 classic voice, 2 native voice
    int Index = -1; // position in that binding's own sorted list
    bool operator==(const TNrIndex &) const = default;
};

extern const QString ScreenReaderToken; // "ScreenReader (JAWS/NVDA)"

class TSpeech
{
public:
    TSpeech(bool onlyUseSapiSpeech, const TSpeechPlatform &platform);
    ~TSpeech();
    TSpeech(const TSpeech &) = delete;
    TSpeech &operator=(const TSpeech &) = delete;

    void Speak(const QString &text, bool stopS);
    void Stop();

    int Rate() { return GetValue(1); }
    void SetRate(int value) { SetValue(1, value); }
    int Volume() { return GetValue(2); }
    void SetVolume(int value) { SetValue(2, value); }

    QString TokenDescription();
    TNrIndex TokenNrIndex() const { return FNrIndex; }
    void SetTokenNrIndex(TNrIndex value);
    const QStringList &Tokens();

    TStreamEvent OnStartStream() const;
    void SetOnStartStream(const TStreamEvent &handler);
    TStreamEvent OnEndStream() const;
    void SetOnEndStream(const TStreamEvent &handler);

    TNrIndex FindDescriptionInTokensNrIndex(const QString &description);

    // Whether both families have listed their voices (a speech service takes seconds).
    bool VoicesListed();
    // Calls done on the user-interface thread once both families have listed their voices (at
    // once when they have).
    void WhenVoicesListed(std::function<void()> done);
    // For a stored voice that may sit in a list still being read: what is spoken meanwhile is
    // held (the last text, or its queue), and resolve runs once every list is complete; the
    // held text then goes to the voice it chose. Choosing a voice or stopping drops the hold.
    void AwaitVoices(std::function<void()> resolve);
    bool AwaitingVoices() const { return FAwaiting; }

    TTolkSRD &Tolk() { return *FTolk; }
    TSapi5_1 &Sapi5_1() { return *FSapi5_1; }
    TSapi5_4 &Sapi5_4() { return *FSapi5_4; }

private:
    int GetValue(int index);
    void SetValue(int index, int value);

    TNrIndex FNrIndex;
    bool FAwaiting = false;
    int FAwaitGen = 0;
    QString FHeld;
    bool FOnlyUseSapiSpeech;
    int FRate = 0;
    int FVolume = 80;
    QStringList FTokens;
    std::unique_ptr<TTolkSRD> FTolk;
    std::unique_ptr<TSapi5_1> FSapi5_1;
    std::unique_ptr<TSapi5_4> FSapi5_4;
};
