/*
 * Keeps one tip window behind g_tip and reuses it while it lives. ShowTip creates or hides it,
 * sets text and anchor, lays it out, places it, shows it and starts its timer. The timer or
 * DestroyTipWindow ends it, and both clear g_tip first, so a later ShowTip builds a new window
 * instead of picking up one that awaits deletion.
 */
#include "ui/TipWnd.h"

#include "toolkit/Application.h"
#include "toolkit/Window.h"

#include <QPointer>
#include <QWidget>

namespace qv7 {
namespace {

// The one tip of the process; a QPointer, so a tip deleted by other means is never reached.
QPointer<CTipWnd> g_tip;

QString TipLayoutName() {
    SApplication* app = SApplication::Instance();
    const QString name = app ? app->TipLayout() : QString();
    return name.isEmpty() ? QStringLiteral("LAYOUT:XML_TOOLTIP") : name;
}

}  // namespace

CTipWnd::CTipWnd() : SHostWnd(TipLayoutName()) {}

CTipWnd::~CTipWnd() = default;

CTipWnd* CTipWnd::Instance() {
    return g_tip.data();
}

// For anchor (100, 200) and size 80x30, left-bottom gives (100, 170) and right-top gives (20,
// 200). An unknown mode counts as left-bottom.
QPoint CTipWnd::PlaceAt(const QPoint& anchor, int mode, const QSize& size) {
    switch (mode) {
        case kTipAnchorLeftTop:
            return anchor;
        case kTipAnchorRightTop:
            return {anchor.x() - size.width(), anchor.y()};
        case kTipAnchorRightBottom:
            return {anchor.x() - size.width(), anchor.y() - size.height()};
        case kTipAnchorLeftBottom:
        default:
            return {anchor.x(), anchor.y() - size.height()};
    }
}

QString CTipWnd::Text() const {
    SWindow* text = FindChildByName(QStringLiteral("txt_tip"));
    return text ? text->GetWindowText(true) : QString();
}

void CTipWnd::OnTimer(int id) {
    if (id != kTipTimerId) {
        SHostWnd::OnTimer(id);
        return;
    }
    // Cleared only when it points here, so another tip's entry would survive.
    if (g_tip == this) {
        g_tip = nullptr;
    }
    DestroyWindow();
    // Deletion is deferred because this handler still runs on the object.
    deleteLater();
}

void CTipWnd::OnAutoSize(QRect* geometry) {
    // The bubble grows from its anchor: whatever the new size, the anchor point stays put.
    geometry->moveTopLeft(PlaceAt(QPoint(m_x, m_y), m_mode, geometry->size()));
}

void CTipWnd::OnDestroy() {
    KillTimer(kTipTimerId);
    SHostWnd::OnDestroy();
}

// Uses the widget's current size, so the layout must be up to date first.
void CTipWnd::Place() {
    if (QWidget* w = Widget()) {
        w->move(PlaceAt(QPoint(m_x, m_y), m_mode, w->size()));
    }
}

void ShowTip(int x, int y, const QString& text, int milliseconds) {
    // An empty text leaves a tip already on screen as it is, its timer still running.
    if (text.isEmpty() || !SApplication::Instance()) {
        return;
    }
    CTipWnd* tip = g_tip.data();
    if (tip) {
        // The old countdown must not cut the new text short.
        tip->KillTimer(kTipTimerId);
        tip->ShowWindow(sw::kHide);
    } else {
        tip = new CTipWnd();
        // g_tip is set only after creation succeeds, so a failure lets the next call try again.
        if (!tip->Create(nullptr)) {
            delete tip;
            return;
        }
        if (QWidget* w = tip->Widget()) {
            // Added to the existing flags before the first show, since Qt hides a visible widget
            // when its flags change.
            w->setWindowFlags(w->windowFlags() | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus);
            w->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        g_tip = tip;
    }
    tip->m_x = x;
    tip->m_y = y;
    tip->m_mode = kTipAnchorLeftBottom;
    if (SWindow* label = tip->FindChildByName(QStringLiteral("txt_tip"))) {
        label->SetWindowText(text);
    }
    // Sized and placed before it shows, so the bubble never appears at its old size or place.
    tip->UpdateLayout();
    tip->Place();
    tip->ShowWindow(sw::kShowNoActivate);
    tip->SetTopMost(true);
    tip->SetTimer(kTipTimerId, milliseconds);
}

void DestroyTipWindow() {
    CTipWnd* tip = g_tip.data();
    if (!tip) {
        return;
    }
    g_tip = nullptr;
    tip->DestroyWindow();
    tip->deleteLater();
}

}  // namespace qv7
