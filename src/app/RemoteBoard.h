// CRemoteBoard: the effect board of the live main window, as the remote-control service sees it
// (IBoardControl). It follows the main window from run to run: between two windows (a language
// switch) it is not Ready, and the service refuses calls.
//
// Thread: the UI thread only.
#pragma once

#include "remote/BoardControl.h"

#include <QObject>

#include <functional>

namespace qv7 {

class CAppContext;
class CEffectPanel;
class CMainDlg;

class CRemoteBoard final : public IBoardControl {
public:
    // `window` gives the live main window or null; `context` outlives the board.
    CRemoteBoard(CAppContext& context, std::function<CMainDlg*()> window);

    // The main window of a run has been initialised / is about to go.
    void Attach();
    void Detach();

    bool Ready() const override;
    bool DialogOpen() const override;
    std::vector<BoardEffect> Effects() const override;
    bool Play(int id) override;
    void Stop() override;
    int Playing() const override;
    int Volume() const override;
    void SetVolume(int volume) override;
    bool HotKeysEnabled() const override;
    void SetHotKeysEnabled(bool enabled) override;
    LoadRefusal StartLoad(int id, int key) override;
    void SetListener(Listener listener) override { listener_ = std::move(listener); }

private:
    CEffectPanel* Panel() const;

    CAppContext& context_;
    std::function<CMainDlg*()> window_;
    Listener listener_;
    // A load asked for and not yet over (its dialog opens a moment after the call).
    bool loadPending_ = false;
    // What the deferred load runs on: it goes with the board.
    QObject guard_;
};

}  // namespace qv7
