#include "imagegen/SkinImages.h"

#include "imagegen/Logo.h"
#include "imagegen/Palette.h"
#include "imagegen/PngEncoder.h"
#include "imagegen/Raster.h"

#include <cmath>

namespace qv7::imagegen {
namespace {

using namespace palette;

// A one-pixel line just inside a shape's edge.
Distance Border(const Distance& shape, double width = 1.0) {
    return Outline(Grow(shape, -width / 2), width);
}

Color Lighter(Color c, double amount) {
    return Mix(c, WithAlpha(Rgb(0xffffff), c.a), amount);
}

// ---- window backgrounds -------------------------------------------------------------------

// Translucent shadow around every window: the nine-patch keeps 5, 3, 5 and 7 pixels of edge,
// so it falls off over that width, a little more below than above.
void PaintShadow(Canvas& c, const Cell& cell) {
    const Distance body = RoundedRect(5, 4.5, cell.w - 10, cell.h - 11.5, 4);
    c.FillSoft(body, Solid(Rgb(0x000000)), 0.5, 6.0, 0.55);
}

// Geometry of the main window that the background is drawn around (main_wnd's coordinates):
// caption band 54 high, tab headers from y 66, pages from y 90 to 389 between x 11 and 411.
constexpr double kCaptionHeight = 54;
constexpr double kPagesLeft = 11, kPagesTop = 90, kPagesRight = 411, kPagesBottom = 389;

void PaintMainWindow(Canvas& c, const Cell& cell, Color accent, Color accentLight, bool detailed) {
    const Distance window = RoundedRect(0, 0, cell.w, cell.h, 4);
    c.Fill(window, VerticalGradient(0, kWindowTop, cell.h, kWindowBottom));
    c.Fill(Intersect(window, HalfPlane(0, 1, kCaptionHeight)),
           VerticalGradient(0, kCaptionTop, kCaptionHeight, kCaptionBottom));
    c.Fill(Border(window), Solid(kHairline));
    c.Fill(Segment(1, kCaptionHeight - 0.5, cell.w - 1, kCaptionHeight - 0.5, 1), Solid(kDeepLine));
    c.Fill(Segment(1, kCaptionHeight + 0.5, cell.w - 1, kCaptionHeight + 0.5, 1), Solid(kHairline));
    // A short accent under the mark ties the caption to the red of the controls.
    c.Fill(Segment(14, kCaptionHeight - 1.5, 40, kCaptionHeight - 1.5, 2), Solid(accent));

    DrawLogo(c, 14, 14, 26, accent, accentLight);
    DrawWordmark(c, 50, 21.5, 11, accent);

    if (detailed) {
        // The well the effect pages sit in; the selected tab header shares its colour.
        const Distance well = RoundedRect(kPagesLeft, kPagesTop, kPagesRight - kPagesLeft,
                                          kPagesBottom - kPagesTop, 5);
        c.Fill(well, Solid(kWell));
        c.Fill(Border(well), Solid(Rgb(0xffffff, 0.05)));
        c.Fill(Intersect(Grow(well, -1), HalfPlane(0, 1, kPagesTop + 4)),
               VerticalGradient(kPagesTop, Rgb(0x000000, 0.35), kPagesTop + 4, Rgb(0x000000, 0.0)));
    }
}

void PaintMainBackground(Canvas& c, const Cell& cell) {
    PaintMainWindow(c, cell, kAccent, kAccentLight, true);
}
void PaintMainBackgroundPlain(Canvas& c, const Cell& cell) {
    PaintMainWindow(c, cell, kAccent, kAccentLight, false);
}
void PaintProBackground(Canvas& c, const Cell& cell) {
    PaintMainWindow(c, cell, kPro, kProLight, true);
}
void PaintProBackgroundPlain(Canvas& c, const Cell& cell) {
    PaintMainWindow(c, cell, kPro, kProLight, false);
}

// Dialog background: a dark title band of 30 rows whose last row is a red line (the nine-patch
// keeps the top 31 rows; the dialogs' bodies start at row 30), then the dark body.
void PaintDialogBackground(Canvas& c, const Cell& cell) {
    c.Fill(RoundedRect(0, 0, cell.w, cell.h, 0), Solid(kDialogBody));
    c.Fill(RoundedRect(0, 0, cell.w, 29, 0), VerticalGradient(0, kCaptionTop, 29, kCaptionBottom));
    c.Fill(RoundedRect(0, 29, cell.w, 1, 0), Solid(kAccent));
}

// ---- caption buttons ----------------------------------------------------------------------

Distance CrossGlyph(double cx, double cy, double half, double stroke) {
    return Union(Segment(cx - half, cy - half, cx + half, cy + half, stroke),
                 Segment(cx - half, cy + half, cx + half, cy - half, stroke));
}
Distance MinusGlyph(double cx, double cy, double half, double stroke) {
    return Segment(cx - half, cy, cx + half, cy, stroke);
}

// Caption buttons: a light glyph at rest, on hover and pushed a red plate under a white glyph.
void PaintCaptionButton(Canvas& c, const Cell& cell, const Distance& glyph, const Distance& plate,
                        Color restingGlyph) {
    switch (cell.state) {
        case 0:
            c.Fill(glyph, Solid(restingGlyph));
            break;
        case 1:
            c.Fill(plate, Solid(kAccent));
            c.Fill(glyph, Solid(Rgb(0xffffff)));
            break;
        default:
            c.Fill(plate, Solid(kAccentDark));
            c.Fill(glyph, Solid(Rgb(0xe6e6e6)));
            break;
    }
}

// Main window caption (30 x 30 cells): the plate is a disc.
void PaintMainCaptionButton(Canvas& c, const Cell& cell, bool cross) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    PaintCaptionButton(c, cell, cross ? CrossGlyph(cx, cy, 4.5, 1.6) : MinusGlyph(cx, cy, 5, 1.6),
                       Circle(cx, cy, 11), kIconGrey);
}
// A caption menu button (30 x 30 cells): three short bars on the caption plate.
void PaintMenuButtonLarge(Canvas& c, const Cell& cell) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const Distance bars = Union(Segment(cx - 5, cy - 4, cx + 5, cy - 4, 1.6),
                                Union(Segment(cx - 5, cy, cx + 5, cy, 1.6),
                                      Segment(cx - 5, cy + 4, cx + 5, cy + 4, 1.6)));
    PaintCaptionButton(c, cell, bars, Circle(cx, cy, 11), kIconGrey);
}

