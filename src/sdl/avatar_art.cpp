// The players' portraits.
#include "sdl/art_paint.hpp"

namespace pelvaro::art {

// Shapes are described in unit coordinates: the origin is the centre of the raster, y points up
// and 1 is half the shorter side. Layers are blended over each other, so their order is the depth
// order from background to glasses. `n` must not be negative, because its remainders index the
// colour tables.
void paintAvatar(Raster& r, int n) {
    const float S = float(std::min(r.width(), r.height()));
    const float R = S / 2;
    const P2 c{float(r.width()) / 2, float(r.height()) / 2};
    // The y axis is flipped because raster rows run downwards. On a 100 by 100 raster the point
    // (50, 25) becomes (0, 0.5).
    auto norm = [&](float x, float y) { return P2{(x - c.x) / R, -(y - c.y) / R}; };
    // A golden ratio step keeps the hues of neighbouring numbers far apart; hsv() drops the whole
    // turns. For n = 2 the sum is about 1.346, used as 0.346.
    const float hue = 0.11f + float(n) * 0.618034f;
    const Paint bg = hsv(hue, 0.50f, 0.86f);
    static const Paint skins[6] = {rgb(255, 219, 172), rgb(241, 194, 125), rgb(224, 172, 105),
                                   rgb(198, 134, 66),  rgb(141, 85, 36),   rgb(255, 228, 204)};
    static const Paint hairs[6] = {rgb(38, 28, 24),  rgb(96, 62, 34), rgb(214, 170, 84),
                                   rgb(160, 62, 30), rgb(58, 58, 70), rgb(226, 226, 226)};
    // Since 5 and 6 share no factor, six numbers in a row get six different skins. Hair colour
    // changes after each run of five styles: n = 7 gives skin 5, hair 1 and style 2.
    const Paint skin = skins[(n * 5) % 6];
    const Paint hair = hairs[(n / 5) % 6];
    const Paint shirt = hsv(hue + 0.47f, 0.55f, 0.55f);
    const int style = n % 5;
    // The larger of two distances is their intersection, so shoulders and hair cannot spill onto
    // the white rim.
    auto inside = [&](float d, P2 q) { return std::max(d, sdf::circle(q, {0, 0}, 0.90f)); };
    auto paint = [&](auto shape, Paint colour) {
        r.fill(
            [&](float x, float y) {
                const P2 q = norm(x, y);
                // Scaling by R turns the unit distance into pixels, which fill() needs for an edge
                // one pixel wide.
                return inside(shape(q), q) * R;
            },
            colour);
    };
    r.fill([&](float x, float y) { return sdf::circle(norm(x, y), {0, 0}, 0.99f) * R; }, kWhite);
    r.fill(
        [&](float x, float y) {
            return sdf::circle(norm(x, y), {0, 0}, 0.90f) * R;
        },
        [&](float x, float y) {
            return mix(bg, kWhite, std::clamp(norm(x, y).y * 0.25f + 0.1f, 0.0f, 0.35f));
        },
        0, 0, float(r.width()), float(r.height()));
    if (style == 1)  // long hair falls behind the head
        paint([](P2 q) { return sdf::roundedBox(q, {0, -0.04f}, 0.42f, 0.36f, 0.2f); }, hair);
    paint(
        [](P2 q) {
            // An ellipse centred below the badge, its top at y = -0.40. The result is zero on the
            // outline and only approximates a distance elsewhere.
            const float ex = q.x / 0.72f, ey = (q.y + 1.02f) / 0.62f;
            return (std::sqrt(ex * ex + ey * ey) - 1) * 0.62f;
        },
        shirt);
    // The neck overlaps both the shirt and the chin, so no gap shows between them.
    paint(
        [](P2 q) {
            return sdf::roundedBox(q, {0, -0.33f}, 0.11f, 0.13f, 0.04f);
        },
        mix(skin, kBlack, 0.12f));
    paint([](P2 q) { return sdf::circle(q, {0, 0.08f}, 0.34f); }, skin);
    switch (style) {
        case 0:
        case 1:
        case 2:
            paint(
                [](P2 q) {
                    // The second term keeps only what lies above the hairline, which is y = 0.16
                    // in the middle and rises slightly towards the sides.
                    return std::max(sdf::circle(q, {0, 0.12f}, 0.37f), 0.16f - q.y + 0.06f * std::fabs(q.x));
                },
                hair);
            if (style == 2) paint([](P2 q) { return sdf::circle(q, {0, 0.52f}, 0.15f); }, hair);
            break;
        case 3:  // a cap with a brim
            paint([](P2 q) { return std::max(sdf::circle(q, {0, 0.14f}, 0.37f), 0.2f - q.y); }, shirt);
            paint(
                [](P2 q) {
                    return sdf::roundedBox(q, {0.1f, 0.2f}, 0.4f, 0.05f, 0.04f);
                },
                mix(shirt, kBlack, 0.3f));
            break;
        default:  // curls
            paint(
                [](P2 q) {
                    float d = 1e9f;
                    for (int i = 0; i <= 6; ++i) {
                        // Seven circles are spread from about 14 to 166 degrees, over the top of
                        // the head.
                        const float a = kPi * (0.08f + 0.84f * float(i) / 6);
                        d = std::min(
                            d, sdf::circle(q, {0.31f * std::cos(a), 0.12f + 0.3f * std::sin(a)}, 0.13f));
                    }
                    return d;
                },
                hair);
            break;
    }
    const Paint eye = rgb(40, 32, 30);
    paint(
        [](P2 q) {
            return std::min(sdf::circle(q, {-0.12f, 0.07f}, 0.042f), sdf::circle(q, {0.12f, 0.07f}, 0.042f));
        },
        eye);
    paint(
        [](P2 q) {
            // The absolute value makes a ring of half width 0.022, and the cut at y = -0.03 leaves
            // its lower arc as a smile.
            return std::max(std::fabs(sdf::circle(q, {0, 0.04f}, 0.15f)) - 0.022f, q.y + 0.03f);
        },
        rgb(150, 50, 50));
    paint(
        [](P2 q) {
            return std::min(sdf::circle(q, {-0.2f, -0.04f}, 0.05f), sdf::circle(q, {0.2f, -0.04f}, 0.05f));
        },
        rgb(240, 120, 120, 0.35f));
    if (n % 7 == 3)
        paint(
            [](P2 q) {
                const float lens = std::min(std::fabs(sdf::circle(q, {-0.12f, 0.07f}, 0.075f)),
                                            std::fabs(sdf::circle(q, {0.12f, 0.07f}, 0.075f))) -
                                   0.016f;
                return std::min(lens, sdf::roundedBox(q, {0, 0.09f}, 0.05f, 0.012f, 0.01f));
            },
            rgb(30, 30, 36));
}

}  // namespace pelvaro::art
