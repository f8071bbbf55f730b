// Games played through the command interface on the headless runtime are recorded with every
// field, a game left half-way is kept as abandoned, and a recorded seed deals the same game again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "runtime/headless.hpp"
#include "screens/game_archive.hpp"
#include "screens/screens.hpp"
#include "screens/stats_screen.hpp"
#include "sim/autoplay.hpp"
#include "sim/game_session.hpp"
#include "store/statistics.hpp"
#include "store/store.hpp"

namespace pelvaro {
namespace {

namespace fs = std::filesystem;

// What the controller told of its game, as the recorder's next watcher.
struct Watch : MatchObserver {
    // Seats count from 0, so -1 is what marks a caller not yet told; a test below waits for caller
    // >= 0.
    int caller = -1, trump = 0;
    std::vector<HandRecord> hands;
    std::string result;
    bool ended = false;
    void onTrumpCaller(int seat) override { caller = seat; }
    void onTrump(int h) override { trump = h; }
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override {
        HandRecord h;
        // Copies the values of exactly four cards, so the span must hold a full hand. The copies
        // stay comparable after the table has been cleared or another screen loaded.
        for (size_t i = 0; i < 4; ++i)
            h.cards[i] = {cards[i].userPosition, cards[i].CardType, cards[i].CardValue};
        h.winner = winner.userPosition;
        hands.push_back(h);
    }
    void onGameEnd(const char* text) override {
        result = text;
        ended = true;
    }
};

// Wires a real database to a game without a window: store, archive over the store, runtime whose
// screens get the archive, and a driver that advances the runtime. The order matters, as each is
// built from the one before.
class Recording : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // Process id plus a random number keeps test programs running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("pelvaro-rec-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        store = Store::open(dir / "pelvaro.db");
        // Seed 42 goes to the first game only; the tests below expect later games to carry other
        // seeds.
        archive = std::make_unique<GameArchive>(store.get(), 42);
        platform.keepRecords = false;
        rt = std::make_unique<Runtime>(platform,
                                       [this](Runtime& r, int n) { buildScreenWith(r, n, {archive.get()}); });
        rt->tweens.setSettleOnly(true);
        driver = std::make_unique<HeadlessDriver>(*rt);
    }
    void TearDown() override {
        // Screens reach the store through the archive, so the runtime goes before the store, and
        // the store before the folder that holds its file.
        rt.reset();
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Loads a game screen (-1: stays on the one shown) and plays it with seat 0 on autoplay
    // until `done`.
    template <class Done>
    MatchController& play(int screen, Watch& watch, Done done) {
        if (screen >= 0) rt->loadScreen(screen);
        auto* match = rt->find<MatchController>();
        // The recorder belongs to the screen on show, so it is looked up after the load, and
        // before the first tick so that the watcher misses no event.
        rt->find<GameRecorder>()->next = &watch;
        Autoplay autoplay(*match);
        // Bounds the game at 600 on the runtime's clock from here. When the limit is hit the loop
        // ends with done still false, so the caller has to check what was reached.
        const double end = rt->now() + 600;
        while (!done(*match) && driver->tick(end)) autoplay.act();
        return *match;
    }

    fs::path dir;
    LocalPlatform platform{Random(3)};
    std::unique_ptr<Store> store;
    std::unique_ptr<GameArchive> archive;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(Recording, AFinishedGameIsStoredWithEveryFieldAndItsSeedDealsItAgain) {
    Watch watch;
    MatchController& match = play(2, watch, [&](const MatchController&) { return watch.ended; });
    ASSERT_TRUE(watch.ended);
    const auto games = store->games();
    ASSERT_EQ(games.size(), 1u) << store->notice();
    const StoredGame& g = games[0];
    EXPECT_EQ(g.mode, "double-sir");
    EXPECT_EQ(g.seed, 42u);
    EXPECT_EQ(g.trumpCaller, watch.caller);
    EXPECT_EQ(g.trump, watch.trump);
    EXPECT_EQ(g.hands.size(), 13u);
    // The watcher stands behind the recorder and hears the same events, so this compares the hands
    // read from the database with those told live.
    EXPECT_EQ(g.hands, watch.hands);
    EXPECT_EQ(g.ownHands, match.ownSideHands());
    EXPECT_EQ(g.opponentHands, match.opponentHands());
    EXPECT_EQ(g.heldHands, match.heldHands());
    // Four cards a hand from a 52-card deal make 13 hands, and each must be counted in exactly one
    // of the three figures.
    EXPECT_EQ(g.ownHands + g.opponentHands + g.heldHands, 13);
    EXPECT_EQ(g.result, watch.result);
    EXPECT_FALSE(g.abandoned);
    EXPECT_LE(g.startedAt, g.endedAt);
    EXPECT_GT(g.startedAt, 0);
    EXPECT_EQ(g.speed, "normal");
    EXPECT_EQ(g.difficulty, "classic");

    // The deal of seed 42 is the simulator's first game of seed 42.
    Watch simulated;
    GameSession session(2, 42, 0);
    session.play(0, &simulated);
    EXPECT_EQ(simulated.hands, watch.hands);

    // The next game in the window is another deal; "Play this deal again" brings this one back.
    rt->press(match.table().btnPlayAgain1);
    // A second watcher leaves the hands of the first game untouched in watch for the comparisons
    // below.
    Watch second;
    rt->find<GameRecorder>()->next = &second;
    Autoplay autoplay(match);
    while (!second.ended && driver->tick(rt->now() + 600)) autoplay.act();
    ASSERT_EQ(store->games().size(), 2u);
    EXPECT_NE(store->games()[1].seed, 42u);
    EXPECT_NE(second.hands, watch.hands);

    rt->loadScreen(kStatisticsScreen);
    // The bar chart shows one bar per finished game of the mode picked, on the same objects.
    auto bars = [&] {
        // Walks the tree down from the canvas and skips an inactive object with all its children,
        // so a bar that exists but is hidden does not count.
        int shown = 0;
        std::vector<ObjectHandle> stack{rt->canvas()};
        while (!stack.empty()) {
            const ObjectHandle h = stack.back();
            stack.pop_back();
            if (!rt->scene.at(h).active) continue;
            shown += rt->scene.at(h).name == "chartBar";
            for (ObjectHandle c : rt->scene.children(h)) stack.push_back(c);
        }
        return shown;
    };
    // Taken before the mode changes: the bars go from 2 to 0 and back to 2 while this count stays
    // the same, so they are hidden and shown, not destroyed and made anew.
    const size_t objects = rt->scene.liveCount();
    EXPECT_EQ(bars(), 2);
    rt->find<StatisticsScreen>()->showCharts("single-sir");
    EXPECT_EQ(bars(), 0);
    EXPECT_EQ(rt->scene.liveCount(), objects);
    rt->find<StatisticsScreen>()->showCharts("double-sir");
    EXPECT_EQ(bars(), 2);
    auto* screen = rt->find<StatisticsScreen>();
    ASSERT_NE(screen, nullptr);
    screen->playDealAgain(1);  // the older of the two, newest first
    Watch replay;
    // The call above has already opened the game screen, which is why play gets -1 and loads
    // nothing.
    ASSERT_EQ(rt->currentScreen(), 2);
    play(-1, replay, [&](const MatchController&) { return replay.ended; });
    EXPECT_EQ(replay.hands, watch.hands);
    // Games come oldest first, so the replay is the last one.
    EXPECT_EQ(store->games().back().seed, 42u);
}

TEST_F(Recording, AGameLeftBeforeItsEndIsAbandonedNotLost) {
    Watch watch;
    play(1, watch, [&](const MatchController&) { return watch.hands.size() >= 3; });
    rt->loadScreen(0);  // quit half-way
    Watch early;
    play(3, early, [&](const MatchController& m) { return m.gameState() == 1; });
    rt->loadScreen(0);  // left before the draw: nothing to keep
    const auto games = store->games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].abandoned);
    EXPECT_EQ(games[0].mode, "single-sir");
    EXPECT_EQ(games[0].hands, watch.hands);
    EXPECT_EQ(games[0].ownHands + games[0].opponentHands + games[0].heldHands, 3);
    // The end of the game was never announced, so there is no result text to keep.
    EXPECT_EQ(games[0].result, "");
    const Statistics s = computeStatistics(games);
    EXPECT_EQ(s.of("single-sir").games, 0);
    EXPECT_EQ(s.of("single-sir").losses, 0);
    EXPECT_EQ(s.of("single-sir").abandoned, 1);
}

