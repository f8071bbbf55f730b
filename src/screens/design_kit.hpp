#pragma once
#include <string>

#include "runtime/runtime.hpp"

namespace pelvaro {

// Sizes every screen design is built from; one unit is a pixel of the 1280 x 720 screen (of
// 720 x 1280 when the screen is taller than wide), and other screen sizes scale it by their
// smaller ratio so nothing crowds or spills.
struct TableMetrics {
    bool portrait = false;
    float u = 1;
    float cardW = 84, cardH = 120;
    float avatar = 92;
    float seatWidth = 200;          // a seat's rectangle, wider than its avatar
    float crownReach = 200.0f / 3;  // how far up and left of a seat the crown lands
    float rowSpacing = 56;          // between neighbouring cards of the human's row
};
TableMetrics tableMetrics(float width, float height);

// The palette shared by the screens.
namespace palette {
inline constexpr Color felt{22, 96, 58, 255};
inline constexpr Color dim{0, 0, 0, 150};
inline constexpr Color paper{250, 246, 236, 255};
inline constexpr Color ink{34, 34, 40, 255};
inline constexpr Color softInk{96, 92, 88, 255};
inline constexpr Color gold{255, 214, 110, 255};
inline constexpr Color plate{0, 0, 0, 96};
inline constexpr Color ownSide{34, 110, 190, 255};
inline constexpr Color opponents{180, 52, 52, 255};
inline constexpr Color green{46, 150, 84, 255};
inline constexpr Color blue{40, 108, 176, 255};
inline constexpr Color red{186, 48, 48, 255};
inline constexpr Color amber{214, 140, 36, 255};
inline constexpr Color slate{58, 64, 72, 235};
}  // namespace palette

struct TextStyle {
    float size = 24;
    Color color{255, 255, 255, 255};
    bool bold = false;
    bool shadow = false;
    Color backdrop{0, 0, 0, 0};
    float wrap = 0;
    bool left = false;
};

// Small builders the screen designs place their objects with (positions are screen pixels,
// x right, y up, relative to the parent's position).
struct DesignKit {
    Scene& scene;

    ObjectHandle panel(ObjectHandle parent, const char* name, Vec3 at, float w, float h,
                       Color fill = {0, 0, 0, 0}, float radius = 0);
    ObjectHandle image(ObjectHandle parent, const char* name, Vec3 at, float w, float h, std::string sprite);
    ObjectHandle label(ObjectHandle parent, const char* name, Vec3 at, std::string text,
                       const TextStyle& style);
    ObjectHandle button(ObjectHandle parent, const char* name, Vec3 at, float w, float h, std::string caption,
                        Color fill, float fontSize);
};

}  // namespace pelvaro
