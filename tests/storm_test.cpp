// The input storm: it runs clean on several seeds, it catches what it is built to catch, its
// runs repeat from their seed, and the faults it found stay mended.
#include "sim/storm.hpp"

#include "match/single_sir.hpp"
#include "screens/game_screen_design.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/game_archive.hpp"

namespace pelvaro {
namespace {

// Feeds text events to a StormSession and checks that the game's invariants hold, or that a fault
// planted on purpose is named. Applying an event or calling check gives back an empty string when
// all is well and otherwise a report whose first words tell the kind of fault. Tests that plant a
// fault play to a suitable moment, require an empty check, do the damage and compare the start of
// the next report. Whole random runs come from runStorm, which is given a seed and a length.
std::string lastEvents(const std::vector<std::string>& events, size_t n = 30) {
    std::string out;
    // The sizes are unsigned, so the test comes before the subtraction. With n = 30, a list of 45
    // events starts at 15 and a list of 12 starts at 0 instead of wrapping round.
    for (size_t i = events.size() > n ? events.size() - n : 0; i < events.size(); ++i)
        out += "  " + events[i] + "\n";
    return out;
}

// Runs events in a session, failing the test on the first broken invariant.
void run(StormSession& s, const std::vector<std::string>& events) {
    // The assertion returns at the first report, so no later event is applied to a state already
    // broken.
    for (const std::string& e : events) ASSERT_EQ(s.apply(e), "") << "at event '" << e << "'";
}

// Plays on in steps of 0.05 s until `done` holds (at most ten minutes of game time).
void tickUntil(StormSession& s, const std::function<bool()>& done) {
    // At 0.05 s a step, 600 s of game time takes 12000 steps, so the clock normally ends the loop
    // first. The step count is the backstop should the clock fail to advance.
    for (int i = 0; i < 100000 && !done(); ++i) {
        ASSERT_EQ(s.apply("autoplay 0.05 stay"), "");
        if (s.runtime()->now() > 600) break;
    }
    // Both ways out of the loop arrive here, so running out of time fails the test.
    ASSERT_TRUE(done()) << "the game never got there";
}

TEST(Storm, RunsCleanOnSeveralSeedsOverEveryScreenAndMode) {
    // Summed over the six seeds, because a single short run need not reach every screen or finish
    // a game in each mode.
    StormSession::Counts all;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        StormOptions o;
        o.seed = seed;
        o.seconds = 0.4;
        const StormResult r = runStorm(o);
        EXPECT_TRUE(r.ok) << "seed " << seed << ", event " << r.failedAt << ": " << r.failure << "\n"
                          << lastEvents(r.session) << "reproduce: pelvaro storm --seed " << seed
                          << " --events " << r.failedAt;
        for (size_t i = 0; i < all.loads.size(); ++i) all.loads[i] += r.counts.loads[i];
        for (size_t i = 0; i < all.gamesFinished.size(); ++i)
            all.gamesFinished[i] += r.counts.gamesFinished[i];
    }
    for (int screen = 0; screen < int(all.loads.size()); ++screen)
        EXPECT_GT(all.loads[size_t(screen)], 0u) << "screen " << screen;
    // Only screens 1 to 3 are games, so the others are asked for loads alone.
    for (int screen = 1; screen <= 3; ++screen)
        EXPECT_GT(all.gamesFinished[size_t(screen)], 0u) << "no game ended on screen " << screen;
}

TEST(Storm, TheSameSeedRunsTheSameEvents) {
    auto counts = [](uint64_t seed) {
        // The length is set in events, with seconds at 0, so that two runs of a seed cover the
        // same ground.
        const StormResult r = runStorm({.seed = seed, .seconds = 0, .events = 200});
        EXPECT_TRUE(r.ok) << r.failure;
        EXPECT_EQ(r.events, 200u);
        const auto& c = r.counts;
        return std::vector<uint64_t>{c.sessions, c.steps,    c.handsPlayed, c.loads[1],
                                     c.loads[2], c.loads[3], c.quits};
    };
    EXPECT_EQ(counts(21), counts(21));
    // Guards against figures that repeat merely because the seed has no effect on them.
    EXPECT_NE(counts(21), counts(22));
}

// Each row plants one fault the checks exist for, on a game in progress, and expects it named.
TEST(Storm, ReportsEachKindOfBrokenInvariant) {
    // The ready test is tried between steps of play, and plant then runs once. Only the beginning
    // of the report is compared, so details may follow it.
    struct Case {
        const char* name;
        int screen;
        std::function<bool(StormSession&)> ready;  // when to plant
        std::function<void(StormSession&)> plant;
        std::string reported;  // the start of the report
    };
    // Held hands count too, since a hand can be played without either side being credited with it
    // yet.
    auto handsPlayed = [](StormSession& s) {
        const MatchController& m = *s.match();
        return m.ownSideHands() + m.opponentHands() + m.heldHands() > 0;
    };
    const Case kCases[] = {
        {"a destroyed card left in a seat list", 2, handsPlayed,
         [](StormSession& s) { s.runtime()->scene.destroy(s.match()->seatCards(1).front()); }, "dead handle"},
        {"a card object in no list", 3, handsPlayed,
         [](StormSession& s) {
             s.runtime()->scene.clone(s.match()->table().cardTemplate, s.runtime()->canvas());
         },
         "lost card"},
        {"a reset in mid-game zeroes the counts of hands played", 1, handsPlayed,
         [](StormSession& s) { s.match()->btnPlayAgain(); }, "hand count"},
        {"a reset in mid-game destroys held hands nobody was credited", 2,
         [](StormSession& s) { return s.match()->heldHands() > 0 && s.match()->currentHand().empty(); },
         [](StormSession& s) { s.match()->btnPlayAgain(); }, "lost card"},
        {"a step of a screen that ended runs", 1, handsPlayed,
         [](StormSession& s) {
             // The step is due now but carries the number of the screen load before this one, so
             // running the steps up to now runs it on behalf of a screen that is gone.
             Runtime& rt = *s.runtime();
             rt.steps.schedule(
                 "leftOver", rt.now(), [] {}, rt.screenLoads() - 1);
             rt.runStepsUntil(rt.now());
         },
         "stale step"},
        {"a quit nobody asked for", 1, handsPlayed, [](StormSession& s) { s.runtime()->quit(); }, "bad quit"},
        {"two cards of a seat's list swapped behind the match state's back", 3, handsPlayed,
         [](StormSession& s) {
             // Only the card values in the scene trade places. The handles and their order stay as
             // they were, and no card is lost or doubled, so the mismatch with the match state is
             // all there is to find.
             Scene& scene = s.runtime()->scene;
             const CardList& seat = s.match()->seatCards(2);
             std::swap(scene.at(seat[0]).card, scene.at(seat[1]).card);
         },
         "mirror"},
        {"a countdown below zero", 1, [](StormSession& s) { return s.match()->gameState() == 1; },
         [](StormSession& s) {
             s.runtime()->scene.at(s.match()->table().textGameStart).text = "New Game starts in -1 Seconds";
         },
         "countdown"},
        {"the dealer marker beside the trump caller himself", 2, handsPlayed,
         [](StormSession& s) {
             // The markers are listed in seat order so that the caller's seat can index them. All
             // are switched off first, which leaves exactly one showing, in the wrong place.
             const GameTable& t = s.match()->table();
             const ObjectHandle markers[4] = {t.dealerObjectUser, t.dealerObjectUser1, t.dealerObjectUser2,
                                              t.dealerObjectUser3};
             for (ObjectHandle m : markers) s.runtime()->scene.setActive(m, false);
             s.runtime()->scene.setActive(markers[s.match()->trumpCaller()], true);
         },
         "dealer marker"},
        {"a result popup in mid-game", 3, handsPlayed,
         [](StormSession& s) {
             s.runtime()->scene.setActive(s.match()->table().GameResultPopupViewcontainer, true);
         },
         "result popup"},
        {"a card in two seat lists", 1, handsPlayed,
         [](StormSession& s) {
             // The card also stays in the list of seat 1. The lists are handed out as const, hence
             // the cast to get at them.
             const ObjectHandle c = s.match()->seatCards(1).front();
             const_cast<CardList&>(s.match()->seatCards(3)).push_back(c);
         },
         "two lists"},
        {"a card that says it belongs to another seat", 2, handsPlayed,
         [](StormSession& s) {
             s.runtime()->scene.at(s.match()->seatCards(2).front()).card.userPosition = 1;
         },
         "seat"},
        {"a card twice in the hand in progress", 3,
         [](StormSession& s) { return !s.match()->currentHand().empty() && s.match()->currentHand().size() < 4; },
         [](StormSession& s) {
             // The ready test lets through one to three cards, so the repeated one makes at most
             // four and the hand does not also become too large.
             CardList& hand = const_cast<CardList&>(s.match()->currentHand());
             hand.push_back(hand.front());
         },
         "duplicate"},
        {"a hand of five cards", 1,
         [](StormSession& s) { return !s.match()->currentHand().empty() && s.match()->currentHand().size() < 4; },
         [](StormSession& s) {
             // Fills up with fresh clones rather than repeats: a hand of two gets three more, all
             // with handles of their own.
             CardList& hand = const_cast<CardList&>(s.match()->currentHand());
             while (hand.size() < 5) hand.push_back(s.runtime()->scene.clone(s.match()->table().cardTemplate));
         },
         "size"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own session, since a planted fault is not undone.
        StormSession s;
        run(s, {"restart 1280 720 17 full", "load " + std::to_string(c.screen)});
        tickUntil(s, [&] { return c.ready(s); });
        // Without this, a fault already there could be taken for the planted one.
        ASSERT_EQ(s.check(), "");
        c.plant(s);
        // An empty report gives an empty substr, so a missed fault shows up as a plain mismatch.
        EXPECT_EQ(s.check().substr(0, c.reported.size()), c.reported);
    }
}

// A controller whose fields the test can push out of range.
class SpoiledSingleSir : public SingleSir {
  public:
    using SingleSir::SingleSir;
    // The nested conditional yields the field itself, not a copy, so the assignment lands in it.
    // This needs all three fields to have the same type. Any field number other than 0 and 1
    // selects trumpCallerPosition.
    void spoil(int field, int value) { (field == 0 ? GameState : field == 1 ? hukamType : trumpCallerPosition) = value; }
};

TEST(Storm, ReportsAFieldOutOfRange) {
    struct Case {
        int field, value;
        std::string reported;
    };
    // Seats run from 0 to 3, so a trump caller of 4 is the first value past the end.
    const Case kCases[] = {{0, 3, "range: GameState"}, {1, 5, "range: hukamType"}, {2, 4, "range: trumpCallerPosition"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.reported);
        // Only screen 1 is built with the spoilable controller; the rest are built as usual.
        StormSession s([](Runtime& rt, int screen) {
            if (screen == 1)
                rt.addComponent<SpoiledSingleSir>(buildGameScreen(rt, false));
            else
                buildScreen(rt, screen);
        });
        run(s, {"restart 1280 720 17 full", "load 1"});
        tickUntil(s, [&] { return s.match()->ownSideHands() + s.match()->opponentHands() > 0; });
        ASSERT_EQ(s.check(), "");
        // The cast holds only because screen 1 was loaded through the builder above, which put
        // this very type there.
        static_cast<SpoiledSingleSir*>(s.match())->spoil(c.field, c.value);
        EXPECT_EQ(s.check().substr(0, c.reported.size()), c.reported);
    }
}

// The storm records its games in a database of its own and counts them there.
TEST(Storm, NamesAFinishedGameTheDatabaseDoesNotKeep) {
    StormSession s;
    run(s, {"restart 1280 720 17 settle", "load 2", "autoplay 200 stay"});  // one game, kept
    ASSERT_EQ(s.counts().gamesFinished[2], 1u);
    run(s, {"press btnPlayAgain1"});
    auto* recorder = s.runtime()->find<GameRecorder>();
    ASSERT_NE(recorder, nullptr);
    // The recorder normally sits between the controller and its next observer. Linking the two
    // directly means the coming game is still counted as finished but never reaches the database,
    // hence 2 against 1.
    s.match()->observer = recorder->next;  // the next game goes past the recorder
    std::string fault;
    // Stops at the first report. If none comes in 400 steps, fault stays empty and the comparison
    // fails.
    for (int i = 0; i < 400 && fault.empty(); ++i) fault = s.apply("autoplay 1 stay");
    EXPECT_EQ(fault, "records: screen 2 finished 2 games since the restart, the database keeps 1");
}

// Each row builds one screen a little wrong and expects the storm to name it when it loads.
TEST(Storm, ReportsAScreenBuiltWrong) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, int screen, int load)> spoil;  // load counts the rules screen's loads
        std::string reported;
    };
    const Case kCases[] = {
        {"the rules screen comes back with one object more",
         [](Runtime& rt, int screen, int load) {
             // The first load stays unaltered and gives the storm its object count; the second has
             // one object more to hold against it.
             if (screen == 4 && load == 2) rt.scene.create("leftOver", rt.canvas());
         },
         "baseline"},
        {"a button nothing listens to",
         [](Runtime& rt, int screen, int) {
             if (screen == 4) rt.scene.at(rt.scene.create("btnNothing", rt.canvas())).look = Look::Button;
         },
         "dead button"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Lives outside the builder so that it counts across loads, and rises for screen 4 only;
        // for other screens the spoiler is passed 0.
        int rulesLoads = 0;
        StormSession s([&](Runtime& rt, int screen) {
            buildScreen(rt, screen);
            c.spoil(rt, screen, screen == 4 ? ++rulesLoads : 0);
        });
        std::string reported;
        // The rules screen is left and opened again because the extra object appears only on its
        // second load. Once something is reported, the remaining events are skipped.
        for (const char* e : {"restart 1280 720 3 full", "load 4", "load 0", "load 4"})
            if (reported.empty()) reported = s.apply(e);
        EXPECT_EQ(reported.substr(0, c.reported.size()), c.reported);
    }
}

