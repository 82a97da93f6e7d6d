/*
 * Draws a push button from its skin, turns clicks, keys and a shortcut into the command event, and
 * can cross-fade on hover. OnStateChanged restarts m_fade at 0, the timer's StepFade raises it to
 * 255 with a repaint each time, and DrawBackground blends skin states 0 and 1 by it. At 255 no
 * fade runs and the skin is drawn by SkinStateIndex alone. The image button differs only in its
 * class name and desired size.
 */
#include "toolkit/Button.h"

#include "toolkit/Skin.h"
#include "toolkit/Values.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

namespace qv7 {

SButton::SButton(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("button"));
    Style().textMode = kTextCenter | kTextVCenter | kTextSingleLine;
}

SButton::~SButton() = default;

bool SButton::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"animate") {
        m_animate = ToBool(value);
        return true;
    }
    if (name == u"animateStep") {
        // The step must be at least 1: with 0, m_fade would stay below 255 and StepFade would
        // never stop the timer.
        return ParseIntAttr(value, &m_animateStep, 1, 255);
    }
    if (name == u"accel") {
        const QKeySequence seq = QKeySequence::fromString(value, QKeySequence::PortableText);
        if (seq.isEmpty()) {
            SetAttributeError(QStringLiteral("not a key sequence"));
            return false;
        }
        // A second accel replaces the first; a value that does not parse has already returned and
        // leaves the old shortcut in place.
        delete m_accel;
        m_accel = new QShortcut(seq, this);
        m_accel->setContext(Qt::WindowShortcut);
        connect(m_accel, &QShortcut::activated, this, [this] {
            if (isEnabled()) {
                FireCommand();
            }
        });
        return true;
    }
    if (name == u"disableAccelIfInvisible") {
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

void SButton::OnStateChanged(unsigned oldState, unsigned newState) {
    if (m_animate && ((oldState ^ newState) & kStateHover) && isVisible()) {
        m_fade = 0;
        if (!m_fadeTimer) {
            m_fadeTimer = new QTimer(this);
            m_fadeTimer->setInterval(10);
            connect(m_fadeTimer, &QTimer::timeout, this, &SButton::StepFade);
        }
        m_fadeTimer->start();
    }
    SWindow::OnStateChanged(oldState, newState);
}

void SButton::StepFade() {
    // With the default step of 25 and a 10 ms timer, m_fade reaches 250 on the tenth tick and is
    // capped at 255 on the eleventh.
    m_fade = qMin(255, m_fade + m_animateStep);
    if (m_fade >= 255) {
        m_fadeTimer->stop();
    }
    update();
}

void SButton::DrawBackground(QPainter& p) {
    if (Style().bkgndColor.isValid()) {
        p.fillRect(rect(), Style().bkgndColor);
    }
    SSkinObj* skin = GetSkin();
    if (!skin) {
        return;
    }
    if (m_fade >= 255 || IsDisabled(true) || (GetState() & kStatePushed)) {
        skin->Draw(p, rect(), SkinStateIndex());
        return;
    }
    const int a = skin->Alpha();
    // With alpha 255 and m_fade 100, f is 99: state 1 is drawn over state 0 at 99 on entering and
    // at 156 on leaving.
    const int f = (a * m_fade) >> 8;
    skin->Draw(p, rect(), 0, a);
    skin->Draw(p, rect(), 1, (GetState() & kStateHover) ? f : a - f);
}

void SButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        ModifyState(kStatePushed, 0);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FireCommand();
        event->accept();
        return;
    }
    SWindow::keyPressEvent(event);
}

void SButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        if (GetState() & kStatePushed) {
            // The pushed bit goes first, so handlers of the command find the button released.
            ModifyState(0, kStatePushed);
            FireCommand();
        }
        event->accept();
        return;
    }
    SWindow::keyReleaseEvent(event);
}

SImageButton::SImageButton(QWidget* parent) : SButton(parent) {
    SetObjectClass(QStringLiteral("imgbtn"));
}

QSize SImageButton::GetDesiredSize(int widthHint, int heightHint) {
    if (SSkinObj* skin = GetSkin()) {
        const QSize s = skin->GetSkinSize();
        if (!s.isEmpty()) {
            return s.expandedTo(SButton::GetDesiredSize(widthHint, heightHint));
        }
    }
    return SButton::GetDesiredSize(widthHint, heightHint);
}

}  // namespace qv7
