// The translator tables: what the English interface shows, what it leaves in Chinese, and the
// shape the toolkit's lookup relies on.
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

#include <QString>

namespace qv7::test {
namespace {

std::unique_ptr<pugi::xml_document> Table(const char* name) {
    std::string error;
    auto doc = LoadDocument(ResourcePath("translator", name), &error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

TEST(TranslatorTest, EnglishTableGivesTheWordingsOfTheInterface) {
    const std::pair<const char*, const char*> cases[] = {
        {"主持专用", "Host"},
        {"喊麦专用", "MC"},
        {"搞笑类", "Humor"},
        {"人物类", "Human"},
        {"生活类", "Living"},
        {"自定义", "Custom"},
        {"停止", "Stop"},
        {"显示窗口", "Show"},
        {"退出", "Exit"},
        {"载入设备", "Save to device"},
        {"按键A", "Button A"},
        {"按键D", "Button D"},
        {"设置热键", "Set hotkey"},
        {"删除文件", "Delete File"},
        {"确定", "OK"},
        {"提示", "Prompt"},
        {"错误", "Error"},
        {"未连接设备", "The device is not connected."},
        {"下载特效失败", "Save Failed"},
        {"输入的字符个数大于21！", "The number of characters entered is greater than 21 !"},
        {"播放失败，未找到资源！", "Play failed, no resource found!"},
        // what an English user would otherwise meet in Chinese: the empty hotkey, the file
        // dialog's filter, the title of an add
        {"无", "None"},
        {"mp3文件(*.mp3)", "MP3 files (*.mp3)"},
        {"添加自定义特效", "Add custom effect"},
        // effect names, with the documents' quirks: a trailing space, a shared wording
        {"出场音效", "Come to the stage"},
        {"男孩哭声", "Boy's crying "},
        {"尴尬声", "Cheerful"},
        {"欢快音乐", "Cheerful"},
        {"手枪声", "Pistol"},
    };
    for (const auto& [source, translation] : cases) {
        const auto found = EnglishTable().find(source);
        ASSERT_NE(found, EnglishTable().end()) << source;
        EXPECT_EQ(found->second, translation) << source;
    }
}

// Texts without an English wording stay in Chinese in the English interface.
TEST(TranslatorTest, EnglishTableHasNoEntryForTextsLeftUntranslated) {
    for (const char* source : {"未找到声音资源", "请输入", "中止"}) {
        EXPECT_EQ(EnglishTable().count(source), 0u) << source;
    }
}

// What the windows and menus show in Chinese is translated, except the texts above (the input
// dialog's first title is always replaced, the other message box buttons are never shown).
TEST(TranslatorTest, EveryChineseTextOfTheWindowsAndMenusHasAnEnglishEntry) {
    const std::set<std::string> untranslated = {"请输入", "中止",      "重试",         "是",
                                                "否",     "忽略",      "添加到收藏夹", "取消收藏",
                                                "删除",   "添加到热键"};
    std::vector<std::pair<std::string, std::unique_ptr<pugi::xml_document>>> docs;
    for (const std::string& name : LayoutNames()) {
        docs.emplace_back(name, LoadDocument(ResourcePath("layout", name)));
    }
    for (const std::string& name : MenuNames()) {
        docs.emplace_back(name, LoadDocument(ResourcePath("smenu", name)));
    }
    int checked = 0;
    for (const auto& [where, doc] : docs) {
        ASSERT_TRUE(doc) << where;
        for (pugi::xml_node e : AllElements(*doc)) {
            std::vector<std::string> texts;
            for (pugi::xml_attribute a : e.attributes()) {
                texts.push_back(a.value());
            }
            texts.push_back(e.text().get());
            for (const std::string& text : texts) {
                if (!HasChinese(text) || untranslated.count(text) || text == "宋体") {
                    continue;
                }
                ++checked;
                EXPECT_TRUE(EnglishTable().count(text)) << where << ": " << text;
            }
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(TranslatorTest, TablesCarryTheirLanguageAndAreSortedWithoutDuplicates) {
    struct TableCase {
        const char* resource;
        const char* language;
        const char* guid;
        std::vector<std::string> contexts;
    };
    const TableCase cases[] = {
        {"en", "en", "{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}", {""}},
        {"cn",
         "ch",
         "{650E87A4-F0B2-4AFE-9942-10C8F6A7F298}",
         {"VolumeLimit", "dlg_about", "editmenu", "mainWindow", "main_menu", "messagebox"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.resource);
        const auto doc = Table(c.resource);
        ASSERT_TRUE(doc);
        const pugi::xml_node language = doc->child("language");
        EXPECT_STREQ(language.attribute("name").value(), c.language);
        EXPECT_STREQ(language.attribute("guid").value(), c.guid);
        std::vector<std::string> contexts;
        for (pugi::xml_node context : language.children("context")) {
            contexts.push_back(context.attribute("name").value());
            QString previous;
            bool first = true;
            for (pugi::xml_node m : context.children("message")) {
                const QString source = QString::fromUtf8(m.child("source").text().get());
                EXPECT_FALSE(source.isEmpty());
                EXPECT_FALSE(QString::fromUtf8(m.child("translation").text().get()).isEmpty());
                // Sorted by UTF-16 code units, strictly: no source twice in a context.
                EXPECT_TRUE(first || previous < source) << source.toStdString();
                previous = source;
                first = false;
            }
        }
        EXPECT_EQ(contexts, c.contexts);  // listed order is sorted order
    }
}

TEST(TranslatorTest, ChineseTableTurnsEnglishTextsIntoChinese) {
    const auto doc = Table("cn");
    ASSERT_TRUE(doc);
    int messages = 0;
    for (pugi::xml_node context : doc->child("language").children("context")) {
        for (pugi::xml_node m : context.children("message")) {
            ++messages;
            EXPECT_FALSE(HasChinese(m.child("source").text().get()));
            EXPECT_TRUE(HasChinese(m.child("translation").text().get()));
        }
    }
    EXPECT_GT(messages, 0);
    // The main window's English texts.
    EXPECT_TRUE(doc->select_node(
        "//context[@name='mainWindow']/message[source='Hotkey' and translation='热键']"));
    EXPECT_TRUE(doc->select_node(
        "//context[@name='mainWindow']/message[source='Close' and translation='关闭']"));
}

}  // namespace
}  // namespace qv7::test
