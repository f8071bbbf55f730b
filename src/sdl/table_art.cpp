// The table's pieces: trump symbols, crown, dealer chip, turn and mode circles, pile slot, felt.
#include "sdl/art_paint.hpp"

namespace pelvaro::art {

// Three passes from back to front: a translucent black shape set 2% of the symbol's size lower, a
// white one, then the suit's own colour. A different order would bury the colour under the white.
void paintSymbol(Raster& r, int suit) {
    const float S = float(std::min(r.width(), r.height()));
    const float cx = float(r.width()) / 2, cy = float(r.height()) / 2;
    pip(r, suit, cx, cy + S * 0.02f, S * 0.80f, rgb(0, 0, 0, 0.25f), false, S * 0.05f);
    pip(r, suit, cx, cy, S * 0.80f, kWhite, false, S * 0.045f);
    pip(r, suit, cx, cy, S * 0.80f, suitPaint(suit));
}

// Everything is measured in units of half the raster's height, centred and with y upwards. With
// its outline the crown reaches about 1.16 units to each side and 0.98 up, so a raster narrower
// than 1.16 times its height would cut off the outer balls.
void paintCrown(Raster& r) {
    const float w = float(r.width()), h = float(r.height());
    const float R = h / 2;
    auto norm = [&](float x, float y) { return P2{(x - w / 2) / R, -(y - h / 2) / R}; };
    auto crown = [](P2 q) {
        float d = sdf::convex(q, {{-0.95f, -0.82f}, {0.95f, -0.82f}, {0.95f, -0.42f}, {-0.95f, -0.42f}});
        // The spikes start at -0.5, below the band's top edge at -0.42; this overlap joins them to
        // the band without a seam.
        d = sdf::unite(d, sdf::convex(q, {{-0.95f, -0.5f}, {-0.95f, 0.42f}, {-0.36f, -0.5f}}));
        d = sdf::unite(d, sdf::convex(q, {{-0.5f, -0.5f}, {0, 0.6f}, {0.5f, -0.5f}}));
        d = sdf::unite(d, sdf::convex(q, {{0.36f, -0.5f}, {0.95f, 0.42f}, {0.95f, -0.5f}}));
        d = sdf::unite(d, sdf::circle(q, {-0.93f, 0.55f}, 0.14f));
        d = sdf::unite(d, sdf::circle(q, {0, 0.74f}, 0.15f));
        return sdf::unite(d, sdf::circle(q, {0.93f, 0.55f}, 0.14f));
    };
    // Taking 0.09 off the distance grows the shape by that much all round, and R turns units back
    // into pixels: a raster 100 high gets a border of 4.5 pixels. It goes down first so that the
    // gold covers all but this border.
    r.fill([&](float x, float y) { return (crown(norm(x, y)) - 0.09f) * R; }, rgb(122, 78, 10));
    r.fill([&](float x, float y) { return crown(norm(x, y)) * R; },
           [&](float x, float y) {
               // The factor runs from 0 at y = 0.9 to 1 at y = -0.9, so the gold darkens from the
               // tips down to the band.
               return mix(rgb(255, 232, 120), rgb(226, 150, 24), (norm(x, y).y + 0.9f) / -1.8f + 1);
           },
           0, 0, w, h);
    r.fill(
        [&](float x, float y) {
            return sdf::circle(norm(x, y), {0, -0.62f}, 0.13f) * R;
        },
        rgb(200, 30, 50));
    r.fill(
        [&](float x, float y) {
            const P2 q = norm(x, y);
            // The smaller of two distances is their union, so one fill paints both side jewels.
            // Like the red one they sit at -0.62, halfway up the band.
            return std::min(sdf::circle(q, {-0.55f, -0.62f}, 0.1f), sdf::circle(q, {0.55f, -0.62f}, 0.1f)) *
                   R;
        },
        rgb(40, 110, 210));
}

void paintDealer(const ArtPainter& p, Raster& r) {
    const float S = float(std::min(r.width(), r.height()));
    const P2 c{float(r.width()) / 2, float(r.height()) / 2};
    r.fill([&](float x, float y) { return sdf::circle({x, y}, c, S / 2 - 0.5f); }, rgb(176, 34, 40));
    r.fill([&](float x, float y) { return sdf::circle({x, y}, c, S * 0.37f); }, kWhite);
    // Chip notches around the rim.
    r.fill(
        [&](float x, float y) {
            const float a = std::atan2(y - c.y, x - c.x);
            // Adding 8.25 keeps the value given to fmod positive, as atan2 contributes only -4 to
            // 4. The result is negative for half of each eighth of a turn: the first notch runs
            // from 0 to 22.5 degrees, the next begins at 45.
            const float seg = std::fabs(std::fmod(a / (2 * kPi) * 8 + 8.25f, 1.0f) - 0.5f) - 0.25f;
            // The larger value is the intersection of the ring, 0.40 to 0.48 of S from the centre,
            // with the notch sectors.
            return std::max({std::fabs(sdf::circle({x, y}, c, S * 0.44f)) - S * 0.04f, seg * S});
        },
        rgb(255, 255, 255, 0.9f));
    text(r, p, Face::Bold, S * 0.5f, "D", c.x, c.y, rgb(176, 34, 40));
}

void paintTurnCircle(Raster& r) {
    const float S = float(std::min(r.width(), r.height()));
    const P2 c{float(r.width()) / 2, float(r.height()) / 2};
    const float R = S / 2;
    r.fill(
        [&](float x, float y) {
            return sdf::circle({x, y}, c, R - 0.5f);
        },
        [&](float x, float y) {
            const float d = std::hypot(x - c.x, y - c.y) / R;
            // A bell curve around 86% of the radius: 1 on the ring, 0.37 at 0.78 or 0.94, and
            // about 0.05 at the edge, so the glow fades before the disc ends.
            const float ring = std::exp(-std::pow((d - 0.86f) / 0.08f, 2.0f));
            // The glow is carried by alpha alone. The centre keeps 0.22, and just inside the ring
            // the sum of 1.17 needs the clamp.
            return Paint{1.0f, 0.86f, 0.36f,
                         std::clamp(ring * 0.95f + (d < 0.86f ? 0.22f : 0.0f), 0.0f, 1.0f)};
        },
        0, 0, float(r.width()), float(r.height()));
}

void paintModeCircle(Raster& r) {
    const float S = float(std::min(r.width(), r.height()));
    const P2 c{float(r.width()) / 2, float(r.height()) / 2};
    const float R = S / 2;
    r.fill([&](float x, float y) { return sdf::circle({x, y}, c, R * 0.97f); }, rgb(0, 0, 0, 0.30f));
    r.fill(
        [&](float x, float y) {
            // The absolute value turns a disc into a ring, here from 0.92 to 0.97 of R, so its
            // outer edge meets that of the dark disc.
            return std::fabs(sdf::circle({x, y}, c, R * 0.945f)) - R * 0.025f;
        },
        kGold);
    r.fill(
        [&](float x, float y) {
            const float a = std::atan2(y - c.y, x - c.x);
            // Forty dashes, each filling 44% of its period. The factor 0.13 R is close to one
            // period's arc at this radius (2 pi * 0.84 R / 40 = 0.132 R), which makes the value
            // roughly a distance in pixels.
            const float seg =
                (std::fabs(std::fmod(a / (2 * kPi) * 40 + 40, 1.0f) - 0.5f) - 0.22f) * R * 0.13f;
            return std::max(std::fabs(sdf::circle({x, y}, c, R * 0.84f)) - R * 0.014f, seg);
        },
        rgb(255, 236, 180, 0.85f));
    r.fill(
        [&](float x, float y) {
            return std::fabs(sdf::circle({x, y}, c, R * 0.52f)) - R * 0.008f;
        },
        rgb(255, 214, 110, 0.5f));
    for (int i = 0; i < 8; ++i) {
        // Starts at 22.5 degrees and steps by 45, so opposite places show the same suit: i = 0 and
        // i = 4 are both suit 1, at 22.5 and 202.5 degrees.
        const float a = 2 * kPi * float(i) / 8 + kPi / 8;
        const int suit = i % 4 + 1;
        // The sine is subtracted because the raster's y grows downwards.
        const float px = c.x + std::cos(a) * R * 0.68f, py = c.y - std::sin(a) * R * 0.68f;
        r.fill(
            [&](float x, float y) {
                return sdf::circle({x, y}, {px, py}, R * 0.115f);
            },
            rgb(255, 250, 240, 0.95f));
        pip(r, suit, px, py, R * 0.14f, suitPaint(suit));
    }
}

void paintPileSlot(Raster& r) {
    const float w = float(r.width()), h = float(r.height());
    const P2 mid{w / 2, h / 2};
    const float rad = std::min(w, h) * 0.09f;
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 1, h / 2 - 1, rad);
        },
        rgb(255, 255, 255, 0.08f));
    r.fill(
        [&](float x, float y) {
            // A dashed outline: solid along the corners' arcs would look heavy, so dash it.
            const float along = (x + y) / std::max(4.0f, std::min(w, h) * 0.08f);
            const float dash = (std::fabs(along - std::round(along)) - 0.22f) * std::min(w, h) * 0.08f;
            return std::max(std::fabs(sdf::roundedBox({x, y}, mid, w / 2 - 2, h / 2 - 2, rad)) - 0.9f, dash);
        },
        rgb(255, 255, 255, 0.55f));
}

