#include "runtime/runtime.hpp"

#include <cmath>
#include <utility>

#include "runtime/headless.hpp"

namespace pelvaro {

Runtime::Runtime(Platform& p, ScreenFactory factory, int w, int h)
    : platform(p), width(w), height(h), factory_(std::move(factory)) {}

Runtime::~Runtime() {
    components_.clear();
    steps.clear();
    tweens.clear();
    scene.clear();
}

void Runtime::loadScreen(int n) {
    pendingLoad_ = n;
    if (dispatchDepth_ == 0) performLoad();
}

void Runtime::performLoad() {
    const int n = pendingLoad_;
    pendingLoad_ = -1;
    ++dispatchDepth_;
    components_.clear();
    steps.clear();
    tweens.clear();
    scene.clear();
    canvas_ = {};
    focused_ = focusRing_ = {};
    fastForward_ = nullptr;
    // A back press that began on the screen that ended is not a press on the new one (the
    // start screen quits only on a press begun while it shows); a held key stays held.
    input.backPressed = false;
    screen_ = n;
    ++loads_;
    firstFramePending_ = true;
    factory_(*this, n);
    --dispatchDepth_;
    afterCallback();
}

void Runtime::runStepsUntil(double t) {
    while (!steps.empty() && steps.nextDue() <= t) {
        Scheduler::Entry e = steps.pop();
        if (e.due > now_) now_ = e.due;
        tweens.update(now_);
        if (onStep) onStep(e);
        ++dispatchDepth_;
        e.run();
        --dispatchDepth_;
        afterCallback();
    }
    if (t > now_) now_ = t;
    tweens.update(now_);
}

void Runtime::frame(float elapsed) {
    if (fastForward_) {
        const std::function<bool()> until = std::exchange(fastForward_, nullptr);
        constexpr double kLongest = 600;  // a whole game takes about 75 s of table time
        HeadlessDriver(*this).runUntil(until, kLongest);
        tweens.finishAll();
    }
    const size_t loadsBefore = loads_;
    if (firstFramePending_) {
        firstFramePending_ = false;
        ++dispatchDepth_;
        // By index: a component may add components while it starts; loads wait until the
        // dispatch ends, so none is removed meanwhile.
        for (size_t i = 0; i < components_.size() && pendingLoad_ < 0; ++i) components_[i]->onFirstFrame();
        --dispatchDepth_;
        afterCallback();
    }
    runStepsUntil(now_ + elapsed);
    // A screen loaded during this frame begins with its first-frame hook on the next frame;
    // this frame's callbacks belonged to the screen that ended.
    if (loads_ == loadsBefore) {
        ++dispatchDepth_;
        for (size_t i = 0; i < components_.size() && pendingLoad_ < 0; ++i) components_[i]->onFrame(elapsed);
        --dispatchDepth_;
    }
    input.backPressed = false;
    afterCallback();
}

bool Runtime::needsFrames() const {
    if (firstFramePending_ || input.backHeld) return true;
    for (auto& c : components_)
        if (c->needsFrames()) return true;
    return false;
}

void Runtime::press(ObjectHandle h) {
    if (!scene.alive(h) || !scene.activeInHierarchy(h)) return;
    ++dispatchDepth_;
    // Objects are destroyed only by game code or a screen load, and loads wait until this
    // dispatch ends, so the button and its listeners outlive the calls.
    if (scene.at(h).look == Look::Button) {
        const auto& listeners = scene.at(h).listeners;
        for (size_t i = 0; i < listeners.size() && pendingLoad_ < 0; ++i) listeners[i]();
    }
    for (size_t i = 0; i < components_.size() && pendingLoad_ < 0 && scene.alive(h); ++i)
        components_[i]->onPointerDown(h);
    --dispatchDepth_;
    afterCallback();
}

namespace {
bool contains(const Scene& scene, ObjectHandle h, float x, float y) {
    const SceneObject& o = scene.at(h);
    if (o.width <= 0 || o.height <= 0) return false;
    // The point in the object's own frame, through the inverse of its world placement.
    const WorldPlacement& m = scene.worldMatrix(h);
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0) return false;
    const float dx = x - m.tx, dy = y - m.ty;
    const float lx = (m.d * dx - m.c * dy) / det, ly = (m.a * dy - m.b * dx) / det;
    return std::fabs(lx) <= o.width / 2 && std::fabs(ly) <= o.height / 2;
}

// Depth-first in drawing order; a later hit is drawn above an earlier one.
void hitWalk(const Scene& scene, ObjectHandle h, float x, float y, ObjectHandle& best) {
    const SceneObject& o = scene.at(h);
    if (!o.active) return;
    if (o.look != Look::None && contains(scene, h, x, y)) best = h;
    for (ObjectHandle child : o.children) hitWalk(scene, child, x, y, best);
}
}  // namespace

ObjectHandle Runtime::buttonOf(ObjectHandle hit) const {
    for (ObjectHandle h = hit; h && scene.alive(h); h = scene.at(h).parent)
        if (scene.at(h).look == Look::Button) return h;
    return {};
}

ObjectHandle Runtime::hitTest(float x, float y) const {
    ObjectHandle best;
    if (scene.alive(canvas_)) hitWalk(scene, canvas_, x, y, best);
    return best;
}

}  // namespace pelvaro
