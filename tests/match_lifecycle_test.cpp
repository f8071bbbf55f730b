// The match controller's life on a game screen: the player search, the countdown, reset, play
// again, leaving, the back key and the class-wide live controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "match/held_modes.hpp"
#include "match/single_sir.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro {
namespace {

// One row of expectations per mode. `countdown` is in seconds and serves twice: as the exact value
// `countdownRemaining()` must read after a reset, and as the lower bound on the time from state 1
// to state 2. `held` switches on the checks of the crown, the held cards and the winner record.
struct Mode {
    const char* name;
    int screen;
    float countdown;
    bool held;
};
// Each test that loops over the modes reads this table, so a changed countdown length needs
// changing here as well as in the controller.
const Mode kModes[] = {
    {"SingleSir", 1, 3.0f, false}, {"DoubleSir", 2, 1.0f, true}, {"AceRule", 3, 1.0f, true}};

// Also the unit of tolerance: countdown ends are accepted up to 2.5 frames late, about 0.042 s.
constexpr double kFrame = 1.0 / 60.0;

// A game screen on the headless driver with a scripted random generator: by default every
// draw answers the low end of its range (no avatar changes, shuffles that keep the order).
struct Table {
    // One random draw with the clock time it was made. The tests tell draws apart by `hi` alone: 2
    // for the search, 67 for an avatar. Another draw made with one of these bounds would upset the
    // counts.
    struct Call {
        int lo, hi;
        double at;
    };
    // The order of the members matters: `rt` is built on `platform` and `driver` on `rt`, and
    // destruction runs the other way, so nothing outlives what it refers to.
    LocalPlatform platform{Random(7)};
    std::vector<Call> calls;
    // Looked up anew at each draw, so a test may replace it after construction; draws made while
    // the screen loads still get the low end.
    std::function<int(int, int)> answer = [](int lo, int) { return lo; };
    Runtime rt{platform, buildScreen};
    HeadlessDriver driver{rt};
    MatchController* match = nullptr;

    // The override goes in before the screen is loaded, because the first search tick already
    // draws at time 0. Installed later, it would miss those three draws and `searchCalls()` would
    // come to 297 instead of 300.
    explicit Table(int screen) {
        platform.randomOverride = [this](int lo, int hi) {
            calls.push_back({lo, hi, rt.now()});
            return answer(lo, hi);
        };
        rt.loadScreen(screen);
        // A plain pointer to a component the runtime owns. Once another screen is loaded the
        // controller is gone and this must not be used again.
        match = rt.find<MatchController>();
    }
    const GameTable& t() const { return match->table(); }
    bool shown(ObjectHandle h) const { return rt.scene.activeInHierarchy(h); }
    bool run(const std::function<bool()>& stop, double limit = 120) { return driver.runUntil(stop, limit); }
    // Counts single draws, not ticks: each search tick adds three, one for each of seats 1 to 3.
    size_t searchCalls() const {
        return size_t(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.hi == 2; }));
    }
    // A snapshot by value, so it stays valid while steps run; a name scheduled twice appears
    // twice.
    std::vector<std::string> pendingNames() const {
        std::vector<std::string> names;
        for (const Scheduler::Pending& p : rt.steps.pending()) names.push_back(p.name);
        return names;
    }
    bool pending(const std::string& name) const {
        const std::vector<std::string> names = pendingNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Plays the game out, seat 0 through the human's input paths, up to the result popup.
    bool playToResult() {
        // The autoplay acts before each look at the popup; otherwise the game would stand still at
        // the human's first turn until the time limit, and the result would be false.
        Autoplay autoplay(*match);
        return run([&] {
            autoplay.act();
            return shown(t().GameResultPopupViewcontainer);
        });
    }
};

// Nothing sets the count back between games, so a second game on the same screen brings it to 2,
// which the play-again test waits for.
struct DrawCounter : MatchObserver {
    int draws = 0;
    void onDraw(std::span<const CardView>) override { ++draws; }
};