// The smallest event lists that showed each fault the storm found, and a neighbour that must
// keep working.
TEST(Storm, FaultsFoundStayMended) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        bool quits;
    };
    // The first two lists differ only in where the back press falls. Before btnQuit it belongs to
    // the game screen and must not quit; after it, the start screen is already open and the press
    // must quit.
    const Case kCases[] = {
        {"a back press begun on a game screen does not quit the start screen its quit button opens",
         {"restart 2560 1440 1511898774147047558 full", "load 1", "press btnBack", "back-down",
          "press btnQuit", "advance 0.339"},
         false},
        {"a back press begun on the start screen still quits",
         {"restart 2560 1440 1511898774147047558 full", "load 1", "press btnBack", "press btnQuit",
          "back-down", "advance 0.339"},
         true},
        {"a speed raised mid-game: an earlier collection's clean-up takes only the cards it collected",
         {"restart 1280 720 7435826714560987422 full", "load 3", "speed 0", "autoplay 145.0 stay", "speed 3",
          "autoplay 21.1 again"},
         false},
        {"cloning a card while the object pool grows copies the template, not freed memory",
         {"restart 1280 720 1 full", "load 2", "advance 15"},
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StormSession s;
        run(s, c.events);
        // A clean run of events does not tell whether the program was asked to quit, so that is
        // compared separately.
        EXPECT_EQ(s.runtime()->quitRequested(), c.quits);
    }
}

}  // namespace
}  // namespace pelvaro
