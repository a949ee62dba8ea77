#pragma once
// One screen reader as the screen reader manager sees it.
#include <QString>

class TScreenReaderDriver
{
public:
    TScreenReaderDriver(const QString &name, bool speech, bool braille)
        : FName(name), FHasSpeech(speech), FHasBraille(braille)
    {
    }
    virtual ~TScreenReaderDriver() = default;

    QString Name() const { return FName; }
    bool HasSpeech() const { return FHasSpeech; }
    bool HasBraille() const { return FHasBraille; }

    virtual bool Speak(const QString &s, bool interrupt) = 0;
    virtual bool Braille(const QString &s) = 0;
    virtual bool IsSpeaking() = 0;
    virtual bool Silence() = 0;
    virtual bool IsActive() = 0;
    virtual bool Output(const QString &s, bool interrupt) = 0;

protected:
    // Speech and braille, always both; true when either was accepted.
    bool SpeakThenBraille(const QString &s, bool interrupt)
    {
        const bool spoken = Speak(s, interrupt);
        const bool shown = Braille(s);
        return spoken || shown;
    }

private:
    QString FName;
    bool FHasSpeech;
    bool FHasBraille;
};
