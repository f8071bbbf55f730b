// Hand resolution, crediting and the end of the game on the controller: the steps each hand
// schedules, the result popup, and whole games in a row through play again with the table's
// invariants checked after every hand.
#include <gtest/gtest.h>

#include <cstdio>

#include "headless_table.hpp"
#include "scoring/result_text.hpp"
#include "match/mode_table.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro::testing {
namespace {

constexpr int kSingleSir = 1, kDoubleSir = 2, kAceRule = 3;
const char* screenName(int screen) { return modeOfScreen(screen)->name; }

std::string face(int value, char suit) {
    CardView c = notation::card(std::string("2") + suit);
    c.CardValue = value;
    return notation::name(c);
}
std::string join(const std::string& a, const std::string& b) {
    return a.empty() || b.empty() ? a + b : a + " " + b;
}
// The cards of one suit from `low` up to `high` ("2H 3H 4H"); `descending` lists them high first.
std::string run(int low, int high, char suit, bool descending = false) {
    std::string out;
    for (int v = low; v <= high; ++v) out = descending ? join(face(v, suit), out) : join(out, face(v, suit));
    return out;
}

// A two-player duel decided by the human's choices. He turns up the ace in the draw and calls
// hearts. He holds the `a` highest hearts and the lowest diamonds; seat 1 holds the other
// hearts (listed first, low to high) and the high diamonds (high to low); seats 2 and 3 hold
// only clubs and only spades and never win. So the human wins exactly the hands in which he
// plays a heart, seat 1 every other hand, and every card that wins is known in advance.
Deal duel(int a) {
    return {{14, 2, 3, 4},
            {join(run(15 - a, 14, 'H'), run(2, 14 - a, 'D')),
             join(run(2, 14 - a, 'H'), run(15 - a, 14, 'D', true)), run(2, 14, 'C'), run(2, 14, 'S')}};
}

// Plays the game to its result: the human presses the scripted cards in turn.
bool playScript(Table& t, const std::vector<CardView>& script, size_t& next) {
    return t.runUntil([&] {
        if (t.match->userTurn() && next < script.size()) t.play(notation::name(script[next++]));
        return t.shown(t.objects().GameResultPopupViewcontainer);
    });
}

std::string pendingText(const Table& t, double from) {
    std::string out;
    for (const auto& p : t.rt.steps.pending()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s%s@+%.3f", out.empty() ? "" : " ", p.name.c_str(), p.due - from);
        out += buf;
    }
    return out;
}
std::string step(const std::string& name, double delay) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s@+%.3f", name.c_str(), delay);
    return buf;
}

// duel(7) with this script: the human wins hands 1, 4 and 6 to 10, seat 1 hands 2, 3, 5 and
// 11 to 13. Held modes: seat 1 collects after hand 3, the human after hands 7 and 9, seat 1
// after hand 12; hand 13 stays held.
const char* const kDrawScript = "8H 2D 7D 9H 3D 10H JH QH KH AH 4D 6D 5D";

