/*
 * Steps through the frames of an animation skin with a single-shot timer that is started again
 * after every step, so that the delay can differ from frame to frame. OnAttribute takes the skin,
 * showEvent and hideEvent start and stop the timer, and DrawBackground paints the frame that Next
 * chose last.
 */
#include "toolkit/GifPlayer.h"

#include "toolkit/Skin.h"

#include <QPainter>
#include <QTimer>

namespace qv7 {

SGifPlayer::SGifPlayer(QWidget* parent) : SWindow(parent), m_timer(new QTimer(this)) {
    SetObjectClass(QStringLiteral("gifplayer"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SGifPlayer::Next);
}

bool SGifPlayer::OnAttribute(const QString& name, const QString& value, bool loading) {
    if (name == u"skin") {
        std::shared_ptr<SSkinObj> skin;
        if (!ParseSkinAttr(value, &skin)) {
            return false;
        }
        // The cast also yields null for a null skin: that clears the animation, while a skin of
        // another kind is refused.
        auto ani = std::dynamic_pointer_cast<SSkinAni>(skin);
        if (skin && !ani) {
            SetAttributeError(QStringLiteral("skin %1 is not an animation").arg(value));
            return false;
        }
        m_ani = ani;
        m_frame = 0;
        if (isVisible() && m_ani && m_ani->GetStates() > 1) {
            m_timer->start(m_ani->FrameDelay(0));
        }
        update();
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

QSize SGifPlayer::GetDesiredSize(int widthHint, int heightHint) {
    if (m_ani) {
        return m_ani->GetSkinSize();
    }
    return SWindow::GetDesiredSize(widthHint, heightHint);
}

void SGifPlayer::DrawBackground(QPainter& p) {
    SWindow::DrawBackground(p);
    if (m_ani) {
        m_ani->Draw(p, GetClientRect(), m_frame);
    }
}

void SGifPlayer::Next() {
    if (!m_ani || m_ani->GetStates() <= 1) {
        return;
    }
    // Wraps to the start: with 4 frames, 3 is followed by 0.
    m_frame = (m_frame + 1) % m_ani->GetStates();
    update();
    m_timer->start(m_ani->FrameDelay(m_frame));
}

void SGifPlayer::showEvent(QShowEvent* event) {
    SWindow::showEvent(event);
    if (m_ani && m_ani->GetStates() > 1) {
        m_timer->start(m_ani->FrameDelay(m_frame));
    }
}

void SGifPlayer::hideEvent(QHideEvent* event) {
    // m_frame is kept, so showEvent goes on from the same frame.
    m_timer->stop();
    SWindow::hideEvent(event);
}

}  // namespace qv7
