#pragma once
// The simple sound call on Linux: WAV images decoded once and mixed into our own output.
#include "ISoundOutput.h"

#include <QHash>
#include <memory>
#include <vector>

class TPulseSoundOutput : public ISoundOutput
{
public:
    TPulseSoundOutput();
    bool PlaySound(const QByteArray &image, std::uint32_t flags) override;
    void Beep() override;
    void SystemSound(const QString &alias) override;

private:
    bool ThemeSound(const QString &name);
    // Decoded images by content; the trainer holds five, so the cache stays tiny.
    QHash<QByteArray, std::shared_ptr<const std::vector<std::int16_t>>> FDecoded;
};
