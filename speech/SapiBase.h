#pragma once
// What both voice bindings offer.
#include "IVoices.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSapiBase
{
public:
    virtual ~TSapiBase() = default;
    virtual int Rate() = 0;
    virtual void SetRate(int value) = 0;
    virtual int Volume() = 0;
    virtual void SetVolume(int value) = 0;
    virtual int Speak(const QString &text, std::uint32_t flags) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int FindDescriptionInTokensIndex(const QString &description) = 0;
};

// Equal ignoring case: A to Z lowered by adding 32, every other character by its lower case.
bool SameTextIgnoringCase(const QString &a, const QString &b);

// A voice list: the learner's (German) voices first, each group sorted case-insensitively in the
// user's collation; each entry carries the position of its token in the enumeration.
struct TTokenEntry
{
    QString Description;
    int Position;
    QString Former; // the description an earlier version stored for it, if another
    bool German = false;
};
// Whether a voice's language tag ("de", "de-CH", "gmw/de") names German.
bool GermanLanguage(const QString &language);
void SortTokenEntries(QList<TTokenEntry> &entries);
QStringList Descriptions(const QList<TTokenEntry> &entries);
int FindDescription(const QList<TTokenEntry> &entries, const QString &description);
// The first entry whose former description it is.
int FindFormerDescription(const QList<TTokenEntry> &entries, const QString &description);
// How many entries at the front of a sorted list are German.
int GermanCount(const QList<TTokenEntry> &entries);
