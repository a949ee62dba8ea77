#pragma once
// A text field in memory: text, underline per character, caret and selection.
// Edits behave as in a rich-text field: replaced text takes the underline of
// the first replaced character (or of the character before the caret).
#include "ITextFeld.h"

#include <QList>

class TFakeTextFeld : public ITextFeld
{
public:
    // Focus is shared by the fields of one window: SetFocus takes it from the others.
    explicit TFakeTextFeld(ITextFeld **focus = nullptr) : FFocus(focus) {}

    QString Text() const override { return FText; }
    void SetText(const QString &text) override
    {
        FText = text;
        FUnter = QList<bool>(text.size(), false);
        FStart = 0;
        FLength = 0;
        ++SetTextCount;
    }
    QChar ZeichenAn(int pos) const override { return pos >= 0 && pos < FText.size() ? FText.at(pos) : QChar(); }
    int SelStart() const override { return FStart; }
    int SelLength() const override { return FLength; }
    void SetSelection(int start, int length = 0) override
    {
        const int n = int(FText.size());
        FStart = qBound(0, start, n);
        FLength = qBound(0, length, n - FStart);
    }
    void ReplaceSelection(const QString &text) override
    {
        bool unter = false;
        if (FLength > 0)
            unter = FUnter.at(FStart);
        else if (FStart > 0)
            unter = FUnter.at(FStart - 1);
        FText.replace(FStart, FLength, text);
        FUnter.remove(FStart, FLength);
        FUnter.insert(FStart, text.size(), unter);
        FStart += int(text.size());
        FLength = 0;
        ++ReplaceCount;
    }
    void SetUnderline(bool on) override
    {
        for (int i = FStart; i < FStart + FLength; ++i)
            FUnter[i] = on;
    }
    bool ReadOnly() const override { return FReadOnly; }
    void SetReadOnly(bool on) override { FReadOnly = on; }
    void SetTrainingFont() override { ++FontCount; }
    void SetFocus() override
    {
        if (FFocus)
            *FFocus = this;
    }
    bool HasFocus() const override { return FFocus && *FFocus == this; }
    void BeginUpdate() override
    {
        ++UpdateDepth;
        ++UpdateCount;
    }
    void EndUpdate() override { --UpdateDepth; }
    void ShowBigCaret(QChar measured) override { Caret = measured; }

    // Underline as a mask: '_' for an underlined character, ' ' otherwise.
    QString Unterstrichen() const
    {
        QString m(FText.size(), u' ');
        for (qsizetype i = 0; i < FUnter.size(); ++i)
            if (FUnter.at(i))
                m[i] = u'_';
        return m;
    }
    // What the window does with a key the run left to the field: insert it at the caret.
    void Einfuegen(QChar c)
    {
        if (!FReadOnly)
            ReplaceSelection(QString(c));
    }

    int SetTextCount = 0;
    int ReplaceCount = 0;
    int FontCount = 0;
    int UpdateCount = 0;
    int UpdateDepth = 0;
    QChar Caret; // the character the last enlarged caret was measured on

private:
    ITextFeld **FFocus;
    QString FText;
    QList<bool> FUnter;
    int FStart = 0;
    int FLength = 0;
    bool FReadOnly = false;
};
