#pragma once
// Recording doubles for the sound call, the media player and the key state.
#include "IKeyState.h"
#include "IMediaPlayer.h"
#include "ISoundOutput.h"

#include <QStringList>
#include <functional>
#include <vector>

class TFakeSoundOutput : public ISoundOutput
{
public:
    struct TPlayed
    {
        QByteArray Image;
        std::uint32_t Flags;
    };
    std::vector<TPlayed> Played;
    QStringList SystemSounds; // aliases, "Beep" for the beep
    bool Result = true;

    bool PlaySound(const QByteArray &image, std::uint32_t flags) override
    {
        Played.push_back({image, flags});
        return Result;
    }
    void Beep() override { SystemSounds << QStringLiteral("Beep"); }
    void SystemSound(const QString &alias) override { SystemSounds << alias; }
};

// Plays for a scripted number of IsPlaying questions; Log records every call in order.
class TFakeMediaPlayer : public IMediaPlayer
{
public:
    QStringList Log;
    bool OpenResult = true;
    int PlayingPolls = 0; // IsPlaying answers true this many times after Play

    void SetFileName(const QString &fileName) override
    {
        FFile = fileName;
        Log << QStringLiteral("file ") + fileName;
    }
    QString FileName() const override { return FFile; }
    bool Open() override
    {
        Log << QStringLiteral("open");
        return OpenResult;
    }
    void SetWait(bool waitS) override { Log << (waitS ? QStringLiteral("wait on") : QStringLiteral("wait off")); }
    void Play() override
    {
        Log << QStringLiteral("play");
        FLeft = PlayingPolls;
    }
    bool IsPlaying() const override { return FLeft > 0 && FLeft--; }
    void Stop() override
    {
        Log << QStringLiteral("stop");
        FLeft = 0;
    }

private:
    QString FFile;
    mutable int FLeft = 0;
};

// Escape's state as a script: EscapeDown answers from Script, one entry per question, then Rest.
class TFakeKeyState : public IKeyState
{
public:
    std::vector<bool> Script;
    bool Rest = false;
    mutable int Questions = 0;

    bool EscapeDown() const override
    {
        const int i = Questions++;
        return i < int(Script.size()) ? Script[std::size_t(i)] : Rest;
    }
};
