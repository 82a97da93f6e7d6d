// CEffectPanel: the program's panel of the main window, the effect board (ui/UIEventHandler.h),
// as the main window sees it (IMainPanel), with the load dialog of the loading subsystem wired
// to its "load into key" commands and to loads asked for from outside the window.
#pragma once

#include "app/MainPanel.h"
#include "loading/LoadFlowMessages.h"
#include "ui/UIEventHandler.h"

#include <QPointer>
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
    // Only the progress timer calls it, once the effect's time is over.
    void ClearPlayingButton() override {
        handler_.ClearPlayingButton();
        handler_.PlayingEnded();
    }
    void ApplyDeviceSkin(int deviceKind) override { handler_.ApplyDeviceSkin(deviceKind); }
    void RefreshHotKeyLabels() override { handler_.RefreshHotKeyLabels(); }
    void CompleteStart() override { handler_.CompleteStart(); }

    CUIEventHandler& Handler() { return handler_; }

    // The effect menu's load of `effectId` into key 1..4: its checks with their messages, then
    // the load dialog; returns when it is over, with how it ended (None: loaded). Nothing starts
    // while another load runs (LoadRunning() tells).
    LoadMessage LoadEffect(int effectId, int key);
    bool LoadRunning() const { return loadRunning_; }

private:
    CUIEventHandler handler_;
    CAppContext* context_ = nullptr;
    QPointer<SHostWnd> owner_;
    bool loadRunning_ = false;
};

// The panel factory of the program's main windows.
std::unique_ptr<IMainPanel> CreateEffectPanel(const QString& layoutName);

}  // namespace qv7