// Follows the clock from creation: state 0 while searching, state 1 at 5.0 s, state 2 when the
// countdown has run out, so at about 8 s in SingleSir and 6 s in the held modes.
TEST(MatchLifecycle, FirstGameTimelineOnTheHeadlessDriver) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        // Declared before the table because the answer function keeps a reference to it and is
        // called for as long as the table lives.
        int avatarDraws = 0;
        Table tb(mode.screen);
        // Set after creation's first tick: from the second tick on every seat changes avatar,
        // the n-th avatar draw answering n mod 67.
        tb.answer = [&](int lo, int hi) { return hi == 2 ? 1 : hi == 67 ? avatarDraws++ % 67 : lo; };
        DrawCounter counter;
        tb.match->observer = &counter;
        // Kept as a copy, to show at the end that the search never touched the human's own avatar.
        const std::string seat0Avatar = tb.rt.scene.at(tb.t().userSeat).sprite;
        EXPECT_EQ(tb.rt.scene.at(tb.t().textGameStart).text, "Searching for players.....");
        EXPECT_EQ(tb.match->gameState(), 0);
        // What the human sees at creation: his row off-screen, popups, trump display, markers,
        // turn circle and crown hidden, both counters at 0.
        const GameTable& t = tb.t();
        // A full screen height below the origin.
        EXPECT_EQ(tb.rt.scene.worldPosition(t.userCardHolderPanel).y, -float(tb.rt.height));
        for (ObjectHandle h : {t.selectRungViewContainer, t.hukamDisplayView, t.userSeatBGCircle,
                               t.backPopupViewcontainer, t.GameResultPopupViewcontainer, t.dealerObjectUser,
                               t.dealerObjectUser1, t.dealerObjectUser2, t.dealerObjectUser3})
            EXPECT_FALSE(tb.shown(h)) << tb.rt.scene.name(h);
        if (mode.held) {
            EXPECT_FALSE(tb.shown(t.crownImage));
        }
        EXPECT_EQ(tb.rt.scene.at(t.userHandCountText).text, "0");
        EXPECT_EQ(tb.rt.scene.at(t.opponentHandCountText).text, "0");
        // The first frame: the held modes put the crown away 1 s later.
        ASSERT_TRUE(tb.driver.tick(1e9));
        EXPECT_EQ(tb.pending("setCrownToCenterAndHide"), mode.held);

        struct Change {
            int state;
            double at;
        };
        // Holds changes only, each with the time of the tick that first showed it, so a state that
        // came back or was skipped would alter the length or the order.
        std::vector<Change> states{{0, 0}};
        std::vector<std::string> countdownTexts;
        // Runs one second past the expected end, to 9 s in SingleSir and 7 s in the held modes, so
        // that a late extra state change would be recorded too.
        while (tb.rt.now() < 5.0 + mode.countdown + 1.0) {
            ASSERT_TRUE(tb.driver.tick(1e9));
            const int state = tb.match->gameState();
            if (state != states.back().state) states.push_back({state, tb.rt.now()});
            const SceneObject& label = tb.rt.scene.at(tb.t().textGameStart);
            if (state == 1) {
                // In the first moments of state 1 the label may still carry the search text, as
                // the countdown writes its own text only in a frame. That text is therefore
                // allowed here and left out of the list below, which takes each new text once.
                EXPECT_TRUE(label.labelEnabled || label.text == "Searching for players.....");
                if (label.text != "Searching for players....." &&
                    (countdownTexts.empty() || countdownTexts.back() != label.text))
                    countdownTexts.push_back(label.text);
            }
        }

        // 101 ticks: 100 every 0.05 s from creation on, each drawing for seats 1, 2, 3; the
        // 101st at 5.0 s starts the countdown.
        ASSERT_EQ(tb.searchCalls(), 300u);
        // Whole-number division groups the draws by tick: draws 0 to 2 belong to 0 s, 3 to 5 to
        // 0.05 s, and the last one, 299, to 99 * 0.05 = 4.95 s.
        size_t searchIndex = 0;
        for (const Table::Call& c : tb.calls) {
            if (c.hi != 2) continue;
            EXPECT_NEAR(c.at, double(searchIndex / 3) * 0.05, 1e-9) << "search draw " << searchIndex;
            ++searchIndex;
        }
        for (const Table::Call& c : tb.calls)
            if (c.hi == 2 || c.hi == 67) {
                EXPECT_LT(c.at, 5.0);  // no avatar changes once the countdown runs
            }
        EXPECT_EQ(avatarDraws, 297);  // ticks 2..100
        // The last tick makes avatar draws 294, 295 and 296, counted from 0. Modulo 67 they answer
        // 26, 27 and 28, and the sprite number is one higher, hence 27, 28 and 29 for seats 1, 2
        // and 3.
        EXPECT_EQ(tb.rt.scene.at(tb.t().user1Seat).sprite, "Avatar/avatar27");
        EXPECT_EQ(tb.rt.scene.at(tb.t().user2Seat).sprite, "Avatar/avatar28");
        EXPECT_EQ(tb.rt.scene.at(tb.t().user3Seat).sprite, "Avatar/avatar29");
        EXPECT_EQ(tb.rt.scene.at(tb.t().userSeat).sprite, seat0Avatar);

        ASSERT_EQ(states.size(), 3u);
        EXPECT_EQ(states[1].state, 1);
        EXPECT_NEAR(states[1].at, 5.0, 1e-9);
        EXPECT_EQ(states[2].state, 2);
        // The countdown's frames: it ends in the frame that finds no time left.
        EXPECT_GE(states[2].at - states[1].at, mode.countdown - 1e-6);
        // The countdown moves in whole frames, so it can overshoot its length a little but never
        // fall short of it.
        EXPECT_LE(states[2].at - states[1].at, mode.countdown + 2.5 * kFrame);
        // The full number never shows, since the first frame has already taken its share: 3 s less
        // one frame is about 2.98 and reads 2, and 1 s less one frame reads 0.
        const std::vector<std::string> expectedTexts =
            mode.held
                ? std::vector<std::string>{"New Game starts in 0 Seconds"}
                : std::vector<std::string>{"New Game starts in 2 Seconds", "New Game starts in 1 Seconds",
                                           "New Game starts in 0 Seconds"};
        EXPECT_EQ(countdownTexts, expectedTexts);
        EXPECT_FALSE(tb.rt.scene.at(tb.t().textGameStart).labelEnabled);

        // The draw ran once, and further frames (a window keeps drawing) do not run it again.
        for (int i = 0; i < 240; ++i) tb.rt.frame(float(kFrame));
        EXPECT_EQ(counter.draws, 1);
        // Counted after the 240 extra frames, so the draws with this bound must not have been
        // repeated in them either.
        EXPECT_EQ(
            std::count_if(tb.calls.begin(), tb.calls.end(), [](const Table::Call& c) { return c.hi == 13; }),
            13);
    }
}

