// The colours of the dark look, in one place so that every image agrees.
#pragma once

#include "imagegen/Raster.h"

namespace qv7::imagegen::palette {

inline const Color kWindowTop = Rgb(0x1e2127);     // main window, top of the gradient
inline const Color kWindowBottom = Rgb(0x131518);  // main window, bottom
inline const Color kCaptionTop = Rgb(0x272b32);    // caption band
inline const Color kCaptionBottom = Rgb(0x1c1f24);
inline const Color kWell = Rgb(0x101216);  // the page area under the tabs
inline const Color kHairline = Rgb(0xffffff, 0.07);
inline const Color kDeepLine = Rgb(0x08090a, 0.9);
inline const Color kText = Rgb(0xe4e6ea);      // drawn lettering
inline const Color kIconGrey = Rgb(0xa3a8b0);  // glyphs on dark ground

inline const Color kAccent = Rgb(0xe03241);  // the red of frames, bars and marks
inline const Color kAccentLight = Rgb(0xff5d69);
inline const Color kAccentDark = Rgb(0x9c1822);
inline const Color kPro = Rgb(0xd9a441);  // accent of the device kind 2 backgrounds
inline const Color kProLight = Rgb(0xf2c46b);

inline const Color kPillFill = Rgb(0xffffff, 0.055);  // effect button at rest
inline const Color kPillEdge = Rgb(0xffffff, 0.10);
inline const Color kPillHover = Rgb(0xffffff, 0.10);  // effect button under the pointer
inline const Color kPillHoverEdge = Rgb(0xffffff, 0.42);
inline const Color kPillBlack = Rgb(0x000000, 0.94);  // effect button pressed
inline const Color kFocusRing = Rgb(0x8fc2ff, 0.95);  // where the keyboard's focus is
inline const Color kConnected = Rgb(0x3ccf7a);        // the card is connected

// Dialogs, message boxes, menus and tips wear the board's dark look.
inline const Color kDialogBody = Rgb(0x1b1e23);
inline const Color kButtonTop = Rgb(0x3a3f47);  // dialog buttons, graphite
inline const Color kButtonBottom = Rgb(0x2c3037);
inline const Color kButtonEdge = Rgb(0xffffff, 0.16);
inline const Color kButtonHot = kAccent;
inline const Color kLightSliderHot = Rgb(0x4f86cc);  // the sliders for light backgrounds
inline const Color kEditFill = Rgb(0x111317);
inline const Color kEditEdge = Rgb(0x4a5260);

inline const Color kMenuFill = Rgb(0x23262c);
inline const Color kMenuEdge = Rgb(0x3f444d);
inline const Color kTipFill = Rgb(0x2b2f36);
inline const Color kTipEdge = Rgb(0x5d6573);

}  // namespace qv7::imagegen::palette
