// The effect panel's construction: InitPanel, the pages, the playing-progress restore.
#include "ui/UIEventHandler.h"

#include "HidDevice/SupportedDevices.h"
#include "app/AppContext.h"
#include "common/Log.h"
#include "controls/CQv2Button.h"
#include "library/AppConfig.h"
#include "library/EffectCatalog.h"
#include "library/EffectSettings.h"
#include "library/audio/LoudnessMeter.h"
#include "library/hotkeys/HotKeys.h"
#include "library/playback/Tick.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Progress.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"
#include "ui/DropTarget.h"
#include "ui/ItemMarkup.h"

#include <QTimer>

#include <algorithm>
#include <climits>

namespace qv7 {
namespace {

// A page's first items are made at once (every page of a usual size whole); the rest of a long
// one from the event loop, in slices of at least kFillSliceMs.
constexpr std::size_t kFillFirstItems = 1000;
constexpr int kFillSliceMs = 30;

struct PanelPage {
    const char* view;
    int firstId;
};

PanelPage PageOf(int tab) {
    if (tab >= 0 && tab < kBuiltinGroupCount) {
        return {kBuiltinGroups[tab].view, kBuiltinGroups[tab].firstId};
    }
    return {kCustomTabView, kCustomFirstId};
}

// The records a page shows: a built-in group as kind-0 records (display name, WAVE resource), or
// a copy of the custom list.
std::vector<EffectRecord> PageRecords(int tab, const CAppConfig& config) {
    if (tab == kCustomTab) {
        return config.CustomList();
    }
    const EffectGroup& group = kBuiltinGroups[tab];
    std::vector<EffectRecord> records;
    records.reserve(static_cast<size_t>(group.count));
    for (int i = 0; i < group.count; ++i) {
        const BuiltinEffect& effect = kBuiltinEffects[group.first + i];
        records.push_back(MakeEffectRecord(kEffectBuiltin, QStringView(effect.name),
                                           QString::fromLatin1(effect.resource)));
    }
    return records;
}

}  // namespace

CUIEventHandler::CUIEventHandler(const QString& layoutName)
    : m_layoutName(layoutName), m_ownUi(std::make_unique<CPanelUi>()), m_ui(m_ownUi.get()) {}

CUIEventHandler::~CUIEventHandler() {
    Shutdown();
}

CAppConfig& CUIEventHandler::Config() const {
    return m_context->settings;
}

void CUIEventHandler::InitPanel(SHostWnd* mainWindow, CAppContext& context, CHotKeys& hotkeys) {
    m_mainWindow = mainWindow;
    m_context = &context;
    m_hotkeys = &hotkeys;
    m_nameLimit = NameLimitFor(context.languageFlag);
    if (!mainWindow) {
        VQ_LOG("no main window: the effect panel is not built");
        return;
    }
    m_mainWnd = mainWindow->FindChildByName(QStringLiteral("main_wnd"));
    ApplyDeviceSkin(context.deviceKind);

    m_moodwnd = mainWindow->FindChildByName(QStringLiteral("moodwnd"));
    if (m_moodwnd) {
        m_tabCtrl = m_moodwnd->FindChildByName2<STabCtrl>(QStringLiteral("moodwndtab"));
        BuildPanel();
        InstallDropTarget();
        m_progress = m_moodwnd->FindChildByName2<SProgress>(QStringLiteral("progress_mood_play"));
        RestorePlayingProgress();
        if (SWindow* check = m_moodwnd->FindChildByName(QStringLiteral("chk_enable_hotkey"))) {
            check->SetCheck(hotkeys.HotKeysEnabled());
            if (!hotkeys.Service().IsAvailable()) {
                // The switch stays usable (the setting moves with the file to a desktop that has
                // hotkeys) but says that it does nothing here.
                check->SetToolTipText(hotkeys.Service().UnavailableReason());
                check->SetAttribute(QStringLiteral("colorText"),
                                    QString::fromLatin1(kHotKeyLabelDimmedColor));
            }
        }
        if (SApplication* app = SApplication::Instance()) {
            app->MainLoop().AddMessageFilter(this);
        }
        if (SWindow* stop = mainWindow->FindChildByID(kStopButtonId)) {
            stop->SubscribeEvent(kEvtCtxMenu, [this](SEvent& evt) {
                return ShowStopMenu(static_cast<EventCtxMenu&>(evt).pt);
            });
        }
        m_started = true;
    } else {
        VQ_LOG("layout %s has no moodwnd: no effect pages", qUtf8Printable(m_layoutName));
    }

    if (SProgress* slider =
            mainWindow->FindChildByName2<SProgress>(QStringLiteral("slider_mood_volume"))) {
        slider->SetValue(Config().Volume());
    }
    UpdateCardMark();
}

void CUIEventHandler::Shutdown() {
    for (PageFill& fill : m_fills) {
        ++fill.generation;  // what is still to fill is dropped with the window
        fill.records = {};
    }
    // Started (filter installed, hotkeys registered) only when InitPanel found the panel.
    if (!m_started) {
        return;
    }
    if (SApplication* app = SApplication::Instance()) {
        app->MainLoop().RemoveMessageFilter(this);
    }
    m_started = false;
    // Drops and measurements end with the panel: the window may outlive it.
    delete m_dropTarget.data();
    m_loudnessMeter.reset();
    if (m_hotkeys->HotKeysEnabled()) {
        m_hotkeys->UnregisterAllHotKeys();
    }
}

void CUIEventHandler::MeasureLoudnessOfNew() {
    if (!m_loudnessMeter) {
        return;
    }
    for (const EffectRecord& record : Config().CustomList()) {
        const QString key = EffectKey(record);
        if (!Config().SettingsOf(key).loudness) {
            m_loudnessMeter->Measure(key, EffectPath(record));
        }
    }
}

void CUIEventHandler::ApplyDeviceSkin(int deviceKind) {
    if (m_mainWnd) {
        m_mainWnd->SetAttribute(
            QStringLiteral("skin"),
            QString::fromLatin1(DeviceBackgroundSkin(static_cast<uint32_t>(deviceKind))));
    }
}

void CUIEventHandler::BuildPanel() {
    LoadMoodItemLayout(m_layoutName, &m_itemLayout);
    // The page that shows; the others follow the first frame (CompleteStart).
    RebuildTab(CurrentTab());
}

void CUIEventHandler::CompleteStart() {
    if (!m_started || m_completed) {
        return;
    }
    m_completed = true;
    // The measuring thread, for the custom effects not measured yet (and for those to come).
    m_loudnessMeter = std::make_unique<CLoudnessMeter>();
    QObject::connect(m_loudnessMeter.get(), &CLoudnessMeter::measured, m_loudnessMeter.get(),
                     [this](const QString& key, const Loudness& loudness) {
                         Config().SetEffectLoudness(key, loudness);
                     });
    MeasureLoudnessOfNew();
    const int shown = CurrentTab();
    for (int tab = 0; tab < kPanelTabCount; ++tab) {
        if (tab != shown && !m_fills[static_cast<std::size_t>(tab)].view) {
            RebuildTab(tab);
        }
    }
    if (m_hotkeys->HotKeysEnabled()) {
        m_hotkeys->RegisterAllHotKeys();
        // The pages were built before: their labels now say which keys were taken.
        RefreshHotKeyLabels();
    }
}

void CUIEventHandler::RestorePlayingProgress() {
    CAppConfig& config = Config();
    if (!m_progress || config.playingLength == 0) {
        return;
    }
    const uint32_t elapsed = TickCount() - config.playingStart;
    if (elapsed < config.playingLength) {
        m_progress->SetRange(0, static_cast<int>(qMin<uint32_t>(config.playingLength, INT_MAX)));
        m_progress->SetValue(static_cast<int>(elapsed));
        m_mainWindow->SetTimer(kProgressTimerId, kProgressTimerMs);
    } else {
        m_progress->SetValue(0);
        config.playingLength = 0;
        config.playingStart = 0;
    }
}

void CUIEventHandler::RebuildTab(int tab) {
    ClearPlayingButton();
    if (tab < 0 || tab >= kPanelTabCount || !m_moodwnd || !m_context) {
        return;
    }
    const PanelPage page = PageOf(tab);
    SWindow* view = m_moodwnd->FindChildByName(QString::fromLatin1(page.view));
    if (!view) {
        VQ_LOG("page %d has no view %s", tab, page.view);
        return;
    }
    FillView(tab, view, PageRecords(tab, Config()), page.firstId,
             tab == kCustomTab ? kAddEffectButtonId : 0);
}

void CUIEventHandler::FillView(int tab, SWindow* view, std::vector<EffectRecord> records,
                               int firstId, int addButtonId) {
    // Deferred destruction: the button whose menu asked for this rebuild is still in use.
    view->DestroyAllChildren();
    PageFill& fill = m_fills[static_cast<std::size_t>(tab)];
    const unsigned generation = fill.generation + 1;  // a fill still under way is dropped
    fill = PageFill{view, std::move(records), 0, 0, firstId, addButtonId, generation};
    if (!FillSlice(fill, kFillFirstItems, std::nullopt, false)) {
        ScheduleFill(tab);
    }
}

bool CUIEventHandler::FillSlice(PageFill& fill, std::size_t maxItems,
                                std::optional<std::chrono::steady_clock::time_point> deadline,
                                bool deferred) {
    SWindow* view = fill.view.data();
    if (!view) {
        fill.records.clear();
        return true;
    }
    for (std::size_t made = 0; fill.next < fill.records.size() && made < maxItems; ++made) {
        if (deadline && made % 32 == 0 && std::chrono::steady_clock::now() >= *deadline) {
            break;
        }
        const int id = fill.firstId + static_cast<int>(fill.next);
        const EffectRecord& record = fill.records[fill.next++];
        const HotKeyLabel label = m_hotkeys->LabelOf(id);
        const QString markup =
            EffectItemMarkup(m_itemLayout, PlaceItem(m_itemLayout, fill.column), id,
                             EffectName(record), label.text, label.tip, !label.working);
        if (SWindow* item = view->CreateChildren(markup, QStringLiteral("effect item"))) {
            if (deferred) {
                item->SetOutOfView(true);  // until the next layout gives it its place
            }
            if (SWindow* button = item->FindChildByID(id)) {
                button->SubscribeEvent(kEvtCtxMenu, [this, id](SEvent& evt) {
                    return ShowEffectMenu(id, static_cast<EventCtxMenu&>(evt).pt);
                });
            }
            ++fill.column;
        } else {
            VQ_LOG("effect %d (\"%s\") gets no button", id, qUtf8Printable(EffectName(record)));
        }
    }
    if (fill.next < fill.records.size()) {
        return false;
    }
    if (fill.addButtonId != 0) {
        const QString markup =
            AddButtonMarkup(m_itemLayout, PlaceItem(m_itemLayout, fill.column), fill.addButtonId);
        if (!view->CreateChildren(markup, QStringLiteral("add button"))) {
            VQ_LOG("the add button could not be made");
        }
    }
    if (static_cast<int>(fill.records.size()) >= kSpacerMinItems) {
        view->CreateChildren(SpacerMarkup(), QStringLiteral("page end"));
    }
    fill.records = {};
    view->RequestRelayout();
    return true;
}

void CUIEventHandler::ScheduleFill(int tab) {
    const unsigned generation = m_fills[static_cast<std::size_t>(tab)].generation;
    const auto scheduled = std::chrono::steady_clock::now();
    QTimer::singleShot(0, m_fillGuard.get(), [this, tab, generation, scheduled] {
        PageFill& fill = m_fills[static_cast<std::size_t>(tab)];
        if (fill.generation != generation) {
            return;
        }
        // At least as long as the rest of the loop took since (mostly the layout of what came
        // before): the fill gets half the time whatever the page's length, and the window the
        // other half, so it paints, answers and quits while a long page fills.
        const auto now = std::chrono::steady_clock::now();
        const auto budget = std::max<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(kFillSliceMs), now - scheduled);
        if (!FillSlice(fill, SIZE_MAX, now + budget, true)) {
            ScheduleFill(tab);
        }
    });
}

