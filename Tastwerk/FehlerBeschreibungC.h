#pragma once
// One short German sentence about the first mistake in a typed line, spoken after the
// error sound so the learner knows what to do differently.
#include <QString>

class TSpracheCharText;

// Empty when Getippt is right (by the same rule as the line check: without GrossKleinS
// case does not count). Characters are named through the speech table where it has them.
QString FehlerBeschreiben(const QString &Getippt, const QString &Soll, bool GrossKleinS,
                          const TSpracheCharText &Tabelle);
