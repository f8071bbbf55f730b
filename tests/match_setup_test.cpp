// Match setup on a game screen: the draw for the trump caller, the pack and its split, the two
// face-down deals, the human's first five cards and the trump choice, with a scripted random
// generator fixing the draw and the shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "rules_card_notation.hpp"
#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro {
namespace {

// held marks the modes that keep held cards. In them the human's first five cards also arrive in a
// step of their own, 0.1 s before the trump is decided.
struct Mode {
    const char* name;
    int screen;
    bool held;
};
// The timeline test picks its modes by index, so the order of these entries matters as well as
// their content.
const Mode kModes[] = {{"SingleSir", 1, false}, {"DoubleSir", 2, true}, {"AceRule", 3, true}};

// type runs from 1 to 4 for spades, diamonds, clubs and hearts, and value from 2 to 14 with the
// ace highest. Equality lets whole hands be compared as vectors.
struct SuitValue {
    int32_t type, value;
    friend bool operator==(const SuitValue&, const SuitValue&) = default;
};
// gtest uses this operator to print cards by their notation when a comparison fails.
std::ostream& operator<<(std::ostream& os, const SuitValue& s) { return os << notation::name({s.type, s.value}); }

// A suit from ace to king, as the pack is built.
std::vector<SuitValue> suitRun(int32_t type) {
    // The ace comes first although its value is the highest, so place 0 holds 14 and place k holds
    // k + 1: place 8 is the nine.
    std::vector<SuitValue> out{{type, 14}};
    for (int32_t v = 2; v <= 13; ++v) out.push_back({type, v});
    return out;
}

// First answers of the draw's shuffle (random integers in [i, 13)) that give each caller; the
// shuffle keeps its order elsewhere.
// - j 8 at i 0: the ace comes to position 8 and is seat 0's draw card;
// - j 9, j 10: the ace goes to seat 1's or seat 2's;
// - none: the spades 9, 10, J, Q are drawn and the queen wins (the king is the fifth card left).
const std::vector<int> kDrawFor[4] = {{8}, {9}, {10}, {}};

// A game screen on the headless driver. Each random range end has its own queue of answers;
// once a queue is used up the low end is answered, so a shuffle keeps its order and no
// avatar changes.
struct Table {
    // rt is built from platform and driver from rt, and the random override writes to answers and
    // calls. All of them must therefore exist, in this order, before the constructor's body loads
    // the screen.
    LocalPlatform platform{Random(3)};
    std::map<int, std::deque<int>> answers;
    std::vector<std::pair<int, int>> calls;
    Runtime rt{platform, buildScreen};
    HeadlessDriver driver{rt};
    MatchController* match = nullptr;

