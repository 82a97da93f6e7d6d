/*
 * Builds skins from generated images, paints widgets into images, and records the events a window
 * raises, so that tests can check controls by pixel and by event. The skin makers draw their
 * states side by side and all end in AddImageSkin, which puts the result into the application's
 * skin pool, where markup can find it by name. A ControlsApp has to exist before skins are added,
 * and controls should be gone before it is.
 */
#include "ControlsFixture.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include "controls/ControlClasses.h"
#include "toolkit/SkinPool.h"
#include "toolkit/Window.h"

namespace qv7::test {

ControlsApp::ControlsApp() : m_app(std::make_unique<SApplication>(QStringList{})) {
    RegisterControlClasses(m_app->Factory());
}

ControlsApp::~ControlsApp() {
    // Objects handed to deleteLater() are destroyed now, while the application they may still use
    // exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
}

std::shared_ptr<SSkinImgList> ControlsApp::AddSolidSkin(const QString& name, QSize cell,
                                                        const QList<QColor>& colours, bool frame) {
    QImage image(cell.width() * static_cast<int>(colours.size()), cell.height(),
                 QImage::Format_ARGB32);
    QPainter p(&image);
    for (int i = 0; i < colours.size(); ++i) {
        // With cells 10 pixels wide, colour 2 fills x = 20 to 29.
        p.fillRect(QRect(QPoint(i * cell.width(), 0), cell), colours[i]);
    }
    p.end();
    return AddImageSkin(name, image, static_cast<int>(colours.size()), frame);
}

std::shared_ptr<SSkinImgList> ControlsApp::AddImageSkin(const QString& name, const QImage& image,
                                                        int states, bool frame) {
    std::shared_ptr<SSkinImgList> skin;
    if (frame) {
        auto imageFrame = std::make_shared<SSkinImgFrame>();
        // The one-pixel margins set off the edges from the middle, so a cell needs at least three
        // pixels each way to have a middle at all.
        imageFrame->SetMargins(QMargins(1, 1, 1, 1));
        skin = imageFrame;
    } else {
        skin = std::make_shared<SSkinImgList>();
    }
    skin->SetName(name);
    skin->SetImage(image, states);
    m_app->Skins().Add(skin);
    return skin;
}

std::shared_ptr<SSkinImgList> ControlsApp::AddStripeSkin(const QString& name, QSize cell,
                                                         int states, QColor colour) {
    QImage image(cell.width() * states, cell.height(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Source mode stores the colour with its alpha unchanged instead of blending it with what is
    // there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Integer division: a cell width that is no multiple of the states leaves a transparent rest
    // at the right.
    const int stripe = cell.width() / states;
    for (int i = 0; i < states; ++i) {
        // The first term finds the cell, the second the stripe within it. With 5 states of 50
        // pixels, stripes are 10 wide and state 2 paints x = 120 to 129.
        p.fillRect(QRect(i * cell.width() + i * stripe, 0, stripe, cell.height()), colour);
    }
    p.end();
    return AddImageSkin(name, image, states);
}

QList<QColor> Shades(QColor base, int count) {
    QList<QColor> out;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps the precision: a red of 200 in 4 steps gives 50, 100,
        // 150, 200. The alpha of the base is not carried over, so the shades are opaque.
        out.append(QColor(base.red() * (i + 1) / count, base.green() * (i + 1) / count,
                          base.blue() * (i + 1) / count));
    }
    return out;
}

QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's window background, so pixels that no control
    // painted stay transparent.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

EventLog::EventLog(SWindow* window) : m_window(window) {
    m_token = window->SubscribeEvent(0, [this](SEvent& evt) {
        Entry entry{evt.Id(), evt.IdFrom(), 0, 0};
        // The casts pick out the extra data of two event types; other events keep the zeros.
        if (auto* pos = dynamic_cast<EventSliderPos*>(&evt)) {
            entry.pos = pos->pos;
        }
        if (auto* state = dynamic_cast<EventStateChanged*>(&evt)) {
            entry.newState = state->newState;
        }
        m_entries.push_back(entry);
        return false;
    });
}

EventLog::~EventLog() {
    // The pointer turns null if the window is destroyed first. Otherwise the handler has to go,
    // since it writes into this object.
    if (m_window) {
        m_window->UnsubscribeEvent(m_token);
    }
}

int EventLog::Count(int id) const {
    int n = 0;
    for (const Entry& e : m_entries) {
        n += e.id == id ? 1 : 0;
    }
    return n;
}

int EventLog::LastPos() const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // The id is checked because other events hold 0 in pos, which would look like a real
        // position. The result is -1 when no slider event was recorded.
        if (it->id == kEvtSliderPos) {
            return it->pos;
        }
    }
    return -1;
}

void SendWheel(QWidget* widget, QPoint pos, int angleDelta) {
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(),
                      QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // sendEvent delivers before it returns, so the event can live on the stack and the caller can
    // check the effect right away. An angleDelta of 120 is one notch of an ordinary wheel.
    QApplication::sendEvent(widget, &event);
}

}  // namespace qv7::test
