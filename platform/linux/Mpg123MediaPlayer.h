#pragma once
// The media player on Linux: MP3 through libmpg123 (WAV through our own decoder), decoded on a
// worker thread straight into the sound output's audio-text channel.
#include "IMediaPlayer.h"

#include <atomic>
#include <cstdint>
#include <thread>

class TMpg123MediaPlayer : public IMediaPlayer
{
public:
    TMpg123MediaPlayer();
    ~TMpg123MediaPlayer() override;
    void SetFileName(const QString &fileName) override { FFileName = fileName; }
    QString FileName() const override { return FFileName; }
    bool Open() override;
    void SetWait(bool waitS) override { FWaitS = waitS; }
    void Play() override;
    bool IsPlaying() const override;
    void Stop() override;

private:
    void Decode(QString fileName, bool wav, std::uint64_t id);
    void JoinDecoder();

    QString FFileName;
    QString FOpened;
    bool FIsWav = false;
    bool FWaitS = true;
    std::uint64_t FPlayId = 0;
    std::atomic<bool> FCancel{false};
    std::thread FDecoder;
};