    explicit Table(int screen, std::vector<int> draw = {}, std::vector<int> pack = {}) {
        // The queues are keyed by the upper end of the range: the draw shuffles 13 spades and the
        // pack 52 cards, so each can be scripted without disturbing the other.
        answers[13].assign(draw.begin(), draw.end());
        answers[52].assign(pack.begin(), pack.end());
        // The override is in place before the screen loads, so requests made during loading are
        // scripted and logged too. It captures this, so a Table must not be copied or moved while
        // it is in use.
        platform.randomOverride = [this](int lo, int hi) {
            calls.push_back({lo, hi});
            // Indexing the map creates an empty queue for a range end not seen before, which then
            // answers the low end. With a draw of {8}, the call (0, 13) gives 8 and the next one,
            // (1, 13), gives 1.
            std::deque<int>& queue = answers[hi];
            if (queue.empty()) return lo;
            const int j = queue.front();
            queue.pop_front();
            return j;
        };
        rt.loadScreen(screen);
        match = rt.find<MatchController>();
    }
    const GameTable& t() const { return match->table(); }
    Scene& scene() { return rt.scene; }
    bool shown(ObjectHandle h) const { return rt.scene.activeInHierarchy(h); }
    // Returns the clock at the moment the condition held, so tests can subtract two results to
    // measure a delay. A timeout is reported without ending the test, and the time reached is
    // still returned.
    double run(const std::function<bool()>& stop, double limit = 120) {
        EXPECT_TRUE(driver.runUntil(stop, limit)) << "still waiting at " << rt.now();
        return rt.now();
    }
    // Seat 0 is the human and 1 to 3 are the computer players; marker() uses the same numbering.
    ObjectHandle seat(int s) const {
        const ObjectHandle panels[4] = {t().userSeat, t().user1Seat, t().user2Seat, t().user3Seat};
        return panels[s];
    }
    ObjectHandle marker(int s) const {
        const ObjectHandle markers[4] = {t().dealerObjectUser, t().dealerObjectUser1, t().dealerObjectUser2,
                                         t().dealerObjectUser3};
        return markers[s];
    }
    Vec3 centre() const { return {float(rt.width / 2), float(rt.height / 2), 0}; }
    SuitValue suitValue(ObjectHandle c) const {
        return {match->cardOf(c).CardType, match->cardOf(c).CardValue};
    }
    std::vector<SuitValue> suitValues(const CardList& cards) const {
        std::vector<SuitValue> out;
        for (ObjectHandle c : cards) out.push_back(suitValue(c));
        return out;
    }
    // Copies the name and due time of each waiting step. Due times are on the runtime's clock, so
    // callers subtract the moment they measure from.
    std::vector<std::pair<std::string, double>> pending() const {
        std::vector<std::pair<std::string, double>> out;
        for (const Scheduler::Pending& p : rt.steps.pending()) out.push_back({p.name, p.due});
        return out;
    }
    size_t pendingCount(const std::string& name) const {
        const auto all = pending();
        return size_t(std::count_if(all.begin(), all.end(), [&](const auto& p) { return p.first == name; }));
    }
    // Gives the first waiting step of that name, or -1 when there is none, a value that fails the
    // timing checks instead of passing by chance.
    double dueOf(const std::string& name) const {
        for (const auto& p : pending())
            if (p.first == name) return p.second;
        return -1;
    }
    // The 20 or 32 start delays of the deal copies given, read from when each leaves the
    // centre, sampled every 10 ms from `from` to `until`; -1 for a copy that never leaves it.
    std::vector<double> startDelays(const CardList& copies, double from, double until) {
        // Each entry starts at -1 and is written once, at the first sample where the copy is off
        // the centre. Later samples leave it alone because it is no longer negative.
        std::vector<double> left(copies.size(), -1);
        for (int n = 1; from + 0.01 * n < until; ++n) {
            // The sample time is computed afresh from n instead of being added up, so rounding
            // errors do not build up over hundreds of samples.
            rt.runStepsUntil(from + 0.01 * n);
            for (size_t k = 0; k < copies.size(); ++k) {
                const Vec3 p = rt.scene.worldPosition(copies[k]);
                if (left[k] < 0 && (p.x != centre().x || p.y != centre().y)) left[k] = rt.now() - from;
            }
        }
        return left;
    }
    // Where a deal copy of seat s lands.
    Vec3 dealTarget(int s) const {
        // The landing point is a fixed offset from the seat panel's own world position: for seat 1
        // it lies 500 to the right of the panel, for seat 3 the same distance to the left.
        const Vec3 p = rt.scene.worldPosition(seat(s));
        const Vec3 offset[4] = {{-500, -400, 0}, {500, 0, 0}, {0, 500, 0}, {-500, 0, 0}};
        return p + offset[s];
    }
};

// The ace is 14 in play but 1 in the sprite's name: the ace of spades gives Card/1S and the king
// of hearts Card/13H. Types start at 1, so the letter at index 0 is only a filler.
std::string faceName(const SuitValue& s) {
    const char letters[] = {'?', 'S', 'D', 'C', 'H'};
    return "Card/" + std::to_string(s.value == 14 ? 1 : s.value) + letters[s.type];
}

// Only x and y are compared; z plays no part in these checks.
void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A copy left the centre within one sampling step after its start delay.
void expectStartsAfter(double measured, double delay) {
    // With samples 0.01 s apart, a copy delayed by 0.2 s is first seen away from the centre
    // between 0.2 and 0.21 s. The small extras on both bounds absorb rounding.
    EXPECT_GT(measured, delay - 1e-6);
    EXPECT_LE(measured, delay + 0.0101);
}

// Each mode is run with each of the four callers. The draw is followed through its moments: the
// cards appear at 0 s, the winner is named at 0.5 s, and the cards are gone at 1 s.
TEST(MatchSetup, DrawPicksTheHighestSpadeAndLightsTheMarkerOfTheSeatBeforeTheCaller) {
    struct Case {
        int caller;
        int drawn[4];  // CardValue of the spade dealt to seats 0..3
        int marker;    // the seat whose dealer marker lights: the one before the caller, wrapping
    };
    const Case kCases[] = {
        {0, {14, 10, 11, 12}, 3},
        {1, {9, 14, 11, 12}, 0},
        {2, {9, 10, 14, 12}, 1},
        {3, {9, 10, 11, 12}, 2},
    };
    for (const Mode& mode : kModes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(mode.name) + ", caller " + std::to_string(c.caller));
            Table tb(mode.screen, kDrawFor[c.caller]);
            Scene& scene = tb.scene();
            // The objects are counted just before the draw, so the later count shows that the nine
            // spades not dealt have left nothing behind.
            tb.run([&] { return tb.match->gameState() == 1; });
            const size_t before = scene.liveCount();
            const double d = tb.run([&] { return tb.match->drawCards().size() == 4; });

            // Thirteen spades shuffled with j drawn in [i, 13); four survive, one per seat.
            std::vector<std::pair<int, int>> drawCalls;
            // Other random requests may be logged as well, so only those with the draw's range end
            // are kept.
            for (const auto& call : tb.calls)
                if (call.second == 13) drawCalls.push_back(call);
            // The size is a fatal check because the loop below indexes all 13 entries. The last
            // call is (12, 13), which leaves only one possible answer.
            ASSERT_EQ(drawCalls.size(), 13u);
            for (int i = 0; i < 13; ++i) EXPECT_EQ(drawCalls[size_t(i)], std::make_pair(i, 13));
            EXPECT_EQ(scene.liveCount(), before + 4);
            // The list is copied, since the match empties its own when the cards are removed and
            // the handles are still needed to check that the objects are dead.
            const CardList draw = tb.match->drawCards();
            for (int i = 0; i < 4; ++i) {
                const ObjectHandle card = draw[size_t(i)];
                EXPECT_EQ(tb.suitValue(card), (SuitValue{CardType::Spades, c.drawn[i]})) << "seat " << i;
                EXPECT_EQ(tb.match->cardOf(card).userPosition, i);
                EXPECT_EQ(scene.at(card).sprite, faceName({CardType::Spades, c.drawn[i]}));
                EXPECT_EQ(scene.at(card).parent, tb.seat(i));
                expectNear(scene.worldPosition(card), scene.worldPosition(tb.t().centerPanel), 1e-3f);
            }
            // The cards are visible before the caller is named, so at this moment there must be no
            // caller yet.
            EXPECT_EQ(tb.match->trumpCaller(), -1);

            EXPECT_NEAR(tb.run([&] { return tb.match->trumpCaller() != -1; }) - d, 0.5, 1e-9);
            EXPECT_EQ(tb.match->trumpCaller(), c.caller);
            EXPECT_EQ(tb.match->trump(), 0);
            // The lit marker is at (caller + 3) % 4: caller 0 lights seat 3, caller 1 lights seat
            // 0.
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(scene.at(tb.marker(s)).active, s == c.marker) << "marker " << s;
            for (int i = 0; i < 4; ++i) {
                // Only the winning card is tinted and grows; the other three must still have the
                // template's tint and no scale tween.
                const bool winner = i == c.caller;
                EXPECT_EQ(scene.at(draw[size_t(i)]).tint,
                          winner ? GlobalVariable::HUKUM_CARD_COLOR : scene.at(tb.t().cardTemplate).tint);
                EXPECT_EQ(tb.rt.tweens.hasTween(draw[size_t(i)], TweenKind::Scale), winner);
            }

            // The flights end at the seats (half the human seat's width beside each) as the
            // cards are taken away, 1 s after the draw.
            tb.driver.advance(0.49);
            // This moment is 0.99 s after the draw, just before the cards are destroyed. The
            // flights may still lack a last fraction of their way, hence the tolerance of 0.1.
            const float w = scene.at(tb.t().userSeat).width / 2;
            const Vec3 offsets[4] = {{w, 0, 0}, {-w, 0, 0}, {0, -w, 0}, {w, 0, 0}};
            for (int i = 0; i < 4; ++i)
                expectNear(scene.worldPosition(draw[size_t(i)]), scene.worldPosition(tb.seat(i)) + offsets[i],
                           0.1f);
            const ObjectHandle winnerCard = draw[size_t(c.caller)];
            // The scale tween is brought to its end by hand, so its final size can be read before
            // the card is destroyed.
            tb.rt.tweens.finish(winnerCard, TweenKind::Scale);
            EXPECT_FLOAT_EQ(scene.at(winnerCard).localScale.x, 1.2f);
            EXPECT_FLOAT_EQ(scene.at(winnerCard).localScale.y, 1.2f);

            EXPECT_NEAR(tb.run([&] { return tb.match->drawCards().empty(); }) - d, 1.0, 1e-9);
            for (ObjectHandle card : draw) EXPECT_FALSE(scene.alive(card));
            // The marker has to outlast the draw cards, so it is checked again after they are
            // gone.
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(scene.at(tb.marker(s)).active, s == c.marker) << "marker " << s;
        }
    }
}

