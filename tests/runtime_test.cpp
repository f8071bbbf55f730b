// The runtime stand-in's own contract: tweens, timed steps, handles, parenting, the layout
// group and screen loads.
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelvaro {
namespace {

// A runtime whose screens are empty; tests build what they need on it.
struct Bare {
    // The runtime is built with this platform, so it must be declared first: members are
    // constructed in declaration order and destroyed in reverse. The fixed seed keeps runs
    // repeatable.
    LocalPlatform platform{Random(1)};
    Runtime rt{platform, [](Runtime&, int) {}};

    // Creates the object without a parent, so the local position given here is also its world
    // position.
    ObjectHandle object(Vec3 at = {}) {
        ObjectHandle h = rt.scene.create("object");
        rt.scene.at(h).localPosition = at;
        return h;
    }
    Vec3 world(ObjectHandle h) const { return rt.scene.worldPosition(h); }
    // Moves the clock to `t` seconds, bringing every tween there.
    void at(double t) { rt.runStepsUntil(t); }
};

// A tolerance of 0 demands the exact value. The tests use it where a tween has ended or has not
// begun, and leave some slack for values in the middle of a move.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RuntimeTween, EaseShapesTheMoveAndItEndsOnTheTarget) {
    struct Case {
        const char* name;
        Ease ease;
        float at25, at50, at75;  // share of the way covered at a quarter, half, three quarters
    };
    // The shares follow from the curves. Ease-out quadratic is 1 - (1 - t)^2, which gives 1 -
    // 0.5625 = 0.4375 at a quarter; in-out cubic starts as 4t^3, which gives 0.0625 there. A share
    // above 1 means the object passes its target for a while: 1.0876975 puts it near x 217.5 on a
    // move to 200.
    const Case kCases[] = {
        {"default is ease-out quadratic", Ease::Default, 0.4375f, 0.75f, 0.9375f},
        {"linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
        {"in quad", Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {"out quad", Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {"in-out quad", Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {"in cubic", Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {"out cubic", Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {"in-out cubic", Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {"out back overshoots", Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641368f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bare b;
        ObjectHandle h = b.object({0, 10, 0});
        b.rt.tweens.move(h, {200, 10, 0}, 2.0f, {.ease = c.ease});
        // The move lasts 2 s, so half a second is a quarter of the way.
        b.at(0.5);
        EXPECT_NEAR(b.world(h).x, 200 * c.at25, 1e-3);
        b.at(1.0);
        EXPECT_NEAR(b.world(h).x, 200 * c.at50, 1e-3);
        b.at(1.5);
        EXPECT_NEAR(b.world(h).x, 200 * c.at75, 1e-3);
        b.at(2.0);
        // The end must be exact even for the overshooting curve, with no rounding left from the
        // interpolation.
        expectNear(b.world(h), {200, 10, 0}, 0);
        EXPECT_FALSE(b.rt.tweens.hasTween(h, TweenKind::Move));
        // One more second shows that a finished tween no longer writes to the object.
        b.at(3.0);
        expectNear(b.world(h), {200, 10, 0}, 0);
    }
}

TEST(RuntimeTween, DelayWaitsAndStartsFromWhereTheObjectStandsWhenItEnds) {
    Bare b;
    ObjectHandle to = b.object({0, 0, 0});
    ObjectHandle by = b.object({0, 0, 0});
    b.rt.tweens.move(to, {100, 0, 0}, 1.0f, {.delay = 0.5f, .ease = Ease::Linear});
    b.rt.tweens.moveBy(by, {100, 0, 0}, 1.0f, {.delay = 0.5f, .ease = Ease::Linear});
    b.at(0.4);
    expectNear(b.world(to), {0, 0, 0}, 0);
    expectNear(b.world(by), {0, 0, 0}, 0);
    // Someone else places both objects while the delay runs.
    b.rt.scene.setWorldPosition(to, {40, 20, 0});
    b.rt.scene.setWorldPosition(by, {40, 20, 0});
    // The delay ended at 0.5, so both moves are halfway. The absolute one runs from (40, 20) to
    // (100, 0) and stands at (70, 10). The relative one adds its offset to the new place, 40 + 50
    // = 90, and keeps y at 20.
    b.at(1.0);
    expectNear(b.world(to), {70, 10, 0});
    expectNear(b.world(by), {90, 20, 0});
    b.at(1.5);
    expectNear(b.world(to), {100, 0, 0}, 0);
    expectNear(b.world(by), {140, 20, 0}, 0);
}

TEST(RuntimeTween, LoopModes) {
    struct Sample {
        double t;
        float x;
    };
    struct Case {
        const char* name;
        LoopMode loop;
        std::vector<Sample> samples;  // a linear move from x 0 to x 100 over 1 s
        bool runningAfter;            // still running at the last sample
    };
    // At 7.5 s seven cycles are done and the eighth is half over. Ping-pong runs backwards in odd
    // cycles counted from 0, so at 1.25 s it has come back from 100 to 75, while the plain loop
    // has jumped to 0 and reached 25 again.
    const Case kCases[] = {
        {"none stops on the target", LoopMode::None, {{0.25, 25}, {1.25, 100}, {7.5, 100}}, false},
        {"loop starts each cycle again from the start",
         LoopMode::Loop,
         {{0.25, 25}, {1.25, 25}, {7.5, 50}},
         true},
        {"ping-pong goes back and forth",
         LoopMode::PingPong,
         {{0.25, 25}, {1.25, 75}, {2.25, 25}, {7.5, 50}},
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bare b;
        ObjectHandle h = b.object();
        b.rt.tweens.move(h, {100, 0, 0}, 1.0f, {.ease = Ease::Linear, .loop = c.loop});
        for (const Sample& s : c.samples) {
            b.at(s.t);
            EXPECT_NEAR(b.world(h).x, s.x, 1e-3) << "at " << s.t << " s";
        }
        // A looping tween has no end of its own, so it must still be registered after the last
        // sample.
        EXPECT_EQ(b.rt.tweens.hasTween(h, TweenKind::Move), c.runningAfter);
    }

    // A relative loop (the turn circle's pulse) restarts from the scale it started from; it
    // does not grow cycle after cycle.
    Bare b;
    ObjectHandle circle = b.object();
    // The offset is added to the scale, not multiplied: half of 1.2 on top of 1 gives 1.6, and z
    // stays 1 because its offset is 0.
    b.rt.tweens.scaleBy(circle, {1.2f, 1.2f, 0}, 0.2f, {.ease = Ease::Linear, .loop = LoopMode::Loop});
    b.at(0.1);
    expectNear(b.rt.scene.at(circle).localScale, {1.6f, 1.6f, 1});
    // Fifty cycles of 0.2 s later the phase is the same. If each cycle added to the last, the
    // scale would be 1 + 60 + 0.6 = 61.6.
    b.at(10.1);
    expectNear(b.rt.scene.at(circle).localScale, {1.6f, 1.6f, 1});
}

TEST(RuntimeTween, TimeZeroAppliesAtOnceAndEndsTheRunningTweenOfItsKind) {
    Bare b;
    ObjectHandle h = b.object();
    b.rt.tweens.move(h, {100, 0, 0}, 1.0f);
    b.rt.tweens.rotateZ(h, 90, 1.0f);
    b.rt.tweens.scale(h, {3, 3, 1}, 1.0f);
    // Stops halfway so that all three tweens are running when the time-0 calls replace them.
    b.at(0.5);
    b.rt.tweens.move(h, {7, 8, 0}, 0);
    b.rt.tweens.rotateZ(h, 180, 0);
    b.rt.tweens.scale(h, {1, 1, 1}, 0);
    // No clock step in between: the values are there at once.
    expectNear(b.world(h), {7, 8, 0}, 0);
    EXPECT_EQ(b.rt.scene.at(h).localRotation, 180);
    expectNear(b.rt.scene.at(h).localScale, {1, 1, 1}, 0);
    for (TweenKind kind : {TweenKind::Move, TweenKind::Rotate, TweenKind::Scale})
        EXPECT_FALSE(b.rt.tweens.hasTween(h, kind));
    // The first tweens would have ended at 1.0. Going past that shows they were ended and cannot
    // pull the object to their old targets.
    b.at(2.0);
    expectNear(b.world(h), {7, 8, 0}, 0);
    EXPECT_EQ(b.rt.scene.at(h).localRotation, 180);
    expectNear(b.rt.scene.at(h).localScale, {1, 1, 1}, 0);

    // With a delay, a time-0 tween applies when the delay ends.
    b.rt.tweens.move(h, {50, 50, 0}, 0, {.delay = 0.5f});
    // The clock stood at 2.0 when the tween was made, so its delay ends at 2.5. At 2.4 the object
    // must not have moved.
    b.at(2.4);
    expectNear(b.world(h), {7, 8, 0}, 0);
    b.at(2.5);
    expectNear(b.world(h), {50, 50, 0}, 0);
}

TEST(RuntimeTween, NewTweenReplacesTheRunningOneOfItsKindOnly) {
    Bare b;
    ObjectHandle h = b.object();
    b.rt.tweens.move(h, {100, 0, 0}, 1.0f, {.ease = Ease::Linear});
    b.rt.tweens.rotateZ(h, 90, 2.0f, {.ease = Ease::Linear});
    b.at(0.5);
    // The first move has covered half its way, so the new one starts at (50, 0) and has its own
    // full second, ending at 1.5.
    b.rt.tweens.move(h, {50, 100, 0}, 1.0f, {.ease = Ease::Linear});
    b.at(1.0);
    expectNear(b.world(h), {50, 50, 0});  // halfway from where the first move left it
    // Replacing the move must leave the rotation's clock alone: 1 s of 2 s gives 45 of 90 degrees.
    EXPECT_NEAR(b.rt.scene.at(h).localRotation, 45, 1e-3);
    b.at(1.5);
    expectNear(b.world(h), {50, 100, 0}, 0);  // the first move's target is never reached
    EXPECT_FALSE(b.rt.tweens.hasTween(h, TweenKind::Move));
    EXPECT_TRUE(b.rt.tweens.hasTween(h, TweenKind::Rotate));
    b.at(2.0);
    EXPECT_EQ(b.rt.scene.at(h).localRotation, 90);
}

TEST(RuntimeSteps, StepsDueInOneFrameRunInDueOrderTiesInSchedulingOrder) {
    Bare b;
    Runtime& rt = b.rt;
    struct Ran {
        std::string name;
        double at;
        float x;  // the tweened object's x when the step ran
    };
    std::vector<Ran> ran;
    ObjectHandle h = b.object();
    rt.tweens.move(h, {100, 0, 0}, 10.0f, {.ease = Ease::Linear});
    // The name is captured by value because the parameter is gone by the time the step runs. The
    // runtime, the log and the handle are captured by reference and outlive the steps.
    auto step = [&](const char* name) {
        return [&, name] { ran.push_back({name, rt.now(), b.world(h).x}); };
    };
    // The deal's start schedules the 4.1 s trump choice before the 4.0 s five cards.
    rt.invoke("decideTrump", 4.1, step("decideTrump"));
    rt.invoke("add5CardsToUserDeck", 4.0, step("add5CardsToUserDeck"));
    rt.invoke("sameTimeLater", 4.0, step("sameTimeLater"));
    rt.invoke("first", 1.0, [&] {
        ran.push_back({"first", rt.now(), b.world(h).x});
        rt.invoke("chained", 0.5, step("chained"));  // falls due inside the same frame
    });

    // Read before the frame runs, so "chained" is not in the list: it is scheduled by "first"
    // while that step runs.
    const std::vector<Scheduler::Pending> pending = rt.steps.pending();
    ASSERT_EQ(pending.size(), 4u);
    const char* order[] = {"first", "add5CardsToUserDeck", "sameTimeLater", "decideTrump"};
    const double due[] = {1.0, 4.0, 4.0, 4.1};
    for (size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].name, order[i]);
        EXPECT_DOUBLE_EQ(pending[i].due, due[i]);
    }

    // The clock stops at each due time and brings the tween there before the step runs. The object
    // moves 10 units a second, so the step at 4.1 sees x 41 and not the 50 of the frame's end.
    // "chained" counts its 0.5 s from 1.0, the due time of the step that scheduled it, which makes
    // it due at 1.5.
    rt.frame(5.0f);  // one long frame holds every step
    const std::vector<Ran> expected = {{"first", 1.0, 10},
                                       {"chained", 1.5, 15},
                                       {"add5CardsToUserDeck", 4.0, 40},
                                       {"sameTimeLater", 4.0, 40},
                                       {"decideTrump", 4.1, 41}};
    ASSERT_EQ(ran.size(), expected.size());
    for (size_t i = 0; i < ran.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(ran[i].name, expected[i].name);
        EXPECT_NEAR(ran[i].at, expected[i].at, 1e-9);
        EXPECT_NEAR(ran[i].x, expected[i].x, 1e-3);
    }
    EXPECT_TRUE(rt.steps.empty());
    // After the last step the clock still goes on to the end of the frame.
    EXPECT_DOUBLE_EQ(rt.now(), 5.0);
}

TEST(RuntimeScene, DestroyedHandlesGoDeadWithTheirChildrenAndTweens) {
    Bare b;
    Scene& scene = b.rt.scene;
    // Counts are compared with this start value, so the test does not depend on what the scene
    // already holds.
    const size_t baseline = scene.liveCount();
    ObjectHandle panel = scene.create("panel");
    ObjectHandle child = scene.create("child", panel);
    ObjectHandle grandchild = scene.create("grandchild", child);
    b.rt.tweens.move(child, {100, 0, 0}, 1.0f);
    b.rt.tweens.rotateZ(grandchild, 90, 1.0f, {.delay = 5.0f});  // not started yet
    // A tween still waiting out its delay counts as active, so both are seen here and both must go
    // with the panel.
    ASSERT_EQ(b.rt.tweens.activeCount(), 2u);

    scene.destroy(panel);
    for (ObjectHandle h : {panel, child, grandchild}) {
        EXPECT_FALSE(scene.alive(h));
        EXPECT_THROW(scene.at(h), std::logic_error);
        // Asking about tweens on a dead handle is allowed and gives false, whereas scene.at()
        // throws.
        EXPECT_FALSE(b.rt.tweens.hasTween(h, TweenKind::Move));
    }
    EXPECT_EQ(b.rt.tweens.activeCount(), 0u);
    EXPECT_EQ(scene.liveCount(), baseline);
    b.at(10.0);  // nothing left to touch the dead objects

    // New objects may reuse the slots, never the handles.
    ObjectHandle reused[3] = {scene.create("a"), scene.create("b"), scene.create("c")};
    for (ObjectHandle fresh : reused)
        for (ObjectHandle dead : {panel, child, grandchild}) EXPECT_NE(fresh, dead);
    EXPECT_FALSE(scene.alive(child));
    // If the slot of the old child has been reused, this call must not remove the object now
    // living there; the count and the three alive checks below confirm it.
    scene.destroy(child);  // destroying a dead handle does nothing
    EXPECT_EQ(scene.liveCount(), baseline + 3);
    EXPECT_TRUE(scene.alive(reused[0]) && scene.alive(reused[1]) && scene.alive(reused[2]));
}

TEST(RuntimeScene, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    struct Case {
        const char* name;
        bool keepWorld;
        Vec3 local, world;
        float localRotation, worldRotation;
    };
    // The new parent stands at (100, 50), turned 90 degrees and scaled 2; the object stands at
    // (10, 0), turned 30 degrees.
    const Case kCases[] = {
        {"keeping the world placement", true, {-25, 45, 0}, {10, 0, 0}, -60, 30},
        {"keeping the local placement", false, {10, 0, 0}, {100, 70, 0}, 30, 120},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bare b;
        Scene& scene = b.rt.scene;
        // The old parent keeps its default placement, so the object's local values are its world
        // values before the change.
        ObjectHandle oldParent = scene.create("old");
        ObjectHandle parent = scene.create("parent");
        scene.at(parent).localPosition = {100, 50, 0};
        scene.at(parent).localRotation = 90;
        scene.at(parent).localScale = {2, 2, 1};
        ObjectHandle h = scene.create("object", oldParent);
        scene.at(h).localPosition = {10, 0, 0};
        scene.at(h).localRotation = 30;

        scene.setParent(h, parent, c.keepWorld);
        expectNear(scene.at(h).localPosition, c.local);
        expectNear(scene.worldPosition(h), c.world);
        EXPECT_NEAR(scene.at(h).localRotation, c.localRotation, 1e-4);
        EXPECT_NEAR(scene.worldRotation(h), c.worldRotation, 1e-4);
        expectNear(scene.worldScale(h), c.keepWorld ? Vec3{1, 1, 1} : Vec3{2, 2, 1});
        EXPECT_EQ(scene.at(h).parent, parent);
        // Both sides of the link have to change: the new parent lists the object and the old one
        // has dropped it.
        EXPECT_EQ(scene.children(parent), std::vector<ObjectHandle>{h});
        EXPECT_TRUE(scene.children(oldParent).empty());

        // And back out to no parent, keeping where it stands.
        const Vec3 before = scene.worldPosition(h);
        // An empty handle means no parent.
        scene.setParent(h, {}, true);
        expectNear(scene.worldPosition(h), before);
        EXPECT_TRUE(scene.children(parent).empty());
    }
}

TEST(RuntimeScene, LayoutGroupLinesChildrenUpWhileSwitchedOn) {
    Bare b;
    Scene& scene = b.rt.scene;
    ObjectHandle row = scene.create("row");
    scene.at(row).localPosition = {640, 85, 0};
    scene.at(row).hasLayout = true;
    scene.at(row).layoutSpacing = 50;
    scene.setLayoutEnabled(row, true);

    // Reads the positions in child order, which is also the order in which the layout hands out
    // its slots.
    auto xs = [&] {
        std::vector<float> out;
        for (ObjectHandle c : scene.children(row)) out.push_back(scene.worldPosition(c).x);
        return out;
    };
    auto card = [&](Vec3 at) {
        ObjectHandle c = scene.create("card");
        scene.at(c).localPosition = at;
        return c;
    };
    std::vector<ObjectHandle> cards;
    for (int i = 0; i < 4; ++i) {
        cards.push_back(card({float(300 + i), 40, 0}));
        scene.setParent(cards.back(), row, false);
    }
    // The row is centred on its own x: four cards 50 apart span 150, so the first stands at 640 -
    // 75 = 565. The places the cards had before joining do not matter, and y becomes the row's 85.
    EXPECT_EQ(xs(), (std::vector<float>{565, 615, 665, 715}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(scene.worldPosition(cards[size_t(k)]).y, 85);
        EXPECT_EQ(scene.layoutSlot(row, k, 4).x, xs()[size_t(k)]);  // the slot a row of four gives
    }

    // Switched off, the row leaves its children where they are.
    scene.setLayoutEnabled(row, false);
    ObjectHandle late = card({300, 40, 0});
    scene.setParent(late, row, false);
    // With the layout off the late card keeps its local (300, 40), which under a row at (640, 85)
    // is (940, 125).
    EXPECT_EQ(xs(), (std::vector<float>{565, 615, 665, 715, 940}));
    expectNear(scene.worldPosition(late), {940, 125, 0}, 0);

    // Switching on lines up the children at once, without a frame. Five cards span 200, so the
    // first moves to 540 and the late one takes the last slot at 740.
    scene.setLayoutEnabled(row, true);
    EXPECT_EQ(xs(), (std::vector<float>{540, 590, 640, 690, 740}));
    expectNear(scene.worldPosition(late), {740, 85, 0}, 0);
}

// Screen 0 holds objects, a tween and two steps; the second step is due in the same frame as
// the first, which loads screen 1.
struct Recorder : Component {
    Recorder(Runtime& runtime, std::vector<std::string>& log, int screen)
        : Component(runtime), log_(log), screen_(screen) {}
    void onCreate() override {
        // Screen 1 creates and schedules nothing here, so whatever is left over after the switch
        // must come from screen 0.
        if (screen_ != 0) return;
        ObjectHandle panel = rt.scene.create("panel");
        for (int i = 0; i < 5; ++i) rt.scene.create("child", panel);
        rt.tweens.move(panel, {100, 0, 0}, 10.0f);
        rt.invoke("leave", 1.0, [this] {
            log_.push_back("leave");
            rt.loadScreen(1);
        });
        rt.invoke("staleSameFrame", 1.2, [this] { log_.push_back("staleSameFrame"); });
        rt.invoke("staleLater", 3.0, [this] { log_.push_back("staleLater"); });
    }
    void onFirstFrame() override { log_.push_back("first frame " + std::to_string(screen_)); }
    void onFrame(float) override { log_.push_back("frame " + std::to_string(screen_)); }
    // A reference to the test's own log, which has to outlive the component so that entries remain
    // readable after the screen is gone.
    std::vector<std::string>& log_;
    int screen_;
};

TEST(RuntimeScreens, LoadingAScreenEndsTheOldOnesStepsTweensAndObjects) {
    LocalPlatform platform{Random(1)};
    std::vector<std::string> log;
    // A weak pointer, so the test can see the component being freed without keeping it alive
    // itself.
    std::weak_ptr<Recorder> screenZero;
    Runtime rt(platform, [&](Runtime& r, int n) {
        r.scene.create("canvas");
        auto c = r.addComponent<Recorder>(log, n);
        if (n == 0) screenZero = c;
    });
    // Screen 1 is loaded once beforehand to learn how many objects it has by itself; returning to
    // it later must give the same count.
    rt.loadScreen(1);
    const size_t baseline = rt.scene.liveCount();

    rt.loadScreen(0);
    EXPECT_GT(rt.scene.liveCount(), baseline);
    EXPECT_EQ(rt.tweens.activeCount(), 1u);
    EXPECT_EQ(rt.steps.size(), 3u);
    log.clear();

    // Gives screen 0 its first frame and moves the clock to 0.5. The next frame ends at 1.5 and so
    // covers the steps at 1.0 and 1.2.
    rt.frame(0.5f);
    rt.frame(1.0f);  // holds "leave" at 1.0 and "staleSameFrame" at 1.2
    EXPECT_EQ(rt.currentScreen(), 1);
    EXPECT_TRUE(screenZero.expired());
    EXPECT_TRUE(rt.steps.empty());
    EXPECT_EQ(rt.tweens.activeCount(), 0u);
    EXPECT_EQ(rt.scene.liveCount(), baseline);
    // Five seconds of frames and a further minute carry the clock well past 3.0, when "staleLater"
    // would have run.
    for (int i = 0; i < 10; ++i) rt.frame(0.5f);
    rt.runStepsUntil(rt.now() + 60);

    // The new screen starts with its own first frame; nothing of screen 0 ever runs again.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "first frame 0");
    EXPECT_EQ(log[1], "frame 0");
    EXPECT_EQ(log[2], "leave");
    // No "frame 0" follows "leave": the frame in which the screen changed must not reach the old
    // component again.
    EXPECT_EQ(log[3], "first frame 1");
    for (size_t i = 4; i < log.size(); ++i) EXPECT_EQ(log[i], "frame 1");
}

}  // namespace
}  // namespace pelvaro
