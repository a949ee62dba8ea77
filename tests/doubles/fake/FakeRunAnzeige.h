/*
 * Keeps the last text written to each field and title and counts refreshes and focus requests, so
 * a test can check the display without a window.
 */
#pragma once
// Status line fields and titles in memory.
#include "IRunAnzeige.h"

#include <QString>

class TFakeRunAnzeige : public IRunAnzeige
{
public:
    QString Status[4];
    // Lets a test tell a title never set from one set to empty.
    QString KategorieTitel = QStringLiteral("(nicht gesetzt)");
    QString DatenTitel = QStringLiteral("(nicht gesetzt)");
    int Aktualisiert = 0;
    int FokusZurueck = 0;

    void SetStatusFeld(int index, const QString &text) override
    {
        // An index outside 0 to 3 is dropped silently.
        if (index >= 0 && index < 4)
            Status[index] = text;
    }
    void SetKategorieTitel(const QString &titel) override { KategorieTitel = titel; }
    void SetDatenTitel(const QString &titel) override { DatenTitel = titel; }
    void StatusAktualisieren() override { ++Aktualisiert; }
    void SetActiveControl() override { ++FokusZurueck; }
};
