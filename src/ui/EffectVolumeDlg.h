// SEffectVolumeDlg: the volume of one effect (LAYOUT:XML_VOLUMEDLG), the program's slider from
// 0 to 200 % with the value beside it, a button that plays the effect at the slider's volume,
// OK and Cancel. Run modally on the UI thread; the object lives on the caller's stack.
#pragma once

#include "ui/OkDialog.h"

#include <QString>

#include <functional>

namespace qv7 {

class SProgress;
class SWindow;

class SEffectVolumeDlg : public SOkDialog {
    Q_OBJECT

public:
    // `name`: the effect's name for the title; `volume`: its volume now, percent. `tryIt` plays
    // the effect at a volume (percent) without storing it.
    SEffectVolumeDlg(const QString& name, int volume, std::function<void(int)> tryIt);

    // The slider's volume, percent; after kIdOk, the chosen one.
    int Volume() const { return m_volume; }

protected:
    bool OnInitDialog() override;
    bool OnEvent(SEvent& evt) override;
    void OnOk() override;

private:
    void ShowVolume();

    QString m_name;
    int m_volume;
    std::function<void(int)> m_tryIt;
    SProgress* m_slider = nullptr;
    SWindow* m_value = nullptr;
};

}  // namespace qv7
