#include "sdl/art.hpp"

#include <array>
#include <charconv>
#include <cstring>

#include "screens/design_kit.hpp"

namespace pelvaro {

namespace {
constexpr float kPi = 3.14159265358979f;
const Paint kRed = rgb(198, 28, 44);
const Paint kBlack = rgb(26, 26, 32);
const Paint kWhite = rgb(255, 255, 255);
const Paint kGold = rgb(255, 212, 96);

bool isRed(int suit) { return suit == 2 || suit == 4; }
Paint suitPaint(int suit) { return isRed(suit) ? kRed : kBlack; }

int suitOfLetter(char c) {
    switch (c) {
        case 'S':
            return 1;
        case 'D':
            return 2;
        case 'C':
            return 3;
        case 'H':
            return 4;
        default:
            return 0;
    }
}

// Parses "<prefix><number><rest>"; returns the number or -1.
int numberAfter(const std::string& name, const char* prefix, std::string* rest = nullptr) {
    const size_t n = std::strlen(prefix);
    if (name.compare(0, n, prefix) != 0) return -1;
    int value = -1;
    const char* first = name.data() + n;
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first) return -1;
    if (rest)
        rest->assign(end, last);
    else if (end != last)
        return -1;
    return value;
}

// A suit pip centred at (cx, cy), `size` pixels tall, upside down when `flip` is set.
void pip(Raster& r, int suit, float cx, float cy, float size, Paint c, bool flip = false, float grow = 0) {
    const float R = size / 2;
    r.fill(
        [&](float x, float y) {
            float nx = (x - cx) / R, ny = -(y - cy) / R;
            if (flip) nx = -nx, ny = -ny;
            return sdf::suit(suit, {nx, ny}) * R - grow;
        },
        c, cx - R - grow - 2, cy - R - grow - 2, cx + R + grow + 2, cy + R + grow + 2);
}

void text(Raster& r, const ArtPainter& p, Face face, float px, const char* s, float cx, float cy, Paint c,
          bool flip = false) {
    const TextMask m = p.text(face, px, s);
    if (m.w == 0) return;
    r.mask(m.alpha, m.w, m.h, int(std::lround(cx - float(m.w) / 2)), int(std::lround(cy - float(m.h) / 2)), c,
           flip);
}

const char* rankText(int n) {
    static const char* names[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return n >= 1 && n <= 13 ? names[n] : "?";
}

// Pip places of the number cards: column -1..1 and row 0..1 from the top.
struct PipAt {
    float col, row;
};
const std::vector<PipAt>& pipLayout(int n) {
    static const std::array<std::vector<PipAt>, 11> layouts = [] {
        std::array<std::vector<PipAt>, 11> l;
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

void paintCardFace(const ArtPainter& p, Raster& r, int number, int suit) {
    const float w = float(r.width()), h = float(r.height());
    const float k = std::min(w / 84, h / 120);
    auto X = [&](float units) { return units * w / 84; };
    auto Y = [&](float units) { return units * h / 120; };
    const P2 mid{w / 2, h / 2};
    const float border = std::max(1.0f, 0.9f * k);
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 0.5f, h / 2 - 0.5f, 6.5f * k);
        },
        rgb(140, 140, 146));
    r.fill(
        [&](float x, float y) {
            return sdf::roundedBox({x, y}, mid, w / 2 - 0.5f - border, h / 2 - 0.5f - border,
                                   6.5f * k - border);
        },
        [&](float, float y) { return mix(rgb(255, 255, 255), rgb(244, 242, 236), y / h); }, 0, 0, w, h);

    const Paint ink = suitPaint(suit);
    // Corner indices, the lower one turned half a turn.
    const float rankPx = (number == 10 ? 14.5f : 17.0f) * k;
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
    const float pipPx = (number >= 9 ? 15.0f : 16.5f) * k;
    for (const PipAt& at : pipLayout(number)) {
        const float x = mid.x + at.col * X(15), y = Y(24) + at.row * (h - Y(48));
        pip(r, suit, x, y, pipPx, ink, at.row > 0.5f);
    }
}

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
            const float d =
                std::min(std::fabs(a - std::round(a)), std::fabs(b - std::round(b))) * cell * 0.7071f;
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
    r.fill([&](float x, float y) { return sdf::circle({x, y}, mid, 14 * k); }, deep);
    r.fill(
        [&](float x, float y) {
            return std::fabs(sdf::circle({x, y}, mid, 14 * k)) - 1.1f * k;
        },
        rgb(255, 230, 200));
    pip(r, 1, mid.x, mid.y, 15 * k, rgb(255, 236, 214));
}

