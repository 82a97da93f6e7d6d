// The layouts: host windows, the named controls of the id table, the main window's two
// variants, and every skin and style class they name exists.
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qv7::test {
namespace {

// Reads the layouts as plain XML, without building a window, and compares attributes, texts and
// structure with expected values. Layout loads a document and gives it to the caller, and Named
// then finds a control in it by its name attribute. A document that does not load is recorded as a
// failure with the loader's message and comes back null, so tests assert on it before use. The
// later tests compare the two main window variants with each other and check the skins and style
// classes named in layouts, menus and the UI definition against the tables.
std::unique_ptr<pugi::xml_document> Layout(const std::string& name) {
    std::string error;
    auto doc = LoadDocument(ResourcePath("layout", name), &error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// Returns the first match in the order of AllElements, or a null node if there is none. A null
// node tests as false, and its attributes read as empty text, so a misspelt name shows up as a
// failed comparison and not as a crash.
pugi::xml_node Named(const pugi::xml_document& doc, const char* name) {
    for (pugi::xml_node e : AllElements(doc)) {
        if (std::string(e.attribute("name").value()) == name) {
            return e;
        }
    }
    return {};
}

// The fields are text because they are compared with the attributes as written. pugixml gives ""
// for an absent attribute, so "" in a row is met by leaving the attribute out.
struct HostCase {
    const char* layout;
    const char* width;
    const char* height;
    const char* appWnd;  // "" when the layout leaves it out
    const char* toolWindow;
};

TEST(LayoutTest, HostWindowsHaveTheirSizeAndKind) {
    const HostCase cases[] = {
        {"XML_MAINWND_CHINSES", "427", "446", "1", "0"},
        {"XML_MAINWND_ENGLISH", "427", "446", "1", "0"},
        {"XML_INPUTDLG", "340", "145", "", "1"},
        {"XML_HOTKEYDLG", "340", "146", "", "1"},
        {"XML_MSGBOX", "350", "150", "0", ""},
        {"XML_TOOLTIP", "-1", "-1", "0", "1"},
        {"XML_SENDDATA", "352", "152", "", "1"},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto doc = Layout(c.layout);
        ASSERT_TRUE(doc);
        const pugi::xml_node host = doc->child("SOUI");
        EXPECT_STREQ(host.attribute("width").value(), c.width);
        EXPECT_STREQ(host.attribute("height").value(), c.height);
        // XML_MSGBOX must say "0" here, while the input dialog must not set the attribute at all;
        // the two are kept apart although both differ from "1".
        EXPECT_STREQ(host.attribute("appWnd").value(), c.appWnd);
        EXPECT_STREQ(host.attribute("toolWindow").value(), c.toolWindow);
        EXPECT_STREQ(host.attribute("translucent").value(), "1");
        EXPECT_STREQ(host.attribute("resizable").value(), "0");
        EXPECT_TRUE(host.child("root")) << "one root window";
    }
}

TEST(LayoutTest, EveryNameOfTheIdTableAppearsWhereTheProgramLooksForIt) {
    // Pins the size of the table, so adding or removing an id has to be confirmed here. It also
    // keeps the loop below from passing on an empty table.
    ASSERT_EQ(NamedIds().size(), 29u);
    for (const NamedId& entry : NamedIds()) {
        // One name may belong to several layouts, and it must be present in each one listed for
        // it. An entry that lists no layout is not checked by this loop.
        for (const char* layout : entry.layouts) {
            SCOPED_TRACE(std::string(entry.name) + " in " + layout);
            const auto doc = Layout(layout);
            ASSERT_TRUE(doc);
            EXPECT_TRUE(Named(*doc, entry.name));
        }
    }
}

TEST(LayoutTest, AnIdWrittenBesideATableNameIsTheTableId) {
    for (const std::string& layout : LayoutNames()) {
        const auto doc = Layout(layout);
        ASSERT_TRUE(doc);
        for (pugi::xml_node e : AllElements(*doc)) {
            // Only elements that carry both attributes can contradict the table. A name without an
            // id is left alone, as is an id without a name.
            if (!e.attribute("id") || !e.attribute("name")) {
                continue;
            }
            for (const NamedId& entry : NamedIds()) {
                // The std::string on one side makes this a comparison of the characters and not of
                // two pointers.
                if (entry.name == std::string(e.attribute("name").value())) {
                    // An id that is not a number reads as 0 and so does not match a table id other
                    // than 0.
                    EXPECT_EQ(e.attribute("id").as_int(), entry.id)
                        << entry.name << " in " << layout;
                }
            }
        }
    }
}

// One attribute of one control. The value is compared character by character, so "16, 7" would not
// match "16,7" even if both meant the same position.
struct AttributeCase {
    const char* layout;
    const char* control;  // name, or "host" for the <SOUI> element
    const char* attribute;
    const char* value;
};

TEST(LayoutTest, ControlsHaveThePositionsSkinsAndTextsTheWindowsAreBuiltOn) {
    // Only the English variant is listed. The test that compares the variants finds them equal
    // apart from moodItemLayout and the positions of the scroll views, so these rows hold for the
    // Chinese one too.
    const char* main = "XML_MAINWND_ENGLISH";
    const AttributeCase cases[] = {
        {main, "host", "name", "mainWindow"},
        {main, "host", "title", "@string/title"},
        {main, "host", "bigIcon", "ICON:ICON_LOGO:32"},
        {main, "host", "smallIcon", "ICON:ICON_LOGO:16"},
        {main, "host", "margin", "5,5,5,5"},
        {main, "main_wnd", "pos", "5,3,-5,-7"},
        {main, "main_wnd", "skin", "image_bg_bg_png"},
        {main, "btn_close", "skin", "image_btn_close0_png"},
        {main, "btn_close", "tip", "Close"},
        {main, "moodwnd", "pos", "6,[9,-6,-2"},
        {main, "moodwndtab", "pos", "5,3,-0,-45"},
        {main, "moodwndtab", "tabHeight", "24"},
        {main, "moodwndtab", "tabWidth", "64"},
        {main, "moodwndtab", "tabInterSkin", "skin_split_v_png"},
        {main, "moodwndtab", "tabSkin", "skin_tab_skin_png"},
        {main, "moodwndtab", "colorText", "#c0c0c0ff"},
        {main, "progress_mood_play", "pos", "15,0,-15,@3"},
        {main, "progress_mood_play", "bkgndSkin", "image_split_png"},
        {main, "progress_mood_play", "posSkin", "image_progress_vertical_bg_png"},
        {main, "btn_mood_stop", "pos", "16,7"},
        {main, "btn_mood_stop", "skin", "image_btn_stop_png"},
        {main, "btn_mood_stop", "tip", "停止"},
        {main, "slider_mood_volume", "pos", "48,13"},
        {main, "slider_mood_volume", "size", "250,14"},
        {main, "slider_mood_volume", "class", "cls_slider2"},
        {main, "slider_mood_volume", "showPercent", "1"},
        {main, "chk_enable_hotkey", "pos", "-80,9"},
        {main, "chk_enable_hotkey", "size", "100,24"},
        {main, "chk_enable_hotkey", "text", "Hotkey"},
        {main, "chk_enable_hotkey", "skin", "image_btn_chkswitch_png"},
        {main, "chk_enable_hotkey", "focusSkin", "image_dropbtn_png"},
        // Readable on the dark bar (contrast above 4.5:1), where the darker red was not.
        {main, "chk_enable_hotkey", "colorText", "#ff5d69"},
        // The keyboard's focus shows on every control that takes it.
        {main, "btn_mood_stop", "focusSkin", "image_focus_ring_png"},
        {main, "slider_mood_volume", "focusSkin", "image_focus_ring_png"},
        {main, "moodwndtab", "focusSkin", "image_focus_ring_png"},
        {"XML_INPUTDLG", "txt_input", "pos", "12,14,312,42"},
        {"XML_INPUTDLG", "txt_input", "skin", "image_edit_bk_png"},
        {"XML_INPUTDLG", "txt_input", "inset", "10,5,10,5"},
        {"XML_INPUTDLG", "btnOK", "pos", "222,52"},
        {"XML_INPUTDLG", "btnOK", "size", "89,41"},
        {"XML_INPUTDLG", "btnCancel", "pos", "128,52"},
        {"XML_INPUTDLG", "btn_close", "skin", "image_btn_close_png"},
        {"XML_HOTKEYDLG", "txt_hotkey_input", "pos", "16,14"},
        {"XML_HOTKEYDLG", "txt_hotkey_input", "size", "296,28"},
        {"XML_MSGBOX", "host", "trCtx", "messagebox"},
        {"XML_MSGBOX", "host", "title", "mesagebox"},
        {"XML_MSGBOX", "host", "frameSize", "40,40,10,60"},
        {"XML_MSGBOX", "host", "minSize", "320,132"},
        // The program's mark beside the text, which is centred in what is left of the width.
        {"XML_MSGBOX", "msgtext", "maxWidth", "262"},
        {"XML_MSGBOX", "msgtext", "align", "center"},
        {"XML_MSGBOX", "btnSwitch", "tabHeight", "0"},
        {"XML_MSGBOX", "msgicon", "src", "ICON:ICON_LOGO"},
        {"XML_TOOLTIP", "host", "name", "tip"},
        {"XML_TOOLTIP", "txt_tip", "maxWidth", "300"},
        {"XML_SENDDATA", "mood_effect", "pos", "35,70"},
        {"XML_SENDDATA", "mood_effect", "size", "270,20"},
        {"XML_SENDDATA", "mood_effect", "class", "cls_slider3"},
        {"XML_SENDDATA", "mood_effect", "skin", "image_slider_bg_png"},
    };
    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.control + " " + c.attribute);
        // Loaded anew for each row, which keeps the rows independent; the trace above names the
        // row that failed.
        const auto doc = Layout(c.layout);
        ASSERT_TRUE(doc);
        // The host element cannot be looked up as "host", because its own name attribute is
        // something else, such as "mainWindow" or "tip". The word is a marker of this table, and
        // no control may be listed under it.
        const pugi::xml_node node =
            std::string(c.control) == "host" ? doc->child("SOUI") : Named(*doc, c.control);
        ASSERT_TRUE(node);
        // An attribute that is missing reads as "" and fails here, because no row expects an empty
        // value.
        EXPECT_STREQ(node.attribute(c.attribute).value(), c.value);
    }
}

TEST(LayoutTest, TextsOfTheDialogsAndTheMessageBoxButtons) {
    const auto input = Layout("XML_INPUTDLG");
    const auto hotkey = Layout("XML_HOTKEYDLG");
    const auto box = Layout("XML_MSGBOX");
    const auto send = Layout("XML_SENDDATA");
    ASSERT_TRUE(input && hotkey && box && send);
    EXPECT_STREQ(Named(*input, "txt_title").text().get(), "请输入");
    EXPECT_STREQ(Named(*hotkey, "txt_title").text().get(), "请输入热键");
    // Plain pointers, because a unique_ptr cannot be copied out of an initializer list. The
    // documents stay owned by the variables above.
    for (const auto* doc : {input.get(), hotkey.get()}) {
        EXPECT_STREQ(Named(*doc, "btnOK").text().get(), "确定");
        EXPECT_STREQ(Named(*doc, "btnCancel").text().get(), "取消");
    }
    // The captions are attributes of one element directly below the host element, not texts of the
    // buttons themselves.
    const pugi::xml_node buttons = box->child("SOUI").child("buttonText");
    const std::pair<const char*, const char*> captions[] = {
        {"ok", "确定"}, {"cancel", "取消"}, {"abort", "中止"}, {"retry", "重试"},
        {"yes", "是"},  {"no", "否"},       {"ignore", "忽略"}};
    for (const auto& [key, text] : captions) {
        EXPECT_STREQ(buttons.attribute(key).value(), text) << key;
    }
    // One page per button count, holding that many buttons.
    const pugi::xml_node pages = Named(*box, "btnSwitch");
    // Serves both as the number of the page and as the number of buttons expected on it: the first
    // page must hold one, the second two, the third three. The order of the pages therefore
    // matters.
    int count = 0;
    for (pugi::xml_node page : pages.children("page")) {
        ++count;
        EXPECT_EQ(std::distance(page.children("button").begin(), page.children("button").end()),
                  count);
    }
    // Needed besides the loop, which would pass without a single check if the pages were missing
    // or renamed.
    EXPECT_EQ(count, 3);
    // The close button is found by its id and element type. With no match the node is null, its
    // skin reads as "", and the next check fails.
    const pugi::xml_node close = box->select_node("//imgbtn[@id='2']").node();
    EXPECT_STREQ(close.attribute("skin").value(), "image_btn_close_png");
    // The XPath test compares the whole text of the element, so a longer text that merely contains
    // this sentence does not match.
    EXPECT_TRUE(send->select_node("//caption/text[. = 'Data is being transmitted. Please wait']"));
}

// Title, name of the scroll view and scroll speed of one tab page, each as written in the XML.
struct PageCase {
    const char* title;
    const char* view;
    const char* speed;
};

TEST(LayoutTest, MainWindowHasSixPagesEachWithItsScrollView) {
    // In the order of the tabs: a page is matched by its position, so swapping two pages fails
    // even though both still exist. The titles are the untranslated Chinese ones, in the English
    // variant as well.
    const PageCase pages[] = {
        {"主持专用", "mood_hotkey", "55"}, {"喊麦专用", "mood_favorite", "40"},
        {"搞笑类", "mood_zonghe", "39"},   {"人物类", "mood_human", "40"},
        {"生活类", "mood_animal", "20"},   {"自定义", "mood_custom", "20"}};
    // The position of the view is the one expected value that depends on the variant; the page
    // table above serves both.
    const std::pair<const char*, const char*> variants[] = {{"XML_MAINWND_CHINSES", "0,3,-1,-0"},
                                                            {"XML_MAINWND_ENGLISH", "20,3,-1,-0"}};
    for (const auto& [layout, viewPos] : variants) {
        SCOPED_TRACE(layout);
        const auto doc = Layout(layout);
        ASSERT_TRUE(doc);
        const pugi::xml_node tabs = Named(*doc, "moodwndtab");
        // The tab control must sit directly inside "moodwnd"; a further element wrapped around it
        // would fail here.
        ASSERT_STREQ(tabs.parent().attribute("name").value(), "moodwnd");
        std::size_t i = 0;
        for (pugi::xml_node page : tabs.children("page")) {
            // Stops before pages[i] is read past its end: with a seventh page, i would be 6 while
            // the last valid index is 5.
            ASSERT_LT(i, std::size(pages));
            EXPECT_STREQ(page.attribute("title").value(), pages[i].title);
            const pugi::xml_node view = page.child("scrollview");
            EXPECT_STREQ(view.attribute("name").value(), pages[i].view);
            EXPECT_STREQ(view.attribute("scrollSpeed").value(), pages[i].speed);
            EXPECT_STREQ(view.attribute("viewSize").value(), "-1,-1");
            EXPECT_STREQ(view.attribute("pos").value(), viewPos);
            ++i;
        }
        // Catches the opposite case. With too few pages the loop just ends early, and only this
        // count shows it.
        EXPECT_EQ(i, std::size(pages));
    }
}

// Prints from the host element down, so anything outside it, such as an XML declaration, takes no
// part in the comparison. Attributes come out in the order they are written, so a different order
// counts as a difference.
std::string Serialise(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.child("SOUI").print(out);
    return out.str();
}

TEST(LayoutTest, MainWindowVariantsDifferOnlyInItemLayoutAndViewPositions) {
    const auto chinese = Layout("XML_MAINWND_CHINSES");
    const auto english = Layout("XML_MAINWND_ENGLISH");
    ASSERT_TRUE(chinese && english);
    // The permitted difference is pinned to its exact text first, because the loop below removes
    // the attribute from both documents.
    EXPECT_STREQ(Named(*chinese, "moodwnd").attribute("moodItemLayout").value(),
                 "0@5@5@-27@0@cls_moodbtn_chinese@cls_btn_add@cls_moodbtn_hk_chinese@"
                 "cls_mood_hk_txt_chinese");
    EXPECT_STREQ(Named(*english, "moodwnd").attribute("moodItemLayout").value(),
                 "0@5@2@20@0@cls_moodbtn_english@cls_btn_add@cls_moodbtn_hk_english@"
                 "cls_mood_hk_txt_english");
    for (auto* doc : {chinese.get(), english.get()}) {
        // Named returns a handle to the node, not a copy, so the removal changes the loaded
        // document. The files are not touched.
        Named(*doc, "moodwnd").remove_attribute("moodItemLayout");
        for (pugi::xml_node e : AllElements(*doc)) {
            // Only the scroll views lose their position. A "pos" that differs on another element
            // stays in the text and makes the final comparison fail.
            if (std::string(e.name()) == "scrollview") {
                e.remove_attribute("pos");
            }
        }
    }
    // With the permitted differences gone, the rest must be identical, so a change to one variant
    // has to be made in the other as well.
    EXPECT_EQ(Serialise(*chinese), Serialise(*english));
}

// Skin attributes name skins of the table; class attributes (and the classes of
// moodItemLayout that the panel uses) name style classes of the UI definition.
TEST(LayoutTest, EverySkinAndStyleClassNamedExists) {
    // Only these attributes are looked at. An attribute of another name that also refers to a skin
    // has to be added here, or its values go unchecked.
    const char* const skinAttributes[] = {"skin",    "bkgndSkin",    "posSkin",   "thumbSkin",
                                          "tabSkin", "tabInterSkin", "focusSkin", "sbSkin",
                                          "ncSkin",  "itemSkin",     "arrowSkin", "btnSkin"};
    // Each document is kept with a label such as "layout:XML_INPUTDLG", which the failure messages
    // use to say where the bad name stands.
    std::vector<std::pair<std::string, std::unique_ptr<pugi::xml_document>>> docs;
    for (const std::string& name : LayoutNames()) {
        docs.emplace_back("layout:" + name, LoadDocument(ResourcePath("layout", name)));
    }
    for (const std::string& name : MenuNames()) {
        docs.emplace_back("smenu:" + name, LoadDocument(ResourcePath("smenu", name)));
    }
    // The UI definition is checked like the others, because its own elements can name skins and
    // classes too.
    docs.emplace_back("uidef:XML_INIT", LoadDocument(ResourcePath("uidef", "XML_INIT")));
    for (const auto& [where, doc] : docs) {
        ASSERT_TRUE(doc) << where;
        // Classes that a document defines in a style element directly below its root. They are
        // collected before its elements are visited and count for that document only; the set
        // starts empty for the next one.
        std::set<std::string> localClasses;
        for (pugi::xml_node c : doc->document_element().child("style").children("class")) {
            localClasses.insert(c.attribute("name").value());
        }
        for (pugi::xml_node e : AllElements(*doc)) {
            for (const char* attribute : skinAttributes) {
                // Most elements lack most of these attributes; an absent one reads as "" and is
                // skipped. rfind with position 0 can match only at the very start, so it is a test
                // for the prefix.
                const std::string skin = e.attribute(attribute).value();
                // "_skin.sys.*" are the toolkit's built-in skins.
                if (!skin.empty() && skin.rfind("_skin.sys.", 0) != 0) {
                    EXPECT_TRUE(SkinTable().count(skin)) << where << ": " << skin;
                }
            }
            const std::string style = e.attribute("class").value();
            if (!style.empty()) {
                // A class may come from the shared table or from the document itself, and one of
                // the two is enough.
                EXPECT_TRUE(StyleClasses().count(style) || localClasses.count(style))
                    << where << ": class " << style;
            }
            const std::string items = e.attribute("moodItemLayout").value();
            if (!items.empty()) {
                std::vector<std::string> fields;
                // Splits the value at each "@". From
                // "0@5@2@20@0@cls_moodbtn_english@cls_btn_add@cls_moodbtn_hk_english@cls_mood_hk_txt_english"
                // come nine fields: five numbers, then four class names at positions 5 to 8. An
                // empty field between two separators is kept, so the positions do not shift.
                std::stringstream in(items);
                for (std::string field; std::getline(in, field, '@');) {
                    fields.push_back(field);
                }
                // Must come before fields[5] and fields[7] are read, since a shorter value would
                // be indexed past its end. In the English example those two are
                // "cls_moodbtn_english" and "cls_moodbtn_hk_english"; the classes at 6 and 8 are
                // not looked up.
                ASSERT_EQ(fields.size(), 9u);
                EXPECT_TRUE(StyleClasses().count(fields[5])) << fields[5];
                EXPECT_TRUE(StyleClasses().count(fields[7])) << fields[7];
            }
        }
    }
}

}  // namespace
}  // namespace qv7::test
