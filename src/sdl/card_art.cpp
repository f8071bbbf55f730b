// The card art: the 52 faces and the back.
#include <array>
#include <vector>

#include "sdl/art_paint.hpp"

namespace pelvaro::art {

namespace {
// A number outside 1 to 13 gives "?", so the result is never null.
const char* rankText(int n) {
    static const char* names[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return n >= 1 && n <= 13 ? names[n] : "?";
}

// Pip places of the number cards: column -1..1 and row 0..1 from the top.
struct PipAt {
    float col, row;
};
// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Numbers are clamped to 2..10, which keeps the empty entries 0 and 1 out of reach.
const std::vector<PipAt>& pipLayout(int n) {
    static const std::array<std::vector<PipAt>, 11> layouts = [] {
        std::array<std::vector<PipAt>, 11> l;
        // Nine and ten have four rows in the outer columns, a third apart. The ten's centre pips
        // sit at 1/6 and 5/6, halfway between the outer rows.
        const float third = 1.0f / 3, sixth = 1.0f / 6;
        l[2] = {{0, 0}, {0, 1}};
        l[3] = {{0, 0}, {0, 0.5f}, {0, 1}};
        l[4] = {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        l[5] = {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}};
        l[6] = {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        l[7] = {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        l[8] = {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {0, 0.75f}, {-1, 1}, {1, 1}};
        l[9] = {{-1, 0},         {1, 0},         {-1, third}, {1, third}, {0, 0.5f},
                {-1, 2 * third}, {1, 2 * third}, {-1, 1},     {1, 1}};
        l[10] = {{-1, 0},         {1, 0},         {0, sixth},     {-1, third}, {1, third},
                 {-1, 2 * third}, {1, 2 * third}, {0, 5 * sixth}, {-1, 1},     {1, 1}};
        return l;
    }();
    return layouts[size_t(std::clamp(n, 2, 10))];
}
}  // namespace

// The layout is designed on a card of 84 by 120 units. Borders and corner marks are painted for
// all numbers; then the ace and the court cards return early, and the rest take their pips from
// pipLayout().
void paintCardFace(const ArtPainter& p, Raster& r, int number, int suit) {
    const float w = float(r.width()), h = float(r.height());
    // Positions stretch with each axis through X and Y, while sizes use the smaller factor so that
    // pips and letters keep their proportions. On a 168 by 240 raster both factors are 2.
    const float k = std::min(w / 84, h / 120);
    auto X = [&](float units) { return units * w / 84; };
    auto Y = [&](float units) { return units * h / 120; };
    const P2 mid{w / 2, h / 2};
    // At least one pixel, so the outline survives on very small cards.
    const float border = std::max(1.0f, 0.9f * k);
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 0.5f, h / 2 - 0.5f, 6.5f * k);
        },
        rgb(140, 140, 146));
    r.fill(
        [&](float x, float y) {
            // The radius shrinks by the same amount as the box, which keeps the outline equally
            // wide around the corners.
            return sdf::roundedBox({x, y}, mid, w / 2 - 0.5f - border, h / 2 - 0.5f - border,
                                   6.5f * k - border);
        },
        [&](float, float y) { return mix(rgb(255, 255, 255), rgb(244, 242, 236), y / h); }, 0, 0, w, h);

    const Paint ink = suitPaint(suit);
    // Corner indices, the lower one turned half a turn.
    const float rankPx = (number == 10 ? 14.5f : 17.0f) * k;
    // The ten has two characters, so its type is smaller to fit the same corner.
    text(r, p, Face::Bold, rankPx, rankText(number), X(10), Y(13.5f), ink);
    pip(r, suit, X(10), Y(28), 10.5f * k, ink);
    text(r, p, Face::Bold, rankPx, rankText(number), w - X(10), h - Y(13.5f), ink, true);
    pip(r, suit, w - X(10), h - Y(28), 10.5f * k, ink, true);