TEST(MatchSetup, PackIsBuiltInSuitOrderShuffledAndSplitThirteenPerSeat) {
    // Expected hands for the swapped pack. Built in order, place 0 is the ace of spades, 1 the two
    // of spades, 26 the ace of clubs and 51 the king of hearts. After the two swaps seat 0 starts
    // with the king of hearts and the ace of clubs, seat 2 with the two of spades, and seat 3 ends
    // with the ace of spades.
    std::vector<SuitValue> seat0 = {{4, 13}, {3, 14}}, seat2 = {{1, 2}}, seat3 = {{4, 14}};
    for (int v = 3; v <= 13; ++v) seat0.push_back({1, v});
    for (int v = 2; v <= 13; ++v) seat2.push_back({3, v});
    for (int v = 2; v <= 12; ++v) seat3.push_back({4, v});
    seat3.push_back({1, 14});
    struct Case {
        const char* name;
        std::vector<int> shuffle;  // j for i = 0, 1, ...; then j = i
        std::vector<SuitValue> seats[4];
    };
    const Case kCases[] = {
        {"every j = i keeps the built order: spades, diamonds, clubs, hearts, ace to king",
         {},
         {suitRun(1), suitRun(2), suitRun(3), suitRun(4)}},
        {"swapping 0 with 51 and 1 with 26", {51, 26}, {seat0, suitRun(2), seat2, seat3}},
    };
    // The name each pack card's object carries, by the seat that owns it.
    const char* names[4] = {"user", "user1", "user2", "user3"};
    for (const Mode& mode : kModes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
            // Seat 2 is the caller here, yet seat 0 still gets the first thirteen cards: the split
            // of the pack does not depend on the caller.
            Table tb(mode.screen, kDrawFor[2], c.shuffle);
            tb.run([&] { return tb.match->seatCards(0).size() == 13; });

            std::vector<std::pair<int, int>> packCalls;
            for (const auto& call : tb.calls)
                if (call.second == 52) packCalls.push_back(call);
            // Exactly one pass over the pack is allowed. A second shuffle, or one that drew j from
            // the whole range, would change the number or the bounds of the calls.
            ASSERT_EQ(packCalls.size(), 52u);
            for (int i = 0; i < 52; ++i) EXPECT_EQ(packCalls[size_t(i)], std::make_pair(i, 52));

            for (int s = 0; s < 4; ++s) {
                SCOPED_TRACE("seat " + std::to_string(s));
                const CardList& cards = tb.match->seatCards(s);
                EXPECT_EQ(tb.suitValues(cards), c.seats[s]);
                for (ObjectHandle card : cards) {
                    const CardView& v = tb.match->cardOf(card);
                    EXPECT_EQ(v.userPosition, s);
                    // Seats 0 and 2 are partners, so the human's own cards carry the team flag as
                    // well.
                    EXPECT_EQ(v.userTeamMate, s == 0 || s == 2);
                    EXPECT_EQ(tb.scene().name(card), names[s]);
                    EXPECT_EQ(tb.scene().at(card).sprite, faceName(tb.suitValue(card)));
                    EXPECT_FALSE(tb.scene().at(card).parent);  // not on the table yet
                }
            }
        }
    }
}