// A drop-down box (normal, hover, pushed, disabled; 40 x 24 cells, edges 4): a dark field with
// a small down arrow on the right.
void PaintComboBox(Canvas& c, const Cell& cell) {
    const Distance field = RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, 3);
    c.Fill(field, Solid(cell.state == 2 ? kPillBlack : Rgb(0xffffff, 0.06)));
    c.Fill(Border(field), Solid(cell.state == 1 ? kAccent : Rgb(0xffffff, 0.18)));
    const double ax = cell.x + cell.w - 10, ay = cell.h / 2;
    const Distance arrow = Union(Segment(ax - 3.5, ay - 1.5, ax, ay + 2, 1.4),
                                 Segment(ax, ay + 2, ax + 3.5, ay - 1.5, 1.4));
    c.Fill(arrow, Solid(cell.state == 3 ? Rgb(0xffffff, 0.25) : kIconGrey));
}

void PaintCloseButtonLarge(Canvas& c, const Cell& cell) {
    PaintMainCaptionButton(c, cell, true);
}
void PaintMinimizeButtonLarge(Canvas& c, const Cell& cell) {
    PaintMainCaptionButton(c, cell, false);
}

// Dialog caption (38 x 25 cells, on the 30-row title band): the plate is a rounded square.
void PaintDialogCaptionButton(Canvas& c, const Cell& cell, bool cross) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2 + 1;
    PaintCaptionButton(c, cell, cross ? CrossGlyph(cx, cy, 4, 1.5) : MinusGlyph(cx, cy, 4.5, 1.5),
                       RoundedRect(cell.x + 7, cell.y + 3, cell.w - 14, cell.h - 4, 3),
                       Rgb(0xc9cdd3));
}
void PaintCloseButtonSmall(Canvas& c, const Cell& cell) {
    PaintDialogCaptionButton(c, cell, true);
}
void PaintMinimizeButtonSmall(Canvas& c, const Cell& cell) {
    PaintDialogCaptionButton(c, cell, false);
}

// ---- tabs -----------------------------------------------------------------------------------