TEST(ScoringTimeline, EachHandSchedulesItsStepsAtTheirDelays) {
    for (int screen : {kSingleSir, kDoubleSir, kAceRule}) {
        SCOPED_TRACE(screenName(screen));
        const bool held = screen != kSingleSir;
        Table t(screen, {duel(7)});
        t.chooseTrumpWhenAsked(CardType::Hearts);
        const auto script = notation::cards(kDrawScript);
        size_t next = 0;
        double fourthAt = -1, resolvedAt = -1;
        size_t handSize = 0, resolved = 0, credits = 0;
        std::vector<int> collectedAfter;
        int leadDelays[2] = {0, 0};  // next leads after 0.2 s and after 2.0 s
        bool ended = false;
        while (!ended && t.driver.tick(t.rt.now() + 60)) {
            if (t.match->userTurn() && next < script.size()) t.play(notation::name(script[next++]));
            const size_t size = t.match->currentHand().size();
            if (size == 4 && handSize < 4) fourthAt = t.rt.now();
            if (t.recorder.hands.size() > resolved) {  // resolution
                resolved = t.recorder.hands.size();
                resolvedAt = t.rt.now();
                SCOPED_TRACE("resolution of hand " + std::to_string(resolved) + ": " + t.state());
                EXPECT_NEAR(resolvedAt, fourthAt + 0.7, 1e-6);
                const int winner = t.recorder.hands.back().winner.userPosition;
                std::string want = step("removeCurrentHandCardAfterAnimationComplete", held ? 1.0 : 1.1);
                if (!held && resolved < 13) want += " " + step(turnStepName(winner), 1.3);
                EXPECT_EQ(pendingText(t, resolvedAt), want);
            }
            if (size == 0 && handSize == 4) {  // clean-up
                SCOPED_TRACE("clean-up of hand " + std::to_string(resolved) + ": " + t.state());
                const double now = t.rt.now();
                EXPECT_NEAR(now, resolvedAt + (held ? 1.0 : 1.1), 1e-6);
                const bool collected = t.recorder.credits.size() > credits && held;
                credits = t.recorder.credits.size();
                if (collected) collectedAfter.push_back(int(resolved));
                const int winner = t.recorder.hands.back().winner.userPosition;
                std::string want;
                if (!held) {
                    if (resolved < 13) want = step(turnStepName(winner), resolvedAt + 1.3 - now);
                } else {
                    if (collected) want = step("removeUnassignCards", 1.0);
                    if (resolved < 13) want = join(want, step(turnStepName(winner), collected ? 2.0 : 0.2));
                    if (resolved < 13) ++leadDelays[collected ? 1 : 0];
                }
                EXPECT_EQ(pendingText(t, now), want);
                ended = resolved == 13;
            }
            handSize = size;
        }
        ASSERT_TRUE(ended) << t.state();
        EXPECT_TRUE(t.shown(t.objects().GameResultPopupViewcontainer));
        if (held) {
            EXPECT_EQ(collectedAfter, (std::vector<int>{3, 7, 9, 12})) << t.state();
            EXPECT_EQ(leadDelays[1], 4);
            EXPECT_EQ(leadDelays[0], 8);
        }
    }
}

struct ModeResult {
    int u, o, held;
    const char* text;
};
struct ResultCase {
    const char* name;
    int a;  // the human's hearts in the duel
    const char* script;
    ModeResult single, doubleSir, aceRule;
};

TEST(ScoringResult, PopupShowsTheResultOfTheFinalCounts) {
    const char* const kWonAll = "Congratulations! You won the Game. And given 52 Coat to opponent player.";
    const char* const kWonAllCourt =
        "Congratulations! You won the Game. And given 52 Court to opponent player.";
    const char* const kLostAll = "Oops! You lose the Game with 52 Coat.";
    const char* const kLostAllCourt = "Oops! You lose the Game with 52 Court.";
    const char* const kWon = "Congratulations! You won the Game.";
    const char* const kLost = "Oops! You lose the Game.";
    const char* const kDrawn = "Game Drawn.";
    // clang-format off
    const ResultCase kCases[] = {
        {"the human's side takes all", 13, "2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH AH",
         {13, 0, 0, kWonAll}, {13, 0, 0, kWonAllCourt}, {13, 0, 0, kWonAll}},
        {"the opponents take all", 0, "2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD AD",
         {0, 13, 0, kLostAll}, {0, 13, 0, kLostAllCourt}, {0, 13, 0, kLostAll}},
        // Seat 1 wins hand 4 only; in the held modes hand 13 stays held.
        {"the human's side twelve", 12, "3H 4H 5H 2D 6H 7H 8H 9H 10H JH QH KH AH",
         {12, 1, 0, kWon}, {12, 0, 1, kWon}, {12, 0, 1, kWon}},
        // The human wins hand 2 only.
        {"the opponents twelve", 1, "2D AH 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD",
         {1, 12, 0, kLost}, {0, 12, 1, kLost}, {0, 12, 1, kLost}},
        // Seat 1 wins hand 12 and the human hand 13: the last hand collects for its winner's side.
        {"seven to six, the last collection to the last winner", 7, "8H 2D 3D 9H 10H 7D JH QH KH 4D 6D 5D AH",
         {7, 6, 0, kWon}, {7, 6, 0, kWon}, {7, 6, 0, kWon}},
        {"seven to six, or six each and one held", 7, kDrawScript,
         {7, 6, 0, kWon}, {6, 6, 1, kDrawn}, {6, 6, 1, kDrawn}},
    };
    // clang-format on
    for (const ResultCase& c : kCases) {
        for (int screen : {kSingleSir, kDoubleSir, kAceRule}) {
            SCOPED_TRACE(std::string(c.name) + ", " + screenName(screen));
            const ModeResult& want = screen == kSingleSir   ? c.single
                                     : screen == kDoubleSir ? c.doubleSir
                                                            : c.aceRule;
            Table t(screen, {duel(c.a)});
            t.chooseTrumpWhenAsked(CardType::Hearts);
            size_t next = 0;
            ASSERT_TRUE(playScript(t, notation::cards(c.script), next));
            EXPECT_EQ(next, 13u);
            EXPECT_EQ(t.match->ownSideHands(), want.u) << t.state();
            EXPECT_EQ(t.match->opponentHands(), want.o) << t.state();
            EXPECT_EQ(t.match->heldHands(), want.held) << t.state();
            EXPECT_EQ(t.obj(t.objects().gameResultText).text, want.text);
            EXPECT_EQ(std::count(t.platform.adsShown.begin(), t.platform.adsShown.end(), "rewardedVideo"), 1);
            const ObjectHandle popup = t.objects().GameResultPopupView;
            EXPECT_FLOAT_EQ(t.obj(popup).localScale.x, 0);
            t.driver.advance(1.0);
            EXPECT_FLOAT_EQ(t.obj(popup).localScale.x, 1);
            EXPECT_FLOAT_EQ(t.obj(popup).localScale.y, 1);
            EXPECT_EQ(t.obj(t.objects().gameResultText).text, want.text)
                << "nothing changes while the popup is up";
        }
    }
}

