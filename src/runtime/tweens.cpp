/*
 * Runs tweens from a pool of slots. The move, rotate and scale calls go through add, which either
 * applies the end value at once or fills a slot; update then works out a running tween's value for
 * the given time and writes it to the scene. An object's tweenSlot entry holds the index of its
 * tween of that kind, or -1, so add and remove must keep it in step with tweens_ and free_.
 */
#include "runtime/tweens.hpp"

#include <algorithm>
#include <cmath>

namespace pelvaro {

float applyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            // Overshoots before settling: t = 0.5 gives about 1.09, and t = 1 gives exactly 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

TweenEngine::TweenEngine(Scene& scene) : scene_(scene) {
    // The hook captures this engine's address, so the engine must stay in place while the scene
    // can destroy objects.
    scene_.onDestroy = [this](SceneObject& o) {
        for (int32_t& slot : o.tweenSlot) {
            if (slot >= 0) remove(uint32_t(slot));
            slot = -1;
        }
    };
}

void TweenEngine::move(ObjectHandle h, Vec3 target, float time, TweenOptions o) {
    add(h, TweenKind::Move, target, false, time, o);
}
void TweenEngine::moveBy(ObjectHandle h, Vec3 amount, float time, TweenOptions o) {
    add(h, TweenKind::Move, amount, true, time, o);
}
void TweenEngine::rotateZ(ObjectHandle h, float degrees, float time, TweenOptions o) {
    add(h, TweenKind::Rotate, {degrees, 0, 0}, false, time, o);
}
void TweenEngine::rotateZBy(ObjectHandle h, float degrees, float time, TweenOptions o) {
    add(h, TweenKind::Rotate, {degrees, 0, 0}, true, time, o);
}
void TweenEngine::scale(ObjectHandle h, Vec3 target, float time, TweenOptions o) {
    add(h, TweenKind::Scale, target, false, time, o);
}
void TweenEngine::scaleBy(ObjectHandle h, Vec3 amount, float time, TweenOptions o) {
    add(h, TweenKind::Scale, amount, true, time, o);
}

// Moves read and write world space, while rotation and scale are the object's local values; a
// rotation travels in x alone.
Vec3 TweenEngine::current(ObjectHandle h, TweenKind kind) const {
    switch (kind) {
        case TweenKind::Move:
            return scene_.worldPosition(h);
        case TweenKind::Rotate:
            return {scene_.at(h).localRotation, 0, 0};
        case TweenKind::Scale:
            return scene_.at(h).localScale;
    }
    return {};
}

void TweenEngine::apply(ObjectHandle h, TweenKind kind, Vec3 v) {
    switch (kind) {
        case TweenKind::Move:
            scene_.setWorldPosition(h, v);
            break;
        case TweenKind::Rotate:
            scene_.at(h).localRotation = v.x;
            break;
        case TweenKind::Scale:
            scene_.at(h).localScale = v;
            break;
    }
}

void TweenEngine::remove(uint32_t slot) {
    Tween& t = tweens_[slot];
    if (!t.alive) return;
    t.alive = false;
    if (scene_.alive(t.target)) scene_.at(t.target).tweenSlot[size_t(t.kind)] = -1;
    free_.push_back(slot);
    --active_;
}

void TweenEngine::add(ObjectHandle h, TweenKind kind, Vec3 value, bool relative, float time, TweenOptions o) {
    SceneObject& obj = scene_.at(h);
    int32_t& existing = obj.tweenSlot[size_t(kind)];
    // The replaced tween stops where it stands and is not finished: a move from x = 0 to 100
    // dropped at 40, then a moveBy of 10, ends at 50.
    if (existing >= 0) remove(uint32_t(existing));
    if (time <= 0 && o.delay <= 0) {
        apply(h, kind, relative ? current(h, kind) + value : value);
        return;
    }
    if (settleOnly_) {
        // Nothing in between is watched, so the tween lands on its end state at once; a loop
        // never ends and is left alone.
        if (o.loop == LoopMode::None) apply(h, kind, relative ? current(h, kind) + value : value);
        return;
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& t = tweens_[slot];
    // A reused slot still holds its last tween, so it is reset; a leftover started flag would make
    // update skip begin.
    t = Tween{};
    t.alive = true;
    t.relative = relative;
    t.kind = kind;
    t.ease = o.ease;
    t.loop = o.loop;
    t.target = h;
    t.to = value;
    // Counted from the time of the last update, not from a clock read here.
    t.start = now_ + o.delay;
    t.time = time;
    scene_.at(h).tweenSlot[size_t(kind)] = int32_t(slot);
    ++active_;
}

void TweenEngine::begin(Tween& t) {
    // The start value is taken when the delay ends, as the object stands then.
    t.started = true;
    t.from = current(t.target, t.kind);
    // From here on the target is absolute; until then a relative tween's `to` holds only the
    // amount, which finish has to allow for.
    if (t.relative) t.to = t.from + t.to;
}

void TweenEngine::update(double now) {
    now_ = now;
    if (active_ == 0) return;
    for (uint32_t slot = 0; slot < tweens_.size(); ++slot) {
        Tween& t = tweens_[slot];
        if (!t.alive || now < t.start) continue;
        if (!t.started) begin(t);
        const double elapsed = now - t.start;
        // The zero-time test also covers a delayed loop with no duration, which would otherwise
        // divide by zero below.
        if (t.time <= 0 || (t.loop == LoopMode::None && elapsed >= t.time)) {
            const ObjectHandle target = t.target;
            const TweenKind kind = t.kind;
            const Vec3 to = t.to;
            // The slot is freed first, then the exact target is written, so no rounding from the
            // interpolation is left in the resting value.
            remove(slot);
            apply(target, kind, to);
            continue;
        }
        double cycles = elapsed / t.time;
        float p;
        if (t.loop == LoopMode::PingPong) {
            // The phase runs 0 to 2 and folds back after 1: 1.25 cycles give p = 0.75. A plain
            // loop restarts instead, so 1.25 cycles give 0.25.
            const double phase = std::fmod(cycles, 2.0);
            p = float(phase <= 1.0 ? phase : 2.0 - phase);
        } else {
            p = float(cycles - std::floor(cycles));
        }
        const float e = applyEase(t.ease, p);
        apply(t.target, t.kind, t.from + (t.to - t.from) * e);
    }
}

// Drops the tweens without applying their targets, so objects stay where the last update left
// them.
void TweenEngine::clear() {
    for (uint32_t slot = 0; slot < tweens_.size(); ++slot) {
        if (tweens_[slot].alive) remove(slot);
    }
}

bool TweenEngine::hasTween(ObjectHandle h, TweenKind kind) const {
    return scene_.alive(h) && scene_.at(h).tweenSlot[size_t(kind)] >= 0;
}

void TweenEngine::finishAll() {
    // finish frees slots but never resizes tweens_, so the loop's reference stays valid.
    for (const Tween& t : tweens_)
        if (t.alive && t.loop == LoopMode::None) finish(t.target, t.kind);
}

void TweenEngine::finish(ObjectHandle h, TweenKind kind) {
    if (!scene_.alive(h)) return;
    const int32_t slot = scene_.at(h).tweenSlot[size_t(kind)];
    if (slot < 0) return;
    Tween& t = tweens_[size_t(slot)];
    if (t.loop != LoopMode::None) return;
    Vec3 to = t.to;
    // A relative tween still in its delay has no start value yet, so its end is worked out from
    // where the object stands now.
    if (t.relative && !t.started) to = current(h, kind) + t.to;
    remove(uint32_t(slot));
    apply(h, kind, to);
}

}  // namespace pelvaro
