/*
 * Draws a progress bar and, derived from it, a slider with a draggable thumb. Both work from
 * m_min, m_max and m_value, which SetValue and SetRange keep in order while attributes write them
 * directly, so the geometry code tests the range again before it divides. The slider paints and
 * hit-tests from GetPartRect alone, so what is seen and what can be grabbed agree. A press records
 * an origin and a start value, moves work out the new value from these two, and the release ends
 * the drag.
 */
#include "toolkit/Progress.h"

#include "toolkit/Skin.h"
#include "toolkit/Values.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv7 {
namespace {

const QColor kRailColor(64, 64, 64);
const QColor kBarColor(58, 142, 230);
const QColor kThumbColor(220, 220, 220);

}  // namespace

// ------------------------------------------------------------------------------- SProgress

SProgress::SProgress(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("progress"));
    Style().textMode = kTextCenter | kTextVCenter | kTextSingleLine;
}

void SProgress::SetValue(int value) {
    m_value = qBound(m_min, value, m_max);
    update();
}

bool SProgress::SetRange(int min, int max) {
    // The drawing code divides by max - min, so an empty range is refused. The value is then
    // pulled into the new range: 80 in 0..100 becomes 50 after SetRange(0, 50).
    if (max <= min) {
        return false;
    }
    m_min = min;
    m_max = max;
    m_value = qBound(m_min, m_value, m_max);
    update();
    return true;
}

bool SProgress::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"min" || name == u"max" || name == u"value") {
        // As written; the value setter clamps, the attribute does not.
        return ParseIntAttr(value, name == u"min" ? &m_min : name == u"max" ? &m_max : &m_value);
    }
    if (name == u"showPercent") {
        m_showPercent = ToBool(value);
        return true;
    }
    if (name == u"vertical") {
        m_vertical = ToBool(value);
        return true;
    }
    if (name == u"bkgndSkin") {
        return ParseSkinAttr(value, &m_bkgndSkin);
    }
    if (name == u"posSkin") {
        return ParseSkinAttr(value, &m_posSkin);
    }
    return SWindow::OnAttribute(name, value, loading);
}

QSize SProgress::GetDesiredSize(int widthHint, int heightHint) {
    QSize s = SWindow::GetDesiredSize(widthHint, heightHint);
    if (m_bkgndSkin) {
        s = s.expandedTo(m_bkgndSkin->GetSkinSize());
    }
    return s;
}

QRect SProgress::FilledRect() const {
    QRect r = GetClientRect();
    // The difference of two ints, and its product with a pixel length, can exceed an int, so both
    // are worked out in 64 bits.
    const long long range = static_cast<long long>(m_max) - m_min;
    const long long done = qBound(0LL, static_cast<long long>(m_value) - m_min, range);
    if (range <= 0) {
        return QRect();
    }
    if (m_vertical) {
        // QRect::bottom() is top + height - 1, hence the + 1. For a client 200 high at y 0 and a
        // quarter done, the top becomes 199 + 1 - 50 = 150, which leaves the lowest 50 pixels.
        r.setTop(r.bottom() + 1 - static_cast<int>(done * r.height() / range));
    } else {
        r.setWidth(static_cast<int>(done * r.width() / range));
    }
    return r;
}

void SProgress::DrawContent(QPainter& p) {
    const QRect client = GetClientRect();
    if (m_bkgndSkin) {
        m_bkgndSkin->Draw(p, client, 0);
    } else {
        p.fillRect(client, kRailColor);
    }
    if (m_value > m_min) {
        const QRect filled = FilledRect();
        if (m_posSkin) {
            m_posSkin->Draw(p, filled, 0);
        } else {
            p.fillRect(filled, kBarColor);
        }
    }
    if (m_showPercent && m_max > m_min) {
        // Counted from the minimum and rounded down: 75 in 50..150 gives 25%, and 2 in 0..3 gives
        // 66%.
        const long long percent = (static_cast<long long>(m_value) - m_min) * 100 / (m_max - m_min);
        DrawText(p, QStringLiteral("%1%").arg(percent), GetTextRect(), Style().textMode);
    }
}

