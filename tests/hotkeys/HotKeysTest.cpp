// The hotkey map and its registrations, through a desktop service that records what it is asked.
#include "library/hotkeys/HotKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/Log.h"

namespace {

using qv7::CAppConfig;
using qv7::CHotKeys;

// Logs each register and unregister call as text, in order, so a test can compare whole sequences.
// Its answers come from the public fields, which tests set directly; the press handler is dropped,
// so no press is ever delivered.
class RecordingService : public qv7::IGlobalHotKeys {
public:
    bool RegisterHotKey(int id, unsigned modifiers, unsigned vk) override {
        // Numbers are written in decimal: code (2 << 16) | 0x41 under id 3602 gives "register 3602
        // 2 65". The call is logged before the answer is chosen, so refused calls show up too.
        calls.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                        std::to_string(vk));
        return !refused.count(id);
    }
    bool UnregisterHotKey(int id) override {
        calls.push_back("unregister " + std::to_string(id));
        return !refused.count(id);
    }
    bool IsAvailable() const override { return available; }
    void SetPressHandler(PressHandler) override {}
    qv7::HotKeyBinding BindingOf(int id) const override {
        const auto it = bindings.find(id);
        // An id without an entry gets a default-made binding.
        return it == bindings.end() ? qv7::HotKeyBinding{} : it->second;
    }
    qv7::HotKeyRefusal RefusalOf(unsigned modifiers, unsigned vk) const override {
        // Caps Lock without modifiers is the one refused pair, enough to show that the answer is
        // passed on.
        return modifiers == 0 && vk == 0x14 ? qv7::HotKeyRefusal::kLockKey
                                           : qv7::HotKeyRefusal::kNone;
    }
    QString UnavailableReason() const override { return QStringLiteral("no portal"); }

    std::vector<std::string> calls;
    std::set<int> refused;
    bool available = true;
    std::map<int, qv7::HotKeyBinding> bindings;
};

// The context is the vector given to SetLogCallback. The line is copied into it, so the logger's
// buffer may be reused afterwards.
void CaptureLine(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

// Each test has its own temporary settings folder, which starts empty, so the config begins as on
// a first run.
class HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config.LoadSettings(dir.path(), nullptr);
    }
    QByteArray SettingsBytes() const {
        QFile file(config.SettingsPath());
        // A settings file that is missing or cannot be opened reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The settings file is searched as UTF-16, two bytes for each code unit. No byte order mark or
    // terminator is added, so the result can match in the middle of the file.
    static QByteArray Utf16(const char* text) {
        const QString s = QString::fromUtf8(text);
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    }

    QTemporaryDir dir;
    CAppConfig config;
    RecordingService service;
    // Declared last because it is built from the config and the service, which must exist before
    // it and outlive it.
    CHotKeys hotkeys{config, service};
};

TEST_F(HotKeysTest, RegistersEveryMappedCodeInIdOrderAndGoesOnAfterAFailure) {
    // Listed out of order on purpose: the calls must come sorted by id. The lowest id is the
    // refused one, so the two after it show that a failure does not end the round.
    config.hotkeyMap = {{3602, (2u << 16) | 0x41}, {3600, 0x61}, {7000, 0x62}};
    service.refused = {3600};
    std::vector<std::string> lines;
    qv7::SetLogCallback(CaptureLine, &lines);
    hotkeys.RegisterAllHotKeys();
    // The callback points at the local vector, so it is removed before the vector goes out of
    // scope.
    qv7::SetLogCallback(nullptr, nullptr);
    EXPECT_EQ(service.calls, (std::vector<std::string>{"register 3600 0 97", "register 3602 2 65",
                                                       "register 7000 0 98"}));
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // test.
    EXPECT_EQ(lines[0].rfind("RegisterHotKey failed. id=3600 ", 0), 0u) << lines[0];
}