bool CUIEventHandler::PageFilling(int tab) const {
    return tab >= 0 && tab < kPanelTabCount &&
           !m_fills[static_cast<std::size_t>(tab)].records.empty();
}

void CUIEventHandler::RefreshHotKeyLabels() {
    if (!m_mainWindow || !m_hotkeys) {
        return;
    }
    // In place: a rebuild of the pages would take the playing mark away.
    for (const auto& [id, code] : Config().hotkeyMap) {
        SWindow* button = m_mainWindow->FindChildByID(id);
        auto* item = button ? qobject_cast<SWindow*>(button->parentWidget()) : nullptr;
        SWindow* label = item ? item->FindChildByName(QLatin1String(kHotKeyLabelName)) : nullptr;
        if (!label) {
            continue;
        }
        const HotKeyLabel text = m_hotkeys->LabelOf(id);
        label->SetWindowText(text.text);
        label->SetToolTipText(text.tip);
        label->SetAttribute(
            QStringLiteral("colorText"),
            QString::fromLatin1(text.working ? kHotKeyLabelColor : kHotKeyLabelDimmedColor));
        label->update();
    }
}

CQv2Button* CUIEventHandler::PlayingButton() const {
    return m_playingButton.data();
}

void CUIEventHandler::ClearPlayingButton() {
    if (CQv2Button* button = m_playingButton.data()) {
        button->m_bPlaying = 0;
        button->update();
    }
    m_playingButton = nullptr;
}

SProgress* CUIEventHandler::Progress() {
    return m_progress.data();
}

int CUIEventHandler::CurrentTab() const {
    return m_tabCtrl ? m_tabCtrl->GetCurSel() : 0;
}

}  // namespace qv7
