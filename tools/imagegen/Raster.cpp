/*
 * Builds pictures from shapes and paints that are plain functions of a point, and composites them
 * on a canvas of floating-point pixels. The shape functions return closures that can be nested,
 * each working on the distance its inner shape reports. Fill and FillSoft turn such a distance
 * into coverage and hand it to Blend, which visits the pixels of the current clip and lays the
 * paint over what is there, so the order of calls decides what ends up on top. Pixels stay
 * premultiplied until ToRgba8 converts them to straight bytes.
 */
#include "imagegen/Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv7::imagegen {

Color Rgb(std::uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Color WithAlpha(Color c, double alpha) {
    c.a = alpha;
    return c;
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

Color Mix(Color a, Color b, double t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The edges must differ, since their difference is the divisor.
double SmoothStep(double edge0, double edge1, double v) {
    const double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Folds the plane onto one quadrant around the centre, then measures to an inner rectangle shrunk
// by the radius. For a 10 x 10 square with radius 2, the centre has qx = qy = -3 and gets -3 - 2 =
// -5, its distance to the sides. The radius is capped at half the shorter side, which gives a
// capsule.
Distance RoundedRect(double x, double y, double w, double h, double radius) {
    const double hw = w / 2, hh = h / 2;
    const double cx = x + hw, cy = y + hh;
    radius = std::min({radius, hw, hh});
    return [=](double px, double py) {
        const double qx = std::abs(px - cx) - (hw - radius);
        const double qy = std::abs(py - cy) - (hh - radius);
        const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

Distance Circle(double cx, double cy, double r) {
    return [=](double px, double py) {
        const double dx = px - cx, dy = py - cy;
        return std::sqrt(dx * dx + dy * dy) - r;
    };
}

Distance Segment(double x0, double y0, double x1, double y1, double width) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    return [=](double px, double py) {
        const double ax = px - x0, ay = py - y0;
        // Clamping the projection to the segment's ends is what makes the caps round; a segment of
        // zero length becomes a disc and avoids dividing by zero.
        const double t = length2 > 0 ? Clamp01((ax * dx + ay * dy) / length2) : 0.0;
        const double ex = ax - dx * t, ey = ay - dy * t;
        return std::sqrt(ex * ex + ey * ey) - width / 2;
    };
}

Distance Outline(Distance shape, double width) {
    return [shape = std::move(shape), width](double px, double py) {
        // The absolute value makes both sides of the edge count, so half the width lies inside the
        // shape and half outside.
        return std::abs(shape(px, py)) - width / 2;
    };
}

Distance Grow(Distance shape, double amount) {
    return
        [shape = std::move(shape), amount](double px, double py) { return shape(px, py) - amount; };
}

// Dividing c along with the normal keeps the line in place and the result in pixels: (0, 2, 8)
// becomes y - 4. The normal must not be zero.
Distance HalfPlane(double nx, double ny, double c) {
    const double length = std::sqrt(nx * nx + ny * ny);
    nx /= length;
    ny /= length;
    c /= length;
    return [=](double px, double py) { return nx * px + ny * py - c; };
}

Distance ConvexPolygon(std::vector<std::pair<double, double>> corners) {
    // The largest distance to an edge line: exact inside and along the edges, which is what the
    // anti-aliasing needs; only just outside a sharp corner does it fall short.
    double area = 0;
    // Sums twice the signed area; only its sign is used, to turn the edge normals outward for
    // either winding. This has to run before corners is moved into the closure.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& [x0, y0] = corners[i];
        const auto& [x1, y1] = corners[(i + 1) % corners.size()];
        area += x0 * y1 - x1 * y0;
    }
    const double orientation = area < 0 ? -1.0 : 1.0;
    return [corners = std::move(corners), orientation](double px, double py) {
        double d = -1e9;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const auto& [x0, y0] = corners[i];
            const auto& [x1, y1] = corners[(i + 1) % corners.size()];
            const double ex = x1 - x0, ey = y1 - y0;
            // Neighbouring corners must differ, since this length is a divisor.
            const double length = std::sqrt(ex * ex + ey * ey);
            // Outward normal of edge (x0,y0)->(x1,y1) for the polygon's winding.
            const double nx = orientation * ey / length, ny = -orientation * ex / length;
            d = std::max(d, (px - x0) * nx + (py - y0) * ny);
        }
        return d;
    };
}

Distance Union(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](double px, double py) {
        return std::min(a(px, py), b(px, py));
    };
}

Distance Subtract(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](double px, double py) {
        // Negating b swaps its inside and outside, so this is the intersection of a with
        // everything outside b.
        return std::max(a(px, py), -b(px, py));
    };
}

Distance Intersect(Distance a, Distance b) {
    return [a = std::move(a), b = std::move(b)](double px, double py) {
        return std::max(a(px, py), b(px, py));
    };
}

Paint Solid(Color c) {
    return [c](double, double) { return c; };
}

Paint VerticalGradient(double y0, Color c0, double y1, Color c1) {
    // Mix clamps the position, so beyond y0 and y1 the end colours continue unchanged. The two
    // ends must differ.
    return [=](double, double py) { return Mix(c0, c1, (py - y0) / (y1 - y0)); };
}

Paint HorizontalGradient(double x0, Color c0, double x1, Color c1) {
    return [=](double px, double) { return Mix(c0, c1, (px - x0) / (x1 - x0)); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {
    // The clip members start out empty, and Blend would draw nothing without this.
    ResetClip();
}

void Canvas::SetClip(int x, int y, int w, int h) {
    // The origin is settled first because the size is limited to what remains after it: on a
    // canvas 100 wide, x = 90 and w = 30 leave a width of 10.
    clipX_ = std::clamp(x, 0, width_);
    clipY_ = std::clamp(y, 0, height_);
    clipW_ = std::clamp(w, 0, width_ - clipX_);
    clipH_ = std::clamp(h, 0, height_ - clipY_);
}

void Canvas::ResetClip() {
    SetClip(0, 0, width_, height_);
}

Canvas::ClipRect Canvas::NarrowClip(double x, double y, double w, double h) {
    const ClipRect saved = Clip();
    // Rounds outward so that partly covered pixels stay in: x = 2.3 with w = 4.4 keeps columns 2
    // to 6. Rectangles that do not meet give an empty clip through the max below.
    const int left = std::max(clipX_, static_cast<int>(std::floor(x)));
    const int top = std::max(clipY_, static_cast<int>(std::floor(y)));
    const int right = std::min(clipX_ + clipW_, static_cast<int>(std::ceil(x + w)));
    const int bottom = std::min(clipY_ + clipH_, static_cast<int>(std::ceil(y + h)));
    SetClip(left, top, std::max(0, right - left), std::max(0, bottom - top));
    return saved;
}

void Canvas::Blend(const std::function<double(double, double)>& coverage, const Paint& paint,
                   double opacity) {
    for (int y = clipY_; y < clipY_ + clipH_; ++y) {
        for (int x = clipX_; x < clipX_ + clipW_; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double c = Clamp01(coverage(px, py)) * opacity;
            if (c <= 0) {
                continue;
            }
            const Color s = paint(px, py);
            // Scaling the straight paint colour by this alpha keeps the canvas premultiplied.
            // White at 0.5 over an empty pixel gives 0.5 in all four channels, and a second coat
            // gives 0.75.
            const double a = Clamp01(s.a) * c;
            Color& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
            d.r = s.r * a + d.r * (1 - a);
            d.g = s.g * a + d.g * (1 - a);
            d.b = s.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

void Canvas::Fill(const Distance& shape, const Paint& paint, double opacity) {
    // A distance of -0.5 gives full coverage, 0 gives half and 0.5 none; Blend clamps what lies
    // beyond.
    Blend([&shape](double px, double py) { return 0.5 - shape(px, py); }, paint, opacity);
}

void Canvas::FillSoft(const Distance& shape, const Paint& paint, double inner, double outer,
                      double opacity) {
    // With inner 0.5 and outer 6, a point 2.75 pixels outside is halfway along the step and gets
    // coverage 0.5. The sum of inner and outer must not be zero.
    Blend([&](double px, double py) { return 1.0 - SmoothStep(-inner, outer, shape(px, py)); },
          paint, opacity);
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    auto quantise = [](double v) {
        return static_cast<std::uint8_t>(std::floor(Clamp01(v) * 255.0 + 0.5));
    };
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Color& p : pixels_) {
        // Testing the rounded alpha also catches faint pixels below half a step of 1/255, and it
        // keeps the divisions below away from zero.
        const std::uint8_t a = quantise(p.a);
        if (a == 0) {
            // Fully transparent pixels carry no colour, so that they compress and compare alike.
            out.insert(out.end(), {0, 0, 0, 0});
            continue;
        }
        // Divides by the unrounded alpha to undo the premultiplication: 0.25 at alpha 0.5 is 0.5
        // again and becomes 128.
        out.push_back(quantise(p.r / p.a));
        out.push_back(quantise(p.g / p.a));
        out.push_back(quantise(p.b / p.a));
        out.push_back(a);
    }
    return out;
}

}  // namespace qv7::imagegen
