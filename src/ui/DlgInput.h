// SDlgInput: the dialog in which a custom effect gets its name (LAYOUT:XML_INPUTDLG).
//
// It opens with an initial text, selected, in a field limited to the maximum length (a longer
// initial text is still shown whole). OK accepts the text without blanks at its ends only when it
// is not empty and not longer than the maximum; otherwise a tip says why and the dialog stays.
// Run modally on the UI thread; the object lives on the caller's stack.
#pragma once

#include "ui/OkDialog.h"

#include <QPoint>
#include <QString>

namespace qv7 {

class SRichEdit;
class SWindow;

class SDlgInput : public SOkDialog {
    Q_OBJECT

public:
    // `maxLength` -1: no limit.
    SDlgInput(const QString& text, int maxLength);

    // After kIdOk: the accepted text.
    const QString& Text() const { return m_text; }
    int MaxLength() const { return m_maxLength; }

    // Where the refusal tips point: the input field's left edge + 50, top edge + 15, on screen.
    QPoint TipAnchor() const;

protected:
    bool OnInitDialog() override;
    void OnOk() override;

private:
    QString m_title = QStringLiteral("修改名称");
    QString m_text;
    int m_maxLength;
    SWindow* m_titleCtrl = nullptr;
    SRichEdit* m_inputCtrl = nullptr;
};

}  // namespace qv7