TEST_F(HotKeysTest, SwitchRegistersOnlyWhenItChangesButAlwaysWritesTheKey) {
    config.hotkeyMap = {{3600, 0x61}};
    ASSERT_EQ(config.HotKeysEnabled(), 1) << "a first run starts with hotkeys on";

    // Hotkeys are already on, so switching them on again must not register a second time.
    hotkeys.SetHotKeyEnabled(1);
    EXPECT_TRUE(service.calls.empty());

    hotkeys.SetHotKeyEnabled(0);
    EXPECT_EQ(service.calls, std::vector<std::string>{"unregister 3600"});
    EXPECT_TRUE(SettingsBytes().contains(Utf16("EnableHotKey=0")));

    service.calls.clear();
    hotkeys.SetHotKeyEnabled(0);
    EXPECT_TRUE(service.calls.empty());

    hotkeys.SetHotKeyEnabled(1);
    EXPECT_EQ(service.calls, std::vector<std::string>{"register 3600 0 97"});
    EXPECT_TRUE(SettingsBytes().contains(Utf16("EnableHotKey=1")));
}

TEST_F(HotKeysTest, SettingAndDeletingCodesSavesOnlyRealChanges) {
    hotkeys.SetHotKey(4000, (4u << 16) | 0x74);
    EXPECT_EQ(hotkeys.GetHotKey(4000), (4u << 16) | 0x74);
    // A second config reads the folder afresh, which proves that the code is on disk and not just
    // in memory.
    CAppConfig reread;
    reread.LoadSettings(dir.path(), nullptr);
    EXPECT_EQ(reread.hotkeyMap.count(4000), 1u) << "the new code is saved at once";

    // Removing the code of an effect that has none writes nothing.
    QFile::remove(config.SettingsPath());
    // With the file removed, any save would bring it back, so its absence shows that nothing was
    // written. The real removal below does bring it back.
    hotkeys.SetHotKey(4001, 0);
    EXPECT_FALSE(QFile::exists(config.SettingsPath()));

    hotkeys.SetHotKey(4000, 0);
    EXPECT_EQ(hotkeys.GetHotKey(4000), 0u);
    EXPECT_TRUE(QFile::exists(config.SettingsPath()));
    EXPECT_TRUE(service.calls.empty()) << "mapping never registers by itself";
}

TEST_F(HotKeysTest, UsedMeansHeldByAnotherEffect) {
    config.hotkeyMap = {{3600, 0x61}, {3601, 0x62}};
    struct Case {
        uint32_t code;
        int id;
        bool used;
    };
    const Case cases[] = {
        {0x61, 3601, true},   // held by 3600
        {0x61, 3600, false},  // its own code
        {0x63, 3600, false},  // free
        {0, 3600, false},     // no hotkey is never "used"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotkeys.IsHotKeyUsed(c.code, c.id), c.used) << c.code << " for " << c.id;
    }
}

TEST_F(HotKeysTest, TheStopButtonsKeyIsKeptApartFromTheMapAndSharedWithNoEffect) {
    config.hotkeyMap = {{3600, 0x61}};
    // Packed as 2 * 65536 + 123 = 131195, the number expected in the settings file.
    const uint32_t ctrlF12 = (2u << 16) | 0x7B;
    const QByteArray before = SettingsBytes();
    hotkeys.SetHotKey(qv7::kStopHotKeyId, ctrlF12);
    EXPECT_EQ(hotkeys.GetHotKey(qv7::kStopHotKeyId), ctrlF12);
    EXPECT_EQ(config.hotkeyMap.count(qv7::kStopHotKeyId), 0u) << "the map is the effects' alone";
    EXPECT_TRUE(SettingsBytes().contains(Utf16("StopHotKey=131195")));
    // The added line has 19 characters with its line end, so the file must grow by exactly 38
    // bytes.
    EXPECT_EQ(SettingsBytes().size(), before.size() + Utf16("StopHotKey=131195\r\n").size())
        << "only its own line is written";
    CAppConfig reread;
    reread.LoadSettings(dir.path(), nullptr);
    EXPECT_EQ(reread.StopHotKey(), ctrlF12);

    // Neither takes the other's key.
    EXPECT_TRUE(hotkeys.IsHotKeyUsed(ctrlF12, 3601));
    EXPECT_TRUE(hotkeys.IsHotKeyUsed(0x61, qv7::kStopHotKeyId));
    // Its own key does not count as used, just as for an effect.
    EXPECT_FALSE(hotkeys.IsHotKeyUsed(ctrlF12, qv7::kStopHotKeyId));
    EXPECT_TRUE(hotkeys.IsStopHotKey(ctrlF12));
    EXPECT_FALSE(hotkeys.IsStopHotKey(0x61));

    // Taken and given back with the others, under the button's id.
    hotkeys.RegisterAllHotKeys();
    hotkeys.UnregisterAllHotKeys();
    // The button's key comes after the effects' in both rounds. Its code splits into modifiers 2
    // and key 123.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"register 3600 0 97", "register 7101 2 123",
                                                       "unregister 3600", "unregister 7101"}));
    service.calls.clear();
    // Code 0 clears the key: the next round leaves the button out, and the saved value reads back
    // as 0.
    hotkeys.SetHotKey(qv7::kStopHotKeyId, 0);
    hotkeys.RegisterAllHotKeys();
    EXPECT_EQ(service.calls, std::vector<std::string>{"register 3600 0 97"});
    reread.LoadSettings(dir.path(), nullptr);
    EXPECT_EQ(reread.StopHotKey(), 0u);
}

