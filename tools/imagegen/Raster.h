// A small software rasteriser for the program's skin images and icon.
//
// Shapes are signed distance functions (negative inside, in pixels) and paints are functions of
// the pixel centre, so every picture is plain double arithmetic plus sqrt: no font, no system
// renderer and no SIMD path that could differ between machines, which keeps the committed PNG
// files reproducible byte for byte wherever the generator is built.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qv7::imagegen {

// Straight (not premultiplied) colour, every channel 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha of 0..1.
Color Rgb(std::uint32_t rgb, double alpha = 1.0);
Color WithAlpha(Color c, double alpha);
// Linear mix, t = 0 gives a, t = 1 gives b (t is clamped).
Color Mix(Color a, Color b, double t);

double Clamp01(double v);
// Hermite step from 0 at edge0 to 1 at edge1.
double SmoothStep(double edge0, double edge1, double v);

// Signed distance in pixels from a point to a shape's outline, negative inside.
using Distance = std::function<double(double x, double y)>;
// Colour at a point.
using Paint = std::function<Color(double x, double y)>;

Distance RoundedRect(double x, double y, double w, double h, double radius);
Distance Circle(double cx, double cy, double r);
// A straight stroke with round ends ("capsule") of the given width.
Distance Segment(double x0, double y0, double x1, double y1, double width);
// The outline of a shape, `width` wide, centred on its edge.
Distance Outline(Distance shape, double width);
// The shape grown (positive) or shrunk (negative) by `amount` pixels.
Distance Grow(Distance shape, double amount);
// Inside where nx * x + ny * y < c; (nx, ny) is normalised here.
Distance HalfPlane(double nx, double ny, double c);
// A convex polygon with corners in either winding order (at least three).
Distance ConvexPolygon(std::vector<std::pair<double, double>> corners);
Distance Union(Distance a, Distance b);
Distance Subtract(Distance a, Distance b);
Distance Intersect(Distance a, Distance b);

Paint Solid(Color c);
Paint VerticalGradient(double y0, Color c0, double y1, Color c1);
Paint HorizontalGradient(double x0, Color c0, double x1, Color c1);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Drawing is limited to this rectangle (a state cell of a multi-state image); the whole
    // canvas when reset.
    void SetClip(int x, int y, int w, int h);
    void ResetClip();
    struct ClipRect {
        int x, y, w, h;
    };
    ClipRect Clip() const { return {clipX_, clipY_, clipW_, clipH_}; }
    // Narrows the clip to its intersection with a rectangle (to keep work to where a small
    // shape lies); give the saved ClipRect to RestoreClip afterwards.
    ClipRect NarrowClip(double x, double y, double w, double h);
    void RestoreClip(const ClipRect& clip) { SetClip(clip.x, clip.y, clip.w, clip.h); }

    // Composites `paint` over the canvas where `coverage` (0..1 at a pixel centre) is non-zero,
    // scaled by `opacity`.
    void Blend(const std::function<double(double x, double y)>& coverage, const Paint& paint,
               double opacity = 1.0);
    // Anti-aliased fill of a shape: coverage falls from 1 to 0 across the pixel on its edge.
    void Fill(const Distance& shape, const Paint& paint, double opacity = 1.0);
    // A soft shape: coverage falls from 1 at `inner` pixels inside to 0 at `outer` pixels
    // outside the edge, along a smooth step (for shadows and glows).
    void FillSoft(const Distance& shape, const Paint& paint, double inner, double outer,
                  double opacity = 1.0);

    // Straight RGBA, 8 bits a channel, rows top to bottom, rounded to nearest.
    std::vector<std::uint8_t> ToRgba8() const;

private:
    int width_;
    int height_;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    std::vector<Color> pixels_;  // premultiplied
};

}  // namespace qv7::imagegen