// Tab headers (58 x 24 cells; normal, hover, selected, disabled). The shapes run past the
// bottom edge so that only the top corners are round; the selected tab has the colour of the
// page well below it and a red top edge.
void PaintTab(Canvas& c, const Cell& cell) {
    switch (cell.state) {
        case 1:
            c.Fill(RoundedRect(cell.x + 1, 3, cell.w - 2, cell.h + 6, 4),
                   Solid(Rgb(0xffffff, 0.045)));
            break;
        case 2: {
            const Distance tab = RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h + 6, 4);
            c.Fill(tab, Solid(kWell));
            c.Fill(Border(tab), Solid(Rgb(0xffffff, 0.06)));
            c.Fill(Intersect(tab, HalfPlane(0, 1, 2.5)), Solid(kAccent));
            break;
        }
        default:
            break;  // normal and disabled headers are bare text on the window
    }
}

// Separator between tab headers: a hairline that fades out at both ends.
void PaintTabSeparator(Canvas& c, const Cell& cell) {
    c.Blend([&](double, double y) { return 1.0 - std::abs(y - cell.h / 2) / (cell.h / 2); },
            Solid(Rgb(0xffffff, 0.22)));
}

// ---- effect buttons ------------------------------------------------------------------------

// The five states of an effect button: 0 a faint grey pill, 1 the same lit with a light frame
// (hover), 2 a black pill (pushed), 3 a dimmer pill (disabled), 4 the playing mark: a red frame
// over a red glow, drawn over the state's picture, so that it stays what the eye finds and never
// looks like hover.
void PaintPillState(Canvas& c, const Distance& pill, int state, double frameWidth) {
    switch (state) {
        case 0:
            c.Fill(pill, Solid(kPillFill));
            c.Fill(Border(pill), Solid(kPillEdge));
            break;
        case 1:
            c.Fill(pill, Solid(kPillHover));
            c.Fill(Border(pill, frameWidth), Solid(kPillHoverEdge));
            break;
        case 2:
            c.Fill(pill, Solid(kPillBlack));
            c.Fill(Border(pill), Solid(Rgb(0xffffff, 0.05)));
            break;
        case 3:
            c.Fill(pill, Solid(WithAlpha(kPillFill, kPillFill.a * 0.5)));
            break;
        default:
            c.Fill(pill, Solid(WithAlpha(kAccent, 0.14)));
            c.Fill(Border(pill, frameWidth + 0.6), Solid(kAccent));
            break;
    }
}

// Chinese board (94 x 50 cells, edges 1): buttons are 101 wide but overlap their neighbour by
// 27 pixels, so the pill keeps clear of the cell's sides.
void PaintPillNarrow(Canvas& c, const Cell& cell) {
    PaintPillState(c, RoundedRect(cell.x + 16, 4, cell.w - 32, cell.h - 8, 11), cell.state, 1.2);
}

// English board (86 x 50 cells, 21 fixed pixels left and right): a capsule whose round ends lie
// in the fixed edges, so it stays round at any width.
void PaintPillWide(Canvas& c, const Cell& cell) {
    PaintPillState(c, RoundedRect(cell.x + 1, 3, cell.w - 2, cell.h - 6, 20), cell.state, 1.3);
}

// The second black-blue style: full-cell rounded buttons for tightly packed grids.
void PaintPillFull(Canvas& c, const Cell& cell) {
    PaintPillState(c, RoundedRect(cell.x + 2, 3, cell.w - 4, cell.h - 6, 8), cell.state, 1.2);
}

// Plain raised buttons with white text (94 x 50 cells, edges 6).
void PaintCommonButton(Canvas& c, const Cell& cell) {
    const Distance shape = RoundedRect(cell.x + 1.5, 1.5, cell.w - 3, cell.h - 3, 5);
    const Color top = cell.state == 2 ? Rgb(0x1a1c20) : Lighter(Rgb(0x3a3f47), cell.state * 0.08);
    const Color bottom = cell.state == 2 ? Rgb(0x24272d) : Rgb(0x2a2e35);
    c.Fill(shape, VerticalGradient(0, top, cell.h, bottom));
    c.Fill(Border(shape), Solid(cell.state == 1 ? kAccent : Rgb(0xffffff, 0.10)));
}

// ---- playing bar, stop and mute -------------------------------------------------------------

void PaintProgressTrough(Canvas& c, const Cell&) {
    c.Blend([](double, double) { return 1.0; }, Solid(Rgb(0xffffff, 0.08)));
}

