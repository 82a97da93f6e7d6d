// The skin table names all 52 skins, and every image it names is among the resources with the
// size and state count the layouts are built around.
#include "resources/ResourceDocs.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <set>

namespace qv7::test {
namespace {

// The 52 skins of the program's first table, the ring that shows the keyboard's focus and the
// card's connected mark.
const char* const kSkinNames[] = {"image_focus_ring_png",
                                  "image_card_state_png",
                                  "image_btn_menu0_png",
                                  "image_btn_common_png",
                                  "image_btn_stop_png",
                                  "image_btn_close0_png",
                                  "image_btn_minimize0_png",
                                  "image_dropbtn_png",
                                  "image_combobox_png",
                                  "image_progress_bg_png",
                                  "image_progress_bar_png",
                                  "image_progress3_bg_png",
                                  "image_progress3_bar_png",
                                  "image_progress3_thumb_png",
                                  "image_progress_vertical_bg_png",
                                  "image_progress_vertical_bar_png",
                                  "image_slider_thumb_png",
                                  "image_shadow_png",
                                  "image_vscrollbar_png",
                                  "image_vscrollbar_white_png",
                                  "skin_new_scrollbar",
                                  "skin_new_scrollbar_white",
                                  "image_bg_dlg_png",
                                  "image_btn_minimize_png",
                                  "image_edit_bk_png",
                                  "image_btn_mute_png",
                                  "image_progress_bg2_png",
                                  "image_progress_bar2_png",
                                  "image_slider_white_bg_png",
                                  "image_slider_white_bar_png",
                                  "image_slider_white_thumb_png",
                                  "image_btn_stop0_png",
                                  "skin_tip_bg",
                                  "image_bg_round_white_png",
                                  "image_btn_check_black_blue_png",
                                  "image_btn_check_black_blue1_png",
                                  "image_btn_close_png",
                                  "image_btn_check_white_blue_png",
                                  "image_progress1_bg_png",
                                  "image_progress1_bar_png",
                                  "image_tip2_bg_png",
                                  "image_btn_chkswitch_png",
                                  "image_split_png",
                                  "skin_tab_skin_png",
                                  "skin_btn_check_black_blue2_png",
                                  "image_bg_bg_png",
                                  "image_bg_bg1_png",
                                  "image_pro_bg",
                                  "image_pro_bg1",
                                  "image_slider_bg_png",
                                  "image_slider_pos_png",
                                  "skin_split_v_png",
                                  "skin_menu_item_png",
                                  "skin_menu_arrow_png"};


// One expected row: the skin's name in the table, the element name that gives its kind, and the
// image its src refers to. Skin and image names can differ, as with skin_tab_skin_png, which draws
// from image_tab_skin_png.
struct SkinCase {
    const char* skin;
    const char* kind;
    const char* image;
    // Width and height are those of the whole picture, not of one state: 90 by 30 with 3 states
    // means cells of 30 by 30.
    int width, height, states;
    const char* margin;  // attribute=value pairs of the nine-patch edges, "" for none
};

// The skins the windows use, as the layouts rely on them.
const SkinCase kWindowSkins[] = {
    {"image_shadow_png", "imgframe", "image_shadow_png", 210, 143, 1, "margin=5,3,5,7"},
    {"image_bg_bg_png", "imgframe", "image_bg_png", 417, 436, 1, ""},
    {"image_pro_bg", "imgframe", "image_pro_bg", 417, 436, 1, ""},
    {"image_bg_dlg_png", "imgframe", "image_bg_dlg_png", 25, 66, 1, "top=31"},
    {"image_btn_close0_png", "imglist", "image_btn_close0_png", 90, 30, 3, ""},
    {"image_btn_close_png", "imglist", "image_btn_close_png", 114, 25, 3, ""},
    {"skin_tab_skin_png", "imgframe", "image_tab_skin_png", 232, 24, 4, "margin-x=10 margin-y=9"},
    {"skin_split_v_png", "imglist", "image_split_v_png", 1, 13, 1, ""},
    {"image_btn_check_black_blue_png", "imgframe", "image_btn_check_black_blue_png", 470, 50, 5,
     "margin=1"},
    {"image_btn_check_black_blue1_png", "imgframe", "image_btn_check_black_blue1_png", 430, 50, 5,
     "left=21 right=21"},
    {"image_split_png", "imgframe", "image_split_png", 5, 3, 1, "margin=1"},
    {"image_progress_vertical_bg_png", "imglist", "image_progress_vertical_bg_png", 2, 110, 1, ""},
    {"image_btn_stop_png", "imglist", "image_btn_stop_png", 78, 26, 3, ""},
    {"image_slider_bg_png", "imgframe", "image_slider_bg_png", 80, 8, 4, "margin=2"},
    {"image_slider_pos_png", "imgframe", "image_slider_pos_png", 68, 8, 4, "margin=2"},
    {"image_slider_thumb_png", "imglist", "image_slider_thumb_png", 60, 15, 4, ""},
    {"image_btn_chkswitch_png", "imglist", "image_btn_chkswitch_png", 192, 12, 8, ""},
    {"image_dropbtn_png", "imglist", "image_dropbtn_png", 48, 16, 3, ""},
    {"image_btn_check_white_blue_png", "imglist", "image_btn_check_white_blue_png", 464, 34, 8, ""},
    {"image_edit_bk_png", "imgframe", "image_edit_bk_png", 258, 23, 1, "margin=2"},
    {"image_tip2_bg_png", "imgframe", "image_tip2_bg_png", 101, 44, 1, "margin=30,7,9,17"},
    {"image_bg_round_white_png", "imgframe", "image_bg_round_white_png", 16, 14, 1, "margin=5"},
    {"skin_menu_item_png", "imgframe", "image_menu_item_png", 200, 26, 2, "left=25 top=2 bottom=2"},
    {"skin_menu_arrow_png", "imglist", "image_menu_arrow_png", 32, 16, 2, ""},
    {"image_vscrollbar_png", "vscrollbar", "image_vscrollbar_png", 24, 44, 3, "margin=4"},
    {"skin_new_scrollbar", "newScrollbar", "image_vscrollbar_png", 24, 44, 3, "margin=4"},
};

// Strips the img: prefix, so img:image_bg_png becomes image_bg_png. Searching backwards from
// position 0 can match at the very start only, which makes rfind a prefix test. Any other source
// gives an empty string, which the callers' comparisons and assertions reject.
std::string ImageName(const char* source) {
    const std::string s = source;
    return s.rfind("img:", 0) == 0 ? s.substr(4) : std::string();
}

// Yields a null image when the file is missing or cannot be decoded, so the tests assert on isNull
// before they trust a size or a pixel.
QImage LoadImage(const std::string& name) {
    return QImage(ResourcePath("img", name, "png"));
}

TEST(SkinTableTest, NamesAllFiftyFourSkinsOnce) {
    const auto doc = LoadDocument(ResourcePath("values", "skin"));
    ASSERT_TRUE(doc);
    // Names are gathered from the document and not from SkinTable, whose map would merge
    // duplicates. A multiset keeps repeats, so a skin listed twice fails the comparison even when
    // no name is missing.
    std::multiset<std::string> names;
    for (pugi::xml_node skin : doc->child("skin").children()) {
        if (skin.type() == pugi::node_element) {
            names.insert(skin.attribute("name").value());
        }
    }
    const std::multiset<std::string> expected(std::begin(kSkinNames), std::end(kSkinNames));
    EXPECT_EQ(names, expected);
    // This pins the length of kSkinNames as well: a skin added to both the XML and that list still
    // fails here until the number is raised.
    EXPECT_EQ(names.size(), 54u);
}

TEST(SkinTableTest, WindowSkinsHaveTheirKindImageSizeStatesAndEdges) {
    for (const SkinCase& c : kWindowSkins) {
        SCOPED_TRACE(c.skin);
        const auto found = SkinTable().find(c.skin);
        // Must stop the test, since the end iterator cannot be dereferenced below. The assertion
        // leaves the whole test, so the rows after a missing skin are not examined in that run.
        ASSERT_NE(found, SkinTable().end());
        const pugi::xml_node skin = found->second;
        EXPECT_STREQ(skin.name(), c.kind);
        EXPECT_EQ(ImageName(skin.attribute("src").value()), c.image);
        // as_int gives 0 for a missing attribute, so a skin with a single state must still spell
        // out its states attribute.
        EXPECT_EQ(skin.attribute("states").as_int(), c.states);
        std::string edges;
        // Edge attributes are joined in the order they stand in the XML, giving for example
        // "margin-x=10 margin-y=9". Swapping the two in the resource fails the comparison although
        // the values are unchanged.
        for (pugi::xml_attribute a : skin.attributes()) {
            const std::string n = a.name();
            if (n == "margin" || n == "left" || n == "top" || n == "right" || n == "bottom" ||
                n == "margin-x" || n == "margin-y") {
                edges += (edges.empty() ? "" : " ") + n + "=" + a.value();
            }
        }
        EXPECT_EQ(edges, c.margin);
        const QImage image = LoadImage(c.image);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
    }
    // SkinCase has no column for a second image, so the horizontal one is checked apart. at()
    // throws for an unknown name, but the loop has already found this skin through its own row.
    const pugi::xml_node scrollbar = SkinTable().at("skin_new_scrollbar");
    EXPECT_EQ(ImageName(scrollbar.attribute("hsrc").value()), "image_hscrollbar_png");
}

// Every skin's image (and a scroll bar's horizontal image) is there and cuts into whole cells;
// the image folder holds exactly the 54 images the table names.
TEST(SkinTableTest, EveryNamedImageExistsAndCutsIntoItsStates) {
    // A set, because skins may share a picture: image_vscrollbar_png serves both the skin of that
    // name and skin_new_scrollbar, and must count once.
    std::set<std::string> named;
    for (const auto& [name, skin] : SkinTable()) {
        SCOPED_TRACE(name);
        const int states = skin.attribute("states").as_int();
        // Has to come before the remainder below, which would divide by zero for a skin whose
        // states attribute is missing.
        ASSERT_GE(states, 1);
        for (const char* attribute : {"src", "hsrc"}) {
            if (!skin.attribute(attribute)) {
                continue;
            }
            const std::string image = ImageName(skin.attribute(attribute).value());
            ASSERT_FALSE(image.empty()) << "not an img: resource";
            named.insert(image);
            const QImage picture = LoadImage(image);
            ASSERT_FALSE(picture.isNull()) << image;
            // States lie side by side, so the width must divide evenly: 464 pixels in 8 states
            // gives cells of 58. A remainder would mean the states do not share one whole-pixel
            // width.
            EXPECT_EQ(picture.width() % states, 0) << image;
            // Looks at the pixel format, not at the pixels: an image with an alpha channel passes
            // even if it is opaque throughout.
            EXPECT_TRUE(picture.hasAlphaChannel()) << image;
        }
        // For image_vscrollbar_png the 44 rows give halves of 22. The height check covers src
        // alone; hsrc gets the checks in the loop above.
        if (std::string(skin.name()) == "vscrollbar" ||
            std::string(skin.name()) == "newScrollbar") {
            // Track over thumb in each cell: the cell height splits in two halves.
            EXPECT_EQ(LoadImage(ImageName(skin.attribute("src").value())).height() % 2, 0);
        }
    }
    // Counts distinct images, not skins: sharing a picture lowers the number and an hsrc picture
    // raises it, so it need not follow the number of skins.
    EXPECT_EQ(named.size(), 54u);
    std::set<std::string> files;
    for (const QString& file : ResourceFiles("img")) {
        // Dropping the last suffix brings the file name to the form ImageName returns, so the two
        // sets can be compared directly.
        files.insert(QFileInfo(file).completeBaseName().toStdString());
    }
    // Equality works in both directions: a picture that no skin names fails just as a missing one
    // does, so an image added to the folder needs a skin that uses it.
    EXPECT_EQ(files, named);
}

TEST(SkinTableTest, IconHasSquareImagesFrom16To256) {
    std::set<int> sizes;
    for (const QString& file : ResourceFiles("icon/ICON_LOGO")) {
        SCOPED_TRACE(file.toStdString());
        bool number = false;
        // The file name is the expected edge length, so 48.png must hold a 48 by 48 image. toInt
        // returns 0 for text that is no number, hence the separate flag.
        const int size = QFileInfo(file).completeBaseName().toInt(&number);
        ASSERT_TRUE(number);
        // The path is joined by hand because the listed name already has its extension, which
        // ResourcePath would add a second time.
        const QImage image(QStringLiteral(":/qv7/icon/ICON_LOGO/") + file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(size, size));
        sizes.insert(size);
    }
    // An empty or absent folder skips the loop altogether, and reading the first element of an
    // empty set below would be undefined.
    ASSERT_FALSE(sizes.empty());
    // The set orders sizes as numbers, so its ends are the smallest and the largest, whatever the
    // text order of the file names.
    EXPECT_EQ(*sizes.begin(), 16);
    EXPECT_EQ(*sizes.rbegin(), 256);
    for (int needed : {16, 32, 48, 256}) {  // tray, window icons, desktop
        EXPECT_TRUE(sizes.count(needed)) << needed;
    }
}

}  // namespace
}  // namespace qv7::test

