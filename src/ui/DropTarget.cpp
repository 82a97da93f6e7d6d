/*
 * Filters a widget's drag events so that only drags with local files are accepted. Enter, move and
 * drop each read the paths afresh through LocalPaths, so no state is kept between them. The
 * callback runs only for a drop with at least one local path.
 */
#include "ui/DropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace qv7 {
namespace {

QStringList LocalPaths(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

// The widget becomes the parent, so the filter lives until the widget is destroyed.
CDropTarget::CDropTarget(QWidget* area, std::function<void(const QStringList&)> onDrop)
    : QObject(area), m_onDrop(std::move(onDrop)) {
    area->setAcceptDrops(true);
    area->installEventFilter(this);
}

bool CDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast fits both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (LocalPaths(drag->mimeData()).isEmpty()) {
                drag->ignore();
            } else {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            }
            // Returning true keeps the event from the widget's own handlers, whether the drag was
            // accepted or ignored.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalPaths(drop->mimeData());
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            // The files stay where they are: the effects only name them.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            m_onDrop(paths);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace qv7