TEST_F(HotKeysTest, DefaultHotkeysReadNum1ToNum8) {
    // The ids 3600 to 3607 start out on Num 1 to Num 8; 3608 has no default and so no text.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(hotkeys.GetHotKeyText(3600 + i), QStringLiteral("Num %1").arg(i + 1));
    }
    EXPECT_EQ(hotkeys.GetHotKeyText(3608), QString());
}

}  // namespace

namespace {

TEST_F(HotKeysTest, LabelsShowWhatTheDesktopBoundOrWhyNot) {
    using State = qv7::HotKeyBinding::State;
    // Ctrl is 2 and Shift is 4, which gives 6; 0x78 is F9.
    const uint32_t ctrlShiftF9 = (6u << 16) | 0x78;
    struct Case {
        const char* name;
        bool available;
        bool enabled;
        qv7::HotKeyBinding binding;
        const char* text;
        bool working;
        const char* tipHas;
    };
    // The cases fix which fact wins. An unavailable service makes the label "not bound" even when
    // the binding says bound, and gives the service's reason. With hotkeys switched off, the key
    // is shown as working although nothing is bound. Otherwise the binding's state decides, and a
    // name given by the desktop replaces our own text.
    const Case cases[] = {
        {"bound as asked", true, true, {State::kBound, {}, {}}, "Ctrl+Shift+F9", true, ""},
        {"bound by the desktop's name", true, true, {State::kBound, "Meta+F9", {}}, "Meta+F9", true,
         ""},
        {"waiting", true, true, {State::kPending, {}, "Waiting"}, "Ctrl+Shift+F9", false, "Waiting"},
        {"refused", true, true, {State::kNotBound, {}, "another program"}, "not bound", false,
         "Ctrl+Shift+F9: another program"},
        {"switched off: the key itself", true, false, {State::kNotBound, {}, {}}, "Ctrl+Shift+F9",
         true, ""},
        {"no hotkeys on this desktop", false, false, {State::kBound, {}, {}}, "not bound", false,
         "no portal"},
    };
    config.hotkeyMap = {{3600, ctrlShiftF9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.available = c.available;
        service.bindings[3600] = c.binding;
        config.StoreHotKeysEnabled(c.enabled ? 1 : 0);
        const qv7::HotKeyLabel label = hotkeys.LabelOf(3600);
        EXPECT_EQ(label.text.toStdString(), c.text);
        EXPECT_EQ(label.working, c.working);
        EXPECT_TRUE(label.tip.contains(QString::fromUtf8(c.tipHas))) << label.tip.toStdString();
    }
    EXPECT_TRUE(hotkeys.LabelOf(3601).text.isEmpty()) << "no hotkey, no label";
}

TEST_F(HotKeysTest, RefusalComesFromTheService) {
    // The packed code is split before the service is asked: 0x14 becomes modifiers 0 and key 0x14,
    // the pair that RecordingService refuses.
    EXPECT_EQ(hotkeys.RefusalOf(0x14), qv7::HotKeyRefusal::kLockKey);
    EXPECT_EQ(hotkeys.RefusalOf(0x78), qv7::HotKeyRefusal::kNone);
    EXPECT_EQ(hotkeys.RefusalOf(0), qv7::HotKeyRefusal::kNone) << "no key is always allowed";
}

}  // namespace
