#include "app/EffectPanel.h"

#include "app/AppContext.h"
#include "common/Log.h"
#include "loading/MasterVolume.h"
#include "loading/SendWindow.h"
#include "toolkit/HostWnd.h"

namespace qv7 {

void CEffectPanel::InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) {
    context_ = &context;
    owner_ = mainWindow;
    handler_.SetLoadDialog([this](int key, const EffectRecord&) {
        // The panel has checked the card and found the effect of its last menu; the load
        // command checks both again as the dialog needs them, and shows what it refuses.
        LoadEffect(handler_.MenuEffectId(), key);
    });
    handler_.SetSystemVolumeReader([] {
        const MasterVolumeReading reading = ReadMasterVolume(1000);
        if (!reading.ok) {
            return -1;
        }
        return reading.muted ? 0 : reading.percent;
    });
    handler_.InitPanel(mainWindow, context, hotkeys);
}

LoadMessage CEffectPanel::LoadEffect(int effectId, int key) {
    if (!context_ || loadRunning_) {
        VQ_LOG("effect %d not loaded into key %d: another load runs", effectId, key);
        return LoadMessage::ThreadFailed;
    }
    loadRunning_ = true;
    const LoadMessage result = LoadIntoKey(context_->deviceManager, context_->settings, effectId,
                                           key, owner_ ? owner_->Widget() : nullptr);
    loadRunning_ = false;
    if (result == LoadMessage::None) {
        handler_.KeyLoaded(effectId, key);
    }
    return result;
}

std::unique_ptr<IMainPanel> CreateEffectPanel(const QString& layoutName) {
    return std::make_unique<CEffectPanel>(layoutName);
}

}  // namespace qv7