// ------------------------------------------------------------------------------ SSliderBar

SSliderBar::SSliderBar(QWidget* parent) : SProgress(parent) {
    SetObjectClass(QStringLiteral("sliderbar"));
    // Without tracking, Qt sends moves only while a button is held, and m_hoverPart could not
    // follow the pointer.
    setMouseTracking(true);
}

bool SSliderBar::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"thumbSkin") {
        return ParseSkinAttr(value, &m_thumbSkin);
    }
    if (name == u"thumbInRail") {
        m_thumbInRail = ToBool(value);
        return true;
    }
    return SProgress::OnAttribute(name, value, loading);
}

QSize SSliderBar::GetDesiredSize(int widthHint, int heightHint) {
    QSize s = SProgress::GetDesiredSize(widthHint, heightHint);
    if (m_thumbSkin) {
        s = s.expandedTo(m_thumbSkin->GetSkinSize());
    }
    return s;
}

// Finds start and end along the bar first, then the band across it. With a length of 200, a thumb
// of 20 and value 50 in 0..100, h is 10 and e is 180 * 50 / 100 = 90: the rail is 10..190, the
// filled part 10..100 (from 0 with m_thumbInRail) and the thumb 90..110.
QRect SSliderBar::GetPartRect(int part) const {
    const QRect client = GetClientRect();
    const int length = m_vertical ? client.height() : client.width();
    const int across = m_vertical ? client.width() : client.height();
    const QSize thumbSize = m_thumbSkin ? m_thumbSkin->GetSkinSize() : QSize(across, across);
    const QSize bgSize = m_bkgndSkin ? m_bkgndSkin->GetSkinSize() : QSize(across, across);
    const int t = m_vertical ? thumbSize.height() : thumbSize.width();
    const int h = t / 2;
    const long long range = static_cast<long long>(m_max) - m_min;
    const int e = range > 0 ? static_cast<int>(static_cast<long long>(length - t) *
                                               (static_cast<long long>(m_value) - m_min) / range)
                            : 0;
    int start = 0;
    int end = 0;
    switch (part) {
        case kPartRail:
            start = h;
            end = length - h;
            break;
        case kPartFilled:
            start = m_thumbInRail ? 0 : h;
            end = e + h;
            break;
        case kPartThumb:
            start = e;
            end = e + t;
            break;
        case kPartRailBg:
            start = m_thumbInRail ? 0 : h;
            end = m_thumbInRail ? length : length - h;
            break;
        default:
            return QRect();
    }
    const int thumbAcross = m_vertical ? thumbSize.width() : thumbSize.height();
    const int bgAcross = m_vertical ? bgSize.width() : bgSize.height();
    // For a bar 30 across, a thumb 20 and a background 6 thick, the band is 20 and starts at 5.
    // The thumb takes all of it; the other parts move in by 7 and lie at 12..18, on the same
    // centre line.
    const int band = qMax(thumbAcross, bgAcross);
    int bandStart = (across - band) / 2;
    int bandLen = band;
    if (part != kPartThumb) {
        bandStart += (band - bgAcross) / 2;
        bandLen = bgAcross;
    }
    if (m_vertical) {
        // The filled part and the thumb grow from the bottom.
        const bool fromBottom = part == kPartFilled || part == kPartThumb;
        // Flipped for a bar that grows upwards: a thumb at 170..190 of 200 gets its top at 200 -
        // 190 = 10. The rail and its background are symmetric and need no flip.
        const int top = fromBottom ? client.y() + length - end : client.y() + start;
        return QRect(client.x() + bandStart, top, bandLen, qMax(0, end - start));
    }
    return QRect(client.x() + start, client.y() + bandStart, qMax(0, end - start), bandLen);
}

int SSliderBar::HitTest(const QPoint& pt) const {
    // The parts overlap, since the filled part reaches the middle of the thumb and lies on the
    // rail, so the order of the tests decides. The rail background is never reported.
    if (GetPartRect(kPartThumb).contains(pt)) {
        return kPartThumb;
    }
    if (GetPartRect(kPartFilled).contains(pt)) {
        return kPartFilled;
    }
    if (GetPartRect(kPartRail).contains(pt)) {
        return kPartRail;
    }
    return kPartNone;
}

