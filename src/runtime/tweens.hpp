#pragma once
#include <cstdint>
#include <vector>

#include "presentation/types.hpp"
#include "runtime/scene.hpp"

namespace pelvaro {

// Moves (in world space), rotates about z and scales scene objects over time. A new tween of
// one kind on an object replaces the one of that kind still on it; a destroyed object's
// tweens are dropped with it.
class TweenEngine {
  public:
    explicit TweenEngine(Scene& scene);

    void move(ObjectHandle h, Vec3 target, float time, TweenOptions o = {});
    void moveBy(ObjectHandle h, Vec3 amount, float time, TweenOptions o = {});
    void rotateZ(ObjectHandle h, float degrees, float time, TweenOptions o = {});
    void rotateZBy(ObjectHandle h, float degrees, float time, TweenOptions o = {});
    void scale(ObjectHandle h, Vec3 target, float time, TweenOptions o = {});
    void scaleBy(ObjectHandle h, Vec3 amount, float time, TweenOptions o = {});

    // Brings every tween to the state it has at time `now` (seconds on the runtime clock).
    void update(double now);
    void clear();
    size_t activeCount() const { return active_; }
    bool hasTween(ObjectHandle h, TweenKind kind) const;
    // Jumps the object's running tween of this kind to its end.
    void finish(ObjectHandle h, TweenKind kind);
    // Jumps every tween that ends to its end; loops keep running.
    void finishAll();

    // Settle-only: every tween lands on its end state the moment it is made, for runs nobody
    // watches, where only where things come to rest matters. Loops are never applied.
    void setSettleOnly(bool on) { settleOnly_ = on; }

  private:
    struct Tween {
        bool alive = false;
        bool started = false;
        bool relative = false;
        TweenKind kind = TweenKind::Move;
        Ease ease = Ease::Default;
        LoopMode loop = LoopMode::None;
        ObjectHandle target;
        Vec3 from, to;
        double start = 0;  // when the delay ends
        float time = 0;
    };
    void begin(Tween& t);
    void add(ObjectHandle h, TweenKind kind, Vec3 value, bool relative, float time, TweenOptions o);
    Vec3 current(ObjectHandle h, TweenKind kind) const;
    void apply(ObjectHandle h, TweenKind kind, Vec3 v);
    void remove(uint32_t slot);

    Scene& scene_;
    std::vector<Tween> tweens_;
    std::vector<uint32_t> free_;
    size_t active_ = 0;
    double now_ = 0;
    bool settleOnly_ = false;
};

}  // namespace pelvaro
