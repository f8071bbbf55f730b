#include "screens/design_kit.hpp"

namespace pelvaro {

ObjectHandle DesignKit::panel(ObjectHandle parent, const char* name, Vec3 at, float w, float h, Color fill) {
    ObjectHandle o = scene.create(name, parent);
    SceneObject& s = scene.at(o);
    s.localPosition = at;
    s.width = w;
    s.height = h;
    s.fill = fill;
    s.look = fill.a ? Look::Panel : Look::None;
    return o;
}

ObjectHandle DesignKit::image(ObjectHandle parent, const char* name, Vec3 at, float w, float h, std::string sprite) {
    ObjectHandle o = panel(parent, name, at, w, h);
    SceneObject& s = scene.at(o);
    s.look = Look::Image;
    s.sprite = std::move(sprite);
    return o;
}

ObjectHandle DesignKit::label(ObjectHandle parent, const char* name, Vec3 at, std::string text, float fontSize,
                              Color color) {
    ObjectHandle o = panel(parent, name, at, 0, 0);
    SceneObject& s = scene.at(o);
    s.look = Look::Label;
    s.text = std::move(text);
    s.fontSize = fontSize;
    s.textColor = color;
    return o;
}

ObjectHandle DesignKit::button(ObjectHandle parent, const char* name, Vec3 at, float w, float h,
                               std::string caption, Color fill, float fontSize) {
    ObjectHandle o = panel(parent, name, at, w, h, fill);
    SceneObject& s = scene.at(o);
    s.look = Look::Button;
    s.text = std::move(caption);
    s.fontSize = fontSize;
    return o;
}

}  // namespace pelvaro
