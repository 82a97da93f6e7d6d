// "gifplayer": plays the animation skin named by "skin" (kind "gif") while shown.
#pragma once

#include "toolkit/Window.h"

class QTimer;

namespace qv7 {

class SSkinAni;

class SGifPlayer : public SWindow {
    Q_OBJECT

public:
    explicit SGifPlayer(QWidget* parent = nullptr);
    int CurrentFrame() const { return m_frame; }
    QSize GetDesiredSize(int widthHint, int heightHint) override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawBackground(QPainter& p) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Next();

    std::shared_ptr<SSkinAni> m_ani;
    QTimer* m_timer;
    int m_frame = 0;
};

}  // namespace qv7