TEST_F(Recording, ADealAskedForOnOneModeIsNotDealtOnAnotherNorLater) {
    // The request names single-sir, but ace-rule is opened first. That game must keep seed 42, and
    // the request must be gone by the time single-sir opens.
    archive->playAgain("single-sir", 99);
    Watch first, second;
    play(3, first, [&](const MatchController&) { return !first.hands.empty(); });
    // Loading this screen leaves the ace-rule game unfinished, which stores it; loading screen 0
    // then stores this one.
    play(1, second, [&](const MatchController&) { return !second.hands.empty(); });
    rt->loadScreen(0);
    const auto games = store->games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].mode, "ace-rule");
    EXPECT_EQ(games[0].seed, 42u);
    EXPECT_EQ(games[1].mode, "single-sir");
    EXPECT_NE(games[1].seed, 99u);
}

TEST_F(Recording, ThePlayersChoicesAreKeptAndReadBackAndNonsenseKeepsTheDefault) {
    GameSettings chosen;
    chosen.speed = GameSpeed::Fast;
    chosen.sound = true;
    chosen.volume = 35;
    archive->keepSettings(chosen);
    EXPECT_EQ(store->setting("speed"), "fast");
    EXPECT_EQ(store->setting("volume"), "35");
    {
        // A second archive over the same store has only the stored text to go by, not what the
        // first one was given.
        GameArchive again(store.get(), std::nullopt);
        GameSettings read;
        again.loadSettings(read);
        EXPECT_EQ(read.speed, GameSpeed::Fast);
        EXPECT_TRUE(read.sound);
        EXPECT_EQ(read.volume, 35);
        EXPECT_FALSE(read.skipIntro);
    }
    // Written past the archive, over the good values. Getting Normal, 70 and false back shows that
    // a refused value yields the default and not the earlier choice.
    store->setSetting("speed", "warp");
    store->setSetting("volume", "250");
    store->setSetting("sound", "yes");
    GameArchive fresh(store.get(), std::nullopt);
    GameSettings read;
    fresh.loadSettings(read);
    EXPECT_EQ(read.speed, GameSpeed::Normal);
    EXPECT_EQ(read.volume, 70);
    EXPECT_FALSE(read.sound);
    // The speed and the difficulty in force as the game starts are recorded with it.
    rt->settings.speed = GameSpeed::Instant;
    Watch watch;
    play(1, watch, [&](const MatchController&) { return !watch.hands.empty(); });
    rt->loadScreen(0);
    ASSERT_EQ(store->games().size(), 1u);
    EXPECT_EQ(store->games()[0].speed, "instant");
    EXPECT_EQ(store->games()[0].difficulty, "classic");

    // A choice made after the screen opened, before the game began, is the one in force.
    rt->loadScreen(2);
    rt->settings.expertOpponents = true;
    Watch drawn;
    // Once the trump caller is drawn the game counts as begun, so leaving now stores it even
    // though no hand was played.
    play(-1, drawn, [&](const MatchController&) { return drawn.caller >= 0; });
    rt->loadScreen(0);
    ASSERT_EQ(store->games().size(), 2u);
    EXPECT_EQ(store->games()[1].difficulty, "expert opponents");
}

}  // namespace
}  // namespace pelvaro
