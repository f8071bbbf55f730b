#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/card_view.hpp"
#include "presentation/types.hpp"

namespace pelvaro {

// Where an object stands on screen: x' = a x + c y + tx, y' = b x + d y + ty, with the
// rotation and scale it shows.
struct WorldPlacement {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float rotation = 0;
    Vec3 scale{1, 1, 1};

    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z}; }
};

// The placement of a child at local position, rotation (degrees) and scale under `parent`: the
// one composition the scene's world placements and the window's drawing both use.
WorldPlacement composePlacement(const WorldPlacement& parent, Vec3 position, float rotation, Vec3 scale);

// What a scene object looks like when drawn; the headless runtime ignores it.
enum class Look : uint8_t { None, Panel, Image, Label, Button };

struct SceneObject {
    uint32_t generation = 1;
    bool alive = false;
    // Drawing hints, like those at the end, kept here where they fill padding: every clone
    // copies the object, so it stays small.
    bool squareImage = false;   // an image drawn as a square of its rectangle's height, centred
    bool pulses = false;        // an image that breathes, growing by up to a fifteenth
    bool behindParent = false;  // drawn (and hit) before its parent's own look
    std::string name;
    ObjectHandle parent;
    std::vector<ObjectHandle> children;
    bool active = true;

    Vec3 localPosition;
    float localRotation = 0;  // degrees about z
    Vec3 localScale{1, 1, 1};
    float width = 0, height = 0;  // the rectangle, centred on the position

    Look look = Look::None;
    Color fill{0, 0, 0, 0};  // panel background; alpha 0 draws nothing
    std::string sprite;      // image resource name
    Color tint;              // image tint
    std::string text;        // label text
    bool labelEnabled = true;
    bool fitWidth = false;  // drawing hint: a label breaks only between sentences, shrinking to fit
    float fontSize = 24;
    Color textColor{255, 255, 255, 255};
    std::vector<std::function<void()>> listeners;  // button press listeners
    bool hasLayout = false;
    bool layoutEnabled = false;
    float layoutSpacing = 0;
    bool hasCard = false;
    CardView card;

    std::array<int32_t, 3> tweenSlot{-1, -1, -1};  // running tween per TweenKind
    // The scene's memo of this object's world placement; a panel's is valid while worldEpoch
    // is current.
    mutable WorldPlacement world;
    mutable uint64_t worldEpoch = 0;
    uint32_t rootSlot = 0;  // where the scene lists it while it has no parent

    // Drawing hints for the window; neither the game nor the headless runtime reads them.
    float cornerRadius = 0;      // rounded panels and buttons
    Color backdrop{0, 0, 0, 0};  // a rounded plate behind a label's text
    float wrapWidth = 0;         // a label's lines wrap at this width; 0: only at '\n'
    bool bold = false;
    bool leftAligned = false;  // a label's lines start at its position, the block's top-left
    bool shadow = false;       // a soft shadow under a panel, button or label
    float fadeOverScale = 0;   // an image fades out as its scale grows by this much
};

// The scene graph: a pool of objects addressed by generation-checked handles.
class Scene {
  public:
    ObjectHandle create(std::string name, ObjectHandle parent = {});
    // Copies the template's components and local placement (and its children); the clone is
    // placed under `parent` with the template's local placement, or left without a parent.
    ObjectHandle clone(ObjectHandle templ, ObjectHandle parent = {});
    void destroy(ObjectHandle h);
    void clear();

    bool alive(ObjectHandle h) const {
        return h.index < objects_.size() && objects_[h.index].alive &&
               objects_[h.index].generation == h.generation;
    }
    // Handing out a panel for change may move everything it holds, so it ends every memo
    // of a world placement.
    SceneObject& at(ObjectHandle h) {
        if (!alive(h)) deadHandle();
        SceneObject& o = objects_[h.index];
        if (!o.children.empty()) ++epoch_;
        return o;
    }
    const SceneObject& at(ObjectHandle h) const {
        if (!alive(h)) deadHandle();
        return objects_[h.index];
    }
    size_t liveCount() const { return live_; }
    // Objects with no parent, in no particular order; only the screen's canvas is drawn.
    const std::vector<ObjectHandle>& roots() const { return roots_; }

    void setParent(ObjectHandle h, ObjectHandle parent, bool keepWorld);
    const std::vector<ObjectHandle>& children(ObjectHandle h) const { return at(h).children; }

    void setActive(ObjectHandle h, bool active) { at(h).active = active; }
    bool activeInHierarchy(ObjectHandle h) const;
    void setName(ObjectHandle h, std::string name) { at(h).name = std::move(name); }
    const std::string& name(ObjectHandle h) const { return at(h).name; }

    Vec3 worldPosition(ObjectHandle h) const;
    void setWorldPosition(ObjectHandle h, Vec3 p);
    float worldRotation(ObjectHandle h) const;
    Vec3 worldScale(ObjectHandle h) const;

    // The horizontal layout group: while on, it lines the children up centred on the panel.
    void setLayoutEnabled(ObjectHandle panel, bool on);
    void applyLayout(ObjectHandle panel);
    // World position of slot k in a row of n children laid out by the panel's group.
    Vec3 layoutSlot(ObjectHandle panel, int k, int n) const;

    // h's world placement; panels' placements are memoised until a panel is next changed.
    // The reference is to the object's own slot: use it before the pool next grows.
    const WorldPlacement& worldMatrix(ObjectHandle h) const;

    // Called before an object is destroyed (the tween engine drops its tweens).
    std::function<void(SceneObject&)> onDestroy;

  private:
    using Affine = WorldPlacement;
    // The local position under a parent with world matrix `parent` of world point p.
    static Vec3 toLocal(const Affine& parent, Vec3 p, Vec3 fallback);
    [[noreturn]] static void deadHandle();
    // A fresh slot under `parent`: a copy of `from` (a pool object), or a blank object.
    ObjectHandle allocate(const SceneObject* from, ObjectHandle parent);
    void addRoot(ObjectHandle h);
    void detach(ObjectHandle h);
    void destroyTree(ObjectHandle h);

    std::vector<SceneObject> objects_;
    std::vector<uint32_t> free_;
    std::vector<ObjectHandle> roots_;
    size_t live_ = 0;
    uint64_t epoch_ = 1;
};

}  // namespace pelvaro
