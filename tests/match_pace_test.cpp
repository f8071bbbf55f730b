// The player's pace: speeds, skips, keys, the forced card, sounds and the table aids. None
// of them may change a game's outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <string>

#include "match/match_controller.hpp"
#include "presentation/screen_numbers.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"
#include "sim/trace.hpp"

using namespace pelvaro;

namespace {

// Both the deals and the trace header take this seed, so tables of one mode get the same cards and
// their trace lines can be compared as plain strings.
constexpr uint64_t kSeed = 77;

// One game screen on the headless runtime, its deals seeded as the simulator's, recorded
// in the simulator's trace format.
struct PacedTable {
    // Members are initialised from top to bottom. rt is built from platform and driver from rt, so
    // this order has to stay.
    LocalPlatform platform{Random(1)};
    Runtime rt{platform, buildScreen};
    HeadlessDriver driver{rt};
    MatchController* match = nullptr;
    std::unique_ptr<TraceRecorder> recorder;

    PacedTable(int screen, const GameSettings& settings) {
        // The settings go in before the screen is loaded, so whatever reads them during the build
        // already sees the tested values.
        rt.settings = settings;
        rt.loadScreen(screen);
        match = rt.find<MatchController>();
        // Seeding comes before the first step is run, so the game's first draw already depends on
        // the seed.
        match->seedDeals(kSeed, 0);
        recorder = std::make_unique<TraceRecorder>(*match, match->mode().name);
        // The match gets a plain pointer while recorder keeps ownership, so the recorder must stay
        // in place for the whole game.
        match->observer = recorder.get();
        recorder->begin(0, kSeed);
    }
    bool over() const { return rt.scene.activeInHierarchy(match->table().GameResultPopupViewcontainer); }
    // Plays to the result, calling `act` before every step; returns the game's trace line.
    std::string play(const std::function<void()>& act) {
        // The stop condition doubles as the hook for act, so the result popup is looked for right
        // after each action. A stuck game fails the expectation but still returns its trace, since
        // gtest's fatal ASSERT macros need a function returning void.
        EXPECT_TRUE(driver.runUntil(
            [&] {
                act();
                return over();
            },
            2000))
            << "stuck at t=" << rt.now();
        std::string line;
        recorder->finish(line);
        return line;
    }
};

// For each mode a game at default settings gives the reference line, and the other runs must
// reproduce it exactly. A setting may change when things happen, but nothing that the trace
// records.
TEST(MatchPace, EverySpeedAndEverySkipPlaysTheSameGame) {
    for (const ModeInfo& mode : allModes()) {
        SCOPED_TRACE(mode.name);
        PacedTable normal(mode.screen, {});
        Autoplay a(*normal.match);
        const std::string game = normal.play([&] { a.act(); });
        const double normalLength = normal.rt.now();
        for (GameSpeed speed : {GameSpeed::Slow, GameSpeed::Fast, GameSpeed::Instant}) {
            PacedTable t(mode.screen, {.speed = speed});
            Autoplay b(*t.match);
            EXPECT_EQ(t.play([&] { b.act(); }), game) << "speed " << int(speed);
            // Slow only has to give the same game; the two quicker speeds must also finish earlier
            // on the runtime's clock.
            if (speed != GameSpeed::Slow) {
                EXPECT_LT(t.rt.now(), normalLength) << "speed " << int(speed);
            }
        }
        // Skipping whenever the table does not wait for the human, intro skipped too.
        PacedTable skipping(mode.screen, {.skipIntro = true});
        Autoplay c(*skipping.match);
        int skips = 0;
        EXPECT_EQ(skipping.play([&] {
            // The skip is tried before the autoplayer acts, and each accepted one adds 1 to the
            // count.
            skips += skipping.match->skip();
            c.act();
        }),
                  game);
        // Without this floor, a skip() that refused every time would pass unnoticed, because the
        // traces would match anyway.
        EXPECT_GT(skips, 10);
        EXPECT_FALSE(skipping.match->skip()) << "the result popup waits for the human";
    }
}

TEST(MatchPace, TheForcedCardOptionPlaysOnlyForcedCards) {
    for (bool option : {false, true}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        PacedTable t(modeInfo(ModeId::DoubleSir).screen, {.autoPlayForced = option});
        Autoplay a(*t.match);
        int forced = 0;
        while (!t.over()) {
            // The loop stops at the human's turn, the trump choice or the result. ASSERT leaves
            // the test on a timeout, where EXPECT would let the while loop go on.
            ASSERT_TRUE(t.driver.runUntil(
                [&] { return t.match->userTurn() || t.over() || t.match->awaitingTrumpChoice(); }, 600));
            if (t.match->awaitingTrumpChoice()) {
                a.act();
                continue;
            }
            if (t.over()) break;
            const size_t before = t.match->seatCards(0).size();
            // legalCards is a bit mask over the places in the hand, so a single set bit means a
            // forced card: 0b00100 is forced, 0b00110 leaves a choice.
            const bool only = std::popcount(t.match->state().legalCards(0)) == 1;
            // Left alone for a while, the human's card is played for him only when it is forced.
            t.driver.runUntil([&] { return t.match->seatCards(0).size() != before; }, 3);
            // The wait above may simply run out, which is the normal outcome for a free choice.
            // The size of the hand, not the wait's result, tells whether a card left it.
            const bool played = t.match->seatCards(0).size() != before;
            // With the option off even a forced card has to stay in the hand, and with it on a
            // free choice has to stay too.
            EXPECT_EQ(played, option && only) << before << " cards left";
            forced += played;
            if (!played) a.act();
        }
        // The equality above would also hold in a game without a forced card, so at least one must
        // have been played automatically.
        if (option) {
            EXPECT_GT(forced, 0);
        }
    }
}

TEST(MatchPace, SoundsAreAskedForAtTheirMoments) {
    for (const ModeInfo& mode : allModes()) {
        SCOPED_TRACE(mode.name);
        for (bool sound : {false, true}) {
            PacedTable t(mode.screen, {.sound = sound});
            Autoplay a(*t.match);
            t.play([&] { a.act(); });
            const auto& heard = t.platform.soundsPlayed;
            auto count = [&](Sound s) { return std::count(heard.begin(), heard.end(), s); };
            if (!sound) {
                EXPECT_TRUE(heard.empty());
                continue;
            }
            // The counts follow from the shape of a game: two deals, 52 cards played one by one,
            // and 13 hands of four cards.
            EXPECT_EQ(count(Sound::Deal), 2);
            EXPECT_EQ(count(Sound::CardPlayed), 52);
            EXPECT_EQ(count(Sound::HandWon), 13);
            // The countdown makes one tick fewer than its whole seconds: a countdown of 4 would
            // give 3 ticks.
            EXPECT_EQ(count(Sound::CountdownTick), int(mode.timings.countdown) - 1);
            const MatchState& end = t.match->state();
            const int credits = int(std::count(heard.begin(), heard.end(), Sound::PileCollected));
            // Piles are credited only under the held rules, so the other mode must never ask for
            // this sound.
            if (mode.rules.held()) {
                EXPECT_GT(credits, 0);
            } else {
                EXPECT_EQ(credits, 0);
            }
            // Equal hand counts would also select Loss here, so the check below is made only when
            // the counts differ.
            const Sound last = end.userHandCount() > end.opponentHandCount() ? Sound::Win : Sound::Loss;
            if (end.userHandCount() != end.opponentHandCount()) {
                EXPECT_EQ(heard.back(), last);
            }
        }
    }
}

// A whole game of each mode from the start screen with keys alone, and back to the start.
TEST(MatchPace, AKeyboardAloneStartsPlaysAndLeavesAGameOfEachMode) {
    for (const ModeInfo& mode : allModes()) {
        SCOPED_TRACE(mode.name);
        LocalPlatform platform{Random(3)};
        Runtime rt(platform, buildScreen);
        HeadlessDriver driver(rt);
        rt.loadScreen(kStartScreen);
        driver.advance(0.5);
        // Tab is pressed before the first look, so a button that already has the focus is found
        // only after a full round. The handle is checked for life before its name is read, and 40
        // presses without a match give false.
        auto focusOn = [&](const std::string& name) {
            for (int i = 0; i < 40; ++i) {
                rt.keyDown({Key::Tab});
                if (rt.scene.alive(rt.focusedButton()) && rt.scene.name(rt.focusedButton()) == name)
                    return true;
            }
            return false;
        };
        // The array is indexed by the mode's id, so its order must follow the ids.
        const std::string modeButton[] = {"btn1Deck", "btn2Deck", "btn3Deck"};
        ASSERT_TRUE(focusOn(modeButton[int(mode.id)]));
        rt.keyDown({Key::Enter});
        ASSERT_EQ(rt.currentScreen(), mode.screen);
        MatchController* match = rt.find<MatchController>();
        ASSERT_TRUE(driver.runUntil(
            [&] {
                // When the human is the caller the game waits until a suit is named, so without
                // this key the run would reach its limit.
                if (match->awaitingTrumpChoice()) rt.keyDown({Key::Char, 'h'});
                if (match->userTurn()) {
                    rt.keyDown({Key::Right});  // the first playable card rises
                    rt.keyDown({Key::Enter});
                }
                return rt.scene.activeInHierarchy(match->table().GameResultPopupViewcontainer);
            },
            600));
        // Thirteen hands show that the popup came from a finished game.
        EXPECT_EQ(match->state().handsPlayed(), 13);
        driver.advance(1.1);  // the popup grows in over a second
        ASSERT_TRUE(focusOn("btnQuit1"));
        rt.keyDown({Key::Enter});
        EXPECT_EQ(rt.currentScreen(), kStartScreen);
    }
}

TEST(MatchPace, KeysChooseTheTrumpAndPickCardsByPlace) {
    PacedTable t(modeInfo(ModeId::SingleSir).screen, {});
    // Games in a row until the human calls; his choice is the key's suit.
    Autoplay a(*t.match);
    for (int game = 0; game < 30 && !t.match->awaitingTrumpChoice(); ++game) {
        t.driver.runUntil([&] { return t.match->awaitingTrumpChoice() || t.over(); }, 600);
        if (t.over()) t.rt.press(t.match->table().btnPlayAgain1);
    }
    ASSERT_TRUE(t.match->awaitingTrumpChoice());
    t.rt.keyDown({Key::Char, 'x'});
    EXPECT_TRUE(t.match->awaitingTrumpChoice()) << "no suit is called x";
    // The digit 3 names clubs, the third suit in the pack's order of spades, diamonds, clubs,
    // hearts.
    t.rt.keyDown({Key::Char, '3'});
    EXPECT_EQ(t.match->trump(), CardType::Clubs);
    ASSERT_TRUE(t.driver.runUntil([&] { return t.match->userTurn(); }, 60));
    // A digit raises the card in that place; the same digit again plays it.
    const uint32_t legal = t.match->state().legalCards(0);
    // The lowest set bit is the first playable place: a mask of 0b0110 gives place 1, which is key
    // 2 because the keys count from 1.
    const int place = std::countr_zero(legal);
    // The card is copied now, because once it is played this place no longer holds it.
    const CardView card = t.match->state().cards(0)[size_t(place)];
    t.rt.keyDown({Key::Char, char('1' + place)});
    // The first press only selects: the object in that place becomes the selected card, and the
    // second press sends it to the table.
    EXPECT_EQ(t.match->UserSelectedCard(), t.match->seatCards(0)[size_t(place)]);
    t.rt.keyDown({Key::Char, char('1' + place)});
    ASSERT_FALSE(t.match->currentHand().empty());
    EXPECT_EQ(t.match->cardOf(t.match->currentHand().back()), card);
}

TEST(MatchPace, TheLastHandShowsTheFourCardsAndTheWinner) {
    PacedTable t(modeInfo(ModeId::AceRule).screen, {.tableAids = true});
    Autoplay a(*t.match);
    EXPECT_FALSE(t.match->showLastHand()) << "no hand has been won yet";
    // The run stops as soon as the second hand is counted, which is why the title and the list
    // below are checked for number 2.
    ASSERT_TRUE(t.driver.runUntil(
        [&] {
            a.act();
            return t.match->state().handsPlayed() == 2;
        },
        600));
    const GameTable& g = t.match->table();
    EXPECT_TRUE(t.rt.scene.at(g.handWinnerText).labelEnabled);
    EXPECT_TRUE(t.rt.scene.activeInHierarchy(g.btnLastHand));
    t.rt.keyDown({Key::Char, 'l'});
    ASSERT_TRUE(t.rt.scene.activeInHierarchy(g.lastHandView));
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the title open.
    EXPECT_EQ(t.rt.scene.at(g.lastHandTitle).text.rfind("Hand 2: ", 0), 0u);
    EXPECT_TRUE(t.match->waitsForHuman()) << "the view waits to be dismissed";
    t.rt.keyDown({Key::Char, 'l'});
    EXPECT_FALSE(t.rt.scene.activeInHierarchy(g.lastHandView));
    EXPECT_NE(t.rt.scene.at(g.handsSoFarText).text.find("2. "), std::string::npos);
}

}  // namespace