TEST(MatchSetup, FirstDealSendsFiveCopiesPerSeatFromTheCallerOnAtTheirDelays) {
    struct Case {
        int caller;
        int seats[4];       // the seats in the order they are dealt to
        double delays[20];  // start delays of the copies, in the order dealt
    };
    // The seat dealt to sets the pace: copies for seat 3 follow each other by 0.1 s, those for the
    // other seats by 0.2 s. The step to the next seat is 0.1 s longer than the pace just used, so
    // seat 3's last copy at 0.4 s is followed by 0.6, and seat 0's at 0.8 s by 1.1.
    const Case kCases[] = {
        {0, {0, 1, 2, 3}, {0,   0.2, 0.4, 0.6, 0.8, 1.1, 1.3, 1.5, 1.7, 1.9,  //
                           2.2, 2.4, 2.6, 2.8, 3.0, 3.3, 3.4, 3.5, 3.6, 3.7}},
        {3, {3, 0, 1, 2}, {0,   0.1, 0.2, 0.3, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4,  //
                           1.7, 1.9, 2.1, 2.3, 2.5, 2.8, 3.0, 3.2, 3.4, 3.6}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("caller " + std::to_string(c.caller));
        Table tb(2, kDrawFor[c.caller]);
        Scene& scene = tb.scene();
        // All twenty copies are created in one go and only their flights are delayed, so this
        // moment is the zero point for every delay.
        const double r = tb.run([&] { return tb.match->dealingCards().size() == 20; });
        const CardList copies = tb.match->dealingCards();
        for (size_t k = 0; k < 20; ++k) {
            const ObjectHandle copy = copies[k];
            EXPECT_EQ(scene.name(copy), Constants::TEMP_CARD);
            EXPECT_EQ(scene.at(copy).sprite, scene.at(tb.t().backsideCardObj).sprite);
            // Five copies in a row go to one seat: the copy at index 6 has 6 / 5 = 1 and belongs
            // to the second seat dealt to.
            EXPECT_EQ(scene.at(copy).parent, tb.seat(c.seats[k / 5])) << "copy " << k + 1;
            EXPECT_EQ(scene.worldPosition(copy), tb.centre());
            EXPECT_TRUE(tb.rt.tweens.hasTween(copy, TweenKind::Rotate));
        }

        // Sampling runs to 3.9 s, past the largest delay of 3.7 s, so a copy still marked -1 would
        // fail.
        const std::vector<double> started = tb.startDelays(copies, r, r + 3.9);
        for (size_t k = 0; k < 20; ++k) {
            SCOPED_TRACE("copy " + std::to_string(k + 1));
            expectStartsAfter(started[k], c.delays[k]);
        }

        // Two seconds after its start every copy lies at its seat, turned over, until the end.
        tb.rt.runStepsUntil(r + 5.8);
        // The last copy starts at 3.7 s, so at 5.8 s each of them has had at least two seconds to
        // land and turn.
        for (size_t k = 0; k < 20; ++k) {
            SCOPED_TRACE("copy " + std::to_string(k + 1));
            expectNear(scene.worldPosition(copies[k]), tb.dealTarget(c.seats[k / 5]), 1e-3f);
            EXPECT_EQ(scene.at(copies[k]).localRotation, 180);
        }
    }
}

// The second deal is cut short by its own end: copies whose delay reaches the removal at 3.3 s are
// destroyed without having moved. The test fixes this timing copy by copy.
TEST(MatchSetup, SecondDealSendsFourCopiesAtATimeAndTheEndRemovesEveryCopy) {
    const int caller = 1;
    Table tb(3, kDrawFor[caller]);
    Scene& scene = tb.scene();
    const double s = tb.run([&] { return tb.match->dealingCards().size() == 52; });
    const CardList all = tb.match->dealingCards();
    // The second deal's copies are appended to the first deal's twenty, so the new ones begin at
    // index 20.
    const CardList copies(all.begin() + 20, all.end());
    std::vector<Vec3> firstDeal;
    // The first deal's resting places are noted now, to show later that the second deal leaves
    // those copies where they lie.
    for (size_t k = 0; k < 20; ++k) firstDeal.push_back(scene.worldPosition(all[k]));

    // Four copies go to each seat in turn, beginning with the caller, and the seats come round
    // twice. With caller 1, copies 0 to 3 go to seat 1, 12 to 15 to seat 0, and 16 to 19 to seat 1
    // again.
    auto seatOf = [&](size_t k) { return (caller + int(k / 4)) % 4; };  // k from 0
    // Each copy adds 0.1 s and each finished group of four another 0.1 s: k = 4 gives 0.4 + 0.1 =
    // 0.5, and k = 31 gives 3.1 + 0.7 = 3.8.
    auto delayOf = [](size_t k) { return 0.1 * double(k) + 0.1 * double(k / 4); };
    for (size_t k = 0; k < 32; ++k) {
        EXPECT_EQ(scene.name(copies[k]), Constants::TEMP_CARD);
        EXPECT_EQ(scene.at(copies[k]).parent, tb.seat(seatOf(k))) << "copy " << k + 1;
    }
    EXPECT_DOUBLE_EQ(delayOf(4), 0.5);
    EXPECT_DOUBLE_EQ(delayOf(31), 3.8);
    EXPECT_NEAR(tb.dueOf("RemoveDealingCard") - s, 3.3, 1e-9);

    const double lastSample = 3.29;  // the end of the deal comes at 3.3 s
    const std::vector<double> started = tb.startDelays(copies, s, s + lastSample);
    for (size_t k = 0; k < 32; ++k) {
        SCOPED_TRACE("copy " + std::to_string(k + 1));
        const double delay = delayOf(k);
        // A start can be seen only if a sample follows it. Index 26 starts at 3.2 s and is seen;
        // index 27 is due at 3.3 s, the moment of removal, and is not.
        if (delay < lastSample - 0.01) {
            expectStartsAfter(started[k], delay);
        } else {
            EXPECT_EQ(started[k], -1.0);  // copies 28 to 32 never leave the centre
            EXPECT_EQ(scene.worldPosition(copies[k]), tb.centre());
        }
        // Landing is checked only for copies with 1.5 s of flight behind them: index 14, due at
        // 1.7 s, qualifies, while index 15, due at 1.8 s, does not.
        if (delay + 1.5 <= lastSample - 0.01)
            expectNear(scene.worldPosition(copies[k]), tb.dealTarget(seatOf(k)), 1e-3f);
    }
    for (size_t k = 0; k < 20; ++k)
        EXPECT_EQ(scene.worldPosition(all[k]), firstDeal[k]) << "first-deal copy " << k;

    EXPECT_NEAR(tb.run([&] { return tb.match->dealingCards().empty(); }) - s, 3.3, 1e-9);
    for (ObjectHandle copy : all) EXPECT_FALSE(scene.alive(copy));
    // The seat panels are searched as well, so a copy missing from the match's list but still
    // attached to a seat would be found.
    for (int seat = 0; seat < 4; ++seat)
        for (ObjectHandle child : scene.children(tb.seat(seat)))
            EXPECT_NE(scene.name(child), Constants::TEMP_CARD);
    // Removing the copies also moves the match on: the state becomes 2, the human's row holds all
    // thirteen cards, and the first turn is scheduled one second later.
    EXPECT_EQ(tb.match->gameState(), 2);
    EXPECT_EQ(scene.children(tb.t().userCardHolderPanel).size(), 13u);
    EXPECT_NEAR(tb.dueOf("decideRandomUserTurn") - s, 4.3, 1e-9);
}

TEST(MatchSetup, ComputerCallerNamesTheSuitItHoldsMostOfOverAllThirteenCards) {
    // Seat 1's five first cards are clubs and its eight others hearts.
    std::vector<int> clubsThenHearts;
    // One answer per shuffle step. Steps 0 to 12 leave seat 0 alone, steps 13 to 17 fetch places
    // 26 to 30, the clubs from ace to five, and steps 18 to 25 fetch places 39 to 46, the hearts
    // from ace to eight. Together they fill seat 1's places 13 to 25.
    for (int i = 0; i < 13; ++i) clubsThenHearts.push_back(i);
    for (int k = 0; k < 5; ++k) clubsThenHearts.push_back(26 + k);
    for (int k = 0; k < 8; ++k) clubsThenHearts.push_back(39 + k);
    struct Case {
        const char* name;
        int caller;
        std::vector<int> shuffle;
        int32_t trump;
        const char* symbol;
    };
    // With the pack unshuffled each seat holds one full suit, so the caller alone fixes the
    // answer. In the last case five clubs stand against eight hearts, and a choice made from the
    // first five cards would wrongly give clubs.
    const Case kCases[] = {
        {"seat 1 holds the diamonds", 1, {}, CardType::Diamonds, "diamondHukamSymbol"},
        {"seat 2 holds the clubs", 2, {}, CardType::Clubs, "clubHukamSymbol"},
        {"seat 3 holds the hearts", 3, {}, CardType::Hearts, "heartsHukamSymbol"},
        {"five clubs shown, eight hearts behind them", 1, clubsThenHearts, CardType::Hearts,
         "heartsHukamSymbol"},
    };
    for (const Mode& mode : kModes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
            Table tb(mode.screen, kDrawFor[c.caller], c.shuffle);
            Scene& scene = tb.scene();
            tb.run([&] { return tb.match->seatCards(1).size() == 13; });
            // Confirms that the scripted shuffle really puts five clubs in front; otherwise the
            // last case would prove nothing.
            if (!c.shuffle.empty()) {
                const CardList& seat1 = tb.match->seatCards(1);
                for (size_t i = 0; i < 5; ++i)
                    EXPECT_EQ(tb.match->cardOf(seat1[i]).CardType, CardType::Clubs);
            }

            const double t = tb.run([&] { return tb.match->trump() != 0; });
            EXPECT_EQ(tb.match->trump(), c.trump);
            // A computer caller decides in the same step, so the human's popup must not open and
            // nothing may be left waiting for a press.
            EXPECT_FALSE(tb.match->awaitingTrumpChoice());
            EXPECT_FALSE(tb.shown(tb.t().selectRungViewContainer));
            EXPECT_TRUE(tb.shown(tb.t().hukamDisplayView));
            EXPECT_EQ(scene.at(tb.t().currentHukamImage).sprite, c.symbol);
            EXPECT_EQ(tb.pendingCount("distributeRemainingCard"), 1u);
            EXPECT_NEAR(tb.dueOf("distributeRemainingCard") - t, 2.0, 1e-9);

            // The announcement grows from 1 to 3 over a second, never past it, then is reset.
            const ObjectHandle label = tb.t().hukamDeclareText;
            EXPECT_TRUE(scene.at(label).labelEnabled);
            // Nineteen samples, 0.05 s apart, stop at 0.95 s. The largest scale is kept, so growth
            // beyond 3 at one of them would show even if the label shrank again later.
            float largest = 0;
            for (int n = 1; n < 20; ++n) {
                tb.rt.runStepsUntil(t + 0.05 * n);
                largest = std::max(largest, scene.at(label).localScale.x);
                EXPECT_TRUE(scene.at(label).labelEnabled);
            }
            EXPECT_GT(largest, 2.9f);
            EXPECT_LE(largest, 3.0f);
            tb.rt.runStepsUntil(t + 1.0);
            EXPECT_FALSE(scene.at(label).labelEnabled);
            EXPECT_EQ(scene.at(label).localScale.x, 1);
            EXPECT_EQ(scene.at(label).localScale.y, 1);
        }
    }
}

