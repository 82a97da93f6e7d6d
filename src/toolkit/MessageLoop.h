// Window messages, message filters and the message loop.
//
// The program's handlers keep the message numbers of the documents (WM_COMMAND, WM_TIMER,
// WM_HOTKEY, the tray callback 2125, the download's posted messages, ...). Keyboard input of the
// toolkit's windows reaches the filters of the running loop as key-down and key-up messages with
// Windows virtual-key codes; messages posted to a host window pass the filters too before its
// message map sees them. Each modal dialog runs a loop of its own, so the filters of the main
// loop do not see the dialog's keys.
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QEventLoop;

namespace qv7 {

class SHostWnd;

// Message numbers (Windows values).
namespace wm {
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kKeyDown = 0x0100;
inline constexpr unsigned kKeyUp = 0x0101;
inline constexpr unsigned kSysKeyDown = 0x0104;
inline constexpr unsigned kSysKeyUp = 0x0105;
inline constexpr unsigned kInitDialog = 0x0110;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kSysCommand = 0x0112;
inline constexpr unsigned kTimer = 0x0113;
inline constexpr unsigned kMouseMove = 0x0200;
inline constexpr unsigned kLButtonDown = 0x0201;
inline constexpr unsigned kLButtonUp = 0x0202;
inline constexpr unsigned kLButtonDblClk = 0x0203;
inline constexpr unsigned kRButtonDown = 0x0204;
inline constexpr unsigned kRButtonUp = 0x0205;
inline constexpr unsigned kPowerBroadcast = 0x0218;
inline constexpr unsigned kDeviceChange = 0x0219;
inline constexpr unsigned kHotKey = 0x0312;
inline constexpr unsigned kUser = 0x0400;
// The toolkit's "language changed" message: translate every text of the window again.
inline constexpr unsigned kLanguageChanged = 2025;
// WM_SYSCOMMAND arguments.
inline constexpr unsigned kScMinimize = 0xF020;
inline constexpr unsigned kScMaximize = 0xF030;
inline constexpr unsigned kScRestore = 0xF120;
// WM_DEVICECHANGE events.
inline constexpr unsigned kDbtDeviceArrival = 0x8000;
inline constexpr unsigned kDbtDeviceRemoveComplete = 0x8004;
}  // namespace wm

// Modifier bits of key messages' lParam (toolkit-specific; the Windows form has no such field).
inline constexpr long kKeyModAlt = 1;
inline constexpr long kKeyModCtrl = 2;
inline constexpr long kKeyModShift = 4;

struct SMsg {
    // The window the message is for; null for thread messages.
    QPointer<SHostWnd> hwnd;
    unsigned message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

class IMessageFilter {
public:
    virtual ~IMessageFilter() = default;
    // True consumes the message: it goes no further.
    virtual bool PreTranslateMessage(SMsg* msg) = 0;
};

class SMessageLoop : public QObject {
    Q_OBJECT

public:
    SMessageLoop();
    ~SMessageLoop() override;

    // The filter is not owned. Adding one twice adds it once. Filters may be removed from
    // inside PreTranslateMessage.
    void AddMessageFilter(IMessageFilter* filter);
    void RemoveMessageFilter(IMessageFilter* filter);
    // Runs the filters in the order they were added; true when one consumed the message.
    bool PreTranslateMessage(SMsg* msg);

    // Runs until Quit (or until already quit); returns the exit code.
    int Run();
    void Quit(int code = 0);
    bool IsRunning() const { return m_running; }

private:
    std::vector<IMessageFilter*> m_filters;
    bool m_running = false;
    bool m_quit = false;
    int m_exitCode = 0;
    QEventLoop* m_loop = nullptr;
};

}  // namespace qv7
