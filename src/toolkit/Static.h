// Text, caption and icon controls.
#pragma once

#include "toolkit/Window.h"

#include <QPixmap>

namespace qv7 {

// "text": a text; mouse presses go on to its parent (a text inside a caption lets it drag).
class SStatic : public SWindow {
    Q_OBJECT

public:
    explicit SStatic(QWidget* parent = nullptr);
};

// "caption": dragging it moves its window.
class SCaption : public SWindow {
    Q_OBJECT

public:
    explicit SCaption(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};

// "icon": an ICON (or IMG) resource drawn into the client area.
class SIconWnd : public SWindow {
    Q_OBJECT

public:
    explicit SIconWnd(QWidget* parent = nullptr);
    void SetIcon(const QPixmap& pixmap);
    const QPixmap& Icon() const { return m_pixmap; }
    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;

private:
    QString m_src;
    int m_iconSize = 0;
    QPixmap m_pixmap;
};

}  // namespace qv7
