#pragma once
// What the converter window needs of the screen reader manager: speech and
// braille output of a short text. The program hands in the real manager;
// TStillerAnsager says nothing.
#include <QString>

class IAnsager
{
public:
    virtual ~IAnsager() = default;
    virtual void Output(const QString &text, bool interrupt) = 0;
};

class TStillerAnsager : public IAnsager
{
public:
    void Output(const QString &, bool) override {}
};

class TTolkSRD;

// Forwards to the screen reader manager.
class TTolkAnsager : public IAnsager
{
public:
    explicit TTolkAnsager(TTolkSRD &tolk) : FTolk(tolk) {}
    void Output(const QString &text, bool interrupt) override;

private:
    TTolkSRD &FTolk;
};
