#pragma once
// The trainer's update commands without a window: the question text and the file
// handed to the updater program.
#include <QString>

#include "KwVersion.h"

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

// The five CR LF lines of "Tastwerk.cfg".
QString UpdaterConfigText(const TUpdaterConfig &config);

// Writes "Tastwerk.cfg" into tempFolder as ANSI, replacing an existing (even read-only) file.
// Returns the full file name in configFilename; false when the file could not be written.
bool UpdaterConfigSchreiben(const QString &tempFolder, const TUpdaterConfig &config, QString &configFilename);