void paintAvatar(Raster& r, int n) {
    const float S = float(std::min(r.width(), r.height()));
    const float R = S / 2;
    const P2 c{float(r.width()) / 2, float(r.height()) / 2};
    auto norm = [&](float x, float y) { return P2{(x - c.x) / R, -(y - c.y) / R}; };
    const float hue = 0.11f + float(n) * 0.618034f;
    const Paint bg = hsv(hue, 0.50f, 0.86f);
    static const Paint skins[6] = {rgb(255, 219, 172), rgb(241, 194, 125), rgb(224, 172, 105),
                                   rgb(198, 134, 66),  rgb(141, 85, 36),   rgb(255, 228, 204)};
    static const Paint hairs[6] = {rgb(38, 28, 24),  rgb(96, 62, 34), rgb(214, 170, 84),
                                   rgb(160, 62, 30), rgb(58, 58, 70), rgb(226, 226, 226)};
    const Paint skin = skins[(n * 5) % 6];
    const Paint hair = hairs[(n / 5) % 6];
    const Paint shirt = hsv(hue + 0.47f, 0.55f, 0.55f);
    const int style = n % 5;
    auto inside = [&](float d, P2 q) { return std::max(d, sdf::circle(q, {0, 0}, 0.90f)); };
    auto paint = [&](auto shape, Paint colour) {
        r.fill(
            [&](float x, float y) {
                const P2 q = norm(x, y);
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
            const float ex = q.x / 0.72f, ey = (q.y + 1.02f) / 0.62f;
            return (std::sqrt(ex * ex + ey * ey) - 1) * 0.62f;
        },
        shirt);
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

void paintSymbol(Raster& r, int suit) {
    const float S = float(std::min(r.width(), r.height()));
    const float cx = float(r.width()) / 2, cy = float(r.height()) / 2;
    pip(r, suit, cx, cy + S * 0.02f, S * 0.80f, rgb(0, 0, 0, 0.25f), false, S * 0.05f);
    pip(r, suit, cx, cy, S * 0.80f, kWhite, false, S * 0.045f);
    pip(r, suit, cx, cy, S * 0.80f, suitPaint(suit));
}

void paintCrown(Raster& r) {
    const float w = float(r.width()), h = float(r.height());
    const float R = h / 2;
    auto norm = [&](float x, float y) { return P2{(x - w / 2) / R, -(y - h / 2) / R}; };
    auto crown = [](P2 q) {
        float d = sdf::convex(q, {{-0.95f, -0.82f}, {0.95f, -0.82f}, {0.95f, -0.42f}, {-0.95f, -0.42f}});
        d = sdf::unite(d, sdf::convex(q, {{-0.95f, -0.5f}, {-0.95f, 0.42f}, {-0.36f, -0.5f}}));
        d = sdf::unite(d, sdf::convex(q, {{-0.5f, -0.5f}, {0, 0.6f}, {0.5f, -0.5f}}));
        d = sdf::unite(d, sdf::convex(q, {{0.36f, -0.5f}, {0.95f, 0.42f}, {0.95f, -0.5f}}));
        d = sdf::unite(d, sdf::circle(q, {-0.93f, 0.55f}, 0.14f));
        d = sdf::unite(d, sdf::circle(q, {0, 0.74f}, 0.15f));
        return sdf::unite(d, sdf::circle(q, {0.93f, 0.55f}, 0.14f));
    };
    r.fill([&](float x, float y) { return (crown(norm(x, y)) - 0.09f) * R; }, rgb(122, 78, 10));
    r.fill([&](float x, float y) { return crown(norm(x, y)) * R; },
           [&](float x, float y) {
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
            const float seg = std::fabs(std::fmod(a / (2 * kPi) * 8 + 8.25f, 1.0f) - 0.5f) - 0.25f;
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
            const float ring = std::exp(-std::pow((d - 0.86f) / 0.08f, 2.0f));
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
            return std::fabs(sdf::circle({x, y}, c, R * 0.945f)) - R * 0.025f;
        },
        kGold);
    r.fill(
        [&](float x, float y) {
            const float a = std::atan2(y - c.y, x - c.x);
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
        const float a = 2 * kPi * float(i) / 8 + kPi / 8;
        const int suit = i % 4 + 1;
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
            const float e = std::sqrt((nx / 0.80f) * (nx / 0.80f) + (ny / 0.74f) * (ny / 0.74f));
            const float v = std::clamp((nx * nx * 0.7f + ny * ny) / 1.7f, 0.0f, 1.0f);
            Paint p = mix(centre, edge, v * v * (3 - 2 * v));
            if (e < 1) p = mix(p, rgb(46, 140, 84), 0.18f * (1 - e * e));
            // The rim of the playing area, a faint gold line.
            const float px = std::fabs(e - 1) * float(std::min(w, h)) * 0.37f;
            p = mix(p, rim, 0.22f * std::clamp(1.6f - px, 0.0f, 1.0f));
            uint32_t hsh = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            hsh = (hsh ^ (hsh >> 13)) * 0x5bd1e995u;
            const float grain = (float(hsh & 0xff) / 255.0f - 0.5f) * 0.035f;
            r.blend(x, y, {p.r + grain, p.g + grain, p.b + grain, 1}, 1);
        }
}
}  // namespace

TextMask ArtPainter::text(Face face, float pixelSize, const char* utf8) const {
    TextMask m;
    TTF_Font* font = fonts.get(face, int(std::lround(pixelSize)));
    if (!font || !utf8 || !*utf8) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8, SDL_Color{255, 255, 255, 255});
    if (!s) return m;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return m;
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3];
    };
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) > 8) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        m.w = x1 - x0 + 1;
        m.h = y1 - y0 + 1;
        m.alpha.resize(size_t(m.w) * size_t(m.h));
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                m.alpha[size_t(y) * size_t(m.w) + size_t(x)] = float(alphaAt(x0 + x, y0 + y)) / 255.0f;
    }
    SDL_FreeSurface(rgba);
    return m;
}

