#pragma once
// What the converter window needs of the screen reader manager: speech and
// braille output of a short text. Stands in until the window is wired to the
// manager of the speech module; TStillerAnsager says nothing (the fields still
// carry accessible names, which a screen reader reads on its own).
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
