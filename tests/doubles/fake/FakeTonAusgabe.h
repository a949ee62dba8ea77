#pragma once
// Records sounds, audio texts and beeps in the order they were asked for.
#include "ITonAusgabe.h"

#include <QStringList>
#include <functional>

class TFakeTonAusgabe : public ITonAusgabe
{
public:
    static QString Name(TSound s)
    {
        static const char *const namen[] = {"sClick", "sFalsch", "sRichtig", "sFertig", "sTyping"};
        return QString::fromLatin1(namen[s]);
    }

    // "sTyping", "sRichtig!" (waited for), "mp3:<file>!" , "beep", "stop", "tolk".
    QStringList Ereignisse;
    // Runs while a waited-for audio text plays (the window processes messages then).
    std::function<void()> WaehrendMp3;
    bool Aufzeichnen = true; // off in benchmarks

    void Ton(TSound soundNr, bool WarteS) override
    {
        if (Aufzeichnen)
            Ereignisse << Name(soundNr) + (WarteS ? QStringLiteral("!") : QString());
    }
    void PlayMp3(const QString &AFilename, bool WartenS) override
    {
        if (Aufzeichnen)
            Ereignisse << QStringLiteral("mp3:") + AFilename + (WartenS ? QStringLiteral("!") : QString());
        if (WartenS && !AFilename.isEmpty() && WaehrendMp3) {
            auto hook = std::move(WaehrendMp3); // once per audio text
            WaehrendMp3 = nullptr;
            hook();
        }
    }
    void PlayerStop() override
    {
        if (Aufzeichnen)
            Ereignisse << QStringLiteral("stop");
    }
    void Beep() override
    {
        ++Beeps;
        if (Aufzeichnen)
            Ereignisse << QStringLiteral("beep");
    }
    void ScreenReaderStop() override
    {
        if (Aufzeichnen)
            Ereignisse << QStringLiteral("tolk");
    }

    // The events without the stops, which come with nearly every step.
    QStringList Toene() const
    {
        QStringList t;
        for (const QString &e : Ereignisse)
            if (e != QLatin1String("stop"))
                t << e;
        return t;
    }
    int Beeps = 0;
};
