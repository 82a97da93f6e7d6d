// CEffectPanel: the program's panel of the main window, the effect board (ui/UIEventHandler.h),
// as the main window sees it (IMainPanel), with the load dialog of the loading subsystem wired
// to its "load into key" commands.
#pragma once

#include "app/MainPanel.h"
#include "ui/UIEventHandler.h"

#include <QString>

#include <memory>

namespace qv7 {

class CEffectPanel final : public IMainPanel {
public:
    explicit CEffectPanel(const QString& layoutName) : handler_(layoutName) {}

    // Wires the load dialog (over `mainWindow`, on the context's card) and builds the board.
    void InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) override;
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
std::unique_ptr<IMainPanel> CreateEffectPanel(const QString& layoutName);

}  // namespace qv7
