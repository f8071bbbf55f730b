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

ObjectHandle Scene::allocate(const SceneObject* from, ObjectHandle parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(objects_.size());
        objects_.emplace_back();
        if (from) from = &objects_[size_t(from - objects_.data())];  // the pool may have moved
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
    o.parent = parent;
    if (parent)
        at(parent).children.push_back(h);
    else
        roots_.push_back(h);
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
    // Walk up the chain, applying each ancestor to the matrix so far; most ancestors are
    // plain offsets, which cost two additions.
    Affine m;
    // A live object's ancestors are alive (destroying a panel destroys what it holds), so the
    // walk needs no handle checks past the first.
    for (const SceneObject* p = &at(h);; p = &objects_[p->parent.index]) {
        const SceneObject& o = *p;
        const Vec3& sc = o.localScale;
        if (o.localRotation == 0 && sc.x == 1 && sc.y == 1) {
            m.tx += o.localPosition.x;
            m.ty += o.localPosition.y;
        } else {
            float a = sc.x, b = 0, c = 0, d = sc.y;
            if (o.localRotation != 0) {
                const float r = o.localRotation * kDegToRad;
                const float cs = std::cos(r), sn = std::sin(r);
                a = cs * sc.x;
                b = sn * sc.x;
                c = -sn * sc.y;
                d = cs * sc.y;
            }
            m = {a * m.a + c * m.b,   b * m.a + d * m.b,   a * m.c + c * m.d,
                 b * m.c + d * m.d,   a * m.tx + c * m.ty + o.localPosition.x, b * m.tx + d * m.ty + o.localPosition.y};
        }
        if (!o.parent) break;
    }
    return m;
}

Vec3 Scene::worldPosition(ObjectHandle h) const {
    const SceneObject& o = at(h);
    if (!o.parent) return o.localPosition;
    Vec3 p = worldMatrix(o.parent).apply(o.localPosition);
    return p;
}

Vec3 Scene::toLocal(const Affine& parent, Vec3 p, Vec3 fallback) {
    const float det = parent.a * parent.d - parent.b * parent.c;
    if (std::fabs(det) < 1e-12f) return fallback;  // a parent scaled to zero: nothing to place against
    const float x = p.x - parent.tx, y = p.y - parent.ty;
    return {(parent.d * x - parent.c * y) / det, (-parent.b * x + parent.a * y) / det, p.z};
}

void Scene::setWorldPosition(ObjectHandle h, Vec3 p) {
    SceneObject& o = at(h);
    o.localPosition = o.parent ? toLocal(worldMatrix(o.parent), p, o.localPosition) : p;
}

void Scene::rotationAndScale(ObjectHandle h, float& rotation, Vec3& scale) const {
    for (const SceneObject* p = &at(h);; p = &objects_[p->parent.index]) {
        rotation += p->localRotation;
        scale = {scale.x * p->localScale.x, scale.y * p->localScale.y, scale.z * p->localScale.z};
        if (!p->parent) break;
    }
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
    if (keepWorld && at(h).parent == parent) return;  // already there: nothing moves
    Vec3 pos{};
    float rot = 0;
    Vec3 scale{1, 1, 1};
    if (keepWorld) {
        pos = worldPosition(h);
        rotationAndScale(h, rot, scale);
    }
    detach(h);
    SceneObject& o = at(h);
    o.parent = parent;
    if (parent)
        at(parent).children.push_back(h);
    else
        roots_.push_back(h);
    if (keepWorld) {
        float parentRot = 0;
        Vec3 ps{1, 1, 1};
        Affine pm;
        if (parent) {
            rotationAndScale(parent, parentRot, ps);
            pm = worldMatrix(parent);
        }
        auto safeDiv = [](float v, float by) { return by == 0 ? v : v / by; };
        o.localRotation = rot - parentRot;
        o.localScale = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
        o.localPosition = toLocal(pm, pos, o.localPosition);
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
