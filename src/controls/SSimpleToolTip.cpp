#include "controls/SSimpleToolTip.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include "common/Log.h"
#include "controls/TipPlacement.h"

namespace {

SSimpleToolTip* g_sharedTip = nullptr;

constexpr int kTipFontPixels = 12;

// The screen under the centre of `rect`, else the one whose geometry is nearest to it.
QScreen* NearestScreen(const QRect& rect) {
    const QPoint centre = rect.center();
    if (QScreen* screen = QGuiApplication::screenAt(centre)) {
        return screen;
    }
    QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const qint64 dx = centre.x() - std::clamp(centre.x(), g.left(), g.right());
        const qint64 dy = centre.y() - std::clamp(centre.y(), g.top(), g.bottom());
        if (dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

}  // namespace

SSimpleToolTip::SSimpleToolTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("simple tooltip"));
    setWindowTitle(QStringLiteral("simple tooltip"));
}

SSimpleToolTip::~SSimpleToolTip() {
    if (g_sharedTip == this) {
        g_sharedTip = nullptr;
    }
}

SSimpleToolTip* SSimpleToolTip::Instance() {
    if (!g_sharedTip) {
        g_sharedTip = new SSimpleToolTip;
    }
    return g_sharedTip;
}

SSimpleToolTip* SSimpleToolTip::Acquire() {
    SSimpleToolTip* tip = Instance();
    if (++tip->m_nRef == 1 && !tip->Create()) {
        VQ_LOG("the value tip window could not be created; values are not shown");
    }
    return tip;
}

void SSimpleToolTip::Release() {
    if (--m_nRef > 0) {
        return;
    }
    if (g_sharedTip == this) {
        g_sharedTip = nullptr;
    }
    delete this;
}

bool SSimpleToolTip::Create() {
    if (m_created) {
        return true;
    }
    winId();  // makes the native window now, so that a failure shows here
    if (!windowHandle()) {
        return false;
    }
    m_font = QApplication::font();
    // The tip's face; the system replaces it with a CJK-capable font when it lacks it.
    m_font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    m_font.setPixelSize(kTipFontPixels);
    setFont(m_font);
    m_created = true;
    return true;
}

void SSimpleToolTip::ShowTipAt(const QString& text, QPoint screenPos) {
    if (text.isNull()) {
        ShowTip(false);
        return;
    }
    m_text = text;
    move(screenPos);
    ShowTip(true);
}

void SSimpleToolTip::ShowTip(bool show) {
    if (!show) {
        hide();
        m_text = QString();
        return;
    }
    if (m_text.isEmpty() || !m_created) {
        return;
    }
    const QSize textSize = qv7::TipTextSize(QFontMetrics(m_font), m_text);
    const QRect current = geometry();
    const QScreen* screen = NearestScreen(current);
    // Without any screen there is no work area to keep the tip in.
    const QRect workArea = screen
                               ? screen->availableGeometry()
                               : QRect(current.topLeft(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    setGeometry(qv7::TipWindowRect(current.topLeft(), textSize, workArea));
    if (isVisible()) {
        raise();  // a window may have come over it since it was shown
    } else {
        QWidget::show();  // a newly shown window is mapped on top
    }
    update();
}

void SSimpleToolTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.setBrush(colours.color(QPalette::ToolTipBase));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));  // one-pixel outline inside the window
    const QRect textRect =
        rect().adjusted(qv7::kTipPadding, qv7::kTipPadding, -qv7::kTipPadding, -qv7::kTipPadding);
    painter.setFont(m_font);
    painter.drawText(textRect, Qt::TextWordWrap, m_text);
}
