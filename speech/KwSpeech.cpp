/*
 * Routes spoken text to the target that FNrIndex selects: the screen reader object, the classic
 * binding, the native binding, or nothing at -1. A stored description is turned into such an index
 * by FindDescriptionInTokensNrIndex and put into effect by SetTokenNrIndex. Rate, volume and
 * stream handlers go to both bindings, so they survive a change of voice. While AwaitVoices is
 * pending, Speak collects text in FHeld instead of speaking, and the text is released once both
 * voice lists are complete.
 */
#include "KwSpeech.h"

const QString ScreenReaderToken = QStringLiteral("ScreenReader (JAWS/NVDA)");

TSpeech::TSpeech(bool onlyUseSapiSpeech, const TSpeechPlatform &platform)
    : FOnlyUseSapiSpeech(onlyUseSapiSpeech), FTolk(std::make_unique<TTolkSRD>(platform))
{
    FTolk->Load();
    FSapi5_1 = std::make_unique<TSapi5_1>(platform.AutomationVoice);
    FSapi5_4 = std::make_unique<TSapi5_4>(platform.NativeVoice);
}

// Handlers are detached from both bindings first, so that tearing down a voice cannot call back
// into an owner that is itself being destroyed.
TSpeech::~TSpeech()
{
    FSapi5_1->SetOnStartStream(nullptr);
    FSapi5_1->SetOnEndStream(nullptr);
    FSapi5_4->SetOnStartStream(nullptr);
    FSapi5_4->SetOnEndStream(nullptr);
    FSapi5_4.reset();
    FSapi5_1.reset();
    FTolk.reset();
}

const QStringList &TSpeech::Tokens()
{
    FTokens.clear();
    if (!FOnlyUseSapiSpeech)
        FTokens << ScreenReaderToken;
    // German voices of both families first, then the rest; each binding keeps its own order.
    const QStringList classic = FSapi5_1->Tokens();
    const QStringList native = FSapi5_4->Tokens();
    // The counts refer to the last list read, so both Tokens calls must come first. With classic
    // voices [a German, b] and native voices [c German, d] the result is a, c, b, d. A position in
    // this merged list is therefore not a TNrIndex::Index.
    const int gc = FSapi5_1->GermanTokenCount(), gn = FSapi5_4->GermanTokenCount();
    FTokens << classic.mid(0, gc) << native.mid(0, gn) << classic.mid(gc) << native.mid(gn);
    return FTokens;
}

// An unknown description gives the same {0, -1} as the screen reader's own or an empty one, so
// callers cannot tell these cases apart. Current descriptions are tried in both bindings before
// any former one, so an exact present-day match wins.
TNrIndex TSpeech::FindDescriptionInTokensNrIndex(const QString &description)
{
    TNrIndex result{0, -1};
    if (description.isEmpty() || SameTextIgnoringCase(description, ScreenReaderToken))
        return result;
    if (const int i = FSapi5_1->FindDescriptionInTokensIndex(description); i >= 0)
        return {1, i};
    if (const int i = FSapi5_4->FindDescriptionInTokensIndex(description); i >= 0)
        return {2, i};
    // Settings of an earlier version, which described voices without their family.
    if (const int i = FSapi5_1->FindFormerDescriptionInTokensIndex(description); i >= 0)
        return {1, i};
    if (const int i = FSapi5_4->FindFormerDescriptionInTokensIndex(description); i >= 0)
        return {2, i};
    return result;
}

bool TSpeech::VoicesListed()
{
    return FSapi5_1->VoicesListed() && FSapi5_4->VoicesListed();
}

void TSpeech::WhenVoicesListed(std::function<void()> done)
{
    // Both copies of the callback share this counter, so whichever family finishes last calls
    // done.
    auto open = std::make_shared<int>(2);
    auto listed = [open, done = std::move(done)] {
        if (--*open == 0)
            done();
    };
    FSapi5_1->WhenVoicesListed(listed);
    FSapi5_4->WhenVoicesListed(listed);
}

void TSpeech::AwaitVoices(std::function<void()> resolve)
{
    const int gen = ++FAwaitGen;
    FAwaiting = true;
    FHeld.clear();
    auto open = std::make_shared<int>(2);
    auto listed = [this, gen, open, resolve] {
        // A later AwaitVoices raises FAwaitGen, and choosing a voice clears FAwaiting; either
        // makes this older callback end without resolving.
        if (--*open > 0 || gen != FAwaitGen || !FAwaiting)
            return;
        FAwaiting = false;
        // Taken out before resolve, because resolve may call SetTokenNrIndex, which clears FHeld.
        // FAwaiting is already false, so the Speak below reaches the chosen voice instead of being
        // held again.
        const QString held = std::exchange(FHeld, QString());
        resolve();
        if (!held.isEmpty())
            Speak(held, true);
    };
    FSapi5_1->WhenVoicesListed(listed);
    FSapi5_4->WhenVoicesListed(listed);
}

