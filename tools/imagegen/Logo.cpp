/*
 * Builds the program's mark and its lettering from distance functions, which the canvas fills with
 * gradients or plain colours. The mark is layered by the order of its fills: the tile, a faint
 * rim, then three or five level bars. For the lettering, Glyphs joins the strokes of a word into
 * one shape while a pen moves on by the advance each letter returns, and the shape is filled only
 * when the word is complete. Up to a size of 48 the bars are rounded to whole pixels.
 */
#include "imagegen/Logo.h"

#include "imagegen/Palette.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace qv7::imagegen {
namespace {

// Snaps to whole pixels, for the small icon sizes where half-covered pixels look blurred.
double Snap(double v) {
    // Halves go up, for negative values too: 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(v + 0.5);
}

// Gathers strokes into a single shape, so that a word is filled once and overlapping strokes are
// not painted over each other.
struct Glyphs {
    double height;
    double stroke;
    // Starts as a shape far away from every point, so the first Union yields just the stroke
    // added.
    Distance shape = [](double, double) { return 1e9; };

    void Add(Distance d) { shape = Union(std::move(shape), std::move(d)); }
    void Line(double x0, double y0, double x1, double y1) { Add(Segment(x0, y0, x1, y1, stroke)); }
    // The right-hand bowl of B and R: a stadium outline cut at the stem.
    void Bowl(double x, double y, double w, double h) {
        // The rectangle starts h left of the stem so that its rounded left end falls wholly in the
        // part cut away. With x = 10, w = 8 and h = 6 it spans 4 to 18, its left end is round up
        // to 7, and the cut at 10 meets straight edges.
        Add(Intersect(Outline(RoundedRect(x - h, y, w + h, h, h / 2), stroke),
                      HalfPlane(-1, 0, -x)));
    }

    // Draws one capital with its left stem at x; returns the advance.
    double Letter(char c, double x, double top) {
        const double h = height, s = stroke / 2;
        // With height 100 and stroke 15, t is 7.5 below the top and b is 92.5 below it, so the
        // strokes' outer edges touch the box.
        const double t = top + s, b = top + h - s;  // stroke centre lines inside the box
        switch (c) {
            case 'B': {
                // The bowls meet a little above the middle and the upper one is narrower: at
                // height 100 and stroke 15 the widths are 41.5 and 50.5.
                const double w = h * 0.58, mid = t + (b - t) * 0.47;
                Line(x + s, t, x + s, b);
                Bowl(x + s, t, w - stroke * 1.1, mid - t);
                Bowl(x + s, mid, w - s, b - mid);
                return w + h * 0.28;
            }
            case 'R': {
                const double w = h * 0.58, mid = t + (b - t) * 0.52;
                Line(x + s, t, x + s, b);
                Bowl(x + s, t, w - s, mid - t);
                Line(x + w * 0.5, mid, x + w - s * 0.4, b);
                return w + h * 0.28;
            }
            case 'I':
                Line(x + s, t, x + s, b);
                return stroke + h * 0.28;
            case 'V': {
                const double w = h * 0.72;
                Line(x + s, t, x + w / 2, b);
                Line(x + w / 2, b, x + w - s, t);
                return w + h * 0.24;
            }
            case 'E': {
                const double w = h * 0.52;
                Line(x + s, t, x + s, b);
                Line(x + s, t, x + w, t);
                Line(x + s, (t + b) / 2, x + w * 0.85, (t + b) / 2);
                Line(x + s, b, x + w, b);
                return w + h * 0.28;
            }
            case 'L': {
                const double w = h * 0.5;
                Line(x + s, t, x + s, b);
                Line(x + s, b, x + w, b);
                return w + h * 0.26;
            }
            case 'O':
            case 'Q': {
                const double w = h * 0.8;
                Add(Outline(RoundedRect(x + s, t, w - stroke, b - t, w / 2), stroke));
                if (c == 'Q') {
                    Line(x + w * 0.58, t + (b - t) * 0.72, x + w, b + s);
                }
                return w + h * 0.28;
            }
            case '7': {
                const double w = h * 0.6;
                Line(x + s, t, x + w - s, t);
                Line(x + w - s, t, x + w * 0.32, b);
                return w + h * 0.28;
            }
            // Any character without a case above also lands here and leaves a gap, so new
            // lettering needs its own case first.
            default:  // space
                return h * 0.45;
        }
    }
};

}  // namespace