Raster ArtPainter::placeholder(int w, int h) {
    Raster r(w, h);
    const float fw = float(r.width()), fh = float(r.height());
    r.fill([](float, float) { return -1.0f; }, rgb(255, 0, 255));
    const float len = std::hypot(fw, fh);
    r.fill(
        [&](float x, float y) {
            const float d1 = std::fabs(x * fh - y * fw) / len,
                        d2 = std::fabs(x * fh + y * fw - fw * fh) / len;
            const float frame = std::min({x, y, fw - x, fh - y});
            return std::min({d1, d2, frame}) - 1.5f;
        },
        rgb(40, 0, 40));
    return r;
}

bool ArtPainter::nominalSize(const std::string& name, float screenW, float screenH, float& w, float& h) {
    const TableMetrics m = tableMetrics(screenW, screenH);
    const float u = m.u;
    auto set = [&](float a, float b) {
        w = a;
        h = b;
        return true;
    };
    std::string rest;
    const int card = numberAfter(name, "Card/", &rest);
    if (card >= 1 && card <= 13 && rest.size() == 1 && suitOfLetter(rest[0])) return set(m.cardW, m.cardH);
    if (name == "cardBack") return set(m.cardW, m.cardH);
    const int avatar = numberAfter(name, "Avatar/avatar");
    if (avatar >= 1 && avatar <= 67) return set(m.avatar, m.avatar);
    if (name == "spadesHukamSymbol" || name == "diamondHukamSymbol" || name == "clubHukamSymbol" ||
        name == "heartsHukamSymbol")
        return set(80 * u, 80 * u);
    if (name == "crown") return set(50 * u, 40 * u);
    if (name == "dealerIcon") return set(36 * u, 36 * u);
    if (name == "turnCircle") return set(m.avatar * 1.3f, m.avatar * 1.3f);
    if (name == "modeCircle") return set(236 * u, 236 * u);
    if (name == "pileSlot") return set(m.cardW * 0.8f, m.cardH * 0.8f);
    if (name == "tableFelt") return set(screenW, screenH);
    return false;
}

bool ArtPainter::paint(const std::string& name, int w, int h, Raster& out) const {
    std::string rest;
    const int card = numberAfter(name, "Card/", &rest);
    if (card >= 1 && card <= 13 && rest.size() == 1 && suitOfLetter(rest[0])) {
        out = Raster(w, h);
        paintCardFace(*this, out, card, suitOfLetter(rest[0]));
        return true;
    }
    const int avatar = numberAfter(name, "Avatar/avatar");
    if (avatar >= 1 && avatar <= 67) {
        out = Raster(w, h);
        paintAvatar(out, avatar);
        return true;
    }
    static const std::pair<const char*, int> symbols[4] = {{"spadesHukamSymbol", 1},
                                                           {"diamondHukamSymbol", 2},
                                                           {"clubHukamSymbol", 3},
                                                           {"heartsHukamSymbol", 4}};
    for (const auto& [symbol, suit] : symbols)
        if (name == symbol) {
            out = Raster(w, h);
            paintSymbol(out, suit);
            return true;
        }
    using Painter = void (*)(const ArtPainter&, Raster&);
    static const std::pair<const char*, Painter> others[] = {
        {"cardBack", [](const ArtPainter&, Raster& r) { paintCardBack(r); }},
        {"crown", [](const ArtPainter&, Raster& r) { paintCrown(r); }},
        {"dealerIcon", [](const ArtPainter& p, Raster& r) { paintDealer(p, r); }},
        {"turnCircle", [](const ArtPainter&, Raster& r) { paintTurnCircle(r); }},
        {"modeCircle", [](const ArtPainter&, Raster& r) { paintModeCircle(r); }},
        {"pileSlot", [](const ArtPainter&, Raster& r) { paintPileSlot(r); }},
        {"tableFelt", [](const ArtPainter&, Raster& r) { paintFelt(r); }},
    };
    for (const auto& [other, painter] : others)
        if (name == other) {
            out = Raster(w, h);
            painter(*this, out);
            return true;
        }
    return false;
}