TEST(ScoringResult, QuitFromThePopupShowsTheVideoAndLoadsTheStartScreen) {
    for (int screen : {kSingleSir, kDoubleSir, kAceRule}) {
        SCOPED_TRACE(screenName(screen));
        Table t(screen, {duel(13)});
        t.chooseTrumpWhenAsked(CardType::Hearts);
        size_t next = 0;
        ASSERT_TRUE(playScript(t, notation::cards(run(2, 14, 'H')), next));
        t.rt.press(t.objects().btnQuit1);
        ASSERT_FALSE(t.platform.adsShown.empty());
        EXPECT_EQ(t.platform.adsShown.back(), "video");
        EXPECT_EQ(t.rt.currentScreen(), 0);
    }
}

// Checks a game's table after each hand and at its end, as it is played by autoplay.
class GameChecker {
  public:
    GameChecker(Table& t, int screen) : t_(t), held_(screen != kSingleSir), court_(screen == kDoubleSir) {}

    // Call after every step; returns true once the result popup has opened.
    bool afterStep() {
        if (t_.recorder.games != game_) {  // a new deal
            game_ = t_.recorder.games;
            resolved_ = credits_ = 0;
        }
        const size_t size = t_.match->currentHand().size();
        if (t_.recorder.hands.size() > resolved_) onResolution();
        if (size == 0 && handSize_ == 4) onCleanUp();
        handSize_ = size;
        return t_.shown(t_.objects().GameResultPopupViewcontainer);
    }

  private:
    ObjectHandle seatPanel(int seat) const {
        const GameTable& o = t_.objects();
        const ObjectHandle panels[4] = {o.userSeat, o.user1Seat, o.user2Seat, o.user3Seat};
        return panels[seat];
    }
    int winnerOf(size_t hand) const { return t_.recorder.hands[hand - 1].winner.userPosition; }

    void onResolution() {
        resolved_ = t_.recorder.hands.size();
        if (!held_ || resolved_ < 2) return;
        // The crown has come to rest above and left of the previous hand's winner.
        const Vec3 seat = t_.pos(seatPanel(winnerOf(resolved_ - 1)));
        const float d = t_.obj(t_.objects().userSeat).width / 3;  // a 1280 wide screen
        const Vec3 crown = t_.pos(t_.objects().crownImage);
        EXPECT_TRUE(near(crown, {seat.x - d, seat.y + d, 0}))
            << "crown at (" << crown.x << ", " << crown.y << ") at hand " << resolved_ << ": " << t_.state();
    }

