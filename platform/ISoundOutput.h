#pragma once
// The simple sound call: a complete WAV image from memory, played at once.
#include <QByteArray>
#include <QString>
#include <cstdint>

class ISoundOutput
{
public:
    static constexpr std::uint32_t SndAsync = 0x1;  // return at once
    static constexpr std::uint32_t SndMemory = 0x4; // the image is in memory

    virtual ~ISoundOutput() = default;
    // A new sound replaces the one still playing. Without SndAsync the call returns after
    // the sound. False when the image could not be played (nothing is raised).
    virtual bool PlaySound(const QByteArray &image, std::uint32_t flags) = 0;
    // The default beep (refused keys).
    virtual void Beep() = 0;
    // A system sound by alias ("SystemAsterisk", "SystemExclamation", ...).
    virtual void SystemSound(const QString &alias) = 0;
};
