#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sdl/sdl_handles.hpp"

namespace pelvaro {

// A colour with straight alpha, each part 0..1.
struct Paint {
    float r = 1, g = 1, b = 1, a = 1;
};
inline Paint rgb(int r, int g, int b, float a = 1) {
    return {float(r) / 255, float(g) / 255, float(b) / 255, a};
}
inline Paint mix(Paint x, Paint y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Paint hsv(float h, float s, float v, float a = 1);

struct P2 {
    float x = 0, y = 0;
};

// Distances to simple shapes; negative inside. Any unit, as long as it is one throughout.
namespace sdf {
inline float circle(P2 p, P2 c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }
float roundedBox(P2 p, P2 c, float halfW, float halfH, float radius);
// A convex polygon, vertices in either winding.
float convex(P2 p, std::initializer_list<P2> vertices);
// A heart with its point at the origin and its lobes above, about 1.2 wide and 1.1 high.
float heart(P2 p);
// The four suits in a box of [-1, 1] with y up; `suit` is a suit code 1..4.
float suit(int suit, P2 p);
inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }
}  // namespace sdf

// A small software canvas the start-up art is painted on, then turned into textures.
class Raster {
  public:
    Raster(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)), px_(size_t(w_) * size_t(h_) * 4, 0.0f) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over of `c` with the given coverage.
    void blend(int x, int y, Paint c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
        float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        const float a = c.a * std::min(coverage, 1.0f);
        // Premultiplied inside; straight only at the end.
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }

    // Paints where `dist(x, y)` (pixels, pixel centres) is below zero, anti-aliased over one
    // pixel, inside the box [x0, x1) x [y0, y1); `paint(x, y)` gives the colour.
    template <class Dist, class Fn>
    void fill(Dist dist, Fn paint, float x0, float y0, float x1, float y1) {
        const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        const int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                const float cov = std::clamp(0.5f - dist(fx, fy), 0.0f, 1.0f);
                if (cov > 0) blend(x, y, paint(fx, fy), cov);
            }
    }
    template <class Dist>
    void fill(Dist dist, Paint c, float x0, float y0, float x1, float y1) {
        fill(
            dist, [c](float, float) { return c; }, x0, y0, x1, y1);
    }
    template <class Dist>
    void fill(Dist dist, Paint c) {
        fill(dist, c, 0, 0, float(w_), float(h_));
    }

    // Draws a coverage mask (e.g. rendered text) in colour `c` with its top-left at (x, y),
    // turned half a turn about its centre when `flip` is set.
    void mask(const std::vector<float>& alpha, int mw, int mh, int x, int y, Paint c, bool flip = false);
    // Composites another raster with its top-left at (x, y).
    void draw(const Raster& src, int x, int y);

    // An ARGB8888 surface with straight alpha; the caller frees it.
    SurfacePtr toSurface() const;

  private:
    int w_, h_;
    std::vector<float> px_;
};

// A text coverage mask, cropped to its inked pixels.
struct TextMask {
    std::vector<float> alpha;
    int w = 0, h = 0;
};

}  // namespace pelvaro