// Stops a game in the middle, makes sure there is something to clear, resets, and then checks both
// what must be back at its start value and what must be untouched.
TEST(MatchLifecycle, ResetPutsTheTableBackPerMode) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        Table tb(mode.screen);
        const GameTable& t = tb.t();
        Scene& scene = tb.rt.scene;
        Autoplay autoplay(*tb.match);
        // Into the play: a hand resolved and the human has pressed his cards.
        ASSERT_TRUE(tb.run([&] {
            autoplay.act();
            // The held modes need a held hand and a filled winner record at the same moment, as
            // reset has to empty both; in SingleSir one credited hand on either side is enough.
            const bool resolved = mode.held ? tb.match->heldHands() > 0 && !tb.match->winnerRecord()->empty()
                                            : tb.match->ownSideHands() + tb.match->opponentHands() > 0;
            // The row's layout is switched off once the human has pressed his cards, which gives
            // the later check that reset switches it on again something to prove.
            return resolved && !scene.at(t.userCardHolderPanel).layoutEnabled;
        }));
        ASSERT_NE(tb.match->trump(), 0);
        ASSERT_NE(tb.match->trumpCaller(), -1);
        ASSERT_TRUE(tb.shown(t.hukamDisplayView));
        // A copy of the handles, because reset empties the controller's own list and the test must
        // still ask afterwards whether each card object is alive.
        const CardList held = mode.held ? *tb.match->heldCards() : CardList{};
        if (mode.held) {
            ASSERT_FALSE(held.empty());
        }
        size_t seatCards[4];
        for (int s = 0; s < 4; ++s) seatCards[s] = tb.match->seatCards(s).size();
        const std::string startText = scene.at(t.textGameStart).text;
        const Vec3 row = scene.worldPosition(t.userCardHolderPanel);
        // These three may well be hidden already at this point of the play. They are forced on so
        // that finding them off afterwards can only be the work of the reset.
        scene.setActive(t.userSeatBGCircle, true);
        scene.setActive(t.selectRungViewContainer, true);
        scene.at(t.hukamDeclareText).labelEnabled = true;

        tb.match->resetGame();

        EXPECT_EQ(tb.match->trump(), 0);
        EXPECT_FALSE(tb.shown(t.hukamDisplayView));
        EXPECT_FALSE(scene.at(t.hukamDeclareText).labelEnabled);
        // Reads the object's own flag rather than `shown()`, which would also be false if merely a
        // parent were hidden.
        EXPECT_FALSE(scene.at(t.userSeatBGCircle).active);
        EXPECT_EQ(tb.match->ownSideHands(), 0);
        EXPECT_EQ(tb.match->opponentHands(), 0);
        EXPECT_EQ(scene.at(t.userHandCountText).text, "0");
        EXPECT_EQ(scene.at(t.opponentHandCountText).text, "0");
        EXPECT_TRUE(scene.at(t.userCardHolderPanel).layoutEnabled);
        EXPECT_EQ(tb.match->gameState(), 0);
        EXPECT_EQ(tb.match->trumpCaller(), -1);
        // Exact comparison of floats is fine here, as 3.0 and 1.0 have exact values and no frame
        // has run since the reset.
        EXPECT_EQ(tb.match->countdownRemaining(), mode.countdown);
        EXPECT_FALSE(scene.at(t.selectRungViewContainer).active);
        EXPECT_FALSE(tb.match->awaitingTrumpChoice());
        ASSERT_TRUE(tb.rt.tweens.hasTween(t.RundSelectPopupView, TweenKind::Move));  // slides out over 2 s
        // Jumps to the end of the slide, so the resting place can be checked without running the
        // clock, which would also let the game's pending steps go on.
        tb.rt.tweens.finish(t.RundSelectPopupView, TweenKind::Move);
        EXPECT_EQ(scene.worldPosition(t.RundSelectPopupView).x, float(tb.rt.width + 200));
        EXPECT_EQ(scene.worldPosition(t.RundSelectPopupView).y, 0);
        for (int s = 1; s <= 3; ++s) EXPECT_TRUE(tb.match->leadPlan(s).empty()) << "seat " << s;
        for (ObjectHandle m :
             {t.dealerObjectUser, t.dealerObjectUser1, t.dealerObjectUser2, t.dealerObjectUser3})
            EXPECT_FALSE(scene.at(m).active);
        if (mode.held) {
            EXPECT_EQ(tb.match->heldHands(), 0);
            EXPECT_EQ(scene.at(t.unAssignHandText).text, "0");
            EXPECT_TRUE(tb.match->heldCards()->empty());
            // Emptying the list is not enough: the card objects themselves must be destroyed, or
            // they would stay on the table in the next game.
            for (ObjectHandle c : held) EXPECT_FALSE(scene.alive(c));
            EXPECT_TRUE(tb.match->winnerRecord()->empty());
            EXPECT_FALSE(scene.at(t.crownImage).active);
            // During play the crown can sit under another parent, so both its parent and its
            // position are checked; a crown left attached elsewhere would move with that object.
            EXPECT_EQ(scene.at(t.crownImage).parent, t.centerPanel);
            EXPECT_EQ(scene.worldPosition(t.crownImage),
                      (Vec3{float(tb.rt.width / 2), float(tb.rt.height / 2), 0}));
        }
        // What reset leaves alone.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(tb.match->seatCards(s).size(), seatCards[s]) << "seat " << s;
        EXPECT_EQ(scene.at(t.textGameStart).text, startText);
        EXPECT_EQ(scene.worldPosition(t.userCardHolderPanel), row);
    }
}

