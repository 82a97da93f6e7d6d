#include "toolkit/MessageBox.h"

#include "common/Log.h"
#include "toolkit/Application.h"
#include "toolkit/HostDialog.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <vector>

namespace qv7 {
namespace {

// Used when the program gives no template: the same names, no skins.
const char kBuiltInTemplate[] = R"(<SOUI title="mesagebox" width="350" height="150"
    minSize="320,132" trCtx="messagebox">
  <buttonText ok="确定" cancel="取消" abort="中止" retry="重试" yes="是" no="否" ignore="忽略"/>
  <root colorBkgnd="#ffffff">
    <caption pos="0,0,-0,30" colorBkgnd="#385e8b">
      <text name="msgtitle" pos="11,9" colorText="#ffffff"/>
    </caption>
    <window pos="0,30,-0,-0">
      <icon name="msgicon" pos="8,0" size="32,32" visible="0" display="0"/>
      <text name="msgtext" pos="[5,0" size="320,-1" maxWidth="320" multiLines="1"
            colorText="#385e8b"/>
      <tabctrl name="btnSwitch" pos="0,-60,-0,-0" tabHeight="0">
        <page><button name="button1st" pos="-100,10" size="89,41" colorBkgnd="#e8eef5"/></page>
        <page><button name="button1st" pos="-100,10" size="89,41" colorBkgnd="#e8eef5"/>
              <button name="button2nd" pos="-200,10" size="89,41" colorBkgnd="#e8eef5"/></page>
        <page><button name="button1st" pos="-80,10" size="89,41" colorBkgnd="#e8eef5"/>
              <button name="button2nd" pos="-160,10" size="89,41" colorBkgnd="#e8eef5"/>
              <button name="button3rd" pos="-240,10" size="89,41" colorBkgnd="#e8eef5"/></page>
      </tabctrl>
    </window>
  </root>
</SOUI>)";

struct ButtonSet {
    std::vector<int> ids;  // first to last; the last is the rightmost
    int closeResult;       // 0: closing does nothing
};

ButtonSet SetFor(unsigned type) {
    switch (type & 0xf) {
        case mb::kOkCancel:
            return {{kIdOk, kIdCancel}, kIdCancel};
        case mb::kAbortRetryIgnore:
            return {{kIdAbort, kIdRetry, kIdIgnore}, 0};
        case mb::kYesNoCancel:
            return {{kIdYes, kIdNo, kIdCancel}, kIdCancel};
        case mb::kYesNo:
            return {{kIdYes, kIdNo}, kIdNo};
        case mb::kRetryCancel:
            return {{kIdRetry, kIdCancel}, kIdCancel};
        default:
            return {{kIdOk}, kIdOk};
    }
}

QString DefaultText(int id) {
    switch (id) {
        case kIdOk:
            return QStringLiteral("确定");
        case kIdCancel:
            return QStringLiteral("取消");
        case kIdAbort:
            return QStringLiteral("中止");
        case kIdRetry:
            return QStringLiteral("重试");
        case kIdIgnore:
            return QStringLiteral("忽略");
        case kIdYes:
            return QStringLiteral("是");
        case kIdNo:
            return QStringLiteral("否");
        default:
            return QString();
    }
}

const char* TextKey(int id) {
    switch (id) {
        case kIdOk:
            return "ok";
        case kIdCancel:
            return "cancel";
        case kIdAbort:
            return "abort";
        case kIdRetry:
            return "retry";
        case kIdIgnore:
            return "ignore";
        case kIdYes:
            return "yes";
        case kIdNo:
            return "no";
        default:
            return "";
    }
}

class SMessageBoxDlg : public SHostDialog {
public:
    SMessageBoxDlg(const QString& text, const QString& caption, unsigned type)
        : m_text(text), m_caption(caption), m_set(SetFor(type)) {}

protected:
    bool OnInitDialog() override {
        SetWindowTitle(m_caption);
        if (SWindow* title = FindChildByName(QStringLiteral("msgtitle"))) {
            title->SetWindowText(m_caption);
        }
        const QHash<QString, QString> texts = ExtraAttributes(QStringLiteral("buttonText"));
        const int count = static_cast<int>(m_set.ids.size());
        if (auto* sw = FindChildByName2<STabCtrl>(QStringLiteral("btnSwitch"))) {
            sw->SetCurSel(count - 1);
            if (STabPage* page = sw->GetItem(count - 1)) {
                static const char* const kNames[] = {"button1st", "button2nd", "button3rd"};
                // The last button of the set is the rightmost, button1st.
                for (int i = 0; i < count; ++i) {
                    const int id = m_set.ids[static_cast<size_t>(count - 1 - i)];
                    SWindow* button = page->FindChildByName(QLatin1String(kNames[i]));
                    if (!button) {
                        VQ_LOG("message box template: page %d has no %s", count - 1, kNames[i]);
                        continue;
                    }
                    button->SetID(id);
                    const QString t = texts.value(QLatin1String(TextKey(id)));
                    button->SetWindowText(t.isEmpty() ? DefaultText(id) : t);
                    // The first of the set is the default: Enter and Space answer with it.
                    if (id == m_set.ids.front()) {
                        button->setFocus(Qt::OtherFocusReason);
                    }
                }
            }
        } else {
            VQ_LOG("message box template has no btnSwitch; only closing ends it");
        }
        if (SWindow* msg = FindChildByName(QStringLiteral("msgtext"))) {
            msg->SetWindowText(m_text);
            FitText(msg);
        }
        return true;
    }

