// The markup of one generated item of an effect page: a container window placed on the grid of
// MoodItemLayout, holding an effect button (with or without its hotkey label) or the add button,
// and the strip that closes a long page.
//
// Every text that comes from outside the program (effect names, hotkey texts, class names of the
// layout) is escaped, so that a name holding "<", "&" or quotes shows as written and cannot add
// elements or attributes.
#pragma once

#include "ui/MoodItemLayout.h"

#include <QString>

namespace qv7 {

// Position of an item in the toolkit's position syntax: a prefix ("" absolute, "[" from the
// previous sibling's right or bottom edge, "{" from its left or top edge) and a value per axis.
struct ItemPosition {
    QString xPrefix;
    int x = 0;
    QString yPrefix;
    int y = 0;

    QString Pos() const;  // "x,y" as the pos attribute takes it
};

// Where the item in `column` (counted over the whole page, from 0) goes. The first item of a row
// starts at firstX below the item before (gapY); the others follow the item before on its right
// (gapX) with the same top. A perRow below 1 counts as 1: one item per row.
ItemPosition PlaceItem(const MoodItemLayout& layout, int column);

// Markup A (no hotkey text) or B (with the hotkey text under the button, in the label named
// kHotKeyLabelName; dimmed, with `hotKeyTip` on hover, for a hotkey that does not fire).
QString EffectItemMarkup(const MoodItemLayout& layout, const ItemPosition& pos, int id,
                         const QString& name, const QString& hotKeyText,
                         const QString& hotKeyTip = QString(), bool hotKeyDimmed = false);

inline constexpr const char* kHotKeyLabelName = "hotkey_label";
// The label's colour, as it fires or not.
inline constexpr const char* kHotKeyLabelColor = "@color/gray";
inline constexpr const char* kHotKeyLabelDimmedColor = "@color/dimgray";
// Markup C: the "+" button that adds a custom effect.
QString AddButtonMarkup(const MoodItemLayout& layout, const ItemPosition& pos, int id);
// A full-width strip 20 pixels high, under the last item of a page of kSpacerMinItems or more.
QString SpacerMarkup();

inline constexpr int kSpacerMinItems = 24;

}  // namespace qv7
