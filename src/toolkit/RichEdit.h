// "richedit" (and "edit"): a single-line text input over the control's skin. The text limit
// ("maxBuf", SetMaxLength) stops typing and pasting at the limit but never cuts a text set from
// code, so a longer initial text is still shown whole. Edits by the user raise
// kEvtTextChanged. The right-click menu is "SMENU:XML_EDITMENU" when the program has one.
#pragma once

#include "toolkit/Window.h"

class QLineEdit;

namespace qv7 {

class SRichEdit : public SWindow {
    Q_OBJECT

public:
    explicit SRichEdit(QWidget* parent = nullptr);

    // Not translated: an input holds what the user and the program put there.
    void SetWindowText(const QString& text) override;
    QString GetWindowText(bool raw = false) const override;
    // -1: no limit.
    void SetMaxLength(int length);
    int GetMaxLength() const { return m_maxLength; }
    // Selects [start, end); end -1 means the end of the text.
    void SetSel(int start, int end);
    void SetReadOnly(bool readOnly);
    QLineEdit* Editor() const { return m_edit; }

    QSize GetDesiredSize(int widthHint, int heightHint) override;
    void UpdateChildrenPosition() override;

protected:
    bool OnAttribute(const QString& name, const QString& value, bool loading) override;
    void DrawContent(QPainter& p) override;
    void DrawFocus(QPainter& p) override;
    void ApplyLook();

private:
    QLineEdit* m_edit;
    int m_maxLength = -1;
    bool m_settingText = false;
    QString m_lastText;
};

}  // namespace qv7
