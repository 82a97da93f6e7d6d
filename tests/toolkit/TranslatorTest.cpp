// Translator tables, the translator manager, translating a window again, and the named ids.
#include "ToolkitFixture.h"

#include "toolkit/HostWnd.h"
#include "toolkit/NamedId.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Translator.h"
#include "toolkit/XmlDoc.h"

namespace qv7::test {
namespace {

class TranslatorTest : public ToolkitTest {
protected:
    // Loads a table straight from the resources without installing it. The checks are EXPECTs
    // because a fatal assertion needs a void function, so a table comes back even after a failed
    // load.
    std::shared_ptr<STranslator> Load(const char* name) {
        SXmlDoc doc;
        EXPECT_TRUE(App().Resources().LoadXml(QString::fromLatin1(name), &doc, u"translator"));
        auto t = std::make_shared<STranslator>();
        EXPECT_TRUE(t->Load(doc, doc.Root()));
        return t;
    }
};

TEST_F(TranslatorTest, LookupByContextThenTheUnnamedContext) {
    auto en = Load("en");
    EXPECT_EQ(en->Name(), QStringLiteral("en"));
    EXPECT_EQ(en->Guid(), QStringLiteral("{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}"));
    EXPECT_EQ(en->ContextCount(), 3);
    // The lookup tries the given context and then the unnamed one, but not the reverse: "testwnd"
    // has its own text for the same source, "other" falls back to "Host", and a text defined only
    // in "dlg_main" is not found from the unnamed context.
    const struct {
        const char* context;
        const char* source;
        bool found;
        const char* expected;
    } cases[] = {
        {"", "自定义", true, "Custom"},
        {"testwnd", "主持专用", true, "Host (window)"},
        {"other", "主持专用", true, "Host"},  // the first of two definitions
        {"dlg_main", "显示窗口", true, "Show"},
        {"", "显示窗口", false, ""},  // only in its own context
        {"", "未找到声音资源", false, ""},
        {"", "自定义 ", false, ""},  // exact text only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        QString out;
        ASSERT_EQ(en->Translate(QString::fromUtf8(c.context), QString::fromUtf8(c.source), &out),
                  c.found);
        if (c.found) {
            EXPECT_EQ(out, QString::fromUtf8(c.expected));
        }
    }
    // Both lines were logged while the table was loaded above, not by the lookups.
    EXPECT_TRUE(Logged({"translates", "主持专用", "twice"})) << LogText();
    EXPECT_TRUE(Logged({"message without source"}));
}

TEST_F(TranslatorTest, ManagerDropsOtherLanguagesAndReplacesByGuid) {
    STranslatorMgr mgr;
    EXPECT_TRUE(mgr.SetLanguage(QStringLiteral("en")));
    mgr.Install(Load("en"));
    // A second, separate object with the same guid takes the place of the first, so the count
    // stays at 1.
    mgr.Install(Load("en"));
    EXPECT_EQ(mgr.Count(), 1);
    // The context "x" has no entry for this text, so the answer comes from the unnamed context. A
    // source without a translation comes back unchanged, as the next check shows.
    EXPECT_EQ(mgr.Tr(QStringLiteral("自定义"), QStringLiteral("x")), QStringLiteral("Custom"));
    EXPECT_EQ(mgr.Tr(QStringLiteral("未找到声音资源"), QString()),
              QStringLiteral("未找到声音资源"));
    // Setting the current language again returns false and keeps the tables. A real change returns
    // true and drops the tables of the other language, after which the source text itself is
    // returned.
    EXPECT_FALSE(mgr.SetLanguage(QStringLiteral("en")));
    EXPECT_EQ(mgr.Count(), 1);
    EXPECT_TRUE(mgr.SetLanguage(QStringLiteral("ch")));
    EXPECT_EQ(mgr.Count(), 0);
    EXPECT_EQ(mgr.Tr(QStringLiteral("自定义"), QString()), QStringLiteral("自定义"));
}

TEST_F(TranslatorTest, ABrokenTableChangesNothing) {
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:en")));
    // The installs fail after "en" is in place, so the checks below can show that the language and
    // its texts survive a failure.
    EXPECT_FALSE(App().InstallTranslator(QStringLiteral("translator:broken")));
    EXPECT_FALSE(App().InstallTranslator(QStringLiteral("translator:none")));
    EXPECT_TRUE(Logged({"cannot parse translator:broken"})) << LogText();
    EXPECT_EQ(App().Translator().Language(), QStringLiteral("en"));
    EXPECT_EQ(App().Tr(QStringLiteral("自定义"), QString()), QStringLiteral("Custom"));
}

TEST_F(TranslatorTest, AWindowIsTranslatedAgainInPlace) {
    LoadUiDef();
    QString language;
    // Installed before the window is created, so its very first texts are already English.
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:en"), &language));
    EXPECT_EQ(language, QStringLiteral("en"));
    SHostWnd host(QStringLiteral("LAYOUT:TESTWND"));
    ASSERT_TRUE(host.Create());
    auto* tabs = host.FindChildByName2<STabCtrl>(QStringLiteral("tabs"));
    ASSERT_NE(tabs, nullptr);
    // "Host (window)" rather than "Host" proves that the tab's title was looked up in the window's
    // own context, not in the unnamed one.
    EXPECT_EQ(tabs->GetItem(0)->GetTitle(), QStringLiteral("Host (window)"));
    EXPECT_EQ(tabs->GetItem(1)->GetTitle(), QStringLiteral("Custom"));
    SWindow* ok = host.FindChildByName(QStringLiteral("btnOK"));
    EXPECT_EQ(ok->GetWindowText(), QStringLiteral("OK"));
    SWindow* hotkey = host.FindChildByName(QStringLiteral("t1"));
    EXPECT_EQ(hotkey->GetWindowText(), QStringLiteral("Hotkey"));
    EXPECT_EQ(host.Widget()->windowTitle(), QStringLiteral("Test Title"));

    // The window is not created again: the pointers taken above stay in use, and the same controls
    // must now show the other language.
    ASSERT_TRUE(App().InstallTranslator(QStringLiteral("translator:cn")));
    EXPECT_EQ(tabs->GetItem(0)->GetTitle(), QStringLiteral("主持专用"));
    EXPECT_EQ(ok->GetWindowText(), QStringLiteral("确定"));
    EXPECT_EQ(hotkey->GetWindowText(), QStringLiteral("热键"));
    // With true the text comes back as it was before translation, still "Hotkey" while the control
    // shows "热键". Keeping that source is what allows another translation later.
    EXPECT_EQ(hotkey->GetWindowText(true), QStringLiteral("Hotkey"));
}

TEST_F(TranslatorTest, NamedControlsTakeTheTablesId) {
    // The records are in order of their character codes, not alphabetically: 'C' < 'O' < '_' puts
    // btnCancel before btnOK and btn_close. A new record must keep to this order, or the check for
    // an empty log below fails.
    const std::vector<SNamedIdRecord> table = {
        MakeNamedIdRecord(QStringLiteral("_name_start"), 65535),
        MakeNamedIdRecord(QStringLiteral("btnCancel"), 65548),
        MakeNamedIdRecord(QStringLiteral("btnOK"), 1),
        MakeNamedIdRecord(QStringLiteral("btn_close"), 65537),
        MakeNamedIdRecord(QStringLiteral("chk"), 7102),
    };
    App().InitIdMap(table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(App().NamedIds().Count(), 5);
    // Checked before the window is created, so that only the start of the application and the id
    // table can have logged anything.
    EXPECT_EQ(LogCount(), 0) << LogText();
    SHostWnd host(QStringLiteral("TESTWND"));
    ASSERT_TRUE(host.Create());
    // The layout says id="77"; the table wins.
    EXPECT_EQ(host.FindChildByName(QStringLiteral("btnOK"))->GetID(), 1);
    EXPECT_EQ(host.FindChildByID(7102), host.FindChildByName(QStringLiteral("chk")));
    EXPECT_EQ(host.FindChildByName(QStringLiteral("btn_close"))->GetID(), 65537);
    // A name that is missing from the table gets no id from it and stays at 0 here.
    EXPECT_EQ(host.FindChildByName(QStringLiteral("body"))->GetID(), 0);

    // An unsorted table is sorted; a name given twice keeps its first id.
    SNamedIdTable ids;
    std::vector<SNamedIdRecord> unsorted = {MakeNamedIdRecord(QStringLiteral("b"), 2),
                                            MakeNamedIdRecord(QStringLiteral("a"), 1),
                                            MakeNamedIdRecord(QStringLiteral("b"), 3)};
    SNamedIdRecord unterminated;
    // Filling the whole array leaves no room for the terminating zero, which makes the record
    // invalid.
    std::fill(std::begin(unterminated.name), std::end(unterminated.name), u'x');
    unterminated.id = 9;
    unsorted.push_back(unterminated);
    ids.Init(unsorted.data(), static_cast<int>(unsorted.size()));
    int id = 0;
    EXPECT_TRUE(ids.Find(QStringLiteral("a"), &id));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(ids.Find(QStringLiteral("b"), &id));
    EXPECT_EQ(id, 2);
    // Four records went in. The second "b" and the unterminated name are dropped, which leaves "a"
    // and "b".
    EXPECT_EQ(ids.Count(), 2);
    // Names are compared with their case, so "B" does not find "b".
    EXPECT_FALSE(ids.Find(QStringLiteral("B"), &id));
    EXPECT_TRUE(Logged({"not sorted"}));
    EXPECT_TRUE(Logged({"not terminated"}));
}

}  // namespace
}  // namespace qv7::test
