// Where the value tip goes and how large it is.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;

namespace qv7 {

// The tip's text is wrapped inside a box of this size; the tip adds its padding around it.
inline constexpr int kTipTextBoxWidth = 500;
inline constexpr int kTipTextBoxHeight = 1000;
inline constexpr int kTipPadding = 5;

// The size of `text` word-wrapped in the tip's text box. A single word wider than the box keeps
// its full width.
QSize TipTextSize(const QFontMetrics& metrics, const QString& text);

// The tip's window rectangle: its top-left at `topLeft`, the text size plus the padding on every
// side, then moved left and up, if need be, so that it does not run past the right or bottom edge
// of `workArea`. The left and top edges are not checked, so a tip placed left of or above the
// work area stays there.
QRect TipWindowRect(QPoint topLeft, QSize textSize, const QRect& workArea);

// Where the slider puts its value tip, in the slider window's coordinates: centred below the
// thumb of a horizontal slider, left of the thumb of a vertical one. The text width is estimated
// at 6 pixels a character, as the tip is placed before it is measured.
QPoint ValueTipPoint(const QRect& thumb, int textLength, bool vertical);

}  // namespace qv7
