#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "presentation/platform.hpp"
#include "presentation/settings.hpp"
#include "runtime/scene.hpp"
#include "runtime/scheduler.hpp"
#include "runtime/tweens.hpp"

namespace pelvaro {

class Runtime;

// A key as the game reads it, whatever the device.
enum class Key : uint8_t { Left, Right, Up, Down, Enter, Space, Tab, BackTab, Char };
struct KeyPress {
    Key key = Key::Char;
    char ch = 0;  // Key::Char: a lower-case letter, a digit or '?'
};

// A behaviour attached to the current screen; it lives exactly as long as the screen.
class Component : public std::enable_shared_from_this<Component> {
  public:
    explicit Component(Runtime& runtime) : rt(runtime) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onFirstFrame() {}  // once, before the screen's first frame
    virtual void onFrame(float /*elapsed*/) {}
    virtual void onPointerDown(ObjectHandle /*pressed*/) {}
    // A key the runtime's own button focus did not take; true when this component took it.
    virtual bool onKey(const KeyPress& /*key*/) { return false; }
    // Whether the frame callback has work; the headless driver runs frames only then.
    virtual bool needsFrames() const { return false; }

  protected:
    Runtime& rt;
};

struct InputState {
    bool backHeld = false;     // the device back key is down in this frame
    bool backPressed = false;  // ... and went down in this frame
};

// Where the experts think: when their answer is asked for (the headless runs, the same every
// run), a slice at a time between frames (the browser, which has no threads), or on a worker
// thread (the desktop window).
enum class ThinkingAt { WhenAsked, BetweenFrames, OnThread };

// Our stand-in for the game runtime: clock, scene, steps, tweens, screens and input.
class Runtime {
  public:
    // Builds screen n's objects and components (see screens/).
    using ScreenFactory = std::function<void(Runtime&, int screen)>;

    Runtime(Platform& platform, ScreenFactory factory, int width = 1280, int height = 720);
    ~Runtime();

    Platform& platform;
    Scene scene;
    TweenEngine tweens{scene};
    Scheduler steps;
    InputState input;
    GameSettings settings;  // the player's choices; they outlive every screen
    ThinkingAt thinking = ThinkingAt::WhenAsked;
    std::function<void(const GameSettings&)> onSettingsChanged;  // e.g. to store them
    int width, height;

    double now() const { return now_; }
    // When the frame now running began (its steps run first, at their own due times, then the
    // frame callbacks at its end); between frames, the start of the last one.
    double frameStart() const { return frameStart_; }
    int currentScreen() const { return screen_; }
    // Ends the current screen (its objects, steps and tweens) and builds screen n. A load asked
    // for inside a callback happens as soon as that callback returns.
    void loadScreen(int n);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void cancelQuit() { quitRequested_ = false; }  // a page cannot close itself
    size_t screenLoads() const { return loads_; }

    template <class T, class... Args>
    std::shared_ptr<T> addComponent(Args&&... args) {
        auto c = std::make_shared<T>(*this, std::forward<Args>(args)...);
        components_.push_back(c);
        c->onCreate();
        return c;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* find() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Schedules a named step of the current screen, `delay` seconds from now.
    void invoke(const char* name, double delay, std::function<void()> run) {
        steps.schedule(name, now_ + delay, std::move(run), loads_);
    }
    // Called with each timed step just before it runs (the input storm checks that no step
    // of an ended screen ever runs).
    std::function<void(const Scheduler::Entry&)> onStep;

    // One frame of `elapsed` seconds: the due steps in order (each at its own due time),
    // the tweens, then the frame callbacks.
    void frame(float elapsed);
    // Runs due steps up to time t without a frame callback (the headless driver's jump).
    void runStepsUntil(double t);
    bool needsFrames() const;

    // A press on an object: a shown button's listeners, then every component's pointer-down.
    void press(ObjectHandle h);
    // A key: Tab and Shift+Tab move a visible focus ring over the buttons a press could reach,
    // Enter presses the focused one; any other key clears the ring and goes to the components.
    void keyDown(const KeyPress& key);
    ObjectHandle focusedButton() const { return focused_; }
    // At the start of the next frame, runs the game on at once (steps at their due times,
    // frames as they are needed) until `until` holds or nothing is left but waiting, then ends
    // every tween. Dropped by a screen load.
    void requestFastForward(std::function<bool()> until) { fastForward_ = std::move(until); }
    // The shown object drawn topmost at world point (x, y), or none.
    ObjectHandle hitTest(float x, float y) const;
    // The button a press on `hit` belongs to: hit itself or the nearest button holding it (a
    // press on a button's picture or caption presses the button); none if no button holds it.
    ObjectHandle buttonOf(ObjectHandle hit) const;

    ObjectHandle canvas() const { return canvas_; }
    void setCanvas(ObjectHandle h) { canvas_ = h; }

  private:
    void performLoad();
    void afterCallback() {
        if (pendingLoad_ >= 0) performLoad();
    }

    ScreenFactory factory_;
    std::vector<std::shared_ptr<Component>> components_;
    ObjectHandle canvas_;
    double now_ = 0;
    double frameStart_ = 0;
    int screen_ = -1;
    int pendingLoad_ = -1;
    int dispatchDepth_ = 0;
    bool firstFramePending_ = false;
    bool quitRequested_ = false;
    size_t loads_ = 0;
    ObjectHandle focused_, focusRing_;
    std::function<bool()> fastForward_;

    void moveFocus(int step);
    void clearFocus();
};

}  // namespace pelvaro
