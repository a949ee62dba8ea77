#pragma once
// The trainer's update commands without a window: the question text and the file
// handed to the updater program.
#include <QString>

#include "KwVersion.h"

// The first question waits for the update check at most this long after the check began;
// a check that takes longer goes on in the background and asks nothing.
constexpr int UpdateStartWartezeitMs = 3000;

// Name of the updater program beside the trainer.
QString NachladerProgrammName();

// "Es ist ein Update verfügbar!" with the two versions and the question.
QString UpdateFrageText(const TVersion &installiert, const TVersion &verfuegbar);

// Error text when the configuration file cannot be written.
QString UpdateConfigFehlerText(const QString &configFilename);

struct TUpdaterConfig
{
    QString Fenstertitel;  // current title of the main window
    QString Programmdatei; // full path of the running program file
    int Schriftgroesse = 0;
    QString Schriftname;
};

// The five CR LF lines of the configuration file.
QString UpdaterConfigText(const TUpdaterConfig &config);

// Writes the configuration as ANSI into a new file "Tastwerk-<unique>.cfg" in tempFolder,
// readable by its owner only. Returns its full name in configFilename (on failure the
// name "Tastwerk.cfg" in that folder, for the message); false when it could not be written.
bool UpdaterConfigSchreiben(const QString &tempFolder, const TUpdaterConfig &config, QString &configFilename);
