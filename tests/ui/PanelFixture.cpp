/*
 * Runs the real panel in a real window while its dialogs, the desktop's hotkeys, the card and the
 * player are replaced by objects that record or do nothing. SetUp builds the toolkit, the context
 * and the hotkeys; a test can then fill the settings before Open creates the handler and the host,
 * whose dialog initialisation starts the panel. Events and commands then pass from the host to the
 * handler, and the dialogs the handler asks for are answered from queues. Close and TearDown take
 * things down so that users go before what they refer to.
 */
#include "ui/PanelFixture.h"

#include <QAction>
#include <QMenu>

#include "controls/ControlClasses.h"
#include "loading/WaveFormat.h"
#include "toolkit/Menu.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"
#include "ui/MoodItemLayout.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace qv7::test {

// The checks are non-fatal, so an application is returned even when a resource fails to load, with
// the failure reported in the running test.
std::unique_ptr<SApplication> MakeToolkit(bool english) {
    auto app = std::make_unique<SApplication>();
    RegisterControlClasses(app->Factory());
    DeclarePanelAttributes(*app);
    EXPECT_TRUE(app->LoadUiDef(QStringLiteral("uidef:xml_init")));
    EXPECT_TRUE(app->InstallTranslator(english ? QStringLiteral("translator:en")
                                               : QStringLiteral("translator:cn")));
    EXPECT_TRUE(app->SetMsgBoxTemplate(QStringLiteral("LAYOUT:XML_MSGBOX")));
    app->SetTipLayout(QStringLiteral("LAYOUT:XML_TOOLTIP"));
    return app;
}