int SSliderBar::ThumbState() const {
    if (IsDisabled(true)) {
        return 3;
    }
    if (m_dragging) {
        return 2;
    }
    return m_hoverPart == kPartThumb ? 1 : 0;
}

void SSliderBar::DrawContent(QPainter& p) {
    const QRect bg = GetPartRect(kPartRailBg);
    if (m_bkgndSkin) {
        m_bkgndSkin->Draw(p, bg, 0);
    } else {
        p.fillRect(bg, kRailColor);
    }
    if (m_value != m_min) {
        const QRect filled = GetPartRect(kPartFilled);
        if (m_posSkin) {
            m_posSkin->Draw(p, filled, 0);
        } else {
            p.fillRect(filled, kBarColor);
        }
    }
    const QRect thumb = GetPartRect(kPartThumb);
    if (m_thumbSkin) {
        m_thumbSkin->Draw(p, thumb, ThumbState());
    } else {
        p.fillRect(thumb, kThumbColor);
    }
}

int SSliderBar::ValueFromPoint(const QPoint& pt) const {
    const QRect r = GetPartRect(kPartRail);
    // The + 1 gives the maximum a stretch of rail of its own: on 180 pixels for 0..100, offset 179
    // gives 101 * 179 / 180 = 100, where a span of 100 would give 99. Offset 180 gives 101, so the
    // result has to be clamped by the caller, as SetValue does.
    const long long span = static_cast<long long>(m_max) - m_min + 1;
    const int length = m_vertical ? r.height() : r.width();
    if (length <= 0) {
        return m_value;
    }
    const long long offset = m_vertical ? r.y() + r.height() - pt.y() : pt.x() - r.x();
    return static_cast<int>(m_min + span * offset / length);
}

void SSliderBar::FireSliderPos() {
    EventSliderPos evt(this, m_value);
    FireEvent(evt);
}

void SSliderBar::mousePressEvent(QMouseEvent* event) {
    SProgress::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pt = event->position().toPoint();
    if (HitTest(pt) == kPartThumb) {
        m_dragStartValue = m_value;
        m_dragging = true;
        m_dragOrigin = pt;
        update();
        return;
    }
    // A press anywhere but on the thumb, even off the rail, jumps to that point. The start value
    // is read after SetValue has clamped it, and the drag state is complete before the event goes
    // out.
    SetValue(ValueFromPoint(pt));
    m_dragOrigin = pt;
    m_dragging = true;
    m_dragStartValue = m_value;
    FireSliderPos();
}

void SSliderBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    if (m_dragging) {
        const QRect r = GetPartRect(kPartRail);
        const int length = m_vertical ? r.height() : r.width();
        if (length <= 0) {
            return;
        }
        const long long delta = m_vertical ? m_dragOrigin.y() - pt.y() : pt.x() - m_dragOrigin.x();
        const long long span = static_cast<long long>(m_max) - m_min + 1;
        // Measured from the press and not from the last move, so rounding does not add up and
        // going back to the origin restores the start value. On 180 pixels for 0..100, 18 pixels
        // right of a start at 50 add 101 * 18 / 180 = 10, giving 60.
        const int next =
            qBound(m_min, static_cast<int>(span * delta / length + m_dragStartValue), m_max);
        if (next != m_value) {
            m_value = next;
            update();
            FireSliderPos();
        }
        return;
    }
    const int part = HitTest(pt);
    if (part != m_hoverPart) {
        m_hoverPart = part;
        update();
    }
}

void SSliderBar::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        update();
    }
    SProgress::mouseReleaseEvent(event);
}

void SSliderBar::leaveEvent(QEvent* event) {
    // During a drag the pointer may leave the widget, and the hover part is then kept as it was.
    if (!m_dragging && m_hoverPart != kPartNone) {
        m_hoverPart = kPartNone;
        update();
    }
    SProgress::leaveEvent(event);
}

}  // namespace qv7