// Vertical gradients of 110 rows: drawn squeezed into a 3-pixel bar they give an even colour.
void PaintProgressRed(Canvas& c, const Cell& cell) {
    c.Blend([](double, double) { return 1.0; }, VerticalGradient(0, kAccentLight, cell.h, kAccent));
}
void PaintProgressWhite(Canvas& c, const Cell& cell) {
    c.Blend([](double, double) { return 1.0; },
            VerticalGradient(0, Rgb(0xffffff), cell.h, Rgb(0xb8bcc3)));
}

// Round transport buttons: a disc with a glyph; hover gives a red ring, pushed a black disc.
void PaintRoundButton(Canvas& c, const Cell& cell, const Distance& glyph) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const double r = cell.w / 2 - 1;
    const Distance disc = Circle(cx, cy, r);
    switch (cell.state) {
        case 0:
            c.Fill(disc, Solid(Rgb(0xffffff, 0.06)));
            c.Fill(Border(disc), Solid(Rgb(0xffffff, 0.18)));
            c.Fill(glyph, Solid(Rgb(0xc0c0c0)));
            break;
        case 1:
            c.Fill(disc, Solid(Rgb(0xffffff, 0.08)));
            c.Fill(Border(disc, 1.3), Solid(kAccent));
            c.Fill(glyph, Solid(Rgb(0xffffff)));
            break;
        default:
            c.Fill(disc, Solid(kPillBlack));
            c.Fill(Border(disc, 1.3), Solid(kAccentDark));
            c.Fill(glyph, Solid(kAccent));
            break;
    }
}

void PaintStopButton(Canvas& c, const Cell& cell) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const double half = cell.w * 0.15;
    PaintRoundButton(c, cell, RoundedRect(cx - half, cy - half, 2 * half, 2 * half, 1.5));
}

void PaintMuteButton(Canvas& c, const Cell& cell) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const double u = cell.w / 26;
    const Distance body = Union(RoundedRect(cx - 6 * u, cy - 2.5 * u, 3 * u, 5 * u, 0.5),
                                ConvexPolygon({{cx - 3.5 * u, cy - 2.5 * u},
                                               {cx + 0.5 * u, cy - 6 * u},
                                               {cx + 0.5 * u, cy + 6 * u},
                                               {cx - 3.5 * u, cy + 2.5 * u}}));
    const Distance wave = Intersect(Outline(Circle(cx + 0.5 * u, cy, 4.5 * u), 1.4 * u),
                                    HalfPlane(-1, 0, -(cx + 2.5 * u)));
    PaintRoundButton(c, cell, Union(body, wave));
}

// ---- sliders --------------------------------------------------------------------------------

// Four states everywhere below: normal, hover, pushed, disabled.
struct TroughColours {
    Color fill, edge, disabledFill;
};
const TroughColours kDarkTrough{Rgb(0x0a0b0d), Rgb(0xffffff, 0.09), Rgb(0x1b1d21)};
const TroughColours kLightTrough{Rgb(0xdfe4ea), Rgb(0x9fb0c4), Rgb(0xeef0f3)};

void PaintTrough(Canvas& c, const Cell& cell, const TroughColours& colours, double radius) {
    const Distance shape = RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, radius);
    const bool disabled = cell.state == 3;
    c.Fill(shape, Solid(disabled ? colours.disabledFill : colours.fill));
    const double edgeBoost = disabled ? -0.5 : cell.state * 0.35;
    Color edge = colours.edge;
    edge.a = Clamp01(edge.a * (1 + edgeBoost));
    c.Fill(Border(shape), Solid(edge));
}

void PaintBar(Canvas& c, const Cell& cell, Color top, Color bottom, double radius) {
    const Distance shape = RoundedRect(cell.x + 1, 1, cell.w - 2, cell.h - 2, radius);
    if (cell.state == 3) {
        c.Fill(shape, Solid(Rgb(0x5a5e65)));
        return;
    }
    const double lift = cell.state * 0.10;
    c.Fill(shape, VerticalGradient(1, Lighter(top, lift), cell.h - 1, Lighter(bottom, lift)));
}