QString SaveScreenshot(const QImage& image, const QString& name) {
    // Without the variable the pictures go below the current directory. A picture of the same name
    // is overwritten.
    const QString dir = qEnvironmentVariable("QV7_BINARY_DIR", QStringLiteral(".")) +
                        QStringLiteral("/tests/ui/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// ------------------------------------------------------------------------- RecordingHotKeys

bool RecordingHotKeys::RegisterHotKey(int id, unsigned modifiers, unsigned vk) {
    // The numbers are written in decimal: id 3, modifiers 2 and key 65 give "register 3 2 65".
    // Repeated calls are all logged, while the set holds an id once.
    calls << QStringLiteral("register %1 %2 %3").arg(id).arg(modifiers).arg(vk);
    registered.insert(id);
    return true;
}

// Succeeds for an id that was not registered too; the log is where a test can see such a call.
bool RecordingHotKeys::UnregisterHotKey(int id) {
    calls << QStringLiteral("unregister %1").arg(id);
    registered.erase(id);
    return true;
}

// ------------------------------------------------------------------------------- ScriptedUi

void ScriptedUi::ShowMessage(SHostWnd*, const QString& text, const QString& caption) {
    // Returns at once instead of waiting for a user, so a test can look at the message right after
    // the action.
    messages.push_back({text, caption});
}

namespace {

// The next scripted answer into `out`; false for Cancel (an empty answer, or none left).
template <class T>
bool NextAnswer(std::deque<std::optional<T>>& answers, T* out) {
    if (answers.empty()) {
        return false;
    }
    // Copied before the pop, which destroys the element that front refers to.
    const std::optional<T> answer = answers.front();
    answers.pop_front();
    // On Cancel the output keeps what the caller had in it.
    if (answer) {
        *out = *answer;
    }
    return answer.has_value();
}

}  // namespace

bool ScriptedUi::InputText(const QString& title, const QString& initial, int maxLength,
                           QString* text) {
    // The length limit is recorded, not applied: a longer scripted answer comes back whole.
    inputs.push_back({title, initial, maxLength});
    return NextAnswer(textAnswers, text);
}

bool ScriptedUi::InputHotKey(uint32_t initial, uint32_t* code,
                             const std::function<QString(uint32_t)>& refusal) {
    hotKeyInitials.push_back(initial);
    const bool ok = NextAnswer(hotKeyAnswers, code);
    // The dialog keeps a refused key from coming back.
    if (ok && refusal && !refusal(*code).isEmpty()) {
        // The answer is used up and *code already holds the refused key, so the caller has to go
        // by the return value.
        hotKeyRefusals.push_back(refusal(*code));
        return false;
    }
    return ok;
}

bool ScriptedUi::ChooseAudioFile(QWidget*, const QString& folder, QString* path) {
    ++fileDialogs;
    fileDialogFolders.push_back(folder);
    return NextAnswer(fileAnswers, path);
}

bool ScriptedUi::InputEffectVolume(const QString& name, int initial,
                                   const std::function<void(int)>& tryIt, int* volume) {
    volumeDialogs.emplace_back(name, initial);
    // The hook runs before the answer is taken, so it can try volumes and still queue the answer
    // for this same dialog.
    if (whileVolumeDialog) {
        whileVolumeDialog(tryIt);
    }
    return NextAnswer(volumeAnswers, volume);
}

void ScriptedUi::ShowTip(const QPoint& screen, const QString& text, int milliseconds) {
    tips.push_back({screen, text, milliseconds});
}

void ScriptedUi::TrackMenu(SMenu& menu, const QPoint& screen, SHostWnd* owner) {
    std::vector<MenuItem> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        // Ids and texts are copied, so the record does not depend on the menu after this call.
        items.push_back({menu.GetMenuItemID(i), menu.GetMenuItemText(i)});
    }
    menus.push_back(items);
    menuPoints.push_back(screen);
    std::vector<QString> sub;
    // Looks one level deep and puts the items of all sub-menus of this menu into one list.
    for (QAction* a : menu.Menu()->actions()) {
        if (a->menu()) {
            for (QAction* s : a->menu()->actions()) {
                sub.push_back(s->property("qv7rawText").toString());
            }
        }
    }
    // Added even when empty, so that menus, menuPoints and subMenuTexts share the same index.
    subMenuTexts.push_back(sub);
    if (whileMenuOpen) {
        whileMenuOpen();
    }
    if (menuChoices.empty()) {
        return;
    }
    const int choice = menuChoices.front();
    menuChoices.pop_front();
    // A 0 uses up its place in the queue but sends nothing. Other ids go to the owner as a command
    // message, so the choice takes the window's own route to the panel.
    if (choice != 0 && owner) {
        owner->SendMessage(wm::kCommand, static_cast<quintptr>(choice));
    }
}

// -------------------------------------------------------------------------------- PanelHost

PanelHost::PanelHost(const QString& layout, CUIEventHandler& handler, CAppContext& context,
                     CHotKeys& hotkeys)
    : SHostWnd(layout), m_handler(handler), m_context(context), m_hotkeys(hotkeys) {}

PanelHost::~PanelHost() = default;

bool PanelHost::OnInitDialog() {
    m_handler.InitPanel(this, m_context, m_hotkeys);
    // As the program's run does after the first frame.
    m_handler.CompleteStart();
    return true;
}

bool PanelHost::OnEvent(SEvent& evt) {
    return m_handler.OnEvent(evt);
}

void PanelHost::OnCommand(int id, int code) {
    // Commands with a nonzero code are dropped and do not reach the panel.
    if (code == 0) {
        m_handler.OnCommand(id);
    }
}

// -------------------------------------------------------------------------------- PanelTest

void PanelTest::SetUp() {
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with
    // members that were not made.
    ASSERT_TRUE(m_dir.isValid());
    // Has to precede the context, which has its data folder as soon as it is constructed. It keeps
    // the tests away from the user's own settings.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    m_app = MakeToolkit();
    m_context = std::make_unique<CAppContext>();
    ASSERT_FALSE(m_context->dataFolder.isEmpty());
    m_context->moduleInstance = &m_module;
    m_context->settings.LoadSettings(m_context->dataFolder, &m_module);
    m_context->settings.player = std::make_unique<SilentPlayer>();
    // The context gets a plain pointer to a member of the fixture, which therefore has to outlive
    // it; TearDown resets the context first.
    m_context->deviceManager = &m_card;
    m_hotkeys = std::make_unique<CHotKeys>(m_context->settings, m_desktop);
}

void PanelTest::TearDown() {
    // The window goes first because its host refers to the handler, the context and the hotkeys.
    // The hotkeys were built on the context's settings, so they go before it, and the application
    // goes last.
    Close();
    m_hotkeys.reset();
    m_context.reset();
    m_app.reset();
}

void PanelTest::Open(const QString& layout) {
    m_handler = std::make_unique<CUIEventHandler>(layout);
    // Set before the window is created, so that anything the panel shows while starting is already
    // recorded.
    m_handler->SetUi(&m_ui);
    m_handler->SetLoadDialog(
        [this](int key, const EffectRecord& record) { m_loads.emplace_back(key, record); });
    m_host = std::make_unique<PanelHost>(layout, *m_handler, *m_context, *m_hotkeys);
    // A failure leaves Open but not the test that called it.
    ASSERT_TRUE(m_host->Create());
    m_host->ShowWindow(sw::kShowNormal);
    m_host->UpdateLayout();
}

void PanelTest::Close() {
    // False when no window was opened or a test has closed it already, so TearDown can call this
    // again.
    if (m_host && m_host->IsWindow()) {
        m_handler->Shutdown();
        m_host->DestroyWindow();
    }
    // Deferred deletions of the window's controls happen here, while the handler still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The host holds a reference to the handler, so it has to go first.
    m_host.reset();
    m_handler.reset();
}

QString PanelTest::MakeFile(const QString& name) {
    const QString path = m_dir.path() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Audio by its content, whatever the name says: the panel refuses files that hold none.
    const std::vector<uint8_t> samples(9600, 0);
    const std::vector<uint8_t> image = BuildWavImage(kCardFormat, samples.data(), samples.size());
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    return path;
}

// Names are added one by one because the file number is the current list size: two names on an
// empty list give custom0.mp3 and custom1.mp3.
void PanelTest::AddCustom(const QStringList& names) {
    for (const QString& name : names) {
        // Names may hold what file names cannot ("/").
        const QString path =
            MakeFile(QStringLiteral("custom%1.mp3").arg(m_context->settings.CustomList().size()));
        ASSERT_TRUE(
            m_context->settings.AddCustomEffect(MakeEffectRecord(kEffectCustom, name, path)));
    }
}

// Shares nothing with the live settings except the folder, so a change that was not saved does not
// show up.
std::unique_ptr<CAppConfig> PanelTest::Reload() const {
    auto config = std::make_unique<CAppConfig>();
    config->LoadSettings(m_context->dataFolder, nullptr);
    return config;
}

QByteArray PanelTest::SettingsBytes() const {
    QFile file(m_context->settings.SettingsPath());
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SWindow* PanelTest::Control(int id) const {
    return m_host ? m_host->FindChildByID(id) : nullptr;
}

SWindow* PanelTest::View(const char* name) const {
    return m_host ? m_host->FindChildByName(QString::fromLatin1(name)) : nullptr;
}

void PanelTest::ShowTab(int tab) {
    auto* tabs = m_host->FindChildByName2<STabCtrl>(QStringLiteral("moodwndtab"));
    ASSERT_TRUE(tabs);
    tabs->SetCurSel(tab);
    // Work posted by the page change is delivered before the layout, so that positions are read
    // from the page now shown.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_host->UpdateLayout();
}

void PanelTest::RightClick(SWindow* control) {
    ASSERT_TRUE(control);
    // The centre depends on the control's current size, so the window has to be laid out before.
    const QPoint pos(control->width() / 2, control->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, control->mapToGlobal(pos));
    QCoreApplication::sendEvent(control, &event);
}

void PanelTest::Click(SWindow* control) {
    ASSERT_TRUE(control);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                      QPoint(control->width() / 2, control->height() / 2));
}

}  // namespace qv7::test
