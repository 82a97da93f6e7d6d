// SDlgInput: the dialog in which a custom effect gets its name (LAYOUT:XML_INPUTDLG).
//
// It opens with a title ("修改名称" when renaming, "添加自定义特效" when adding) and an initial
// text, selected. The field takes any length, so that nothing typed or pasted is cut without a
// word; OK (or Enter) accepts the text without blanks at its ends only when it is not empty and
// not longer than the maximum, otherwise a tip says why and the dialog stays. Escape cancels.
// Run modally on the UI thread; the object lives on the caller's stack.
#pragma once

#include "ui/InputText.h"
#include "ui/OkDialog.h"

#include <QPoint>
#include <QString>

namespace qv7 {

class SRichEdit;
class SWindow;

class SDlgInput : public SOkDialog {
    Q_OBJECT

public:
    // `maxLength` -1: no limit. `title` empty: the renaming title.
    SDlgInput(const QString& text, int maxLength, const QString& title = QString());

    // After kIdOk: the accepted text.
    const QString& Text() const { return m_text; }
    int MaxLength() const { return m_maxLength; }

    // Where the refusal tips point: the input field's left edge + 50, top edge + 15, on screen.
    QPoint TipAnchor() const;

protected:
    bool OnInitDialog() override;
    void OnOk() override;

private:
    QString m_title;
    QString m_text;
    int m_maxLength;
    SWindow* m_titleCtrl = nullptr;
    SRichEdit* m_inputCtrl = nullptr;
};

}  // namespace qv7
