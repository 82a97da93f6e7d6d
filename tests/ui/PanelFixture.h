// Shared set-up of the panel's widget tests: the toolkit over the program's real resources, a
// main window built from a real main layout that hands its events and commands to the panel as
// the program's main window does, the settings in a folder of the test's own, and a user
// interface that answers the panel's dialogs from a script and records what it was shown.
#pragma once

#include "HidDevice/ICommDeviceMgmt.h"
#include "app/AppContext.h"
#include "common/ModuleInstance.h"
#include "library/hotkeys/HotKeys.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "ui/PanelUi.h"
#include "ui/UIEventHandler.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "QPoint(" << p.x() << "," << p.y() << ")";
}

namespace qv7::test {

// The toolkit application as the program sets it up: UI definition, the program's controls,
// the English translator, the message box template and the tip layout.
std::unique_ptr<SApplication> MakeToolkit(bool english = true);

// Where the screenshots of the tests go: <build>/tests/ui/screenshots/NAME.png. Returns the path.
QString SaveScreenshot(const QImage& image, const QString& name);

// A desktop that takes every hotkey and writes down what it was asked.
class RecordingHotKeys : public IGlobalHotKeys {
public:
    bool RegisterHotKey(int id, unsigned modifiers, unsigned vk) override;
    bool UnregisterHotKey(int id) override;
    bool IsAvailable() const override { return true; }
    void SetPressHandler(PressHandler) override {}
    // Caps Lock is refused, as the desktops do.
    HotKeyRefusal RefusalOf(unsigned, unsigned vk) const override {
        return vk == 0x14 ? HotKeyRefusal::kLockKey : HotKeyRefusal::kNone;
    }
    HotKeyBinding BindingOf(int id) const override {
        const auto it = bindings.find(id);
        if (it != bindings.end()) {
            return it->second;
        }
        return registered.count(id) ? HotKeyBinding{HotKeyBinding::State::kBound, {}, {}}
                                    : HotKeyBinding{};
    }
    QStringList calls;
    std::set<int> registered;
    // What the desktop made of a registration; bound while registered when not given.
    std::map<int, HotKeyBinding> bindings;
};

// A sound card that is connected or not, and answers nothing.
class FakeCard : public ICommDeviceMgmt {
public:
    bool IsConnected() override { return connected; }
    bool Connect(ICommunicateDevice*, ICommProtocol*) override { return false; }
    void Disconnect() override { connected = false; }
    bool SendAndReceive(DeviceReport&, DeviceReport&, int, int) override { return false; }
    bool SendNotReceive(DeviceReport&) override { return false; }
    void RecvThreadProc() override {}
    bool connected = false;
};

// A player that is there but plays nothing: the panel's tests need no sound server.
class SilentPlayer : public IAudioPlayer {
public:
    void SetVolume(int, int) override {}
};

// A menu as the panel handed it over: each item's id (-1 for a sub-menu) and raw text.
struct MenuItem {
    int id;
    QString text;
    bool operator==(const MenuItem& o) const { return id == o.id && text == o.text; }
};

class ScriptedUi : public IPanelUi {
public:
    struct Message {
        QString text;
        QString caption;
    };
    struct Tip {
        QPoint at;
        QString text;
        int ms;
    };
    struct Input {
        QString title;
        QString initial;
        int maxLength;
    };

