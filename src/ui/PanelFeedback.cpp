// What the effect panel tells the user besides its messages: the notice line in the caption, what
// each card key holds, the question before a silent load and the card's connected mark.
#include "ui/UIEventHandler.h"

#include "HidDevice/ICommDeviceMgmt.h"
#include "app/AppContext.h"
#include "common/Log.h"
#include "library/AppConfig.h"
#include "library/EffectRecord.h"
#include "library/audio/SinkEvents.h"
#include "library/playback/EffectPlayback.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Window.h"

#include <QDateTime>

namespace qv7 {
namespace {

// How often the connected mark looks at the card.
constexpr int kCardMarkMs = 1000;

const char* const kKeyNames[] = {"按键A", "按键B", "按键C", "按键D"};

QString Tr(const QString& text) {
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(text, QString()) : text;
}

// Keys of the program's own settings section: what key 1..4 holds and when it was loaded.
QString ContentKey(int key) {
    return QStringLiteral("Key%1Effect").arg(QChar(u'A' + key - 1));
}
QString TimeKey(int key) {
    return QStringLiteral("Key%1Loaded").arg(QChar(u'A' + key - 1));
}

}  // namespace

void CUIEventHandler::KeyLoaded(int effectId, int key) {
    if (!m_context || key < 1 || key > 4) {
        return;
    }
    EffectRecord record{};
    Config().LookupEffect(effectId, record);
    const QString name = EffectName(record);
    Config().StoreOwnValue(ContentKey(key), name);
    Config().StoreOwnValue(TimeKey(key), QDateTime::currentDateTime().toString(Qt::ISODate));
    VQ_LOG("key %d holds \"%s\" now", key, qUtf8Printable(name));
    ShowNotice(Tr(QStringLiteral("已载入%1：%2")).arg(Tr(QString::fromUtf8(kKeyNames[key - 1])),
                                                     Tr(name)));
}

QString CUIEventHandler::KeyContentText(int key) const {
    if (key < 1 || key > 4) {
        return QString();
    }
    const QString keyName = Tr(QString::fromUtf8(kKeyNames[key - 1]));
    if (!m_context) {
        return keyName;
    }
    const QString name = Config().OwnValue(ContentKey(key));
    if (name.isEmpty()) {
        return keyName;
    }
    const QDateTime when = QDateTime::fromString(Config().OwnValue(TimeKey(key)), Qt::ISODate);
    QString text = keyName + QStringLiteral(" \u2014 ") + Tr(name);
    if (when.isValid()) {
        // The time alone on the day of the load, else the day too.
        text += QStringLiteral(", ") +
                when.toString(when.date() == QDate::currentDate() ? QStringLiteral("HH:mm")
                                                                   : QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return text;
}

void CUIEventHandler::ShowNotice(const QString& text, int ms) {
    if (!m_notice && m_mainWindow) {
        m_notice = m_mainWindow->FindChildByName(QStringLiteral("txt_notice"));
    }
    if (!m_notice) {
        return;
    }
    m_notice->SetWindowText(text);
    m_notice->SetToolTipText(text);
    if (!m_noticeTimer) {
        m_noticeTimer = std::make_unique<QTimer>();
        m_noticeTimer->setSingleShot(true);
        QObject::connect(m_noticeTimer.get(), &QTimer::timeout, [this] {
            if (m_notice) {
                m_notice->SetWindowText(QString());
                m_notice->SetToolTipText(QString());
            }
        });
    }
    if (text.isEmpty()) {
        m_noticeTimer->stop();
    } else {
        m_noticeTimer->start(ms);
    }
}

QString CUIEventHandler::NoticeText() const {
    return m_notice ? m_notice->GetWindowText(true) : QString();
}

bool CUIEventHandler::SilentLoadConfirmed() {
    const int volume = Config().Volume();
    const int system = m_systemVolume ? m_systemVolume() : -1;
    if (volume != 0 && system != 0) {
        return true;
    }
    return m_ui->AskYesNo(m_mainWindow,
                          QStringLiteral("音量为0，载入设备的特效将没有声音。仍然载入吗？"),
                          QStringLiteral("提示"));
}

void CUIEventHandler::TellIfNotOnTheCard() {
    // From the first effect on (the sound server is in use by then), the player follows the
    // card's device as the server's sinks come and go.
    if (!m_sinkEvents && m_context && Config().player) {
        m_sinkEvents = std::make_unique<CSinkEvents>();
        QObject::connect(m_sinkEvents.get(), &CSinkEvents::SinksChanged,
                         [this] { OnSinksChanged(); });
        m_sinkEvents->Start();
    }
    if (m_toldNotOnTheCard || !m_context || !Config().player || CardOutputInUse(Config())) {
        return;
    }
    m_toldNotOnTheCard = true;
    VQ_LOG("told the user: effects play on the default output, the card's is not there");
    ShowNotice(Tr(QStringLiteral("未找到声卡的播放设备，特效从默认设备播放")), 10000);
}

void CUIEventHandler::OnSinksChanged() {
    if (!m_context || !Config().player) {
        return;  // the first effect chooses
    }
    FollowCardOutput(Config());
    // Qt Multimedia may learn of the sink a moment after the server said so.
    QTimer::singleShot(500, m_mainWindow.data(), [this] {
        if (m_context && Config().player) {
            FollowCardOutput(Config());
        }
    });
}

void CUIEventHandler::UpdateCardMark() {
    if (!m_cardMark && m_mainWindow) {
        m_cardMark = m_mainWindow->FindChildByName(QStringLiteral("card_state"));
    }
    if (!m_cardMark || !m_context) {
        return;
    }
    const int connected =
        m_context->deviceManager && m_context->deviceManager->IsConnected() ? 1 : 0;
    if (!m_cardTimer) {
        m_cardTimer = std::make_unique<QTimer>();
        QObject::connect(m_cardTimer.get(), &QTimer::timeout, [this] { UpdateCardMark(); });
        m_cardTimer->start(kCardMarkMs);
    }
    if (connected == m_cardMarkState) {
        return;
    }
    m_cardMarkState = connected;
    m_cardMark->SetCheck(connected != 0);
    m_cardMark->SetToolTipText(connected ? QStringLiteral("设备已连接") : QStringLiteral("未连接设备"));
}

}  // namespace qv7