TEST(MatchSetup, HumansFirstFiveCardsAreHisFirstFivePackCardsShownBeforeTheTrumpChoice) {
    // The human calls; the first five pack positions are the king of hearts, the ace of
    // clubs, and the spades 3, 4, 5: not in the order a sort would give.
    const std::vector<SuitValue> firstFive = {{4, 13}, {3, 14}, {1, 3}, {1, 4}, {1, 5}};
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        // The same two swaps as in the pack test, so the human holds cards of three suits in an
        // unsorted order.
        Table tb(mode.screen, kDrawFor[0], {51, 26});
        Scene& scene = tb.scene();
        const ObjectHandle row = tb.t().userCardHolderPanel;
        const double r = tb.run([&] { return tb.match->seatCards(0).size() == 13; });
        // Only the held modes schedule a separate step for the five cards; in SingleSir they
        // appear at the same moment as the trump decision.
        EXPECT_EQ(tb.pendingCount("add5CardsToUserDeck"), mode.held ? 1u : 0u);
        if (mode.held) {
            EXPECT_NEAR(tb.dueOf("add5CardsToUserDeck") - r, 4.0, 1e-9);
        }
        EXPECT_NEAR(tb.dueOf("decideTrump") - r, mode.held ? 4.1 : 4.0, 1e-9);
        EXPECT_TRUE(scene.children(row).empty());
        EXPECT_EQ(scene.worldPosition(row).y, -float(tb.rt.height));  // off-screen until then

        // One hundredth of a second before the due time the row must still be empty, which pins
        // the moment from both sides.
        tb.rt.runStepsUntil(r + 3.99);
        EXPECT_TRUE(scene.children(row).empty());
        tb.rt.runStepsUntil(r + 4.0);
        const CardList hand = tb.match->seatCards(0);
        // The seat's list is in pack order, and the row must show its first five entries
        // unchanged.
        const CardList expectedRow(hand.begin(), hand.begin() + 5);
        EXPECT_EQ(scene.children(row), expectedRow);
        EXPECT_EQ(tb.suitValues(expectedRow), firstFive);
        for (int k = 0; k < 5; ++k) {
            const ObjectHandle card = expectedRow[size_t(k)];
            EXPECT_EQ(scene.name(card), Constants::USER_CARD);
            EXPECT_EQ(tb.match->cardOf(card).userPosition, 0);
            EXPECT_TRUE(tb.match->cardOf(card).userTeamMate);
            EXPECT_EQ(scene.at(card).sprite, faceName(firstFive[size_t(k)]));
            // Only x is compared, against a layout of five slots, because the row itself is still
            // sliding up and its y is changing.
            EXPECT_EQ(scene.worldPosition(card).x, scene.layoutSlot(row, k, 5).x);
        }
        for (size_t k = 5; k < 13; ++k) EXPECT_FALSE(scene.at(hand[k]).parent);
        // SingleSir opens the popup in the same step; the held modes 0.1 s later.
        EXPECT_EQ(tb.match->awaitingTrumpChoice(), !mode.held);
        EXPECT_EQ(tb.shown(tb.t().selectRungViewContainer), !mode.held);
        tb.rt.runStepsUntil(r + 4.1);
        EXPECT_TRUE(tb.match->awaitingTrumpChoice());
        EXPECT_TRUE(tb.shown(tb.t().selectRungViewContainer));

        // On the first game the row slides up with them over 0.5 s.
        tb.rt.runStepsUntil(r + 4.5);
        // The slide starts at 4.0 s with the cards and takes 0.5 s, so here the row must be
        // exactly at its resting height.
        EXPECT_EQ(scene.worldPosition(row).y, tb.match->rowY());
        EXPECT_EQ(tb.match->trump(), 0);
    }
}

