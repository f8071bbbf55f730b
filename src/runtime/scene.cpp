#include "runtime/scene.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelvaro {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

void eraseHandle(std::vector<ObjectHandle>& list, ObjectHandle h) {
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}
}  // namespace

ObjectHandle Scene::create(std::string name, ObjectHandle parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.emplace_back();
    }
    SceneObject& o = objects_[index];
    const uint32_t generation = o.generation;
    o = SceneObject{};
    o.generation = generation;
    o.alive = true;
    o.name = std::move(name);
    ++live_;
    ObjectHandle h{index, generation};
    if (parent) {
        o.parent = parent;
        at(parent).children.push_back(h);
    } else {
        roots_.push_back(h);
    }
    return h;
}

ObjectHandle Scene::clone(ObjectHandle templ, ObjectHandle parent) {
    ObjectHandle h = create(at(templ).name, parent);
    SceneObject& o = at(h);
    const SceneObject& t = at(templ);
    const auto keepGeneration = o.generation;
    const auto keepParent = o.parent;
    o = t;  // components and local placement
    o.generation = keepGeneration;
    o.alive = true;
    o.parent = keepParent;
    o.children.clear();
    o.tweenSlot = {-1, -1, -1};
    // Copy the children list first: cloning may grow the pool and move the template.
    const std::vector<ObjectHandle> templChildren = t.children;
    for (ObjectHandle child : templChildren) clone(child, h);
    return h;
}

SceneObject& Scene::at(ObjectHandle h) {
    if (!alive(h)) throw std::logic_error("dead scene object handle");
    return objects_[h.index];
}

const SceneObject& Scene::at(ObjectHandle h) const {
    if (!alive(h)) throw std::logic_error("dead scene object handle");
    return objects_[h.index];
}

void Scene::detach(ObjectHandle h) {
    SceneObject& o = at(h);
    if (o.parent && alive(o.parent))
        eraseHandle(at(o.parent).children, h);
    else
        eraseHandle(roots_, h);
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

Scene::Affine Scene::worldMatrix(ObjectHandle h) const {
    const SceneObject& o = at(h);
    const float r = o.localRotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine local{cs * o.localScale.x, sn * o.localScale.x, -sn * o.localScale.y, cs * o.localScale.y,
                 o.localPosition.x, o.localPosition.y};
    if (!o.parent) return local;
    const Affine p = worldMatrix(o.parent);
    return {p.a * local.a + p.c * local.b,   p.b * local.a + p.d * local.b,
            p.a * local.c + p.c * local.d,   p.b * local.c + p.d * local.d,
            p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

Vec3 Scene::worldPosition(ObjectHandle h) const {
    const SceneObject& o = at(h);
    if (!o.parent) return o.localPosition;
    Vec3 p = worldMatrix(o.parent).apply(o.localPosition);
    return p;
}

void Scene::setWorldPosition(ObjectHandle h, Vec3 p) {
    SceneObject& o = at(h);
    if (!o.parent) {
        o.localPosition = p;
        return;
    }
    const Affine m = worldMatrix(o.parent);
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return;  // a parent scaled to zero: nothing to place against
    const float x = p.x - m.tx, y = p.y - m.ty;
    o.localPosition = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, p.z};
}

float Scene::worldRotation(ObjectHandle h) const {
    float r = 0;
    for (ObjectHandle cur = h; cur; cur = at(cur).parent) r += at(cur).localRotation;
    return r;
}

Vec3 Scene::worldScale(ObjectHandle h) const {
    Vec3 s{1, 1, 1};
    for (ObjectHandle cur = h; cur; cur = at(cur).parent) {
        const Vec3& l = at(cur).localScale;
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

void Scene::setParent(ObjectHandle h, ObjectHandle parent, bool keepWorld) {
    Vec3 pos{};
    float rot = 0;
    Vec3 scale{};
    if (keepWorld) {
        pos = worldPosition(h);
        rot = worldRotation(h);
        scale = worldScale(h);
    }
    detach(h);
    SceneObject& o = at(h);
    o.parent = parent;
    if (parent)
        at(parent).children.push_back(h);
    else
        roots_.push_back(h);
    if (keepWorld) {
        const float parentRot = parent ? worldRotation(parent) : 0.0f;
        const Vec3 ps = parent ? worldScale(parent) : Vec3{1, 1, 1};
        auto safeDiv = [](float v, float by) { return by == 0 ? v : v / by; };
        o.localRotation = rot - parentRot;
        o.localScale = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
        setWorldPosition(h, pos);
    } else if (parent && at(parent).hasLayout && at(parent).layoutEnabled) {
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
