#pragma once
#include <string>

#include "runtime/runtime.hpp"

namespace pelvaro {

// Small builders the screen designs place their objects with (positions are screen pixels,
// x right, y up, relative to the parent's position).
struct DesignKit {
    Scene& scene;

    ObjectHandle panel(ObjectHandle parent, const char* name, Vec3 at, float w, float h, Color fill = {0, 0, 0, 0});
    ObjectHandle image(ObjectHandle parent, const char* name, Vec3 at, float w, float h, std::string sprite);
    ObjectHandle label(ObjectHandle parent, const char* name, Vec3 at, std::string text, float fontSize,
                       Color color = {255, 255, 255, 255});
    ObjectHandle button(ObjectHandle parent, const char* name, Vec3 at, float w, float h, std::string caption,
                        Color fill = {32, 96, 160, 255}, float fontSize = 26);
};

}  // namespace pelvaro