TEST(MatchSetup, HumansTrumpChoiceWaitsWithoutLimitForOneSuitPress) {
    struct Case {
        const char* name;
        int screen;
        // Pointers to members let the case table name buttons before a screen exists; they are
        // applied to each run's own table as t.*c.button.
        ObjectHandle GameTable::*button;
        ObjectHandle GameTable::*otherButton;
        int32_t trump;
        const char* symbol;
    };
    const Case kCases[] = {
        {"spades, SingleSir", 1, &GameTable::spadeRungButtonSelectRung, &GameTable::heartRungButtonSelectRung,
         CardType::Spades, "spadesHukamSymbol"},
        {"hearts, DoubleSir", 2, &GameTable::heartRungButtonSelectRung, &GameTable::clubRungButtonSelectRung,
         CardType::Hearts, "heartsHukamSymbol"},
        {"clubs, AceRule", 3, &GameTable::clubRungButtonSelectRung, &GameTable::diamondRungButtonSelectRung,
         CardType::Clubs, "clubHukamSymbol"},
        {"diamonds, SingleSir", 1, &GameTable::diamondRungButtonSelectRung,
         &GameTable::spadeRungButtonSelectRung, CardType::Diamonds, "diamondHukamSymbol"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Table tb(c.screen, kDrawFor[0]);
        Scene& scene = tb.scene();
        const GameTable& t = tb.t();
        tb.run([&] { return tb.match->awaitingTrumpChoice(); });
        EXPECT_TRUE(tb.shown(t.selectRungViewContainer));
        EXPECT_TRUE(tb.rt.tweens.hasTween(t.RundSelectPopupView, TweenKind::Move));

        // Ten minutes later nothing has timed out: nothing is even scheduled.
        tb.driver.advance(600);
        // An empty scheduler is stronger evidence than the wait itself: with no step left, only a
        // press can move the game on.
        EXPECT_TRUE(tb.rt.steps.empty());
        EXPECT_TRUE(tb.match->awaitingTrumpChoice());
        EXPECT_EQ(tb.match->trump(), 0);
        // The first deal's copies stay on the table while the human thinks; they are removed only
        // after the second deal.
        EXPECT_EQ(tb.match->dealingCards().size(), 20u);
        EXPECT_TRUE(tb.shown(t.selectRungViewContainer));
        EXPECT_EQ(scene.worldPosition(t.RundSelectPopupView),
                  (Vec3{float(tb.rt.width / 2), float(tb.rt.height / 2 + 150), 0}));

        tb.rt.press(t.*c.button);
        const double pressed = tb.rt.now();
        // No time passes between the press and these checks, so the trump, the popup and the
        // display must all change inside the handler.
        EXPECT_EQ(tb.match->trump(), c.trump);
        EXPECT_FALSE(tb.match->awaitingTrumpChoice());
        EXPECT_FALSE(tb.shown(t.selectRungViewContainer));
        EXPECT_FALSE(tb.rt.tweens.hasTween(t.RundSelectPopupView, TweenKind::Move));  // back at once
        // The popup is parked beyond the right edge at once. A move tween left running would pull
        // it back into view, which is why none may remain.
        EXPECT_EQ(scene.worldPosition(t.RundSelectPopupView), (Vec3{float(tb.rt.width + 200), 0, 0}));
        EXPECT_TRUE(scene.at(t.hukamDeclareText).labelEnabled);
        EXPECT_TRUE(tb.shown(t.hukamDisplayView));
        EXPECT_EQ(scene.at(t.currentHukamImage).sprite, c.symbol);
        EXPECT_NEAR(tb.dueOf("resetHukamDeclateAnimation") - pressed, 1.0, 1e-9);

        // A second press in the same frame, on the hidden popup or straight at the handler,
        // changes nothing.
        tb.rt.press(t.*c.otherButton);
        // The suit passed to the handler always differs from the one chosen, so a second choice
        // that got through would show in the trump.
        const int other = c.trump == CardType::Hearts ? CardType::Spades : CardType::Hearts;
        tb.match->onUserSelectRung(other);
        EXPECT_EQ(tb.match->trump(), c.trump);
        EXPECT_EQ(scene.at(t.currentHukamImage).sprite, c.symbol);
        // Exactly one deal may be waiting; a second one would add another 32 copies to the table.
        EXPECT_EQ(tb.pendingCount("distributeRemainingCard"), 1u);
        EXPECT_EQ(tb.pendingCount("resetHukamDeclateAnimation"), 1u);
        EXPECT_NEAR(tb.dueOf("distributeRemainingCard") - pressed, 2.0, 1e-9);

        // Waiting for more than 20 and then checking for 52 shows that all 32 new copies arrive in
        // one step.
        tb.run([&] { return tb.match->dealingCards().size() > 20; });
        EXPECT_EQ(tb.match->dealingCards().size(), 52u);
        EXPECT_NEAR(tb.rt.now() - pressed, 2.0, 1e-9);
        EXPECT_EQ(tb.pendingCount("distributeRemainingCard"), 0u);
    }
}

TEST(MatchSetup, FirstTurnBeginsOnTheTimelineWithAComputerCaller) {
    struct Case {
        Mode mode;
        // Times at which each moment is expected, all counted from the creation of the screen and
        // in the order in which they happen.
        double draw, caller, deal, fiveCards, trump, secondDeal, dealEnd, firstCard;  // seconds from creation
    };
    // The gaps are the same in each mode except two: the draw comes at 8 s in SingleSir and 6 s in
    // the held modes, and there the trump comes 0.1 s after the five cards. From the trump on, 2 s
    // lead to the second deal, 3.3 s to its end and 1 s to the first card: 13 + 2 + 3.3 + 1 =
    // 19.3.
    const Case kCases[] = {
        {kModes[0], 8.0, 8.5, 9.0, 13.0, 13.0, 15.0, 18.3, 19.3},
        {kModes[1], 6.0, 6.5, 7.0, 11.0, 11.1, 13.1, 16.4, 17.4},
        {kModes[2], 6.0, 6.5, 7.0, 11.0, 11.1, 13.1, 16.4, 17.4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode.name);
        Table tb(c.mode.screen, kDrawFor[1]);
        const ObjectHandle row = tb.t().userCardHolderPanel;
        // The countdown ends in a frame, so every moment may come up to two frames late.
        auto expectAbout = [](double at, double expected) {
            // An early moment is never accepted beyond rounding. A late one may be up to 2.5 / 60,
            // about 0.042 s, which covers two frames at 60 per second with some slack.
            EXPECT_GE(at, expected - 1e-6);
            EXPECT_LE(at, expected + 2.5 / 60);
        };
        // Each wait goes on from where the last one stopped, so the moments must be tested in time
        // order; one tested too late would report the later clock.
        expectAbout(tb.run([&] { return tb.match->drawCards().size() == 4; }), c.draw);
        expectAbout(tb.run([&] { return tb.match->trumpCaller() != -1; }), c.caller);
        expectAbout(tb.run([&] { return tb.match->dealingCards().size() == 20; }), c.deal);
        expectAbout(tb.run([&] { return tb.scene().children(row).size() == 5; }), c.fiveCards);
        expectAbout(tb.run([&] { return tb.match->trump() != 0; }), c.trump);
        expectAbout(tb.run([&] { return tb.match->dealingCards().size() == 52; }), c.secondDeal);
        expectAbout(tb.run([&] { return tb.match->dealingCards().empty(); }), c.dealEnd);
        expectAbout(tb.run([&] { return !tb.match->currentHand().empty(); }), c.firstCard);
        EXPECT_EQ(tb.match->cardOf(tb.match->currentHand()[0]).userPosition, 1);  // the caller leads
    }
}

TEST(MatchSetup, SecondGameAfterPlayAgainDrawsAgainFromACleanState) {
    // Game one: the draw keeps its order (seat 3 calls); game two: the ace goes to seat 1.
    std::vector<int> draws;
    // The first game takes thirteen answers, so its whole shuffle has to be written out. The 9
    // that follows then meets the first step of the second game's draw and swaps the ace into
    // place 9.
    for (int i = 0; i < 13; ++i) draws.push_back(i);
    draws.push_back(9);
    for (int i = 1; i < 13; ++i) draws.push_back(i);
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        Table tb(mode.screen, draws);
        Scene& scene = tb.scene();
        const GameTable& t = tb.t();
        tb.run([&] { return tb.match->drawCards().size() == 4; });
        // The live objects are counted at the same point of both games, the moment the four draw
        // cards exist, so the two counts can be compared directly.
        const size_t liveAtFirstDraw = scene.liveCount();
        const CardList firstDraw = tb.match->drawCards();
        tb.run([&] { return tb.match->trump() != 0; });
        // Seat 3 draws the queen and holds all the hearts of the unshuffled pack. Game one thus
        // leaves a caller and a trump that differ from those of game two, and a stale value would
        // show.
        ASSERT_EQ(tb.match->trumpCaller(), 3);
        ASSERT_EQ(tb.match->trump(), CardType::Hearts);
        Autoplay autoplay(*tb.match);
        tb.run([&] {
            autoplay.act();
            return tb.shown(t.GameResultPopupViewcontainer);
        });

        // The checks that follow run before any further step, so the press itself must clear the
        // state.
        tb.rt.press(t.btnPlayAgain1);
        EXPECT_EQ(tb.match->trump(), 0);
        EXPECT_EQ(tb.match->trumpCaller(), -1);
        EXPECT_TRUE(tb.match->drawCards().empty());
        EXPECT_TRUE(tb.match->dealingCards().empty());
        for (int s = 0; s < 4; ++s) EXPECT_TRUE(tb.match->seatCards(s).empty()) << "seat " << s;
        for (int s = 0; s < 4; ++s) EXPECT_FALSE(scene.at(tb.marker(s)).active) << "marker " << s;
        // heldCards() is followed as a pointer, and only in the held modes.
        if (mode.held) {
            EXPECT_TRUE(tb.match->heldCards()->empty());
        }

        tb.run([&] { return tb.match->drawCards().size() == 4; });
        EXPECT_EQ(tb.match->trump(), 0);
        EXPECT_EQ(scene.liveCount(), liveAtFirstDraw);  // nothing of game one is left over
        const CardList secondDraw = tb.match->drawCards();
        // The swap leaves the nine at place 8 and the ace at place 9, so seats 0 to 3 draw 9, ace,
        // jack and queen.
        EXPECT_EQ(tb.suitValues(secondDraw), (std::vector<SuitValue>{{1, 9}, {1, 14}, {1, 11}, {1, 12}}));
        for (ObjectHandle old : firstDraw) EXPECT_FALSE(scene.alive(old));

        tb.run([&] { return tb.match->trumpCaller() != -1; });
        EXPECT_EQ(tb.match->trumpCaller(), 1);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(scene.at(tb.marker(s)).active, s == 0) << "marker " << s;

        tb.run([&] { return !tb.match->dealingCards().empty(); });
        EXPECT_EQ(tb.match->dealingCards().size(), 20u);
        // The pack's queue is empty, so the second shuffle keeps the built order. Full suits in
        // order show that the pack was built anew and not carried over from game one.
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(tb.suitValues(tb.match->seatCards(s)), suitRun(s + 1)) << "seat " << s;

        // The row is already in place: the five cards simply appear in it.
        tb.run([&] { return scene.children(t.userCardHolderPanel).size() == 5; });
        EXPECT_EQ(scene.worldPosition(t.userCardHolderPanel).y, tb.match->rowY());
        tb.run([&] { return tb.match->trump() != 0; });
        // Seat 1 holds all thirteen diamonds, so the new caller must name them.
        EXPECT_EQ(tb.match->trump(), CardType::Diamonds);
    }
}

}  // namespace
}  // namespace pelvaro
