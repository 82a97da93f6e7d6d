// CEffectPanel: the program's panel of the main window, the effect board (ui/UIEventHandler.h),
// as the main window sees it (IMainPanel).
#pragma once

#include "app/MainPanel.h"
#include "ui/UIEventHandler.h"

#include <QString>

#include <memory>

namespace qv7 {

class CEffectPanel final : public IMainPanel {
public:
    explicit CEffectPanel(const QString& layoutName) : handler_(layoutName) {}

    void InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) override {
        handler_.InitPanel(mainWindow, context, hotkeys);
    }
    bool OnEvent(SEvent& evt) override { return handler_.OnEvent(evt); }
    void OnCommand(int id) override { handler_.OnCommand(id); }
    void OnHotKey(int effectId) override { handler_.OnHotKey(effectId); }
    void Shutdown() override { handler_.Shutdown(); }
    SProgress* Progress() override { return handler_.Progress(); }
    void ClearPlayingButton() override { handler_.ClearPlayingButton(); }
    void ApplyDeviceSkin(int deviceKind) override { handler_.ApplyDeviceSkin(deviceKind); }

    CUIEventHandler& Handler() { return handler_; }

private:
    CUIEventHandler handler_;
};

// The panel factory of the program's main windows.
inline std::unique_ptr<IMainPanel> CreateEffectPanel(const QString& layoutName) {
    return std::make_unique<CEffectPanel>(layoutName);
}

}  // namespace qv7