void PaintThumb(Canvas& c, const Cell& cell, Color accent, Color ring) {
    const double cx = cell.x + cell.w / 2, cy = cell.y + cell.h / 2;
    const Distance knob = Circle(cx, cy, cell.w / 2 - 1);
    switch (cell.state) {
        case 0:
            c.Fill(knob, VerticalGradient(cell.y, Rgb(0xf4f5f7), cell.y + cell.h, Rgb(0xc3c6cc)));
            c.Fill(Border(knob), Solid(ring));
            c.Fill(Circle(cx, cy, 2), Solid(accent));
            break;
        case 1:
            c.Fill(knob, Solid(Rgb(0xffffff)));
            c.Fill(Border(knob), Solid(ring));
            c.Fill(Circle(cx, cy, 2.5), Solid(accent));
            break;
        case 2:
            c.Fill(knob, Solid(accent));
            c.Fill(Border(knob), Solid(ring));
            c.Fill(Circle(cx, cy, 2), Solid(Rgb(0xffffff)));
            break;
        default:
            c.Fill(knob, Solid(Rgb(0x7d8188)));
            c.Fill(Border(knob), Solid(ring));
            break;
    }
}

void PaintSliderTrough(Canvas& c, const Cell& cell) {
    PaintTrough(c, cell, kDarkTrough, 2);
}
void PaintSliderBar(Canvas& c, const Cell& cell) {
    PaintBar(c, cell, kAccentLight, kAccent, 1.5);
}
void PaintSliderThumb(Canvas& c, const Cell& cell) {
    PaintThumb(c, cell, kAccent, Rgb(0x000000, 0.55));
}
void PaintLightSliderTrough(Canvas& c, const Cell& cell) {
    PaintTrough(c, cell, kLightTrough, 2);
}
void PaintLightSliderBar(Canvas& c, const Cell& cell) {
    PaintBar(c, cell, Rgb(0x6a9ddc), kLightSliderHot, 1.5);
}
void PaintLightSliderThumb(Canvas& c, const Cell& cell) {
    PaintThumb(c, cell, kLightSliderHot, Rgb(0x58708f, 0.7));
}
void PaintThinTrough(Canvas& c, const Cell& cell) {
    PaintTrough(c, cell, kDarkTrough, 2);
}
void PaintThinBar(Canvas& c, const Cell& cell) {
    PaintBar(c, cell, kAccentLight, kAccent, 1.5);
}
void PaintRingThumb(Canvas& c, const Cell& cell) {
    PaintThumb(c, cell, kAccent, WithAlpha(kAccent, cell.state == 3 ? 0.3 : 0.9));
}
void PaintLightTrough(Canvas& c, const Cell& cell) {
    PaintTrough(c, cell, kLightTrough, 2);
}
void PaintBlueBar(Canvas& c, const Cell& cell) {
    PaintBar(c, cell, Rgb(0x6a9ddc), kLightSliderHot, 1.5);
}

// ---- switches and focus ----------------------------------------------------------------------

// The hotkey switch (24 x 12 cells): states 0..3 off (normal, hover, pushed, disabled), 4..7 on.
void PaintSwitch(Canvas& c, const Cell& cell) {
    const bool on = cell.state >= 4;
    const int look = cell.state % 4;
    const Distance track = RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, cell.h / 2);
    const double knobX = on ? cell.x + cell.w - cell.h / 2 : cell.x + cell.h / 2;
    const Distance knob = Circle(knobX, cell.h / 2, cell.h / 2 - 1.8);
    if (on) {
        const Color fill = look == 3   ? Rgb(0x5c2a2e)
                           : look == 2 ? kAccentDark
                           : look == 1 ? kAccentLight
                                       : kAccent;
        c.Fill(track, Solid(fill));
        c.Fill(knob, Solid(look == 3 ? Rgb(0x9a9a9a) : Rgb(0xffffff)));
    } else {
        c.Fill(track, Solid(look == 3 ? Rgb(0x202328) : Rgb(0x2a2e35)));
        c.Fill(Border(track), Solid(Rgb(0xffffff, look == 3 ? 0.06 : 0.14 + 0.07 * look)));
        const Color knobColour = look == 3   ? Rgb(0x5d6168)
                                 : look == 2 ? Rgb(0xdfe2e6)
                                 : look == 1 ? Rgb(0xc4c8ce)
                                             : kIconGrey;
        c.Fill(knob, Solid(knobColour));
    }
}

// Focus indication of the hotkey switch (16 x 16 cells): a soft glow without hard edges, since
// an image list is drawn stretched over the whole control.
void PaintFocusGlow(Canvas& c, const Cell& cell) {
    const Distance area = RoundedRect(cell.x + 1, 1, cell.w - 2, cell.h - 2, 5);
    c.FillSoft(area, Solid(Rgb(0xffffff)), 1.0, 1.5, 0.05 + 0.03 * cell.state);
    // The glow alone is too faint to find: a ring says where the keys go.
    c.Fill(Border(RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, 5), 1.2),
           Solid(kFocusRing));
}

