// The UI definition: default font, value sources, style classes and tag defaults.
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

namespace qv7::test {
namespace {

TEST(UiDefTest, FontAndValueSources) {
    const auto doc = LoadDocument(ResourcePath("uidef", "XML_INIT"));
    ASSERT_TRUE(doc);
    const pugi::xml_node uidef = doc->child("UIDEF");
    EXPECT_STREQ(uidef.child("font").attribute("face").value(), "宋体");
    EXPECT_STREQ(uidef.child("font").attribute("size").value(), "12");
    EXPECT_STREQ(uidef.child("string").attribute("src").value(), "values:string");
    EXPECT_STREQ(uidef.child("skin").attribute("src").value(), "values:skin");
    EXPECT_STREQ(uidef.child("color").attribute("src").value(), "values:color");
}

struct ClassCase {
    const char* name;
    const char* attribute;
    const char* value;
};

TEST(UiDefTest, StyleClassesCarryTheirAttributes) {
    const ClassCase cases[] = {
        {"normalbtn", "colorText", "#385e8b"},
        {"normalbtn", "textMode", "0x25"},
        {"cls_btn_weblink", "colorText", "#1e78d5"},
        {"toptext", "textMode", "0x20"},
        {"vcentertext", "textMode", "0x24"},
        {"rightvcentertext", "textMode", "0x26"},
        {"centertext", "textMode", "0x25"},
        {"righttext", "textMode", "0x22"},
        {"linkimage", "cursor", "hand"},
        {"cls_moodbtn_chinese", "size", "101,47"},
        {"cls_moodbtn_chinese", "inset", "5,5,5,5"},
        {"cls_moodbtn_chinese", "skin", "image_btn_check_black_blue_png"},
        {"cls_moodbtn_hk_chinese", "class", "cls_moodbtn_chinese"},
        {"cls_moodbtn_hk_chinese", "pos", "0,0"},
        {"cls_mood_hk_txt_chinese", "pos", "0,39,@101,@16"},
        {"cls_moodbtn_english", "size", "170,47"},
        {"cls_moodbtn_english", "inset", "15,5,10,5"},
        {"cls_moodbtn_english", "skin", "image_btn_check_black_blue1_png"},
        {"cls_moodbtn_english", "dotted", "1"},
        {"cls_moodbtn_hk_english", "class", "cls_moodbtn_english"},
        {"cls_mood_hk_txt_english", "pos", "0,-10,-0,@16"},
        {"cls_moodbtn2", "size", "94,17"},
        {"cls_moodbtn_hk2", "size", "94,50"},
        {"cls_mood_hk_txt2", "pos", "0,28,@58,@12"},
        {"cls_btn_blackblue", "skin", "image_btn_check_black_blue_png"},
        {"cls_btn_blackblue2", "skin", "skin_btn_check_black_blue2_png"},
        {"cls_slider1", "bkgndSkin", "image_progress_bg_png"},
        {"cls_slider1", "posSkin", "image_progress_bar_png"},
        {"cls_slider2", "bkgndSkin", "image_slider_bg_png"},
        {"cls_slider2", "posSkin", "image_slider_pos_png"},
        {"cls_slider3", "thumbSkin", "image_slider_thumb_png"},
        {"cls_slider2", "alpha", "200"},
        {"cls_tab1", "colorTextPush", "#c0c0c0ff"},
        {"cls_tab2", "colorTextHover", "#a0a0a0ff"},
        {"cls_tab2", "colorTextPush", "#ffffffff"},
    };
    for (const ClassCase& c : cases) {
        const auto found = StyleClasses().find(c.name);
        ASSERT_NE(found, StyleClasses().end()) << c.name;
        EXPECT_STREQ(found->second.attribute(c.attribute).value(), c.value)
            << c.name << " " << c.attribute;
    }
}

TEST(UiDefTest, TagDefaults) {
    const auto doc = LoadDocument(ResourcePath("uidef", "XML_INIT"));
    ASSERT_TRUE(doc);
    const pugi::xml_node defaults = doc->child("UIDEF").child("objattr");
    const ClassCase cases[] = {
        {"button", "class", "normalbtn"},
        {"imgbtn", "class", "linkimage"},
        {"tabctrl", "tabWidth", "70"},
        {"tabctrl", "tabHeight", "38"},
        {"tabctrl", "tabPos", "10"},
        {"scrollview", "scrollSpeed", "60"},
        {"scrollview", "sbSkin", "image_vscrollbar_png"},
        {"edit", "transparent", "1"},
        {"vqslider", "class", "cls_slider1"},
        {"vqslider", "size", "130,10"},
        {"scrollbar", "skin", "skin_new_scrollbar"},
    };
    for (const ClassCase& c : cases) {
        EXPECT_STREQ(defaults.child(c.name).attribute(c.attribute).value(), c.value)
            << c.name << " " << c.attribute;
    }
}

}  // namespace
}  // namespace qv7::test
