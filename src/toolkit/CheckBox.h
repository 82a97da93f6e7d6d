// "check" and "radio": a box drawn with an 8-state skin (unchecked normal, hover, pushed,
// disabled, then the same checked) at the left, the text to its right. A click toggles the
// check box and checks the radio box (which clears the other radios of its group); the state
// change comes before the command event.
#pragma once

#include "toolkit/Window.h"

namespace qv7 {

class SCheckBox : public SWindow {
    Q_OBJECT

public:
    explicit SCheckBox(QWidget* parent = nullptr);
    QSize GetDesiredSize(int widthHint, int heightHint) override;
    QRect GetTextRect() const override;
    // Where the box is drawn.
    QRect BoxRect() const;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    // 8-state index: checked * 4 + (disabled 3, pushed 2, hover 1, else 0).
    int SkinStateIndex() const override;
    void DrawBackground(QPainter& p) override;
    void DrawFocus(QPainter& p) override;
    void OnClick() override;
    void keyPressEvent(QKeyEvent* event) override;

    static constexpr int kBoxTextGap = 4;
    static constexpr int kDefaultBox = 13;
};

class SRadioBox : public SCheckBox {
    Q_OBJECT

public:
    explicit SRadioBox(QWidget* parent = nullptr);
    // Checking clears the other radios of the same parent and group.
    void SetCheck(bool checked) override;
    const QString& Group() const { return m_group; }

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void OnClick() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_group;
};

}  // namespace qv7
