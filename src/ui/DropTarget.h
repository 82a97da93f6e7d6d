// Files and folders dropped onto a widget (the effect board): the drag is accepted while it
// carries local files, and the drop hands their paths on. UI thread only.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace qv7 {

class CDropTarget : public QObject {
public:
    // Makes `area` take drops (its children pass theirs up to it). `onDrop` runs inside the
    // drop event with the local paths, in the order of the drag.
    CDropTarget(QWidget* area, std::function<void(const QStringList&)> onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> m_onDrop;
};

}  // namespace qv7