TEST(MatchLifecycle, PlayAgainRestartsAtTheCountdownWithoutASearch) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        Table tb(mode.screen);
        DrawCounter counter;
        tb.match->observer = &counter;
        ASSERT_TRUE(tb.playToResult());
        const size_t searchDraws = tb.searchCalls();
        // The first game's search: 100 ticks of three draws. The same number is expected again at
        // the end, which proves the second game did not search.
        ASSERT_EQ(searchDraws, 300u);

        tb.rt.press(tb.t().btnPlayAgain1);
        const double pressed = tb.rt.now();
        EXPECT_FALSE(tb.shown(tb.t().GameResultPopupViewcontainer));
        EXPECT_EQ(tb.match->gameState(), 1);
        EXPECT_EQ(tb.match->countdownRemaining(), mode.countdown);
        EXPECT_EQ(tb.match->trump(), 0);
        EXPECT_EQ(tb.match->trumpCaller(), -1);
        EXPECT_FALSE(tb.pending("updateUserImagesForSearchAnimation"));

        ASSERT_TRUE(tb.driver.tick(1e9));  // the countdown's first frame
        EXPECT_EQ(tb.rt.scene.at(tb.t().textGameStart).text,
                  mode.held ? "New Game starts in 0 Seconds" : "New Game starts in 2 Seconds");
        // The observer already counted the first game's draw, so 2 means the new game's draw has
        // run.
        ASSERT_TRUE(tb.run([&] { return counter.draws == 2; }));
        EXPECT_GE(tb.rt.now() - pressed, mode.countdown - 1e-6);
        EXPECT_LE(tb.rt.now() - pressed, mode.countdown + 2.5 * kFrame);
        EXPECT_EQ(tb.searchCalls(), searchDraws);
        EXPECT_EQ(tb.match->gameState(), 2);
    }
}

