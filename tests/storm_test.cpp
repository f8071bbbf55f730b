// The input storm: it runs clean on several seeds, it catches what it is built to catch, its
// runs repeat from their seed, and the faults it found stay mended.
#include "sim/storm.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelvaro {
namespace {

std::string lastEvents(const std::vector<std::string>& events, size_t n = 30) {
    std::string out;
    for (size_t i = events.size() > n ? events.size() - n : 0; i < events.size(); ++i)
        out += "  " + events[i] + "\n";
    return out;
}

// Runs events in a session, failing the test on the first broken invariant.
void run(StormSession& s, const std::vector<std::string>& events) {
    for (const std::string& e : events) ASSERT_EQ(s.apply(e), "") << "at event '" << e << "'";
}

// Plays on in steps of 0.05 s until `done` holds (at most ten minutes of game time).
void tickUntil(StormSession& s, const std::function<bool()>& done) {
    for (int i = 0; i < 100000 && !done(); ++i) {
        ASSERT_EQ(s.apply("autoplay 0.05 stay"), "");
        if (s.runtime()->now() > 600) break;
    }
    ASSERT_TRUE(done()) << "the game never got there";
}

TEST(Storm, RunsCleanOnSeveralSeedsOverEveryScreenAndMode) {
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
    for (int screen = 0; screen < 5; ++screen)
        EXPECT_GT(all.loads[size_t(screen)], 0u) << "screen " << screen;
    for (int screen = 1; screen <= 3; ++screen)
        EXPECT_GT(all.gamesFinished[size_t(screen)], 0u) << "no game ended on screen " << screen;
}

TEST(Storm, TheSameSeedRunsTheSameEvents) {
    auto counts = [](uint64_t seed) {
        const StormResult r = runStorm({.seed = seed, .seconds = 0, .events = 200});
        EXPECT_TRUE(r.ok) << r.failure;
        EXPECT_EQ(r.events, 200u);
        const auto& c = r.counts;
        return std::vector<uint64_t>{c.sessions, c.steps,    c.handsPlayed, c.loads[1],
                                     c.loads[2], c.loads[3], c.quits};
    };
    EXPECT_EQ(counts(21), counts(21));
    EXPECT_NE(counts(21), counts(22));
}

// Each row plants one fault the checks exist for, on a game in progress, and expects it named.
TEST(Storm, ReportsEachKindOfBrokenInvariant) {
    struct Case {
        const char* name;
        int screen;
        std::function<bool(StormSession&)> ready;  // when to plant
        std::function<void(StormSession&)> plant;
        std::string reported;  // the start of the report
    };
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
             Runtime& rt = *s.runtime();
             rt.steps.schedule(
                 "leftOver", rt.now(), [] {}, rt.screenLoads() - 1);
             rt.runStepsUntil(rt.now());
         },
         "stale step"},
        {"a quit nobody asked for", 1, handsPlayed, [](StormSession& s) { s.runtime()->quit(); }, "bad quit"},
        {"two cards of a seat's list swapped behind the match state's back", 3, handsPlayed,
         [](StormSession& s) {
             Scene& scene = s.runtime()->scene;
             const CardList& seat = s.match()->seatCards(2);
             std::swap(scene.at(seat[0]).card, scene.at(seat[1]).card);
         },
         "mirror"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StormSession s;
        run(s, {"restart 1280 720 17 full", "load " + std::to_string(c.screen)});
        tickUntil(s, [&] { return c.ready(s); });
        ASSERT_EQ(s.check(), "");
        c.plant(s);
        EXPECT_EQ(s.check().substr(0, c.reported.size()), c.reported);
    }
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
        int rulesLoads = 0;
        StormSession s([&](Runtime& rt, int screen) {
            buildScreen(rt, screen);
            c.spoil(rt, screen, screen == 4 ? ++rulesLoads : 0);
        });
        std::string reported;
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
    const Case kCases[] = {
        {"a back press begun on a game screen does not quit the start screen its quit button opens",
         {"restart 2560 1440 1511898774147047558 full", "load 1", "press btnBack", "back-down",
          "press btnQuit", "advance 0.339"},
         false},
        {"a back press begun on the start screen still quits",
         {"restart 2560 1440 1511898774147047558 full", "load 1", "press btnBack", "press btnQuit",
          "back-down", "advance 0.339"},
         true},
        {"cloning a card while the object pool grows copies the template, not freed memory",
         {"restart 1280 720 1 full", "load 2", "advance 15"},
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StormSession s;
        run(s, c.events);
        EXPECT_EQ(s.runtime()->quitRequested(), c.quits);
    }
}

}  // namespace
}  // namespace pelvaro
