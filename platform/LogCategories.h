#pragma once
// Diagnostics for what goes wrong only on a real desktop: connections to the sound server,
// speech-dispatcher and brltty, the screen reader probe, settings files and the hand-off between
// instances. Every category is silent until switched on, e.g.
//   QT_LOGGING_RULES="tw.speech.debug=true" Tastwerk
//   QT_LOGGING_RULES="tw.*.debug=true" Tastwerk
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)        // tw.audio: sound server connection, sink errors
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)       // tw.speech: speech-dispatcher, espeak-ng, voice list
Q_DECLARE_LOGGING_CATEGORY(lcBraille)      // tw.braille: BrlAPI connection and writes
Q_DECLARE_LOGGING_CATEGORY(lcScreenReader) // tw.screenreader: which screen reader was found, and how
Q_DECLARE_LOGGING_CATEGORY(lcA11yBus)      // tw.a11y: the accessibility bus
Q_DECLARE_LOGGING_CATEGORY(lcSettings)     // tw.settings: registry files read and written
Q_DECLARE_LOGGING_CATEGORY(lcHandOff)      // tw.handoff: files handed to the running instance