TEST(MatchLifecycle, CountdownNeverShowsANumberBelowZero) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        Table tb(mode.screen);
        ASSERT_TRUE(tb.run([&] { return tb.match->gameState() == 1; }));
        // Takes even the longest countdown, 3 s, to 2 s below zero in one step. The label must
        // stop at 0, and the state changes only in the next frame, the one that starts with no
        // time left.
        tb.rt.frame(5.0f);  // one frame longer than the whole countdown
        EXPECT_EQ(tb.rt.scene.at(tb.t().textGameStart).text, "New Game starts in 0 Seconds");
        EXPECT_EQ(tb.match->gameState(), 1);
        tb.rt.frame(float(kFrame));
        EXPECT_EQ(tb.match->gameState(), 2);
        // The draw happens in the same frame as the change to state 2, with no further step to
        // wait for.
        EXPECT_EQ(tb.match->drawCards().size(), 4u);
    }
}

// Leaves each mode at three moments and compares the runtime with one that has only ever loaded
// the start screen, so a leftover step, tween or object shows as a difference in the counts.
TEST(MatchLifecycle, QuittingShowsVideoAndLeavesNothingOfTheGameRunning) {
    // What a freshly loaded start screen holds.
    LocalPlatform startPlatform{Random(1)};
    Runtime start(startPlatform, buildScreen);
    start.loadScreen(0);

    enum class Moment { Search, SecondDeal, Result };
    struct Case {
        const char* name;
        Moment moment;
    };
    const Case kCases[] = {{"from the back view during the search", Moment::Search},
                           {"from the back view with the deal in flight", Moment::SecondDeal},
                           {"from the result popup", Moment::Result}};
    for (const Mode& mode : kModes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(mode.name) + ", " + c.name);
            Table tb(mode.screen);
            // A copy, unlike in the other tests, because the press on quit destroys the controller
            // that holds the table.
            const GameTable t = tb.t();
            // Weak, so that the test does not itself keep the controller alive; `expired()` then
            // tells whether quitting really released it. The owning pointer is found by address,
            // since `match` is a plain one.
            std::weak_ptr<Component> controller;
            for (const auto& comp : tb.rt.components())
                if (comp.get() == tb.match) controller = comp;
            switch (c.moment) {
                case Moment::Search:
                    tb.driver.advance(1.0);
                    break;
                case Moment::SecondDeal:
                    // All 52 cards are in flight and their removal is still scheduled, so quitting
                    // here has both tweens and steps to get rid of.
                    ASSERT_TRUE(tb.run([&] { return tb.match->dealingCards().size() == 52; }));
                    ASSERT_TRUE(tb.pending("RemoveDealingCard"));
                    break;
                case Moment::Result:
                    ASSERT_TRUE(tb.playToResult());
                    break;
            }
            // Ads the game has shown up to now are taken as given; quitting may add exactly one
            // entry to them.
            std::vector<std::string> ads = tb.platform.adsShown;
            if (c.moment == Moment::Result) {
                tb.rt.press(t.btnQuit1);
            } else {
                // Makes sure there is movement to be stopped; otherwise the tween count after
                // quitting would prove little.
                ASSERT_GT(tb.rt.tweens.activeCount(), 1u);
                tb.rt.press(t.btnBack);
                ASSERT_TRUE(tb.shown(t.backPopupViewcontainer));
                tb.rt.press(t.btnQuit);
            }
            ads.push_back("video");
            EXPECT_EQ(tb.platform.adsShown, ads);
            EXPECT_EQ(tb.rt.currentScreen(), 0);
            EXPECT_TRUE(controller.expired());
            EXPECT_EQ(tb.rt.steps.size(), start.steps.size());
            EXPECT_EQ(tb.rt.tweens.activeCount(), start.tweens.activeCount());
            EXPECT_EQ(tb.rt.scene.liveCount(), start.scene.liveCount());

            // A minute on the start screen gives any step that survived time to run, and it would
            // betray itself by a random draw, a log line or an ad.
            const size_t draws = tb.calls.size(), logLines = tb.platform.logLines.size();
            tb.driver.advance(60.0);
            EXPECT_EQ(tb.calls.size(), draws);
            EXPECT_EQ(tb.platform.logLines.size(), logLines);
            EXPECT_EQ(tb.platform.adsShown, ads);
            EXPECT_EQ(tb.platform.adsInits.size(), 1u);  // the start screen has started
        }
    }
}

