// Shared set-up of the controls' widget tests: the toolkit application with the program's
// classes registered, skins made in code from solid colours, rendering and event recording.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Events.h"
#include "toolkit/Skin.h"
#include "toolkit/Window.h"

namespace qv7::test {

// The toolkit application for one test case, with the program's controls registered.
class ControlsApp {
public:
    ControlsApp();
    ~ControlsApp();
    SApplication& App() { return *m_app; }

    // Adds a skin of `states` cells side by side in `image`.
    std::shared_ptr<SSkinImgList> AddImageSkin(const QString& name, const QImage& image, int states,
                                               bool frame = false);
    // Adds a skin named `name` whose state i is a `cell` sized block of colours[i], cells side by
    // side. With `frame` it is an image frame with 1-pixel edges.
    std::shared_ptr<SSkinImgList> AddSolidSkin(const QString& name, QSize cell,
                                               const QList<QColor>& colours, bool frame = false);
    // Adds a skin whose state i paints only the i-th of `states` vertical stripes of the cell
    // (the rest transparent), in `colour`: the stripes drawn show which states were painted, and
    // their opacity how often.
    std::shared_ptr<SSkinImgList> AddStripeSkin(const QString& name, QSize cell, int states,
                                                QColor colour);

private:
    std::unique_ptr<SApplication> m_app;
};

// `count` colours of one hue, darker to lighter: state i gets base * (i + 1) / count.
QList<QColor> Shades(QColor base, int count);

// The widget painted (with its children) over a transparent image of its size.
QImage Render(QWidget* widget);

// Ids (and slider positions) of the events a window raised, in order.
class EventLog {
public:
    explicit EventLog(SWindow* window);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    struct Entry {
        int id;
        int idFrom;         // id of the control that raised it
        int pos;            // slider position, else 0
        unsigned newState;  // state changed, else 0
    };
    const std::vector<Entry>& Entries() const { return m_entries; }
    int Count(int id) const;
    int LastPos() const;
    void Clear() { m_entries.clear(); }

private:
    QPointer<SWindow> m_window;
    int m_token = 0;
    std::vector<Entry> m_entries;
};

// Real input as the window system delivers it.
void SendWheel(QWidget* widget, QPoint pos, int angleDelta);

}  // namespace qv7::test