// Whether the card is connected (12 x 12 cells): 0 and 1 an empty grey ring (not connected),
// 2 a green dot (connected). It sits beside the card's accent in the caption.
void PaintCardState(Canvas& c, const Cell& cell) {
    const double cx = cell.x + cell.w / 2, cy = cell.h / 2;
    if (cell.state == 2) {
        c.Fill(Circle(cx, cy, 4.5), Solid(kConnected));
        c.Fill(Border(Circle(cx, cy, 5.5), 1.0), Solid(Rgb(0xffffff, 0.25)));
    } else {
        c.Fill(Border(Circle(cx, cy, 4.5), 1.4), Solid(kIconGrey));
    }
}

// The keyboard's focus (24 x 24, edges 6): a light ring, rounded like the pills, that reads on
// the dark board and over every state of a control.
void PaintFocusRing(Canvas& c, const Cell& cell) {
    c.Fill(Border(RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, 6), 1.6),
           Solid(kFocusRing));
}

// ---- dialogs ---------------------------------------------------------------------------------

// Dialog buttons (58 x 34 cells): graphite on the dark body. 0..3 normal, hover, pushed,
// disabled; 4..7 the same for the default button, with a red frame.
void PaintDialogButton(Canvas& c, const Cell& cell) {
    const int look = cell.state % 4;
    const bool emphasised = cell.state >= 4;
    const Distance shape = RoundedRect(cell.x + 0.5, 0.5, cell.w - 1, cell.h - 1, 4);
    Color top = kButtonTop, bottom = kButtonBottom, edge = kButtonEdge;
    switch (look) {
        case 1:
            top = Rgb(0x454b54);
            bottom = Rgb(0x353a42);
            edge = kAccentLight;
            break;
        case 2:
            top = Rgb(0x1c1f24);
            bottom = Rgb(0x262a30);
            edge = kAccentDark;
            break;
        case 3:
            top = bottom = Rgb(0x272a30);
            edge = Rgb(0xffffff, 0.06);
            break;
        default:
            break;
    }
    c.Fill(shape, VerticalGradient(0, top, cell.h, bottom));
    c.Fill(Border(shape, emphasised && look != 3 ? 1.6 : 1.0),
           Solid(emphasised && look != 3 ? kButtonHot : edge));
    if (look != 2 && look != 3) {
        c.Fill(Segment(cell.x + 4, 1.5, cell.x + cell.w - 4, 1.5, 1), Solid(Rgb(0xffffff, 0.08)));
    }
}

void PaintEditFrame(Canvas& c, const Cell& cell) {
    const Distance shape = RoundedRect(0.5, 0.5, cell.w - 1, cell.h - 1, 2);
    c.Fill(shape, Solid(kEditFill));
    c.Fill(Border(shape), Solid(kEditEdge));
    c.Fill(Segment(2, 1.5, cell.w - 2, 1.5, 1), Solid(Rgb(0x000000, 0.35)));
}

// Tip bubble with its tail at the bottom left: the window's bottom-left corner is the point the
// tip speaks about. The nine-patch keeps 30 columns left (the tail), 17 rows below.
void PaintTipBubble(Canvas& c, const Cell& cell) {
    const Distance body = RoundedRect(0.5, 0.5, cell.w - 1, cell.h - 11, 5);
    const Distance tail = ConvexPolygon({{12, cell.h - 12}, {26, cell.h - 12}, {4, cell.h - 1}});
    const Distance bubble = Union(body, tail);
    c.Fill(bubble, Solid(kTipFill));
    c.Fill(Border(bubble), Solid(kTipEdge));
}

void PaintTipPlate(Canvas& c, const Cell& cell) {
    const Distance plate = RoundedRect(0.5, 0.5, cell.w - 1, cell.h - 1, 4);
    c.Fill(plate, Solid(kTipFill));
    c.Fill(Border(plate), Solid(kTipEdge));
}

// ---- menus -----------------------------------------------------------------------------------

void PaintMenuFrame(Canvas& c, const Cell& cell) {
    const Distance frame = RoundedRect(0.5, 0.5, cell.w - 1, cell.h - 1, 4);
    c.Fill(frame, Solid(kMenuFill));
    c.Fill(Border(frame), Solid(kMenuEdge));
}

