// Keys: the focus ring over buttons, and the keys the components take.
#include <vector>

#include "runtime/runtime.hpp"

namespace pelvaro {

namespace {
// The ring's four sides, as thin bars around the focused button.
void drawRing(Scene& scene, ObjectHandle ring, float w, float h) {
    constexpr float kThick = 4, kGap = 5;
    const Color gold{255, 214, 90, 255};
    // For a 100 by 40 button the ring measures 110 by 50. The horizontal bars are 114 long, so
    // they also cover the corners where the side bars end.
    const float ow = w + 2 * kGap, oh = h + 2 * kGap;
    struct Bar {
        float x, y, w, h;
    };
    const Bar bars[4] = {{0, oh / 2, ow + kThick, kThick},
                         {0, -oh / 2, ow + kThick, kThick},
                         {-ow / 2, 0, kThick, oh},
                         {ow / 2, 0, kThick, oh}};
    for (const Bar& b : bars) {
        const ObjectHandle bar = scene.create("focusRingBar", ring);
        SceneObject& o = scene.at(bar);
        o.look = Look::Panel;
        o.fill = gold;
        o.localPosition = {b.x, b.y, 0};
        o.width = b.w;
        o.height = b.h;
    }
}

void collectButtons(const Scene& scene, ObjectHandle h, std::vector<ObjectHandle>& out) {
    const SceneObject& o = scene.at(h);
    // An inactive object hides its whole subtree, so its children are not visited.
    if (!o.active) return;
    if (o.look == Look::Button) out.push_back(h);
    for (ObjectHandle child : o.children) collectButtons(scene, child, out);
}
}  // namespace

void Runtime::clearFocus() {
    // The ring is a child of the focused button and dies with it, so it may already be gone.
    if (scene.alive(focusRing_)) scene.destroy(focusRing_);
    focused_ = focusRing_ = {};
}

void Runtime::moveFocus(int step) {
    // Only buttons a press at their centre would reach: none behind a popup.
    std::vector<ObjectHandle> all, reachable;
    if (scene.alive(canvas_)) collectButtons(scene, canvas_, all);
    for (ObjectHandle b : all) {
        const Vec3 c = scene.worldPosition(b);
        // The topmost hit may be a caption or picture inside the button, so buttonOf climbs to the
        // button before the comparison.
        if (buttonOf(hitTest(c.x, c.y)) == b) reachable.push_back(b);
    }
    const ObjectHandle was = focused_;
    clearFocus();
    if (reachable.empty()) return;
    // This start serves when nothing was focused or the old button is no longer reachable: the
    // first going forward, the last going back.
    int at = step > 0 ? 0 : int(reachable.size()) - 1;
    // Adding the size keeps the remainder from going negative: from index 0 of 4, a step of -1
    // gives (0 - 1 + 4) % 4 = 3.
    for (size_t i = 0; i < reachable.size(); ++i)
        if (reachable[i] == was) at = (int(i) + step + int(reachable.size())) % int(reachable.size());
    focused_ = reachable[size_t(at)];
    focusRing_ = scene.create("focusRing", focused_);
    drawRing(scene, focusRing_, scene.at(focused_).width, scene.at(focused_).height);
}

void Runtime::keyDown(const KeyPress& key) {
    if (key.key == Key::Tab || key.key == Key::BackTab) {
        moveFocus(key.key == Key::Tab ? 1 : -1);
        return;
    }
    if (key.key == Key::Enter && scene.alive(focused_) && scene.activeInHierarchy(focused_)) {
        // Copied because clearFocus empties focused_ before the press.
        const ObjectHandle button = focused_;
        clearFocus();
        press(button);
        return;
    }
    clearFocus();
    // While the depth is above zero, a screen load asked for by onKey only waits, so components_
    // is not cleared under the loop; afterCallback then performs it.
    ++dispatchDepth_;
    for (size_t i = 0; i < components_.size() && pendingLoad_ < 0; ++i)
        if (components_[i]->onKey(key)) break;
    --dispatchDepth_;
    afterCallback();
}

}  // namespace pelvaro
