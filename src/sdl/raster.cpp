/*
 * Does the colour, shape and compositing work for art painted in memory. The shape functions are
 * stateless and return distances, which the fill templates turn into coverage and blend into one
 * float buffer. That buffer holds premultiplied colour, so rasters can be composited directly.
 * toSurface() divides the alpha out again at the end, when the picture is handed to SDL.
 */
#include "sdl/raster.hpp"

namespace pelvaro {

Paint hsv(float h, float s, float v, float a) {
    // Keeps only the fraction, so any finite hue works: 1.2 becomes 0.2 and -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float i = std::floor(h * 6), f = h * 6 - i;
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // A tiny negative hue can round up to exactly 1, giving sector 6; the remainder sends it back
    // to red.
    switch (int(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

namespace sdf {

float roundedBox(P2 p, P2 c, float halfW, float halfH, float radius) {
    // The box is shrunk by the radius and the radius subtracted at the end, which rounds the
    // corners. For half sizes 10 and 5, radius 2 and a point 13 to the right of centre, qx is 5
    // and qy is -3, so the distance is 3.
    const float qx = std::fabs(p.x - c.x) - halfW + radius, qy = std::fabs(p.y - c.y) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Takes the largest distance to any edge line. That is exact beside an edge but too small outside
// a corner.
float convex(P2 p, std::initializer_list<P2> vertices) {
    const P2* v = vertices.begin();
    const size_t n = vertices.size();
    // Twice the signed area; its sign tells the winding, so the normals can be made to point
    // outwards either way.
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const P2 a = v[i], b = v[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float side = area > 0 ? 1.0f : -1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < n; ++i) {
        const P2 a = v[i], b = v[(i + 1) % n];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float len = std::hypot(ex, ey);
        // A repeated vertex has no direction and would divide by zero.
        if (len <= 0) continue;
        // Outward normal of a counter-clockwise edge is (ey, -ex).
        const float nx = side * ey / len, ny = -side * ex / len;
        d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
    }
    return d;
}

float heart(P2 p) {
    p.x = std::fabs(p.x);
    // Above this diagonal the nearest outline is the round lobe. Below it, the nearer of the notch
    // at (0, 1) and the line x = y decides.
    if (p.y + p.x > 1.0f) return std::hypot(p.x - 0.25f, p.y - 0.75f) - std::sqrt(2.0f) / 4;
    const float m = 0.5f * std::max(p.x + p.y, 0.0f);
    const float d1 = (p.x) * (p.x) + (p.y - 1) * (p.y - 1);
    const float d2 = (p.x - m) * (p.x - m) + (p.y - m) * (p.y - m);
    return std::sqrt(std::min(d1, d2)) * (p.x - p.y > 0 ? 1.0f : -1.0f);
}

namespace {
// The flared foot of a spade or a club.
float foot(P2 p, float top) {
    const float body = convex(p, {{-0.07f, top}, {0.07f, top}, {0.36f, -0.96f}, {-0.36f, -0.96f}});
    // Hollow the flanks so the foot curves out like a printed pip.
    const float hollow = unite(circle(p, {-0.52f, -0.42f}, 0.40f), circle(p, {0.52f, -0.42f}, 0.40f));
    return cut(body, hollow);
}
}  // namespace

float suit(int suit, P2 p) {
    switch (suit) {
        case 1: {  // spades: a heart upside down on a foot
            constexpr float k = 1.34f;
            // Dividing the point by k and multiplying the result by k enlarges the heart while
            // keeping true distances. Subtracting y turns it over, with its tip at 0.97.
            const float body = heart({p.x / k, (0.97f - p.y) / k}) * k;
            return unite(body, foot(p, -0.2f));
        }
        case 2: {  // diamonds
            constexpr float a = 0.74f, b = 0.98f;
            // Dividing by the length of the gradient makes this a perpendicular distance to the
            // slanted edge.
            return (std::fabs(p.x) / a + std::fabs(p.y) / b - 1) / std::sqrt(1 / (a * a) + 1 / (b * b));
        }
        case 3: {  // clubs: three leaves on a foot
            constexpr float r = 0.37f;
            float d = circle(p, {0, 0.52f}, r);
            d = unite(d, circle(p, {-0.45f, -0.08f}, r));
            d = unite(d, circle(p, {0.45f, -0.08f}, r));
            // Fills the gap that the three leaves leave in the middle.
            d = unite(d, circle(p, {0, 0.1f}, 0.22f));
            return unite(d, foot(p, 0.0f));
        }
        case 4: {  // hearts
            constexpr float k = 1.62f;
            return heart({p.x / k, (p.y + 0.9f) / k}) * k;
        }
        default:
            // Far outside everywhere, so an unknown suit paints nothing.
            return 1e9f;
    }
}

}  // namespace sdf

void Raster::mask(const std::vector<float>& alpha, int mw, int mh, int x, int y, Paint c, bool flip) {
    for (int j = 0; j < mh; ++j)
        for (int i = 0; i < mw; ++i) {
            // Reading from the opposite end on both axes is a half turn; the area covered stays
            // the same.
            const int si = flip ? mw - 1 - i : i, sj = flip ? mh - 1 - j : j;
            const float a = alpha[size_t(sj) * size_t(mw) + size_t(si)];
            if (a > 0) blend(x + i, y + j, c, a);
        }
}

void Raster::draw(const Raster& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) {
            const float* s = &src.px_[(size_t(j) * size_t(src.w_) + size_t(i)) * 4];
            if (s[3] <= 0) continue;
            const int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
            float* d = &px_[(size_t(dy) * size_t(w_) + size_t(dx)) * 4];
            // The source colour already contains its alpha, so it is added without multiplying
            // again.
            for (int k = 0; k < 3; ++k) d[k] = s[k] + d[k] * (1 - s[3]);
            d[3] = s[3] + d[3] * (1 - s[3]);
        }
}

SurfacePtr Raster::toSurface() const {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    auto byte = [](float v) { return uint32_t(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < h_; ++y) {
        // Rows are found through the pitch, since a surface may pad them.
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < w_; ++x) {
            const float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
            const float a = p[3];
            // Undoes the premultiplication, with zero for empty pixels to avoid a division by
            // zero. White at half coverage is stored as 0.5 and comes out as 255 with alpha 128.
            const float k = a > 0 ? 1 / a : 0;
            row[x] = byte(a) << 24 | byte(p[0] * k) << 16 | byte(p[1] * k) << 8 | byte(p[2] * k);
        }
    }
    return s;
}

}  // namespace pelvaro
