// The menus: their items, and the settings every menu the program loads shares.
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

namespace qv7::test {
namespace {

// "id text" per item, a sub-menu's items in brackets after its own.
std::string Describe(const pugi::xml_node& menu) {
    std::string out;
    for (pugi::xml_node item : menu.children()) {
        if (item.type() != pugi::node_element) {
            continue;
        }
        if (!out.empty()) {
            out += "; ";
        }
        if (std::string(item.name()) == "sep") {
            out += "-";
            continue;
        }
        const char* text =
            item.attribute("text") ? item.attribute("text").value() : item.child_value();
        out += std::string(item.attribute("id").value()) + " " + text;
        if (item.child("item")) {
            out += " [" + Describe(item) + "]";
        }
    }
    return out;
}

TEST(MenuTest, MenusHoldTheirItems) {
    const std::string load = "5243 载入设备 [100 按键A; 101 按键B; 102 按键C; 103 按键D]";
    const std::string favourites =
        "5220 添加到收藏夹; 5221 取消收藏; 5230 删除; 5231 修改名称; "
        "5232 添加到热键";
    const std::pair<const char*, std::string> cases[] = {
        {"menu_tray", "7 显示窗口; 10 退出"},
        {"menu_main", "54 Simplified Chinese; 55 English"},
        // The panel inserts rename and delete for a custom effect after the last item, at
        // positions 2 and 3 (3 and 4 with hotkey): there is no separator before them.
        {"menu_mood_hotkey", load + "; 5222 设置热键"},
        {"menu_mood_hotkey_pro", load + "; 5222 设置热键"},
        {"menu_mood_hotkey2", load + "; 5222 修改热键; 5223 删除热键"},
        {"menu_mood_hotkey2_pro", load + "; 5222 修改热键; 5223 删除热键"},
        {"menu_mood_add", favourites},
        {"menu_mood_diy", favourites},
        {"menu_mood_fav", favourites},
        {"XML_EDITMENU", "1 Cut; 2 Copy; 3 Paste; 4 Delete; 5 Select All"},
        {"menu_stop_hotkey", "5222 设置热键"},
        {"menu_stop_hotkey2", "5222 修改热键; 5223 删除热键"},
    };
    for (const auto& [name, items] : cases) {
        const auto doc = LoadDocument(ResourcePath("smenu", name));
        ASSERT_TRUE(doc) << name;
        EXPECT_EQ(Describe(doc->child("menu")), items) << name;
    }
}

TEST(MenuTest, EveryMenuHasTheSharedLookAndTheProgramsTranslationContext) {
    const std::pair<const char*, const char*> settings[] = {
        {"ncSkin", "image_bg_round_white_png"},
        {"itemHeight", "26dp"},
        {"iconPos", "4dp,4dp"},
        {"textOffset", "5dp"},
        {"iconBarWidth", "24dp"},
        {"minWidth", "100dp"},
        {"maxWidth", "180dp"},
        {"margin", "5,5,5,5"},
        {"itemSkin", "skin_menu_item_png"},
        {"arrowSkin", "skin_menu_arrow_png"},
        {"colorTextHover", "#ffffff"},
        {"colorTextPush", "#ffffff"},
    };
    for (const std::string& name : MenuNames()) {
        SCOPED_TRACE(name);
        const auto doc = LoadDocument(ResourcePath("smenu", name));
        ASSERT_TRUE(doc);
        const pugi::xml_node menu = doc->child("menu");
        for (const auto& [attribute, value] : settings) {
            EXPECT_STREQ(menu.attribute(attribute).value(), value) << attribute;
        }
        // The toolkit's own edit menu is translated in its own context.
        EXPECT_STREQ(menu.attribute("trCtx").value(),
                     name == "XML_EDITMENU" ? "editmenu" : "dlg_main");
    }
}

}  // namespace
}  // namespace qv7::test
