#pragma once
// Names from course material (audio markers, the folder line of an area file), resolved as
// Windows resolves them: '\' separates folders, and letter case does not matter as long as
// only one entry of a folder fits.
#include <QString>
#include <QStringList>

enum class TPfadArt { Datei, Ordner };

enum class TPfadStatus {
    Gefunden,
    Fehlt,
    Mehrdeutig, // several entries differ from the name only in letter case
    Ausserhalb, // ".." leads above the base folder
};

struct TPfad
{
    TPfadStatus Status = TPfadStatus::Fehlt;
    QString Name; // as written
    // Gefunden: the entry as it is on disk. Fehlt and Mehrdeutig: the name as written below the
    // base, with '/' between folders, so that it can be shown. Ausserhalb: empty.
    QString Pfad;
    // Fehlt and Mehrdeutig: the part of the name that did not resolve.
    QString Stelle;
    // Mehrdeutig: the entries that fit, in name order.
    QStringList Kandidaten;
};

// AName below the folder ABasis. Empty parts and "." are skipped and ".." goes up one folder,
// but never above ABasis; an empty name is ABasis itself (which then must exist as a folder).
// Only the last part is of the kind AArt, the parts before it are folders.
TPfad PfadAufloesen(const QString &ABasis, const QString &AName, TPfadArt AArt);
