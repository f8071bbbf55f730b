#include "runtime/scene.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelvaro {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void eraseHandle(std::vector<ObjectHandle>& list, ObjectHandle h) {
    // Lists are mostly emptied from one end or the other: from the last (destroying a pile) or
    // from the first (sending a pile on), so both ends are looked at before the rest.
    if (!list.empty() && list.back() == h) {
        list.pop_back();
        return;
    }
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}
}  // namespace

ObjectHandle Scene::allocate(const SceneObject* from, ObjectHandle parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        // The pool may move as it grows: find the template again by its slot, taken before.
        const size_t fromSlot = from ? size_t(from - objects_.data()) : 0;
        objects_.emplace_back();
        if (from) from = &objects_[fromSlot];
    }
    SceneObject& o = objects_[index];
    const uint32_t generation = o.generation;
    if (from)
        o = *from;  // components and local placement
    else
        o = SceneObject{};
    o.generation = generation;
    o.alive = true;
    o.children.clear();
    o.tweenSlot = {-1, -1, -1};
    ++live_;
    ObjectHandle h{index, generation};
    o.worldEpoch = 0;
    o.parent = parent;
    // Adding a child changes no panel's placement: no memo ends.
    if (parent && alive(parent))
        objects_[parent.index].children.push_back(h);
    else
        addRoot(h);
    return h;
}

ObjectHandle Scene::create(std::string name, ObjectHandle parent) {
    ObjectHandle h = allocate(nullptr, parent);
    at(h).name = std::move(name);
    return h;
}

ObjectHandle Scene::clone(ObjectHandle templ, ObjectHandle parent) {
    ObjectHandle h = allocate(&at(templ), parent);
    // By index: cloning a child may grow the pool and move the template.
    for (size_t i = 0; i < at(templ).children.size(); ++i) clone(at(templ).children[i], h);
    return h;
}

void Scene::deadHandle() { throw std::logic_error("dead scene object handle"); }

void Scene::addRoot(ObjectHandle h) {
    objects_[h.index].rootSlot = uint32_t(roots_.size());
    roots_.push_back(h);
}

void Scene::detach(ObjectHandle h) {
    SceneObject& o = objects_[h.index];
    // Losing a child changes no panel's placement: no memo ends.
    if (o.parent && alive(o.parent)) {
        eraseHandle(objects_[o.parent.index].children, h);
    } else {
        // Roots keep no order, so the last one takes the leaving one's place.
        const uint32_t slot = o.rootSlot;
        if (slot < roots_.size() && roots_[slot] == h) {
            roots_[slot] = roots_.back();
            objects_[roots_[slot].index].rootSlot = slot;
            roots_.pop_back();
        }
    }
    o.parent = {};
}

void Scene::destroyTree(ObjectHandle h) {
    SceneObject& o = objects_[h.index];
    for (ObjectHandle child : o.children) destroyTree(child);
    if (onDestroy) onDestroy(o);
    o.children.clear();
    o.listeners.clear();
    o.alive = false;
    ++o.generation;
    if (o.generation == 0) o.generation = 1;
    free_.push_back(h.index);
    --live_;
}

void Scene::destroy(ObjectHandle h) {
    if (!alive(h)) return;
    detach(h);
    destroyTree(h);
}

void Scene::clear() {
    for (uint32_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = objects_[i];
        if (!o.alive) continue;
        if (onDestroy) onDestroy(o);
        const uint32_t generation = o.generation + 1 == 0 ? 1 : o.generation + 1;
        o = SceneObject{};
        o.generation = generation;
        free_.push_back(i);
    }
    roots_.clear();
    live_ = 0;
}

bool Scene::activeInHierarchy(ObjectHandle h) const {
    for (ObjectHandle cur = h; cur; cur = at(cur).parent)
        if (!at(cur).active) return false;
    return true;
}

WorldPlacement composePlacement(const WorldPlacement& m, Vec3 position, float rotation, Vec3 scale) {
    float a = scale.x, b = 0, c = 0, d = scale.y;
    if (rotation != 0) {
        const float r = rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        a = cs * scale.x;
        b = sn * scale.x;
        c = -sn * scale.y;
        d = cs * scale.y;
    }
    return {m.a * a + m.c * b,
            m.b * a + m.d * b,
            m.a * c + m.c * d,
            m.b * c + m.d * d,
            m.a * position.x + m.c * position.y + m.tx,
            m.b * position.x + m.d * position.y + m.ty,
            m.rotation + rotation,
            {m.scale.x * scale.x, m.scale.y * scale.y, m.scale.z * scale.z}};
}

