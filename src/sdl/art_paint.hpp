#pragma once
// Shared by the files that paint the start-up art: its colours, the suit and text helpers, and
// the painters the name lookup in art.cpp hands each image to.
#include "sdl/art.hpp"
#include "sdl/raster.hpp"

namespace pelvaro::art {

constexpr float kPi = 3.14159265358979f;
inline const Paint kRed = rgb(198, 28, 44);
inline const Paint kBlack = rgb(26, 26, 32);
inline const Paint kWhite = rgb(255, 255, 255);
inline const Paint kGold = rgb(255, 212, 96);

inline bool isRed(int suit) { return suit == 2 || suit == 4; }
inline Paint suitPaint(int suit) { return isRed(suit) ? kRed : kBlack; }

// A suit pip centred at (cx, cy), `size` pixels tall, upside down when `flip` is set.
inline void pip(Raster& r, int suit, float cx, float cy, float size, Paint c, bool flip = false,
                float grow = 0) {
    const float R = size / 2;
    r.fill(
        [&](float x, float y) {
            float nx = (x - cx) / R, ny = -(y - cy) / R;
            if (flip) nx = -nx, ny = -ny;
            return sdf::suit(suit, {nx, ny}) * R - grow;
        },
        c, cx - R - grow - 2, cy - R - grow - 2, cx + R + grow + 2, cy + R + grow + 2);
}

inline void text(Raster& r, const ArtPainter& p, Face face, float px, const char* s, float cx, float cy,
                 Paint c, bool flip = false) {
    const TextMask m = p.text(face, px, s);
    if (m.w == 0) return;
    r.mask(m.alpha, m.w, m.h, int(std::lround(cx - float(m.w) / 2)), int(std::lround(cy - float(m.h) / 2)), c,
           flip);
}

// The 52 faces and the back: card_art.cpp.
void paintCardFace(const ArtPainter& p, Raster& r, int number, int suit);
void paintCardBack(Raster& r);

// The players' portraits: avatar_art.cpp.
void paintAvatar(Raster& r, int n);

// The table's pieces: table_art.cpp.
void paintSymbol(Raster& r, int suit);
void paintCrown(Raster& r);
void paintDealer(const ArtPainter& p, Raster& r);
void paintTurnCircle(Raster& r);
void paintModeCircle(Raster& r);
void paintPileSlot(Raster& r);
void paintFelt(Raster& r);

}  // namespace pelvaro::art
