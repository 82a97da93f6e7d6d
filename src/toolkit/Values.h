// Parsers for the value syntax of layouts, style classes and skin tables (see FORMAT.md, section
// "Values common to every document"), and the escaping of user text for run-time markup.
//
// Every parser returns false and leaves its output untouched when the text does not fit the
// syntax, so the caller can name the attribute in its log line.
#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QStringView>

namespace qv7 {

// Decimal or "0x" hex, optional sign, optional "dp"/"px" suffix; surrounding spaces allowed.
bool ParseInt(QStringView text, int* out);
// Lengths and coordinates of layouts, skins and menus are bounded, so that no sum of them
// overflows: ParseInt within +-kMaxLength.
inline constexpr int kMaxLength = 1 << 20;
bool ParseLength(QStringView text, int* out);

// As ParseInt, with `fallback` for text that does not parse.
int ToInt(QStringView text, int fallback);
// "0" (or empty) is false, anything else true: the toolkit's rule for boolean attributes.
bool ToBool(QStringView text);

// "#rrggbb", "#rrggbbaa" (alpha last), "rgb(r,g,b)", "rgba(r,g,b,a)". References to the colour
// table ("@color/NAME") are resolved by SUiDef::ParseColorAttr, not here.
bool ParseColor(QStringView text, QColor* out);

// "l,t,r,b"; "x,y" means x,y,x,y; one value means all four (lengths).
bool ParseEdges(QStringView text, QMargins* out);
// "a,b" into two lengths.
bool ParseIntPair(QStringView text, int* a, int* b);

// Text made safe to place inside markup that the builder parses: as element text and inside an
// attribute value in single or double quotes. `&`, `<`, `>`, `"` and `'` become entities, and
// characters XML cannot carry (controls other than tab, CR, LF) are dropped.
QString EscapeMarkup(QStringView text);

}  // namespace qv7
