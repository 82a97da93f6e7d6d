/*
 * Measures the tip's text, places its window within the right and bottom edges of the work area,
 * and picks the point beside the slider's thumb where it should appear.
 */
#include "controls/TipPlacement.h"

#include <QFontMetrics>

namespace qv7 {

namespace {

constexpr int kEstimatedCharWidth = 6;

}  // namespace

QSize TipTextSize(const QFontMetrics& metrics, const QString& text) {
    const QRect box(0, 0, kTipTextBoxWidth, kTipTextBoxHeight);
    return metrics.boundingRect(box, Qt::TextWordWrap, text).size();
}

QRect TipWindowRect(QPoint topLeft, QSize textSize, const QRect& workArea) {
    QRect rect(topLeft,
               QSize(textSize.width() + 2 * kTipPadding, textSize.height() + 2 * kTipPadding));
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    // Edges are computed as x + width because QRect::right() is one pixel less. A tip ending at
    // 1020 with the work area ending at 1000 moves left by 20.
    const int right = rect.x() + rect.width();
    if (right > workRight) {
        rect.translate(workRight - right, 0);
    }
    const int bottom = rect.y() + rect.height();
    if (bottom > workBottom) {
        rect.translate(0, workBottom - bottom);
    }
    return rect;
}

QPoint ValueTipPoint(const QRect& thumb, int textLength, bool vertical) {
    const int width = textLength * kEstimatedCharWidth;
    const int right = thumb.x() + thumb.width();
    const int bottom = thumb.y() + thumb.height();
    if (vertical) {
        return QPoint(thumb.x() - width - 15, thumb.height() / 2 + thumb.y() - 11);
    }
    // Centres the padded tip on the thumb: three characters make 18 + 10 = 28 pixels, so a thumb
    // at 90 with width 20 gives x = 90 - 4 = 86.
    return QPoint(thumb.x() + (right - width - thumb.x() - 2 * kTipPadding) / 2, bottom + 10);
}

}  // namespace qv7
