#pragma once
// The Linux back ends of the speech and sound services, one set per process.
#include "IKeyState.h"
#include "IMediaPlayer.h"
#include "ISoundOutput.h"
#include "SpeechPlatform.h"

#include <memory>

// Screen readers and voices; starts reading the speech service's voice list in the background.
const TSpeechPlatform &LinuxSpeechPlatform();
ISoundOutput &LinuxSoundOutput();
// A media player of its own for each caller (the main window, the completion dialog).
std::unique_ptr<IMediaPlayer> NewLinuxMediaPlayer();
