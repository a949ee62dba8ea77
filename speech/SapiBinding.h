#pragma once
// What both voice bindings do alike over their voice object: the sorted voice list, the current
// voice, rate, volume, pause and resume. A binding adds how its family lists voices, how it reads a
// voice's description, and how it speaks and stops.
#include "SapiBase.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class TVoiceObject>
class TSapiBinding : public TSapiBase
{
public:
    using TFactory = std::function<std::unique_ptr<TVoiceObject>()>;

    explicit TSapiBinding(TFactory factory) : FFactory(std::move(factory)) {}

    TVoiceToken Token();
    void SetToken(const TVoiceToken &token);
    QString TokenDescription();
    int TokenIndex() { return FindDescriptionInTokensIndex(TokenDescription()); }
    void SetTokenIndex(int index);
    QStringList Tokens();
    // How many entries at the front of the last list read are German.
    int GermanTokenCount() const { return GermanCount(FTokens); }
    // Whether the family's voice list is complete, and a call on the user-interface thread once it
    // is (at once when it is, or when the family has no voice object).
    bool VoicesListed();
    void WhenVoicesListed(std::function<void()> done);

    int Rate() override;
    void SetRate(int value) override;
    int Volume() override;
    void SetVolume(int value) override;
    void Pause() override;
    void Resume() override;
    int FindDescriptionInTokensIndex(const QString &description) override;
    // The position of the voice an earlier version stored under that description, or -1.
    int FindFormerDescriptionInTokensIndex(const QString &description);

protected:
    TVoiceObject &Voice(); // connects on first use; throws when that fails
    virtual void Connected(TVoiceObject &) {}
    // Adds the family's voices in enumeration order through AddToken; throwing empties the list.
    virtual void ListTokens(TVoiceObject &voice) = 0;
    virtual QString DescriptionOf(const TVoiceToken &token) = 0;
    void AddToken(const TVoiceToken &token);

    std::unique_ptr<TVoiceObject> FVoice;

private:
    using TVolume = decltype(std::declval<TVoiceObject &>().Volume());

    void ReadTokens();

    std::vector<TVoiceToken> FTokenObjs;
    int FRate = 0;
    int FVolume = 80;
    QList<TTokenEntry> FTokens;
    TFactory FFactory;
};

template <class TVoiceObject>
TVoiceObject &TSapiBinding<TVoiceObject>::Voice()
{
    if (!FVoice) {
        if (!FFactory)
            throw TSpeechError("no voice object");
        FVoice = FFactory();
        if (!FVoice)
            throw TSpeechError("no voice object");
        Connected(*FVoice);
    }
    return *FVoice;
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::AddToken(const TVoiceToken &token)
{
    FTokenObjs.push_back(token);
    TVoiceObject &v = Voice();
    FTokens.push_back({DescriptionOf(token), int(FTokenObjs.size()) - 1, v.FormerDescription(token),
                       GermanLanguage(v.Language(token))});
}

template <class TVoiceObject>
bool TSapiBinding<TVoiceObject>::VoicesListed()
{
    try {
        return Voice().VoicesListed();
    } catch (...) {
        return true;
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::WhenVoicesListed(std::function<void()> done)
{
    TVoiceObject *v = nullptr;
    try {
        v = &Voice();
    } catch (...) {
    }
    if (v)
        v->WhenVoicesListed(std::move(done));
    else
        done();
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::ReadTokens()
{
    FTokens.clear();
    FTokenObjs.clear();
    try {
        ListTokens(Voice());
        SortTokenEntries(FTokens);
    } catch (...) {
        FTokens.clear();
        FTokenObjs.clear();
    }
}

template <class TVoiceObject>
QStringList TSapiBinding<TVoiceObject>::Tokens()
{
    ReadTokens();
    return Descriptions(FTokens);
}

template <class TVoiceObject>
TVoiceToken TSapiBinding<TVoiceObject>::Token()
{
    try {
        return Voice().Voice();
    } catch (...) {
        return nullptr;
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::SetToken(const TVoiceToken &token)
{
    if (!token)
        return;
    try {
        TVoiceObject &v = Voice();
        v.SetVoice(token);
        v.SetRate(FRate);
        v.SetVolume(TVolume(FVolume));
    } catch (...) {
    }
}

template <class TVoiceObject>
QString TSapiBinding<TVoiceObject>::TokenDescription()
{
    const TVoiceToken t = Token();
    if (!t)
        return {};
    try {
        return DescriptionOf(t);
    } catch (...) {
        return {};
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::SetTokenIndex(int index)
{
    ReadTokens();
    if (index < 0 || index >= FTokens.size())
        return;
    const int pos = FTokens[index].Position;
    if (pos >= 0 && pos < int(FTokenObjs.size()))
        SetToken(FTokenObjs[std::size_t(pos)]);
}

template <class TVoiceObject>
int TSapiBinding<TVoiceObject>::FindDescriptionInTokensIndex(const QString &description)
{
    if (description.isEmpty())
        return -1;
    ReadTokens();
    return FindDescription(FTokens, description);
}

template <class TVoiceObject>
int TSapiBinding<TVoiceObject>::FindFormerDescriptionInTokensIndex(const QString &description)
{
    if (description.isEmpty())
        return -1;
    ReadTokens();
    return FindFormerDescription(FTokens, description);
}

template <class TVoiceObject>
int TSapiBinding<TVoiceObject>::Rate()
{
    try {
        return Token() ? Voice().Rate() : 0;
    } catch (...) {
        return 0;
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::SetRate(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetRate(value);
        FRate = value;
    } catch (...) {
    }
}

template <class TVoiceObject>
int TSapiBinding<TVoiceObject>::Volume()
{
    try {
        return Token() ? int(Voice().Volume()) : 0;
    } catch (...) {
        return 0;
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::SetVolume(int value)
{
    try {
        if (!Token())
            return;
        Voice().SetVolume(TVolume(value));
        FVolume = value;
    } catch (...) {
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::Pause()
{
    try {
        if (Token())
            Voice().Pause();
    } catch (...) {
    }
}

template <class TVoiceObject>
void TSapiBinding<TVoiceObject>::Resume()
{
    try {
        if (Token())
            Voice().Resume();
    } catch (...) {
    }
}
