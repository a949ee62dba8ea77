#include "LogCategories.h"

// Warnings and above only: the debug lines are for a developer who asks for them.
Q_LOGGING_CATEGORY(lcAudio, "tw.audio", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSpeech, "tw.speech", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBraille, "tw.braille", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScreenReader, "tw.screenreader", QtWarningMsg)
Q_LOGGING_CATEGORY(lcA11yBus, "tw.a11y", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "tw.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHandOff, "tw.handoff", QtWarningMsg)
