/*
 * Runs the modal dialog that sets one effect's volume. The constructor limits the starting volume,
 * OnInitDialog puts it on the slider, and from then on m_volume follows the slider's position
 * events, with the text beside it redrawn after each. The try button passes m_volume to the
 * caller's callback and leaves the dialog open. OK reads the slider once more before it ends the
 * dialog.
 */
#include "ui/EffectVolumeDlg.h"

#include "library/EffectSettings.h"
#include "toolkit/Application.h"
#include "toolkit/Progress.h"
#include "toolkit/Window.h"

#include <algorithm>

namespace qv7 {

// A volume outside 0 to kMaxEffectVolume is pulled to the nearer end: -5 becomes 0.
SEffectVolumeDlg::SEffectVolumeDlg(const QString& name, int volume, std::function<void(int)> tryIt)
    : SOkDialog(QStringLiteral("LAYOUT:XML_VOLUMEDLG")),
      m_name(name),
      m_volume(std::clamp(volume, 0, kMaxEffectVolume)),
      m_tryIt(std::move(tryIt)) {}

bool SEffectVolumeDlg::OnInitDialog() {
    if (SWindow* title = FindChildByName(QStringLiteral("txt_title"))) {
        // The title as the layout has it, translated, then the effect it is for.
        const QString caption = title->GetWindowText();
        SApplication* app = SApplication::Instance();
        title->SetWindowText((app ? app->Tr(caption, QString()) : caption) + QStringLiteral(": ") +
                             m_name);
    }
    m_slider = FindChildByName2<SProgress>(QStringLiteral("slider_effect_volume"));
    m_value = FindChildByName(QStringLiteral("txt_effect_volume"));
    if (m_slider) {
        // The range is set first, so that the value is placed on the scale it belongs to.
        m_slider->SetRange(0, kMaxEffectVolume);
        m_slider->SetValue(m_volume);
        m_slider->setFocus();
    }
    ShowVolume();
    return SOkDialog::OnInitDialog();
}

// Slider moves and the try button are used up here; other events go on to SOkDialog, which turns
// btnOK into OnOk.
bool SEffectVolumeDlg::OnEvent(SEvent& evt) {
    if (evt.Id() == kEvtSliderPos && evt.NameFrom() == u"slider_effect_volume") {
        m_volume = static_cast<const EventSliderPos&>(evt).pos;
        ShowVolume();
        return true;
    }
    if (evt.Id() == kEvtCmd && evt.NameFrom() == u"btn_try_effect") {
        if (m_tryIt) {
            m_tryIt(m_volume);
        }
        return true;
    }
    return SOkDialog::OnEvent(evt);
}

void SEffectVolumeDlg::ShowVolume() {
    if (m_value) {
        m_value->SetWindowText(QString::number(m_volume) + QLatin1Char('%'));
    }
}

void SEffectVolumeDlg::OnOk() {
    // Asks the slider itself, so the result does not depend on a last position event having
    // arrived. Without a slider the volume given at the start stands.
    if (m_slider) {
        m_volume = m_slider->GetValue();
    }
    EndDialog(kIdOk);
}

}  // namespace qv7