    void onCleanUp() {
        const int h = int(resolved_);
        const MatchController& m = *t_.match;
        SCOPED_TRACE("after hand " + std::to_string(h) + ": " + t_.state());
        const bool collected = t_.recorder.credits.size() > credits_ && held_;
        credits_ = t_.recorder.credits.size();
        const int u = m.ownSideHands(), o = m.opponentHands(), held = m.heldHands();

        for (int s = 0; s < 4; ++s) EXPECT_EQ(m.seatCards(s).size(), size_t(13 - h)) << "seat " << s;
        EXPECT_EQ(u + o + held, h);
        EXPECT_EQ(t_.obj(t_.objects().userHandCountText).text, std::to_string(u));
        EXPECT_EQ(t_.obj(t_.objects().opponentHandCountText).text, std::to_string(o));

        // Each of the 52 cards is in one place, or destroyed once its hand was credited.
        const CardList* places[6] = {&m.seatCards(0), &m.seatCards(1),  &m.seatCards(2),
                                     &m.seatCards(3), &m.currentHand(), m.heldCards()};
        int dead = 0;
        for (ObjectHandle c : t_.recorder.dealt) {
            int in = 0;
            for (const CardList* list : places)
                if (list) in += int(std::count(list->begin(), list->end(), c));
            if (!t_.rt.scene.alive(c)) {
                ++dead;
                EXPECT_EQ(in, 0) << "a destroyed card is still listed";
            } else {
                EXPECT_EQ(in, 1) << t_.face(c) << " is in " << in << " places";
            }
        }
        const int awaitingRemoval = collected ? int(m.heldCards()->size()) : 0;
        EXPECT_EQ(dead, 4 * (u + o) - awaitingRemoval);
        if (held_) {
            EXPECT_EQ(t_.obj(t_.objects().unAssignHandText).text, std::to_string(held));
            if (collected) {
                EXPECT_EQ(held, 0);
                EXPECT_EQ(awaitingRemoval, 4 * t_.recorder.credits.back().hands);
            } else {
                EXPECT_EQ(m.heldCards()->size(), size_t(4 * held));
            }
            EXPECT_TRUE(t_.shown(t_.objects().crownImage));
            // The crown goes to the latest winner; after the last hand it stays where it was.
            EXPECT_EQ(t_.obj(t_.objects().crownImage).parent, seatPanel(winnerOf(std::min(h, 12))));
        }
        if (h == 13) onGameEnd(collected);
    }

    void onGameEnd(bool collected) {
        const MatchController& m = *t_.match;
        const int u = m.ownSideHands(), o = m.opponentHands();
        EXPECT_TRUE(t_.shown(t_.objects().GameResultPopupViewcontainer));
        const std::string text = t_.obj(t_.objects().gameResultText).text;
        EXPECT_EQ(text, gameResultText(u, o, court_));
        if (!held_) {
            EXPECT_EQ(u + o, 13);
            EXPECT_NE(text, "Game Drawn.");
        }
        // Nothing is left to run but the removal of a final collection's cards.
        EXPECT_EQ(pendingText(t_, t_.rt.now()), collected ? step("removeUnassignCards", 1.0) : "");
        const auto rewarded =
            std::count(t_.platform.adsShown.begin(), t_.platform.adsShown.end(), "rewardedVideo");
        EXPECT_EQ(rewarded, ++games_);
        // The first hand was led by this game's trump caller.
        EXPECT_EQ(t_.recorder.hands.at(0).cards.at(0).userPosition, t_.recorder.trumpCaller);
    }

    Table& t_;
    const bool held_, court_;
    int game_ = 0;
    size_t handSize_ = 0, resolved_ = 0, credits_ = 0;
    long games_ = 0;
};

TEST(ScoringGame, WholeGamesInARowKeepTheTableConsistentAfterEveryHand) {
    constexpr int kGames = 120;
    for (int screen : {kSingleSir, kDoubleSir, kAceRule}) {
        SCOPED_TRACE(screenName(screen));
        Table t(screen, uint64_t(2024 + screen));
        Autoplay autoplay(*t.match);
        GameChecker checker(t, screen);
        int draws = 0, collections = 0;
        for (int game = 0; game < kGames; ++game) {
            SCOPED_TRACE("game " + std::to_string(game));
            const bool ended = t.runUntil(
                [&] {
                    autoplay.act();
                    return checker.afterStep();
                },
                300);
            ASSERT_TRUE(ended);
            ASSERT_EQ(t.recorder.games, game + 1);
            draws += t.match->ownSideHands() == t.match->opponentHands();
            for (const auto& c : t.recorder.credits) collections += c.hands > 1;
            if (::testing::Test::HasFailure()) return;  // one game's failures are enough to read
            if (game + 1 == kGames) break;              // the last one is left through quit
            t.rt.press(t.objects().btnPlayAgain1);
            EXPECT_FALSE(t.shown(t.objects().GameResultPopupViewcontainer));
        }
        if (screen == kSingleSir) {
            EXPECT_EQ(draws, 0);
        } else {
            EXPECT_GT(collections, 0);
        }
        t.rt.press(t.objects().btnQuit1);
        EXPECT_EQ(t.platform.adsShown.back(), "video");
        EXPECT_EQ(t.rt.currentScreen(), 0);
    }
}

}  // namespace
}  // namespace pelvaro::testing
