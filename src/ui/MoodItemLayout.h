// The grid of generated effect buttons, as the main layout's moodwnd element describes it in its
// moodItemLayout attribute: nine fields separated by "@",
//   first x @ (unused) @ items per row @ horizontal gap @ vertical gap @
//   button class @ (unused) @ class of a button with hotkey label and of the add button @ (unused)
// for example
// "0@5@2@20@0@cls_moodbtn_english@cls_btn_add@cls_moodbtn_hk_english@cls_mood_hk_txt_english".
#pragma once

#include <QString>
#include <QStringView>

namespace pugi {
class xml_document;
}

namespace qv7 {

class SApplication;

// The attribute's name. The panel reads it from the layout document itself; the toolkit is told
// that it is the program's (DeclarePanelAttributes) so that it does not report it as unknown.
inline constexpr const char* kMoodItemLayoutAttribute = "moodItemLayout";

// Declares the panel's own layout attributes; once, when the toolkit is set up, before the main
// window is built.
void DeclarePanelAttributes(SApplication& app);

// Longest class name kept from the attribute; the rest is cut.
inline constexpr int kItemClassNameUnits = 63;

struct MoodItemLayout {
    int firstX = 3;       // x of a row's first item from the view's left edge
    int unused2 = 3;      // read, not used
    int perRow = 3;       // items per row
    int gapX = 3;         // x of an item from the right edge of the one before (negative: overlap)
    int gapY = 3;         // y of a row's first item from the bottom edge of the item before
    QString buttonClass;  // effect button without hotkey label
    QString unused7;      // read, not used
    QString hotKeyClass;  // effect button with hotkey label, and the add button
    QString unused9;      // read, not used (the hotkey label has no class)
};

// Reads the attribute into `layout`. With at least five parts the five numbers are taken (each
// read as a C integer: leading blanks, sign and digits; anything else gives 0); with at least
// nine the four class names too (cut to kItemClassNameUnits). What is not given keeps its value,
// so an empty or short attribute leaves the construction values.
void ParseMoodItemLayout(QStringView attribute, MoodItemLayout* layout);

// The moodItemLayout attribute of the first element (in document order) named "moodwnd" inside
// the document's "SOUI" element; empty when there is none.
QString FindMoodItemLayout(const pugi::xml_document& doc);

// Loads the layout resource `layoutName` ("LAYOUT:XML_MAINWND_ENGLISH"; a name without ":" is a
// LAYOUT) through the toolkit and reads its moodItemLayout into `layout`. False, with `layout`
// unchanged, when the document cannot be loaded (the toolkit has logged why).
bool LoadMoodItemLayout(const QString& layoutName, MoodItemLayout* layout);

}  // namespace qv7
