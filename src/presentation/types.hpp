#pragma once
#include <cstdint>
#include <functional>

#include "cards/global_variable.hpp"

namespace pelvaro {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

// A scene object's handle: slot index plus generation, so a handle to a destroyed object is
// detectably dead and never reaches a reused slot.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no object
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

enum class Ease : uint8_t {
    Default,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack
};
enum class LoopMode : uint8_t { None, Loop, PingPong };
enum class TweenKind : uint8_t { Move, Rotate, Scale };

struct TweenOptions {
    float delay = 0;
    Ease ease = Ease::Default;
    LoopMode loop = LoopMode::None;
};

float applyEase(Ease ease, float t);

}  // namespace pelvaro