ArtCache::ArtCache(SDL_Renderer* renderer, Fonts& fonts, Log log)
    : renderer_(renderer), painter_{fonts}, log_(std::move(log)) {}

ArtCache::~ArtCache() {
    for (auto& [name, image] : images_) drop(image);
}

void ArtCache::drop(Image& image) {
    for (auto& [tint, t] : image.tinted) SDL_DestroyTexture(t);
    image.tinted.clear();
    if (image.pixels) SDL_FreeSurface(image.pixels);
    image.pixels = nullptr;
}

void ArtCache::setView(float pixelScale, float screenW, float screenH) {
    if (pixelScale == scale_ && screenW == screenW_ && screenH == screenH_) return;
    scale_ = pixelScale;
    screenW_ = screenW;
    screenH_ = screenH;
    for (auto& [name, image] : images_) drop(image);
    images_.clear();
    warmed_ = 0;
}

ArtCache::Image ArtCache::paint(const std::string& name, int w, int h) {
    Image image;
    Raster r(1, 1);
    if (!painter_.paint(name, w, h, r)) r = ArtPainter::placeholder(w, h);
    image.pixels = r.toSurface();
    if (!image.pixels) return image;
    image.opaque = true;
    for (int y = 0; y < image.pixels->h && image.opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(image.pixels->pixels) + size_t(y) * size_t(image.pixels->pitch));
        for (int x = 0; x < image.pixels->w; ++x)
            if ((row[x] >> 24) != 255) {
                image.opaque = false;
                break;
            }
    }
    return image;
}

SDL_Texture* ArtCache::upload(const Image& image, Color tint) {
    // Tints are baked into their own textures: a colour-modulated copy costs the software
    // renderer three times a plain one, and a card only ever has a few tints.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(
        image.pixels, image.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    if (tint.r != 255 || tint.g != 255 || tint.b != 255)
        for (int y = 0; y < s->h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = row[x];
                const uint32_t r = ((p >> 16) & 0xff) * tint.r / 255, g = ((p >> 8) & 0xff) * tint.g / 255,
                               b = (p & 0xff) * tint.b / 255;
                row[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
            }
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, image.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

SDL_Texture* ArtCache::texture(const std::string& name, float drawnW, float drawnH, Color tint) {
    auto it = images_.find(name);
    const bool known = unknown_.count(name) == 0;
    const bool bigEnough = it != images_.end() && it->second.pixels &&
                           (!known || (drawnW <= float(it->second.pixels->w) * 1.3f &&
                                       drawnH <= float(it->second.pixels->h) * 1.3f));
    if (!bigEnough) {
        float w = 64, h = 64;
        if (!ArtPainter::nominalSize(name, screenW_, screenH_, w, h)) {
            if (unknown_.insert(name).second && log_)
                log_("image not found: '" + name + "' (drawn as a placeholder)");
            w = h = 64 / scale_;
        }
        const int pw = std::clamp(int(std::ceil(std::max(w * scale_, drawnW))), 1, 4096);
        const int ph = std::clamp(int(std::ceil(std::max(h * scale_, drawnH))), 1, 4096);
        if (it != images_.end()) {
            drop(it->second);
            images_.erase(it);
        }
        it = images_.emplace(name, paint(name, pw, ph)).first;
    }
    Image& image = it->second;
    if (!image.pixels) return nullptr;
    const uint32_t key = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    if (auto t = image.tinted.find(key); t != image.tinted.end()) return t->second;
    return image.tinted[key] = upload(image, tint);
}

bool ArtCache::prewarm(double budgetMs) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* s :
             {"tableFelt", "cardBack", "turnCircle", "pileSlot", "dealerIcon", "crown", "spadesHukamSymbol",
              "diamondHukamSymbol", "clubHukamSymbol", "heartsHukamSymbol"})
            n.emplace_back(s);
        for (char suit : {'S', 'D', 'C', 'H'})
            for (int v = 1; v <= 13; ++v) n.push_back("Card/" + std::to_string(v) + suit);
        for (int v = 1; v <= 67; ++v) n.push_back("Avatar/avatar" + std::to_string(v));
        return n;
    }();
    const auto start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000;
    while (warmed_ < names.size()) {
        texture(names[warmed_++], 0, 0);
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= budgetMs) break;
    }
    return warmed_ >= names.size();
}

}  // namespace pelvaro