TEST(MatchLifecycle, BackKeyHeldShowsTheBackViewOnEveryFrame) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        Table tb(mode.screen);
        const ObjectHandle view = tb.t().backPopupViewcontainer;
        tb.driver.advance(1.0);
        ASSERT_FALSE(tb.shown(view));

        tb.rt.input.backHeld = true;
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE(tb.driver.tick(1e9));  // a held key needs frames
            EXPECT_TRUE(tb.shown(view)) << "frame " << frame;
            // Closing the view within each round shows that the held key opens it anew in every
            // frame, not just at the moment it is pressed.
            tb.match->btnHideBackView();
        }
        // The last round left the view closed, so this frame with the key still down opens it once
        // more before the release.
        tb.rt.frame(float(kFrame));
        tb.rt.input.backHeld = false;
        for (int frame = 0; frame < 3; ++frame) tb.rt.frame(float(kFrame));
        EXPECT_TRUE(tb.shown(view));  // released: the view stays until it is closed

        // Nothing waits behind the view: the search goes on into the countdown.
        ASSERT_TRUE(tb.run([&] { return tb.match->gameState() == 1; }));
        EXPECT_NEAR(tb.rt.now(), 5.0, 1e-9);
        tb.rt.press(tb.t().btnCloseBackView);
        EXPECT_FALSE(tb.shown(view));
        // With the key up, further frames must not bring the closed view back.
        for (int frame = 0; frame < 10; ++frame) tb.rt.frame(float(kFrame));
        EXPECT_FALSE(tb.shown(view));
    }
}

// Returns void because the fatal `ASSERT_` checks can only be used in such a function; they leave
// this helper, not the calling test.
template <class C>
void expectRegistration(int screen) {
    Table tb(screen);
    C* first = dynamic_cast<C*>(tb.match);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(C::instance.lock().get(), first);
    // Each class keeps its own `instance`, so exactly the one for `C` may be live. This also needs
    // the table of the previous call to be gone, which holds because `tb` is local.
    EXPECT_EQ(SingleSir::instance.expired(), (!std::is_same_v<C, SingleSir>));
    EXPECT_EQ(DoubleSir::instance.expired(), (!std::is_same_v<C, DoubleSir>));
    EXPECT_EQ(AceRule::instance.expired(), (!std::is_same_v<C, AceRule>));

    // A second controller of the class on the live screen does not take the place.
    std::weak_ptr<C> second = tb.rt.addComponent<C>(tb.match->table());
    EXPECT_EQ(C::instance.lock().get(), first);

    tb.rt.loadScreen(0);
    EXPECT_TRUE(C::instance.expired());
    EXPECT_TRUE(second.expired());

    tb.rt.loadScreen(screen);
    // Looked up afresh, as `tb.match` still points at the controller destroyed with the earlier
    // screen. The place must be free again for the new one to take.
    C* next = tb.rt.find<C>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(C::instance.lock().get(), next);
}

TEST(MatchLifecycle, InstanceIsTheFirstLiveControllerOfItsClass) {
    {
        SCOPED_TRACE("SingleSir");
        expectRegistration<SingleSir>(1);
    }
    {
        SCOPED_TRACE("DoubleSir");
        expectRegistration<DoubleSir>(2);
    }
    {
        SCOPED_TRACE("AceRule");
        expectRegistration<AceRule>(3);
    }
}

}  // namespace
}  // namespace pelvaro