const WorldPlacement& Scene::worldMatrix(ObjectHandle h) const {
    static const WorldPlacement kScreen;
    const SceneObject& o = at(h);
    if (o.worldEpoch == epoch_) return o.world;
    const Vec3& sc = o.localScale;
    WorldPlacement m = o.parent ? worldMatrix(o.parent) : kScreen;
    if (o.localRotation == 0 && sc.x == 1 && sc.y == 1 && sc.z == 1) {
        // A plain offset, as most panels are: two multiply-adds.
        m.tx += m.a * o.localPosition.x + m.c * o.localPosition.y;
        m.ty += m.b * o.localPosition.x + m.d * o.localPosition.y;
    } else {
        m = composePlacement(m, o.localPosition, o.localRotation, sc);
    }
    // Every object keeps its latest placement, but only a panel's stays valid: a card's own
    // transform changes without ending any memo.
    o.world = m;
    if (!o.children.empty()) o.worldEpoch = epoch_;
    return o.world;
}

Vec3 Scene::worldPosition(ObjectHandle h) const {
    const SceneObject& o = at(h);
    if (!o.parent) return o.localPosition;
    Vec3 p = worldMatrix(o.parent).apply(o.localPosition);
    return p;
}

Vec3 Scene::toLocal(const Affine& parent, Vec3 p, Vec3 fallback) {
    if (parent.a == 1 && parent.d == 1 && parent.b == 0 && parent.c == 0)  // a plain offset
        return {p.x - parent.tx, p.y - parent.ty, p.z};
    const float det = parent.a * parent.d - parent.b * parent.c;
    if (std::fabs(det) < 1e-12f) return fallback;  // a parent scaled to zero: nothing to place against
    const float x = p.x - parent.tx, y = p.y - parent.ty;
    return {(parent.d * x - parent.c * y) / det, (-parent.b * x + parent.a * y) / det, p.z};
}

void Scene::setWorldPosition(ObjectHandle h, Vec3 p) {
    SceneObject& o = at(h);
    o.localPosition = o.parent ? toLocal(worldMatrix(o.parent), p, o.localPosition) : p;
}

float Scene::worldRotation(ObjectHandle h) const {
    const SceneObject& o = at(h);
    return (o.parent ? worldMatrix(o.parent).rotation : 0.0f) + o.localRotation;
}

Vec3 Scene::worldScale(ObjectHandle h) const {
    const SceneObject& o = at(h);
    const Vec3 p = o.parent ? worldMatrix(o.parent).scale : Vec3{1, 1, 1};
    return {p.x * o.localScale.x, p.y * o.localScale.y, p.z * o.localScale.z};
}

void Scene::setParent(ObjectHandle h, ObjectHandle parent, bool keepWorld) {
    SceneObject& o = at(h);
    if (keepWorld && o.parent == parent) return;  // already there: nothing moves
    // Where it stands now, from its old parent's placement (its own rotation needs no trig).
    const WorldPlacement was = o.parent ? worldMatrix(o.parent) : WorldPlacement{};
    detach(h);
    o.parent = parent;
    if (parent) {
        if (!alive(parent)) deadHandle();
        objects_[parent.index].children.push_back(h);  // no panel moves: no memo ends
    } else {
        addRoot(h);
    }
    if (keepWorld) {
        const WorldPlacement to = parent ? worldMatrix(parent) : WorldPlacement{};
        auto safeDiv = [](float v, float by) { return by == 1 || by == 0 ? v : v / by; };
        o.localPosition = toLocal(to, was.apply(o.localPosition), o.localPosition);
        o.localRotation = was.rotation + o.localRotation - to.rotation;
        const Vec3& s = o.localScale;
        o.localScale = {safeDiv(was.scale.x * s.x, to.scale.x), safeDiv(was.scale.y * s.y, to.scale.y),
                        safeDiv(was.scale.z * s.z, to.scale.z)};
    } else if (parent && objects_[parent.index].hasLayout && objects_[parent.index].layoutEnabled) {
        applyLayout(parent);
    }
}

void Scene::setLayoutEnabled(ObjectHandle panel, bool on) {
    SceneObject& o = at(panel);
    o.layoutEnabled = on;
    if (on) applyLayout(panel);
}

void Scene::applyLayout(ObjectHandle panel) {
    const SceneObject& o = at(panel);
    const int n = int(o.children.size());
    for (int k = 0; k < n; ++k) {
        SceneObject& child = at(o.children[k]);
        child.localPosition = {(float(k) - float(n - 1) / 2.0f) * o.layoutSpacing, 0, 0};
    }
}

Vec3 Scene::layoutSlot(ObjectHandle panel, int k, int n) const {
    const SceneObject& o = at(panel);
    const Vec3 local{(float(k) - float(n - 1) / 2.0f) * o.layoutSpacing, 0, 0};
    return worldMatrix(panel).apply(local);
}

}  // namespace pelvaro
