// CMainWindowPart: the main window of the program (IMainWindowPart): one CMainDlg per run, with
// the effect panel the factory makes, following the card's presence while it lives.
//
// Thread: the UI thread only.
#pragma once

#include "app/AppParts.h"
#include "app/MainPanel.h"

#include <QString>

#include <functional>
#include <memory>

namespace qv7 {

class CBoardService;
class CDevicePart;
class CMainDlg;
class CRemoteBoard;

class CMainWindowPart final : public IMainWindowPart {
public:
    using PanelFactory = std::function<std::unique_ptr<IMainPanel>(const QString& layoutName)>;

    // `devices` (may be null, not owned) must outlive this part; `makePanel` gives each main
    // window its panel (a null factory or result: a window without panel).
    CMainWindowPart(CDevicePart* devices, PanelFactory makePanel);
    ~CMainWindowPart() override;

    // Creates the window from the layout of the context's language, initialises it, centres it
    // on the work area of its screen, shows it top-most for half a second (or keeps it hidden),
    // follows the card's presence, runs the loop until the window is destroyed (or the Qt
    // application is asked to quit, in which case the window is closed as its close button
    // would), then stops following the card. Returns the loop's exit code.
    int Run(CAppContext& context, bool hidden) override;
    void ShowAndRaise() override;

    // From the first run on, the board of each run's window is on the session bus for other
    // programs (remote/BoardService.h); without a bus the program runs on without it.
    void EnableRemoteControl() { remoteWanted_ = true; }

    // The window of the run in progress, null between runs.
    CMainDlg* Current() const { return current_; }

private:
    // Puts the board on the session bus (once) and attaches it to the run's window: after the
    // window's first frame, which does not need it.
    void OfferRemoteControl(CAppContext& context);

    CDevicePart* devices_;
    PanelFactory makePanel_;
    CMainDlg* current_ = nullptr;
    bool remoteWanted_ = false;
    std::unique_ptr<CRemoteBoard> remoteBoard_;
    bool audioWarmUpArmed_ = false;
    std::unique_ptr<CBoardService> remoteService_;
};

}  // namespace qv7