    void ShowMessage(SHostWnd* owner, const QString& text, const QString& caption) override;
    bool AskYesNo(SHostWnd* owner, const QString& text, const QString& caption) override {
        Q_UNUSED(owner);
        questions.push_back({text, caption});
        return NextYes();
    }
    // Answers of the yes/no questions, first to last; none left: No.
    std::deque<bool> yesAnswers;
    std::vector<Message> questions;
    bool NextYes() {
        if (yesAnswers.empty()) {
            return false;
        }
        const bool yes = yesAnswers.front();
        yesAnswers.pop_front();
        return yes;
    }
    bool InputText(const QString& title, const QString& initial, int maxLength,
                   QString* text) override;
    bool InputHotKey(uint32_t initial, uint32_t* code,
                     const std::function<QString(uint32_t)>& refusal) override;
    bool ChooseAudioFile(QWidget* owner, const QString& folder, QString* path) override;
    bool InputEffectVolume(const QString& name, int initial, const std::function<void(int)>& tryIt,
                           int* volume) override;
    void ShowTip(const QPoint& screen, const QString& text, int milliseconds) override;
    void TrackMenu(SMenu& menu, const QPoint& screen, SHostWnd* owner) override;
    QPoint CursorPos() override { return cursor; }

    // Answers, first in first out; an empty optional (or none left) is Cancel.
    std::deque<std::optional<QString>> textAnswers;
    std::deque<std::optional<uint32_t>> hotKeyAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<int>> volumeAnswers;
    // Called while the volume dialog is open, with its try button.
    std::function<void(const std::function<void(int)>& tryIt)> whileVolumeDialog;
    // The command chosen from the next menu (0: the menu is closed without a choice).
    std::deque<int> menuChoices;
    // Called while the menu is open, before the choice is sent.
    std::function<void()> whileMenuOpen;

    std::vector<Message> messages;
    std::vector<Tip> tips;
    std::vector<Input> inputs;
    std::vector<uint32_t> hotKeyInitials;
    std::vector<std::pair<QString, int>> volumeDialogs;  // name, initial volume
    std::vector<QString> hotKeyRefusals;
    std::vector<std::vector<MenuItem>> menus;
    // The raw texts of the sub-menus' items of each menu ("Save to device"'s keys).
    std::vector<std::vector<QString>> subMenuTexts;
    std::vector<QPoint> menuPoints;
    int fileDialogs = 0;
    std::vector<QString> fileDialogFolders;
    QPoint cursor{33, 44};
};

// The main window's part that the panel relies on: events and commands go to the handler.
class PanelHost : public SHostWnd {
    Q_OBJECT

public:
    PanelHost(const QString& layout, CUIEventHandler& handler, CAppContext& context,
              CHotKeys& hotkeys);
    ~PanelHost() override;

protected:
    bool OnInitDialog() override;
    bool OnEvent(SEvent& evt) override;
    void OnCommand(int id, int code) override;

private:
    CUIEventHandler& m_handler;
    CAppContext& m_context;
    CHotKeys& m_hotkeys;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main window from the layout and initialises the panel in it. Custom effects
    // and hotkeys of the settings are to be set before.
    void Open(const QString& layout = QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH"));
    // Closes the window as the program's close handling does (panel first).
    void Close();

    // Writes an MP3 stand-in (its contents are not read here) and returns its path.
    QString MakeFile(const QString& name);
    // Adds custom effects named NAME with files NAME.mp3 in the test's folder, straight into
    // the settings (saved).
    void AddCustom(const QStringList& names);
    // Settings as a fresh start would read them from the file.
    std::unique_ptr<CAppConfig> Reload() const;
    QByteArray SettingsBytes() const;

    // The control with this id in the main window, and the item (container) that holds it.
    SWindow* Control(int id) const;
    SWindow* View(const char* name) const;
    // Lays the window out now, on the given page.
    void ShowTab(int tab);
    // A right click on the control, as the window system delivers it.
    void RightClick(SWindow* control);
    void Click(SWindow* control);

    QTemporaryDir m_dir;
    ModuleInstance m_module;
    std::unique_ptr<SApplication> m_app;
    std::unique_ptr<CAppContext> m_context;
    RecordingHotKeys m_desktop;
    std::unique_ptr<CHotKeys> m_hotkeys;
    std::unique_ptr<CUIEventHandler> m_handler;
    std::unique_ptr<PanelHost> m_host;
    ScriptedUi m_ui;
    FakeCard m_card;
    std::vector<std::pair<int, EffectRecord>> m_loads;
};

}  // namespace qv7::test