void paintFelt(Raster& r) {
    const int w = r.width(), h = r.height();
    const Paint centre = rgb(34, 122, 72), edge = rgb(9, 52, 30), rim = rgb(220, 196, 120);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float nx = (float(x) + 0.5f - float(w) / 2) / (float(w) / 2);
            const float ny = (float(y) + 0.5f - float(h) / 2) / (float(h) / 2);
            // 1 on the ellipse that bounds the playing area, less inside it.
            const float e = std::sqrt((nx / 0.80f) * (nx / 0.80f) + (ny / 0.74f) * (ny / 0.74f));
            const float v = std::clamp((nx * nx * 0.7f + ny * ny) / 1.7f, 0.0f, 1.0f);
            Paint p = mix(centre, edge, v * v * (3 - 2 * v));
            // The lightening falls to nothing at e = 1, so the ellipse shows no step in colour.
            if (e < 1) p = mix(p, rgb(46, 140, 84), 0.18f * (1 - e * e));
            // The rim of the playing area, a faint gold line.
            const float px = std::fabs(e - 1) * float(std::min(w, h)) * 0.37f;
            // Full strength within 0.6 of the rim and gone by 1.6, which gives the thin line soft
            // edges.
            p = mix(p, rim, 0.22f * std::clamp(1.6f - px, 0.0f, 1.0f));
            // The grain depends on the pixel's position alone, so each repaint gives the same
            // felt. Unsigned arithmetic lets the products wrap without undefined behaviour.
            uint32_t hsh = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            hsh = (hsh ^ (hsh >> 13)) * 0x5bd1e995u;
            const float grain = (float(hsh & 0xff) / 255.0f - 0.5f) * 0.035f;
            // One offset of at most 0.0175 goes to all three channels, so the grain changes
            // brightness and not tint.
            r.blend(x, y, {p.r + grain, p.g + grain, p.b + grain, 1}, 1);
        }
}

}  // namespace pelvaro::art
