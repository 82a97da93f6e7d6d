/*
 * Polls the visible windows from a timer, so that a test can sit in a call that blocks on a modal
 * dialog while its event loop keeps the looks coming. Each look deals with a message box first and
 * turns to the load dialog only when no box is up. What it sees gathers in `boxes` and `dialog`,
 * which the test reads once the call has returned. The toolkit has to exist before the first look,
 * since windows are found through the application instance.
 */
#include "loadflow/DialogWatcher.h"

#include "loading/SendWindow.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Progress.h"
#include "toolkit/Window.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace qv7::test {
namespace {

SHostWnd* FindHost(const std::function<bool(SHostWnd*)>& match) {
    for (SHostWnd* host : SApplication::Instance()->Hosts()) {
        if (host->Widget() && host->Widget()->isVisible() && match(host)) {
            return host;
        }
    }
    return nullptr;
}

bool IsSendWindow(SHostWnd* host) {
    return host->LayoutName() == QLatin1String(kSendDataLayout);
}

// Searches the descendants at every depth for an exact match; the root's own text is not compared.
bool HasText(SWindow* root, const QString& text) {
    for (SWindow* w : root->findChildren<SWindow*>()) {
        if (w->GetWindowText() == text) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<SApplication> MakeToolkit() {
    auto toolkit = std::make_unique<SApplication>();
    toolkit->LoadUiDef(QStringLiteral("uidef:xml_init"));
    toolkit->SetMsgBoxTemplate(QStringLiteral("LAYOUT:XML_MSGBOX"));
    return toolkit;
}

DialogWatcher::DialogWatcher(bool tryToDismiss) : tryToDismiss_(tryToDismiss) {
    timer_.setInterval(2);
    // Ticks arrive only while an event loop runs, so the watcher has to be created before the
    // blocking call.
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
}

void DialogWatcher::Look() {
    if (SHostWnd* box = FindHost(
            [](SHostWnd* h) { return h->FindChildByName(QStringLiteral("msgtext")) != nullptr; })) {
        SeenBox seen;
        seen.caption = box->FindChildByName(QStringLiteral("msgtitle"))->GetWindowText();
        seen.text = box->FindChildByName(QStringLiteral("msgtext"))->GetWindowText();
        seen.sendWindowVisible = FindHost(IsSendWindow) != nullptr;
        boxes.push_back(seen);
        box->Widget()->close();  // a lone OK button: closing is OK
        return;
    }
    SHostWnd* send = FindHost(IsSendWindow);
    if (!send) {
        return;
    }
    dialog.shown = true;
    dialog.size = send->Widget()->size();
    dialog.toolWindow = send->Widget()->windowFlags().testFlag(Qt::Tool);
    dialog.modal = send->Widget()->isModal();
    dialog.captionText =
        HasText(send->GetRoot(), QStringLiteral("Data is being transmitted. Please wait"));
    if (auto* bar = send->FindChildByName2<SProgress>(QString::fromLatin1(kSendDataProgress))) {
        dialog.max = bar->GetMax();
        // Only changes are stored: looks at 0, 0, 40, 40 leave 0, 40. Values that come and go
        // between two looks are missed.
        if (dialog.values.empty() || dialog.values.back() != bar->GetValue()) {
            dialog.values.push_back(bar->GetValue());
        }
        // While the maximum is 0, half of it is 0 as well, and a bar still at 0 would pass. A
        // failed save leaves `saved` false, so the next look tries again.
        if (!screenshotPath_.isEmpty() && !saved && dialog.max > 0 &&
            bar->GetValue() >= dialog.max / 2) {
            QDir().mkpath(QFileInfo(screenshotPath_).path());
            saved = send->Widget()->grab().save(screenshotPath_);
        }
    }
    // Comes last, so that the state above is read before this look asks the dialog to close.
    if (tryToDismiss_) {
        send->Widget()->close();
        send->SendMessage(wm::kClose);
        send->SendMessage(wm::kCommand, kIdOk);
        send->SendMessage(wm::kCommand, kIdCancel);
    }
}

}  // namespace qv7::test