    if (number == 1) {
        pip(r, suit, mid.x, mid.y, (suit == 1 ? 50.0f : 42.0f) * k, ink);
        return;
    }
    if (number >= 11) {
        // Court cards: a double frame on a tinted ground, the letter large in the middle.
        const float fx0 = X(20), fy0 = Y(17), fx1 = w - X(20), fy1 = h - Y(17);
        const P2 fc{(fx0 + fx1) / 2, (fy0 + fy1) / 2};
        const float hw = (fx1 - fx0) / 2, hh = (fy1 - fy0) / 2;
        const Paint ground = isRed(suit) ? rgb(253, 233, 224) : rgb(228, 234, 247);
        // A filled ink box with a smaller ground box on top leaves an ink frame 1.5 units wide.
        r.fill([&](float x, float y) { return sdf::roundedBox({x, y}, fc, hw, hh, 3 * k); }, ink);
        r.fill(
            [&](float x, float y) {
                return sdf::roundedBox({x, y}, fc, hw - 1.5f * k, hh - 1.5f * k, 2 * k);
            },
            ground);
        r.fill(
            [&](float x, float y) {
                return std::fabs(sdf::roundedBox({x, y}, fc, hw - 3.6f * k, hh - 3.6f * k, 1.5f * k)) -
                       0.45f * k;
            },
            rgb(206, 160, 52));
        const char* letter = rankText(number);
        text(r, p, Face::SerifBold, 46 * k, letter, fc.x, fc.y, ink);
        pip(r, suit, fc.x, fy0 + 13 * k, 11 * k, ink);
        pip(r, suit, fc.x, fy1 - 13 * k, 11 * k, ink, true);
        return;
    }
    // Nine and ten have closer rows and need smaller pips.
    const float pipPx = (number >= 9 ? 15.0f : 16.5f) * k;
    for (const PipAt& at : pipLayout(number)) {
        // Rows run from 24 to 96 units down the card, so the four rows of a ten are 24 units
        // apart. Pips below the middle are upside down; a row of exactly 0.5 stays upright.
        const float x = mid.x + at.col * X(15), y = Y(24) + at.row * (h - Y(48));
        pip(r, suit, x, y, pipPx, ink, at.row > 0.5f);
    }
}

// Painted from the outside in: grey edge, white margin, lattice, inner frame, then the medallion.
// Each later layer covers part of the one before.
void paintCardBack(Raster& r) {
    const float w = float(r.width()), h = float(r.height());
    const float k = std::min(w / 84, h / 120);
    const P2 mid{w / 2, h / 2};
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 0.5f, h / 2 - 0.5f, 6.5f * k);
        },
        rgb(120, 120, 126));
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 1.5f, h / 2 - 1.5f, 6 * k);
        },
        kWhite);
    const float inset = 5 * k;
    const Paint deep = rgb(160, 24, 36), light = rgb(214, 72, 78);
    const float cell = 7 * k;
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - inset, h / 2 - inset, 3.5f * k);
        },
        [&](float x, float y) {
            // A diamond lattice of fine lines.
            const float a = (x - mid.x + y - mid.y) / cell, b = (x - mid.x - y + mid.y) / cell;
            // The factor 0.7071 is needed because x + y changes by 1.414 for each pixel walked
            // straight across a diagonal.
            const float d =
                std::min(std::fabs(a - std::round(a)), std::fabs(b - std::round(b))) * cell * 0.7071f;
            // Lines are 0.7k to each side and blend over one pixel. With k = 1 the colour is fully
            // light up to d = 0.2 and fully deep from d = 1.2.
            return mix(deep, light, std::clamp(0.7f * k + 0.5f - d, 0.0f, 1.0f));
        },
        0, 0, w, h);
    r.fill(
        [&](float x, float y) {
            return std::fabs(
                       sdf::roundedBox({x, y}, mid, w / 2 - inset - 3 * k, h / 2 - inset - 3 * k, 2 * k)) -
                   0.5f * k;
        },
        rgb(255, 226, 200));
    // The solid disc hides the lattice, so the spade stands on a plain ground.
    r.fill([&](float x, float y) { return sdf::circle({x, y}, mid, 14 * k); }, deep);
    r.fill(
        [&](float x, float y) {
            return std::fabs(sdf::circle({x, y}, mid, 14 * k)) - 1.1f * k;
        },
        rgb(255, 230, 200));
    pip(r, 1, mid.x, mid.y, 15 * k, rgb(255, 236, 214));
}

}  // namespace pelvaro::art