// Menu items (100 x 26 cells; left 25 columns and 2 rows top and bottom fixed): nothing at rest,
// a red band under the white hover text. Square ends, since the right edge is stretched.
void PaintMenuItem(Canvas& c, const Cell& cell) {
    if (cell.state == 1) {
        c.Fill(RoundedRect(cell.x, 2, cell.w, cell.h - 4, 0),
               VerticalGradient(2, kAccentLight, cell.h - 2, kAccent));
    }
}

void PaintMenuArrow(Canvas& c, const Cell& cell) {
    const double cx = cell.x + cell.w / 2, cy = cell.h / 2;
    const Distance chevron =
        Union(Segment(cx - 2, cy - 4, cx + 2, cy, 1.5), Segment(cx + 2, cy, cx - 2, cy + 4, 1.5));
    c.Fill(chevron, Solid(cell.state == 1 ? Rgb(0xffffff) : kIconGrey));
}

// ---- scroll bars -----------------------------------------------------------------------------

// Each cell (normal, hover, pushed) holds the track in its first half and the thumb in its
// second half, both drawn nine-patch with 4 fixed pixels: upper and lower half of a vertical
// bar's cell, and likewise of a horizontal bar's cell, whose length runs across.
void PaintScrollParts(Canvas& c, const Cell& cell, bool vertical, Color base) {
    const double half = cell.h / 2;
    const Distance track = vertical ? RoundedRect(cell.x + 2, 1, cell.w - 4, half - 2, 2)
                                    : RoundedRect(cell.x + 1, 2, cell.w - 2, half - 4, 2);
    const Distance thumb = vertical ? RoundedRect(cell.x + 2, half + 1, cell.w - 4, half - 2, 2)
                                    : RoundedRect(cell.x + 1, half + 2, cell.w - 2, half - 4, 2);
    c.Fill(track, Solid(WithAlpha(base, base.a * (0.25 + 0.1 * cell.state))));
    c.Fill(thumb, Solid(cell.state == 2 ? kAccent : WithAlpha(base, base.a * (1 + cell.state))));
}
void PaintVScrollBar(Canvas& c, const Cell& cell) {
    PaintScrollParts(c, cell, true, Rgb(0xffffff, 0.17));
}
void PaintHScrollBar(Canvas& c, const Cell& cell) {
    PaintScrollParts(c, cell, false, Rgb(0xffffff, 0.17));
}
void PaintVScrollBarLight(Canvas& c, const Cell& cell) {
    PaintScrollParts(c, cell, true, Rgb(0x000000, 0.22));
}
void PaintHScrollBarLight(Canvas& c, const Cell& cell) {
    PaintScrollParts(c, cell, false, Rgb(0x000000, 0.22));
}

}  // namespace

