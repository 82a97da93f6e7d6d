#include "controls/VqSlider.h"

#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "controls/SSimpleToolTip.h"
#include "controls/TipPlacement.h"
#include "toolkit/Skin.h"

VqSlider::VqSlider(QWidget* parent) : SSliderBar(parent) {
    SetObjectClass(QStringLiteral("vqslider"));
}

VqSlider::~VqSlider() {
    if (m_tip) {
        HideValueTip();
        m_tip->Release();
        m_tip = nullptr;
    }
}

void VqSlider::ShowValueTip(const QRect& thumb) {
    if (!m_showPercent) {
        return;
    }
    if (!m_tip) {
        m_tip = SSimpleToolTip::Acquire();
    }
    const QString text = QString::number(m_value);
    const QPoint at = qv7::ValueTipPoint(thumb, static_cast<int>(text.size()), m_vertical);
    m_tip->ShowTipAt(text, mapToGlobal(at));
    m_tipShown = true;
}

void VqSlider::HideValueTip() {
    // The tip is shared: another slider may be showing it now.
    if (m_tip && m_tipShown) {
        m_tip->ShowTip(false);
    }
    m_tipShown = false;
}

void VqSlider::DrawContent(QPainter& p) {
    if (!m_bkgndSkin || !m_posSkin || !m_thumbSkin) {
        SSliderBar::DrawContent(p);  // the toolkit's plain look for what has no skin
        return;
    }
    const int state = ThumbState();
    m_bkgndSkin->Draw(p, GetPartRect(kPartRailBg), state);
    if (m_value != m_min) {
        m_posSkin->Draw(p, GetPartRect(kPartFilled), state);
    }
    m_thumbSkin->Draw(p, GetPartRect(kPartThumb), state);
}

void VqSlider::UpdateHover(const QPoint& pt) {
    const int part = HitTest(pt);
    if (part == m_hoverPart || (part != kPartThumb && m_hoverPart != kPartThumb)) {
        return;
    }
    const QRect thumb = GetPartRect(kPartThumb);
    if (part == kPartThumb) {
        ShowValueTip(thumb);
    } else {
        HideValueTip();
    }
    m_hoverPart = part;
    update(thumb);
}

void VqSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        UpdateHover(event->position().toPoint());
        return;
    }
    const int before = m_value;
    SSliderBar::mouseMoveEvent(event);  // the drag step, and its event when the value changed
    if (m_value != before) {
        ShowValueTip(GetPartRect(kPartThumb));
    }
}

void VqSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        update();
        HideValueTip();
        // The thumb has moved under the pointer: look again, so that a pointer resting on the
        // thumb brings the tip back.
        m_hoverPart = kPartNone;
    }
    UpdateHover(event->position().toPoint());
    SProgress::mouseReleaseEvent(event);  // the window's own release: pushed state, command
}

void VqSlider::leaveEvent(QEvent* event) {
    SSliderBar::leaveEvent(event);
    HideValueTip();
}

void VqSlider::hideEvent(QHideEvent* event) {
    HideValueTip();
    SSliderBar::hideEvent(event);
}

void VqSlider::UserChangedValue(int value) {
    SetValue(value);
    FireSliderPos();
    if (m_tipShown) {
        ShowValueTip(GetPartRect(kPartThumb));
    }
}

void VqSlider::wheelEvent(QWheelEvent* event) {
    if (m_focusable) {
        setFocus(Qt::MouseFocusReason);
    }
    const int notches = m_wheel.Add(event->angleDelta().y());
    const int step = notches > 0 ? qv7::kSliderWheelStep : -qv7::kSliderWheelStep;
    for (int i = 0; i < std::abs(notches); ++i) {
        UserChangedValue(qv7::SliderOffsetValue({m_min, m_max, m_value}, step));
    }
    event->accept();
}

void VqSlider::keyPressEvent(QKeyEvent* event) {
    // A click or the wheel gives the slider the focus without showing it: its keys are taken
    // only once the focus shows (reached with Tab), so that no key changes an unseen volume.
    const std::optional<int> value = qv7::SliderKeyValue(event->key(), {m_min, m_max, m_value});
    if (!value || !FocusVisible()) {
        SSliderBar::keyPressEvent(event);
        return;
    }
    UserChangedValue(*value);
    event->accept();
}