namespace qv7::test {
namespace {

// Relative luminance from 0 for black to 1 for white; the three weights add up to 1. Each channel
// is made linear before weighting, as contrast ratios are defined on light and not on stored
// values.
double Luminance(QColor c) {
    const auto channel = [](double v) {
        v /= 255.0;
        // Channels up to 10 take the straight line (10 / 255 is about 0.0392); from 11 on the
        // power curve applies. At 255 the base is 1.055 / 1.055, so the result is exactly 1.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The "Hotkey" caption of the bottom bar is readable on the window's dark ground: a contrast of
// at least 4.5 to 1 (WCAG AA) against the background image where the switch sits.
TEST(SkinTableTest, HotkeyCaptionIsReadableOnTheBar) {
    const auto layout = LoadDocument(ResourcePath("layout", "XML_MAINWND_ENGLISH"));
    ASSERT_TRUE(layout);
    // Searches the whole tree for the name, so the switch may move to another parent without
    // breaking the test. No match gives a null node, which the next assertion catches.
    const pugi::xml_node check =
        layout->find_node([](pugi::xml_node n) {
            return std::string(n.attribute("name").value()) == "chk_enable_hotkey";
        });
    ASSERT_TRUE(check);
    const QColor text(QString::fromUtf8(check.attribute("colorText").value()));
    ASSERT_TRUE(text.isValid());
    const QImage background = LoadImage("image_bg_png");
    ASSERT_FALSE(background.isNull());
    // The switch's caption: right of the bar, below the pages (main_wnd coordinates).
    double lightest = 0;
    // Samples 70 by 25 pixels. The rectangle must stay inside the picture, which kWindowSkins
    // lists as 417 by 436, and has to be moved along with the switch if the layout changes.
    for (int y = 400; y < 425; ++y) {
        for (int x = 340; x < 410; ++x) {
            // The lightest pixel is the worst case for light text on a dark ground; an average
            // could hide a bright patch behind the caption.
            lightest = std::max(lightest, Luminance(background.pixelColor(x, y)));
        }
    }
    // The text is the numerator, so it is expected to be lighter than the ground; darker text
    // gives a ratio below 1 and fails. White on black gives 1.05 / 0.05 = 21, and white text
    // passes while the lightest pixel stays at or below about 0.183.
    const double contrast = (Luminance(text) + 0.05) / (lightest + 0.05);
    EXPECT_GE(contrast, 4.5) << text.name().toStdString();
}

}  // namespace
}  // namespace qv7::test
