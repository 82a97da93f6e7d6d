/*
 * Small controls built on SWindow: a text, a caption that moves its top-level window when dragged,
 * and an icon. A caption drag is handed to the window system first; only if that is refused do the
 * press, move and release handlers track it themselves through shared drag state.
 */
#include "toolkit/Static.h"

#include "toolkit/Application.h"
#include "toolkit/Values.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace qv7 {

SStatic::SStatic(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("text"));
    m_msgTransparent = true;
}

SCaption::SCaption(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("caption"));
}

void SCaption::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        SWindow::mousePressEvent(event);
        return;
    }
    QWidget* top = window();
    // The window manager moves the window where it can; otherwise we follow the mouse.
    if (top->windowHandle() && top->windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    // Set only on the fallback path, so during a system move the other two handlers pass their
    // events to the base class.
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = top->pos();
    event->accept();
}

void SCaption::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        SWindow::mouseMoveEvent(event);
        return;
    }
    // Measured from the press, not from the last event, so rounding or lost moves do not add up.
    // Window at (100,100), press at (150,110), mouse now at (170,105): the window goes to
    // (120,95).
    window()->move(m_windowStart + event->globalPosition().toPoint() - m_pressGlobal);
    event->accept();
}

void SCaption::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    SWindow::mouseReleaseEvent(event);
}

SIconWnd::SIconWnd(QWidget* parent) : SWindow(parent) {
    SetObjectClass(QStringLiteral("icon"));
}

void SIconWnd::SetIcon(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
    RequestRelayout();
}

// Either attribute triggers the load, so their order does not matter: iconSize first is only
// stored, while iconSize after src fetches the pixmap again at the new size.
bool SIconWnd::OnAttribute(const QString& name, const QString& value, bool loading) {
    SApplication* app = SApplication::Instance();
    if (name == u"src" || name == u"iconSize") {
        if (name == u"src") {
            m_src = value;
        } else if (!ParseLengthAttr(value, &m_iconSize, 0)) {
            return false;
        }
        if (m_src.isEmpty() || !app) {
            return true;
        }
        const SResName n = SplitResName(m_src, u"icon");
        QPixmap pixmap = n.type == u"img" ? QPixmap::fromImage(app->Resources().Image(m_src))
                                          : app->Resources().IconPixmap(m_src, m_iconSize);
        if (pixmap.isNull()) {
            SetAttributeError(QStringLiteral("no image %1").arg(m_src));
            return false;
        }
        SetIcon(pixmap);
        return true;
    }
    return SWindow::OnAttribute(name, value, loading);
}

// A set icon size wins over the pixmap's own: size 16 with margins of 4 left and right and 2 top
// and bottom asks for 24 x 20.
QSize SIconWnd::GetDesiredSize(int widthHint, int heightHint) {
    if (m_pixmap.isNull()) {
        return SWindow::GetDesiredSize(widthHint, heightHint);
    }
    const QMargins& m = Style().margin;
    const QSize s = m_iconSize > 0 ? QSize(m_iconSize, m_iconSize) : m_pixmap.size();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The pixmap is scaled to fill the client area, and the base content is painted over it.
void SIconWnd::DrawContent(QPainter& p) {
    if (!m_pixmap.isNull()) {
        p.drawPixmap(GetClientRect(), m_pixmap);
    }
    SWindow::DrawContent(p);
}

}  // namespace qv7
