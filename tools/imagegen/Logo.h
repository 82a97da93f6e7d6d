// The program's mark (the icon's picture) and the drawn lettering of its name, shared by the icon
// files and the caption band of the main window backgrounds.
#pragma once

#include "imagegen/Raster.h"

namespace qv7::imagegen {

// The mark in the square (x, y, size); `accent` colours its level bars.
void DrawLogo(Canvas& canvas, double x, double y, double size, Color accent, Color accentLight);
// "BRIVELO QV7" in stroked capitals `height` pixels high, left edge x, top y; "QV7" in `accent`.
void DrawWordmark(Canvas& canvas, double x, double y, double height, Color accent);

}  // namespace qv7::imagegen
