// Files and folders dropped onto the board become custom effects in one go.
#include "ui/UIEventHandler.h"

#include "common/Log.h"
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "loading/CardImage.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/TabCtrl.h"
#include "ui/DropTarget.h"
#include "ui/DroppedFiles.h"
#include "ui/InputText.h"

#include <QFileInfo>
#include <QSet>
#include <QTimer>

namespace qv7 {
namespace {

// Files looked at in one drop at most: a folder of a million files cannot hold the window for
// long, and far fewer have a place on the custom page.
constexpr std::size_t kMaxDroppedFiles = 20000;
// Names listed per kind of refusal in the report; the rest are counted.
constexpr int kListedNames = 8;

constexpr int kCustomCapacity = kCustomLastId - kCustomFirstId + 1;

QString Translated(const QString& text) {
    SApplication* app = SApplication::Instance();
    return app ? app->Tr(text, QString()) : text;
}

// One paragraph of the report: the heading, then the file names, the ones past the first few
// counted.
QString ReportSection(const char* heading, const QStringList& paths) {
    if (paths.isEmpty()) {
        return {};
    }
    QString text = Translated(QString::fromUtf8(heading));
    for (int i = 0; i < paths.size() && i < kListedNames; ++i) {
        text += QLatin1Char('\n') + QFileInfo(paths[i]).fileName();
    }
    if (paths.size() > kListedNames) {
        text += QLatin1Char('\n') +
                Translated(QStringLiteral("还有%1个文件")).arg(paths.size() - kListedNames);
    }
    return text;
}

}  // namespace

void CUIEventHandler::InstallDropTarget() {
    if (!m_moodwnd) {
        return;
    }
    m_dropTarget = new CDropTarget(m_moodwnd.data(), [this](const QStringList& paths) {
        // The report waits until the drop is over: a modal box inside the drop would hold the
        // program the files came from.
        AddDroppedFiles(paths, true);
    });
}

DropReport CUIEventHandler::AddDroppedFiles(const QStringList& paths, bool messageLater) {
    DropReport report;
    if (!m_context) {
        return report;
    }
    std::size_t skipped = 0;
    const DroppedFiles dropped = CollectDroppedFiles(paths, kMaxDroppedFiles, &skipped);
    report.unreadable = dropped.unreadable;

    QSet<QString> present;
    for (const EffectRecord& record : Config().CustomList()) {
        present.insert(EffectPath(record).toCaseFolded());
    }
    const int room = kCustomCapacity - static_cast<int>(Config().CustomList().size());
    std::vector<EffectRecord> records;
    for (const QString& path : dropped.files) {
        const QString folded = path.toCaseFolded();
        if (present.contains(folded)) {
            report.present << path;
            continue;
        }
        if (static_cast<int>(records.size()) >= room) {
            report.noRoom << path;
            continue;
        }
        EffectRecord record{};
        record.kind = kEffectCustom;
        if (!QFileInfo(path).isReadable() || !SetEffectPath(record, path)) {
            report.unreadable << path;
            continue;
        }
        AudioFileKind kind = AudioFileKind::Mp3;
        if (QString why; !ProbeAudioFile(path, &kind, &why)) {
            VQ_LOG("dropped file not added: %s", qUtf8Printable(why));
            report.notAudio << path;
            continue;
        }
        SetEffectName(record, DroppedEffectName(FileTitleOf(path), m_nameLimit));
        records.push_back(record);
        present.insert(folded);
    }
    if (skipped > 0) {
        VQ_LOG("a drop of more than %zu files: %zu were not looked at", kMaxDroppedFiles, skipped);
    }
    const int added = Config().AddCustomEffects(records);
    report.added = added;
    if (added < static_cast<int>(records.size())) {
        for (std::size_t i = static_cast<std::size_t>(added); i < records.size(); ++i) {
            report.unreadable << EffectPath(records[i]);
        }
    }
    VQ_LOG(
        "drop of %lld paths: %d effects added, %lld already there, %lld unreadable, %lld not "
        "audio, %lld without room",
        static_cast<long long>(paths.size()), added, static_cast<long long>(report.present.size()),
        static_cast<long long>(report.unreadable.size()),
        static_cast<long long>(report.notAudio.size()),
        static_cast<long long>(report.noRoom.size()));
    if (m_tabCtrl) {
        m_tabCtrl->SetCurSel(kCustomTab);
    }
    if (added > 0) {
        RebuildTab(kCustomTab);
        MeasureLoudnessOfNew();
    }
    QStringList sections;
    for (const QString& section :
         {ReportSection("以下文件已经在列表中：", report.present),
          ReportSection("以下文件无法读取：", report.unreadable),
          ReportSection("以下文件不是音频文件：", report.notAudio),
          ReportSection("自定义特效已满，以下文件没有添加：", report.noRoom)}) {
        if (!section.isEmpty()) {
            sections << section;
        }
    }
    if (!sections.isEmpty()) {
        const QString text = sections.join(QStringLiteral("\n\n"));
        const QString caption = QStringLiteral("提示");
        if (messageLater && m_mainWindow) {
            IPanelUi* ui = m_ui;
            const QPointer<SHostWnd> owner = m_mainWindow;
            QTimer::singleShot(0, m_mainWindow.data(), [ui, owner, text, caption] {
                ui->ShowMessage(owner, text, caption);
            });
        } else {
            m_ui->ShowMessage(m_mainWindow, text, caption);
        }
    }
    return report;
}

}  // namespace qv7