const std::vector<ImageSpec>& SkinImageSpecs() {
    static const std::vector<ImageSpec> specs = {
        {"image_shadow_png", 210, 143, 1, PaintShadow},
        {"image_bg_png", 417, 436, 1, PaintMainBackground},
        {"image_bg1_png", 417, 436, 1, PaintMainBackgroundPlain},
        {"image_pro_bg", 417, 436, 1, PaintProBackground},
        {"image_pro_bg1", 417, 436, 1, PaintProBackgroundPlain},
        {"image_bg_dlg_png", 25, 66, 1, PaintDialogBackground},
        {"image_btn_close0_png", 90, 30, 3, PaintCloseButtonLarge},
        {"image_btn_menu0_png", 90, 30, 3, PaintMenuButtonLarge},
        {"image_combobox_png", 160, 24, 4, PaintComboBox},
        {"image_btn_minimize0_png", 90, 30, 3, PaintMinimizeButtonLarge},
        {"image_btn_close_png", 114, 25, 3, PaintCloseButtonSmall},
        {"image_btn_minimize_png", 114, 25, 3, PaintMinimizeButtonSmall},
        {"image_tab_skin_png", 232, 24, 4, PaintTab},
        {"image_split_v_png", 1, 13, 1, PaintTabSeparator},
        {"image_btn_check_black_blue_png", 470, 50, 5, PaintPillNarrow},
        {"image_btn_check_black_blue1_png", 430, 50, 5, PaintPillWide},
        {"image_btn_check_black_blue2_png", 470, 50, 5, PaintPillFull},
        {"image_btn_common_png", 282, 50, 3, PaintCommonButton},
        {"image_split_png", 5, 3, 1, PaintProgressTrough},
        {"image_progress_vertical_bg_png", 2, 110, 1, PaintProgressRed},
        {"image_progress_vertical_bar_png", 2, 110, 1, PaintProgressWhite},
        {"image_btn_stop_png", 78, 26, 3, PaintStopButton},
        {"image_btn_stop0_png", 90, 30, 3, PaintStopButton},
        {"image_btn_mute_png", 78, 26, 3, PaintMuteButton},
        {"image_slider_bg_png", 80, 8, 4, PaintSliderTrough},
        {"image_slider_pos_png", 68, 8, 4, PaintSliderBar},
        {"image_slider_thumb_png", 60, 15, 4, PaintSliderThumb},
        {"image_slider_white_bg_png", 80, 8, 4, PaintLightSliderTrough},
        {"image_slider_white_bar_png", 68, 8, 4, PaintLightSliderBar},
        {"image_slider_white_thumb_png", 60, 15, 4, PaintLightSliderThumb},
        {"image_progress_bg_png", 80, 10, 4, PaintSliderTrough},
        {"image_progress_bar_png", 68, 10, 4, PaintSliderBar},
        {"image_progress1_bg_png", 20, 8, 1, PaintThinTrough},
        {"image_progress1_bar_png", 20, 8, 1, PaintThinBar},
        {"image_progress_bg2_png", 20, 6, 1, PaintLightTrough},
        {"image_progress_bar2_png", 20, 6, 1, PaintBlueBar},
        {"image_progress3_bg_png", 80, 6, 4, PaintThinTrough},
        {"image_progress3_bar_png", 68, 6, 4, PaintThinBar},
        {"image_progress3_thumb_png", 60, 15, 4, PaintRingThumb},
        {"image_btn_chkswitch_png", 192, 12, 8, PaintSwitch},
        {"image_dropbtn_png", 48, 16, 3, PaintFocusGlow},
        {"image_focus_ring_png", 24, 24, 1, PaintFocusRing},
        {"image_card_state_png", 36, 12, 3, PaintCardState},
        {"image_btn_check_white_blue_png", 464, 34, 8, PaintDialogButton},
        {"image_edit_bk_png", 258, 23, 1, PaintEditFrame},
        {"image_tip2_bg_png", 101, 44, 1, PaintTipBubble},
        {"image_tip_bg_png", 40, 30, 1, PaintTipPlate},
        {"image_bg_round_white_png", 16, 14, 1, PaintMenuFrame},
        {"image_menu_item_png", 200, 26, 2, PaintMenuItem},
        {"image_menu_arrow_png", 32, 16, 2, PaintMenuArrow},
        {"image_vscrollbar_png", 24, 44, 3, PaintVScrollBar},
        {"image_hscrollbar_png", 132, 16, 3, PaintHScrollBar},
        {"image_vscrollbar_white_png", 24, 44, 3, PaintVScrollBarLight},
        {"image_hscrollbar_white_png", 132, 16, 3, PaintHScrollBarLight},
    };
    return specs;
}

QByteArray RenderSkinImage(const ImageSpec& image) {
    Canvas canvas(image.width, image.height);
    const int cellWidth = image.width / image.states;
    for (int state = 0; state < image.states; ++state) {
        canvas.SetClip(state * cellWidth, 0, cellWidth, image.height);
        image.paint(canvas,
                   Cell{static_cast<double>(state * cellWidth), 0.0, static_cast<double>(cellWidth),
                        static_cast<double>(image.height), state});
    }
    return EncodePng(image.width, image.height, canvas.ToRgba8());
}

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 60, 64, 72, 96, 128, 256};
    return sizes;
}

QByteArray RenderIcon(int size) {
    Canvas canvas(size, size);
    DrawLogo(canvas, 0, 0, size, kAccent, kAccentLight);
    return EncodePng(size, size, canvas.ToRgba8());
}

QString SkinImagePath(const char* name) {
    return QStringLiteral("img/%1.png").arg(QString::fromLatin1(name));
}

QString IconPath(int size) {
    return QStringLiteral("icon/ICON_LOGO/%1.png").arg(size);
}

std::vector<OutputFile> RenderAll() {
    std::vector<OutputFile> files;
    for (const ImageSpec& image : SkinImageSpecs()) {
        files.push_back({SkinImagePath(image.name), RenderSkinImage(image)});
    }
    for (int size : IconSizes()) {
        files.push_back({IconPath(size), RenderIcon(size)});
    }
    return files;
}

}  // namespace qv7::imagegen
