#pragma once
// The invisible media player that plays audio texts (MP3) and single sound files.
#include <QString>

class IMediaPlayer
{
public:
    virtual ~IMediaPlayer() = default;
    virtual void SetFileName(const QString &fileName) = 0;
    virtual QString FileName() const = 0;
    // Opens the file named by FileName; false when it cannot be read or decoded.
    virtual bool Open() = 0;
    // Wait mode: when on, Play returns only after the end.
    virtual void SetWait(bool waitS) = 0;
    virtual void Play() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
};
