/*
 * Turns a screen size into the measures the designs share, and builds the scene objects placed
 * with them. The measures come from one scale plus the screen's width. Every builder goes through
 * panel, which creates the object and sets its place and size, and then overrides the look and
 * fills in its own fields.
 */
#include "screens/design_kit.hpp"

#include <algorithm>

namespace pelvaro {

TableMetrics tableMetrics(float width, float height) {
    TableMetrics m;
    m.portrait = height > width;
    // A 1920 x 1080 screen gives min(1.5, 1.5) = 1.5; the scale never falls below 0.25.
    m.u = m.portrait ? std::max(0.25f, std::min(width / 720.0f, height / 1280.0f))
                     : std::max(0.25f, std::min(width / 1280.0f, height / 720.0f));
    m.cardW = 84 * m.u;
    m.cardH = 120 * m.u;
    m.avatar = 92 * m.u;
    m.seatWidth = 200 * m.u;
    // The limits are strict: a width of exactly 1600 still takes a third.
    m.crownReach = m.seatWidth * (width > 1600 ? 0.5f : width > 1000 ? 1.0f / 3 : 0.25f);
    // Thirteen cards must fit between the seats at the sides; in portrait the human's seat sits
    // above the row, which then has the whole width.
    const float room = m.portrait ? width - 40 * m.u - m.cardW : width - 2 * (m.avatar + 90 * m.u) - m.cardW;
    // Thirteen cards have twelve gaps. At 1280 x 720 the room is 1280 - 364 - 84 = 832, or 69.3 a
    // gap, so the cap of 56 holds; at 720 x 1280 it is 596, so 49.7 is used.
    m.rowSpacing = std::max(8.0f, std::min(56 * m.u, room / 12));
    return m;
}

ObjectHandle DesignKit::panel(ObjectHandle parent, const char* name, Vec3 at, float w, float h, Color fill,
                              float radius) {
    ObjectHandle o = scene.create(name, parent);
    SceneObject& s = scene.at(o);
    s.localPosition = at;
    s.width = w;
    s.height = h;
    s.fill = fill;
    s.cornerRadius = radius;
    // A fill with zero alpha, the default, makes a bare container.
    s.look = fill.a ? Look::Panel : Look::None;
    return o;
}

ObjectHandle DesignKit::image(ObjectHandle parent, const char* name, Vec3 at, float w, float h,
                              std::string sprite) {
    ObjectHandle o = panel(parent, name, at, w, h);
    SceneObject& s = scene.at(o);
    s.look = Look::Image;
    s.sprite = std::move(sprite);
    return o;
}

ObjectHandle DesignKit::label(ObjectHandle parent, const char* name, Vec3 at, std::string text,
                              const TextStyle& style) {
    ObjectHandle o = panel(parent, name, at, 0, 0);
    SceneObject& s = scene.at(o);
    s.look = Look::Label;
    s.text = std::move(text);
    s.fontSize = style.size;
    s.textColor = style.color;
    s.bold = style.bold;
    s.shadow = style.shadow;
    s.backdrop = style.backdrop;
    s.wrapWidth = style.wrap;
    s.leftAligned = style.left;
    return o;
}

ObjectHandle DesignKit::button(ObjectHandle parent, const char* name, Vec3 at, float w, float h,
                               std::string caption, Color fill, float fontSize) {
    // The corner radius follows the shorter side: 210 x 64 gives 19.2.
    ObjectHandle o = panel(parent, name, at, w, h, fill, std::min(w, h) * 0.3f);
    SceneObject& s = scene.at(o);
    s.look = Look::Button;
    s.text = std::move(caption);
    s.fontSize = fontSize;
    s.bold = true;
    s.shadow = true;
    return o;
}

}  // namespace pelvaro
