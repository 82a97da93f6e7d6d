// What the program's check and radio buttons share: toggle buttons whose skin (8 states:
// unchecked normal, hover, pushed, disabled, then the same checked) fills the whole control,
// with the caption centred on it, the control as large as its skin, and a caption, tooltip and
// text colour that can each follow the check state.
//
// Attributes (names without regard to case; the rest go to the base):
//   autoCheck   integer: non-zero lets user input change the check state
//   multitip    "0" off, any other text on: the tooltip follows the state (tip1 / tip2)
//   multitext   the same for the caption (text1 / text2)
//   multicolor  the same for the normal text colour (colortext1 / colortext2)
//   iconAlign, iconValign  accepted for layouts written for radio boxes; no effect
// Texts keep what was written and are shown translated, again after a language change. UI thread
// only.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "toolkit/Application.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Skin.h"
#include "toolkit/Values.h"

namespace qv7 {

template <class Base>
class VqToggleButton : public Base {
public:
    explicit VqToggleButton(QWidget* parent) : Base(parent) {
        this->SetAttribute(QStringLiteral("align"), QStringLiteral("center"), true);
        this->SetAttribute(QStringLiteral("focusable"), QStringLiteral("1"), true);
        this->m_focusSkin.reset();
    }

    int AutoCheck() const { return m_autoCheck; }

    void InitFromXml(const SBuildContext& ctx, const pugi::xml_node& el) override {
        Base::InitFromXml(ctx, el);
        // The element's own text is set after the attributes; a switched caption wins over it.
        ShowStateValues(this->IsChecked());
    }

    // The skin's size when it has one, else the size of the caption.
    QSize GetDesiredSize(int widthHint, int heightHint) override {
        if (SSkinObj* skin = this->GetSkin()) {
            const QSize size = skin->GetSkinSize();
            if (size.width() != 0 && size.height() != 0) {
                return size;
            }
        }
        return SWindow::GetDesiredSize(widthHint, heightHint);
    }

    QRect GetTextRect() const override { return SWindow::GetTextRect(); }

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override {
        const QString key = name.toLower();
        if (key == u"autocheck") {
            if (!ParseInt(value, &m_autoCheck)) {
                this->SetAttributeError(QStringLiteral("not a number"));
                return false;
            }
            return true;
        }
        // Only the exact text "0" switches these off.
        if (key == u"multitip" || key == u"multitext" || key == u"multicolor") {
            (key == u"multitip"    ? m_multiTip
             : key == u"multitext" ? m_multiText
                                   : m_multiColor) = value != u"0";
            ShowStateValues(this->IsChecked());
            return true;
        }
        if (key == u"tip1" || key == u"tip2" || key == u"text1" || key == u"text2") {
            const int index = key.endsWith(u'2') ? 1 : 0;
            (key.startsWith(u"tip") ? m_tips : m_texts)[index] = ResolveString(value);
            ShowStateValues(this->IsChecked());
            return true;
        }
        if (key == u"colortext1" || key == u"colortext2") {
            if (!this->ParseColorAttr(value, &m_colors[key.endsWith(u'2') ? 1 : 0])) {
                return false;
            }
            ShowStateValues(this->IsChecked());
            return true;
        }
        // Layouts written for radio boxes may place the box; the skin fills the whole control
        // here, so the placement is checked and kept out of the drawing.
        if (key == u"iconalign" || key == u"iconvalign") {
            static const QStringList kHorizontal = {
                QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
            static const QStringList kVertical = {QStringLiteral("top"), QStringLiteral("middle"),
                                                  QStringLiteral("bottom")};
            if (!(key == u"iconalign" ? kHorizontal : kVertical).contains(value)) {
                this->SetAttributeError(QStringLiteral("not a placement"));
                return false;
            }
            return true;
        }
        return Base::OnAttribute(name, value, loading);
    }

    void OnStateChanged(unsigned oldState, unsigned newState) override {
        if ((oldState ^ newState) & kStateChecked) {
            ShowStateValues((newState & kStateChecked) != 0);
        }
        Base::OnStateChanged(oldState, newState);
    }

    // The skin over the whole control; without one the base's plain box.
    void DrawBackground(QPainter& p) override {
        SSkinObj* skin = this->GetSkin();
        if (!skin) {
            Base::DrawBackground(p);
            return;
        }
        if (this->Style().bkgndColor.isValid()) {
            p.fillRect(this->rect(), this->Style().bkgndColor);
        }
        skin->Draw(p, this->GetClientRect(), this->SkinStateIndex());
    }

    // The focus skin over the whole control, else the toolkit's focus rectangle.
    void DrawFocus(QPainter& p) override { SWindow::DrawFocus(p); }

    int m_autoCheck = 0;

private:
    static QString ResolveString(const QString& value) {
        SApplication* app = SApplication::Instance();
        return app ? app->UiDef().ResolveString(value) : value;
    }

    void ShowStateValues(bool checked) {
        const int index = checked ? 1 : 0;
        if (m_multiTip) {
            this->SetToolTipText(m_tips[index]);
        }
        if (m_multiText) {
            this->SetWindowText(m_texts[index]);
        }
        if (m_multiColor && m_colors[index].isValid()) {
            this->Style().textColor[0] = m_colors[index];
            this->update();
        }
    }

    QString m_tips[2];   // unchecked, checked (as written)
    QString m_texts[2];  // unchecked, checked (as written)
    QColor m_colors[2];  // unchecked, checked
    bool m_multiTip = false;
    bool m_multiText = false;
    bool m_multiColor = false;
};

}  // namespace qv7
