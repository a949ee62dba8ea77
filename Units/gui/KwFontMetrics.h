#pragma once
// Sizes of controls computed from the learner's font, so large fonts never clip a caption.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

using TOptFont = std::optional<QFont>;

// The font itself, or the screen's icon font when none is given.
QFont FontOrIconFont(const TOptFont &font);
// Character height in pixels (ascent + descent); 0 when there is no screen to measure on.
int GetFontHeight(const TOptFont &font);
// Width in pixels of text drawn in the font; 0 for an empty text or without a screen.
int GetTextWidth(const TOptFont &font, const QString &text);
int GetTextWidthWithSpace(const TOptFont &font, const QString &text);
// Height a control of this kind needs for the font: edits +8, buttons +12, status bars +6,
// radio groups and check boxes +8, anything else the bare text height (12 when unknown).
int GetControlHeight(const TOptFont &font, const QWidget *control);