    bool OnEvent(SEvent& evt) override {
        if (evt.Id() != kEvtCmd) {
            return false;
        }
        const int id = evt.IdFrom();
        for (const int mine : m_set.ids) {
            if (id == mine) {
                EndDialog(id);
                return true;
            }
        }
        if (id == kIdCancel || evt.NameFrom() == u"btn_close") {
            OnClose();
            return true;
        }
        return false;
    }

    void OnClose() override {
        if (m_set.closeResult != 0) {
            EndDialog(m_set.closeResult);
        }
    }

    // Enter: the first button of the set (OK, Yes, Abort, Retry).
    void OnCommand(int id, int code) override {
        if (code == 0 && id == kIdOk && !m_set.ids.empty()) {
            EndDialog(m_set.ids.front());
        }
    }

private:
    // Grows the window until the text fits above the buttons and inside its parent.
    void FitText(SWindow* msg) {
        UpdateLayout();
        SWindow* parent = msg->GetParentWnd();
        if (!parent || !Widget()) {
            return;
        }
        int limitBottom = parent->GetClientRect().bottom() + 1;
        if (SWindow* sw = parent->FindChildByName(QStringLiteral("btnSwitch"), 1)) {
            limitBottom = sw->geometry().top();
        }
        const QRect r = msg->geometry();
        const int growY = qMax(0, r.bottom() + 1 - limitBottom);
        const int growX = qMax(0, r.right() + 1 - (parent->GetClientRect().right() + 1));
        if (growX == 0 && growY == 0) {
            return;
        }
        Widget()->setFixedSize(Widget()->size() + QSize(growX, growY));
        UpdateLayout();
    }

    QString m_text;
    QString m_caption;
    ButtonSet m_set;
};

}  // namespace

int SMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    SApplication* app = SApplication::Instance();
    if (!app) {
        VQ_LOG("no toolkit application: message \"%s\" not shown", qPrintable(text));
        return -1;
    }
    SMessageBoxDlg dlg(text, caption, type);
    const SXmlDoc* tpl = app->MsgBoxTemplate();
    SXmlDoc builtIn;
    if (!tpl) {
        builtIn.ParseString(QString::fromUtf8(kBuiltInTemplate),
                            QStringLiteral("built-in message box"));
        tpl = &builtIn;
    }
    if (!dlg.CreateFromDoc(*tpl, owner)) {
        return -1;
    }
    return dlg.DoModal(owner);
}

int SMessageBox(SHostWnd* owner, const QString& text, const QString& caption, unsigned type) {
    return SMessageBox(owner ? owner->Widget() : nullptr, text, caption, type);
}

}  // namespace qv7