void TSpeech::SetTokenNrIndex(TNrIndex value)
{
    FAwaiting = false;
    FHeld.clear();
    FNrIndex = value;
    switch (FNrIndex.Nr) {
    case 0:
        FNrIndex.Index = -1;
        break;
    case 1:
        FSapi5_1->SetTokenIndex(value.Index);
        // Read back rather than copied from value: the binding ignores an index outside its list
        // and keeps its voice, and the index should name the voice really in use.
        FNrIndex.Index = FSapi5_1->TokenIndex();
        break;
    case 2:
        FSapi5_4->SetTokenIndex(value.Index);
        FNrIndex.Index = FSapi5_4->TokenIndex();
        break;
    default:
        FNrIndex = {-1, -1};
        break;
    }
    // A binding drops a rate or volume set while it has no current voice, so the remembered values
    // are applied again now that one may be selected.
    if (FNrIndex.Nr > 0) {
        SetRate(FRate);
        SetVolume(FVolume);
    }
}

QString TSpeech::TokenDescription()
{
    switch (FNrIndex.Nr) {
    case 0:
        return ScreenReaderToken;
    case 1:
        return FSapi5_1->TokenDescription();
    case 2:
        return FSapi5_4->TokenDescription();
    default:
        return {};
    }
}

int TSpeech::GetValue(int index)
{
    TSapiBase *b = FNrIndex.Nr == 1   ? static_cast<TSapiBase *>(FSapi5_1.get())
                   : FNrIndex.Nr == 2 ? static_cast<TSapiBase *>(FSapi5_4.get())
                                      : nullptr;
    // The screen reader and the silent state have no rate or volume to read and report 0; FRate
    // and FVolume keep the wanted values.
    if (!b)
        return 0;
    return index == 1 ? b->Rate() : b->Volume();
}

void TSpeech::SetValue(int index, int value)
{
    if (index == 1) {
        FRate = value;
        FSapi5_1->SetRate(value);
        FSapi5_4->SetRate(value);
    } else {
        FVolume = value;
        FSapi5_1->SetVolume(value);
        FSapi5_4->SetVolume(value);
    }
}

void TSpeech::Speak(const QString &text, bool stopS)
{
    if (FAwaiting) {
        // "A" followed by "B" without stopS is held as "A B"; a further "C" with stopS leaves only
        // "C".
        if (stopS || FHeld.isEmpty())
            FHeld = text;
        else
            FHeld += u' ' + text;
        return;
    }
    switch (FNrIndex.Nr) {
    case 0:
        FTolk->Speak(text, stopS);
        break;
    case 1:
        if (stopS)
            FSapi5_1->Stop();
        FSapi5_1->Speak(text, SpfAsync);
        break;
    case 2:
        if (stopS)
            FSapi5_4->Stop();
        FSapi5_4->Speak(text, SpfAsync);
        break;
    default:
        break;
    }
}

void TSpeech::Stop()
{
    // Only the held text goes. FAwaiting stays set, so texts spoken afterwards are still collected
    // until the lists are complete.
    FHeld.clear();
    switch (FNrIndex.Nr) {
    case 0:
        FTolk->Stop();
        break;
    case 1:
        FSapi5_1->Stop();
        break;
    case 2:
        FSapi5_4->Stop();
        break;
    default:
        break;
    }
}

TStreamEvent TSpeech::OnStartStream() const
{
    return FNrIndex.Nr == 1 ? FSapi5_1->OnStartStream() : FNrIndex.Nr == 2 ? FSapi5_4->OnStartStream() : nullptr;
}

void TSpeech::SetOnStartStream(const TStreamEvent &handler)
{
    FSapi5_1->SetOnStartStream(handler);
    FSapi5_4->SetOnStartStream(handler);
}

TStreamEvent TSpeech::OnEndStream() const
{
    return FNrIndex.Nr == 1 ? FSapi5_1->OnEndStream() : FNrIndex.Nr == 2 ? FSapi5_4->OnEndStream() : nullptr;
}

void TSpeech::SetOnEndStream(const TStreamEvent &handler)
{
    FSapi5_1->SetOnEndStream(handler);
    FSapi5_4->SetOnEndStream(handler);
}
