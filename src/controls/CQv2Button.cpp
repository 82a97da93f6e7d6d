#include "controls/CQv2Button.h"

#include "toolkit/ScrollView.h"
#include "toolkit/Skin.h"

#include <QKeyEvent>

#include <climits>
#include <cstdlib>

namespace {

// Skins without a playing picture mark the effect with the hover one.
constexpr int kHoverState = 1;

}  // namespace

int PlaceInDirection(const std::vector<QRect>& places, int from, int key) {
    if (from < 0 || from >= static_cast<int>(places.size())) {
        return -1;
    }
    const QPoint origin = places[static_cast<size_t>(from)].center();
    int best = -1;
    long long bestScore = LLONG_MAX;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        if (i == from) {
            continue;
        }
        const QPoint d = places[static_cast<size_t>(i)].center() - origin;
        int along = 0;
        int across = 0;
        switch (key) {
            case Qt::Key_Left:
                along = -d.x(), across = d.y();
                break;
            case Qt::Key_Right:
                along = d.x(), across = d.y();
                break;
            case Qt::Key_Up:
                along = -d.y(), across = d.x();
                break;
            case Qt::Key_Down:
                along = d.y(), across = d.x();
                break;
            default:
                return -1;
        }
        if (along <= 0) {
            continue;
        }
        const long long score = along + 2LL * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

CQv2Button::CQv2Button(QWidget* parent) : SImageButton(parent) {
    SetObjectClass(QStringLiteral("qv2button"));
}

void CQv2Button::OnPaint(QPainter& p) {
    qv7::SSkinObj* skin = GetSkin();
    if (!skin) {
        return;
    }
    const bool ownPicture = skin->GetStates() > kPlayingState;
    if (m_bPlaying != 0 && !ownPicture) {
        skin->Draw(p, rect(), kHoverState);
    } else {
        // The state's picture (cross-fading while the hover fade runs), which the image button
        // then draws once more: semi-transparent skins look stronger than on a plain image button.
        DrawBackground(p);
    }
    DrawBackground(p);
    if (m_bPlaying != 0 && ownPicture) {
        // Over the state's picture: the mark stays what the eye finds, hovered or pushed.
        skin->Draw(p, rect(), kPlayingState);
    }
    DrawContent(p);
    if (FocusVisible()) {
        DrawFocus(p);
    }
}

void CQv2Button::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        SImageButton::keyPressEvent(event);
        return;
    }
    // The buttons of this page: those under the same scroll view (or the same parent).
    QWidget* page = parentWidget();
    for (QWidget* w = page; w; w = w->parentWidget()) {
        if (qobject_cast<qv7::SScrollView*>(w)) {
            page = w;
            break;
        }
    }
    std::vector<QRect> places;
    std::vector<CQv2Button*> buttons;
    int self = -1;
    for (CQv2Button* b : page ? page->findChildren<CQv2Button*>() : QList<CQv2Button*>()) {
        // A button the view keeps hidden while scrolled away counts: the move scrolls to it.
        auto* item = qobject_cast<qv7::SWindow*>(b->parentWidget());
        const bool shown = b->isVisible() || (b->isVisibleTo(item) && item && item->IsOutOfView());
        if (!shown || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        if (b == this) {
            self = static_cast<int>(places.size());
        }
        places.push_back(QRect(b->mapTo(page, QPoint(0, 0)), b->size()));
        buttons.push_back(b);
    }
    const int next = PlaceInDirection(places, self, key);
    if (next >= 0) {
        CQv2Button* target = buttons[static_cast<size_t>(next)];
        if (auto* view = qobject_cast<qv7::SScrollView*>(page)) {
            view->EnsureVisible(target);
        }
        target->setFocus(Qt::TabFocusReason);
    }
    event->accept();
}

void CQv2Button::focusInEvent(QFocusEvent* event) {
    // Reached with Tab: the page scrolls to show it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<qv7::SScrollView*>(w)) {
            view->EnsureVisible(this);
            break;
        }
    }
    SImageButton::focusInEvent(event);
}