void DrawLogo(Canvas& canvas, double x, double y, double size, Color accent, Color accentLight) {
    const bool small = size <= 48;
    const double margin = size / 32;
    const Distance tile =
        RoundedRect(x + margin, y + margin, size - 2 * margin, size - 2 * margin, size * 0.22);
    canvas.Fill(tile, VerticalGradient(y, Rgb(0x2c3038), y + size, Rgb(0x131518)));
    // Shrunk by half a pixel so that the one-pixel rim lies inside the tile's edge.
    canvas.Fill(Outline(Grow(tile, -0.5), 1.0), Solid(Rgb(0xffffff, 0.10)));

    // Level bars of a sound: three at small sizes, where five would blur into a block.
    const std::vector<double> heights = size <= 24
                                            ? std::vector<double>{0.34, 0.62, 0.34}
                                            : std::vector<double>{0.26, 0.46, 0.64, 0.46, 0.26};
    const int count = static_cast<int>(heights.size());
    double barWidth = size * (count == 3 ? 0.16 : 0.095);
    double gap = size * (count == 3 ? 0.09 : 0.055);
    // At size 16 the bar width 2.56 becomes 3 and the gap 1.44 becomes 1; the total is 11, and the
    // left offset 2.5 becomes 3.
    if (small) {
        barWidth = std::max(2.0, Snap(barWidth));
        gap = std::max(1.0, Snap(gap));
    }
    const double total = count * barWidth + (count - 1) * gap;
    double left = x + (size - total) / 2;
    if (small) {
        left = Snap(left);
    }
    const double centre = y + size / 2;
    for (int i = 0; i < count; ++i) {
        double h = size * heights[i];
        if (small) {
            // Rounding half the height keeps it even, so a bar can sit evenly about a whole-pixel
            // centre: at size 16, 5.44 becomes 6 and 9.92 becomes 10.
            h = std::max(2.0, Snap(h / 2) * 2);
        }
        const double bx = left + i * (barWidth + gap);
        const double top = small ? Snap(centre - h / 2) : centre - h / 2;
        const Distance bar = RoundedRect(bx, top, barWidth, h, barWidth / 2);
        // The count is 3 or 5, so halving it gives the true middle bar, 1 or 2.
        const bool middle = i == count / 2;
        canvas.Fill(bar, middle ? VerticalGradient(top, Rgb(0xffffff), top + h, Rgb(0xd6d9de))
                                : VerticalGradient(top, accentLight, top + h, accent));
    }
}

void DrawWordmark(Canvas& canvas, double x, double y, double height, Color accent) {
    Glyphs name{height, height * 0.15};
    double pen = x;
    for (char c : std::string_view("BRIVELO")) {
        pen += name.Letter(c, pen, y);
    }
    pen += name.Letter(' ', pen, y);
    // A separate shape because it takes another colour; the pen carries on from the first word.
    Glyphs model{height, height * 0.15};
    for (char c : std::string_view("QV7")) {
        pen += model.Letter(c, pen, y);
    }
    // The extent is known only after all letters are laid out. Two spare pixels on each side leave
    // room for soft edges, and the saved clip must be restored for later drawing.
    const Canvas::ClipRect saved = canvas.NarrowClip(x - 2, y - 2, pen - x + 4, height + 4);
    canvas.Fill(name.shape, Solid(palette::kText));
    canvas.Fill(model.shape, Solid(accent));
    canvas.RestoreClip(saved);
}

}  // namespace qv7::imagegen
