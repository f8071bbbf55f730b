// The solver against a plain minimax that plays the endings out with the game's own rule
// functions (winning card, record, collection), on random endings of every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "cards/winning_card.hpp"
#include "expert/position.hpp"
#include "expert/solver.hpp"
#include "expert/sure_hands.hpp"
#include "scoring/crediting.hpp"

using namespace pelvaro;
using namespace pelvaro::expert;

namespace {

struct Brute {
    Mode mode;
    int trump;
    std::array<std::vector<CardView>, 4> hands;
    std::vector<CardView> trick;
    int leader;
    PairList record;
    int held, own, opp;
};

std::vector<int> legalIndexes(const Brute& b) {
    const int seat = (b.leader + int(b.trick.size())) % 4;
    const auto& hand = b.hands[size_t(seat)];
    std::vector<int> out;
    for (int i = 0; i < int(hand.size()); ++i)
        if (b.trick.empty() || hand[size_t(i)].CardType == b.trick[0].CardType) out.push_back(i);
    if (out.empty())
        for (int i = 0; i < int(hand.size()); ++i) out.push_back(i);
    return out;
}

int minimax(Brute& b);

std::string describe(const Brute& b) {
    std::string out = " trump " + std::to_string(b.trump) + " leader " + std::to_string(b.leader) + " trick";
    for (const CardView& c : b.trick) out += " " + std::to_string(c.CardType) + ":" + std::to_string(c.CardValue);
    for (int s = 0; s < 4; ++s) {
        out += " | seat " + std::to_string(s);
        for (const CardView& c : b.hands[size_t(s)])
            out += " " + std::to_string(c.CardType) + ":" + std::to_string(c.CardValue);
    }
    out += " | held " + std::to_string(b.held) + " record";
    for (const auto& e : b.record) out += " " + std::to_string(e.first) + ":" + std::to_string(e.second);
    return out + " own " + std::to_string(b.own) + " opp " + std::to_string(b.opp);
}

// Plays hand[i] of the seat to play, resolving and crediting a completed hand, and returns the
// final (own - opponents) under perfect play afterwards.
int playAndValue(Brute b, int i) {
    const int seat = (b.leader + int(b.trick.size())) % 4;
    auto& hand = b.hands[size_t(seat)];
    b.trick.push_back(hand[size_t(i)]);
    hand.erase(hand.begin() + i);
    if (b.trick.size() == 4) {
        const CardView w = findTheHighestCardValueFromHandArr(b.trick, b.trump).card;
        const int cardsLeft = int(b.hands[0].size());
        if (b.mode == Mode::SingleSir) {
            (w.userTeamMate ? b.own : b.opp) += 1;
        } else {
            const Crediting m = b.mode == Mode::DoubleSir ? Crediting::HeldPile : Crediting::HeldPileAces;
            HeldPile pile{b.held, b.record};
            pile.add(m, w.userPosition, w.CardValue, cardsLeft);
            const int hands = pile.hands;
            const int to = pile.collect(m, cardsLeft);
            if (to >= 0) (isOwnSide(to) ? b.own : b.opp) += hands;
            b.held = pile.hands;
            b.record = pile.record;
        }
        b.leader = w.userPosition;
        b.trick.clear();
    }
    return minimax(b);
}

int minimax(Brute& b) {
    if (b.trick.empty() && b.hands[0].empty() && b.hands[1].empty() && b.hands[2].empty() &&
        b.hands[3].empty())
        return b.own - b.opp;
    const int seat = (b.leader + int(b.trick.size())) % 4;
    int best = isOwnSide(seat) ? -1000 : 1000;
    for (int i : legalIndexes(b)) {
        const int v = playAndValue(b, i);
        best = isOwnSide(seat) ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

Position toPosition(const Brute& b) {
    Position p;
    p.mode = b.mode;
    p.trump = b.trump;
    p.leader = b.leader;
    for (int s = 0; s < 4; ++s)
        for (const CardView& c : b.hands[size_t(s)]) p.hands[s] |= cardSet(c.CardType, c.CardValue);
    p.played = int(b.trick.size());
    for (int i = 0; i < p.played; ++i)
        p.trick[i] = uint8_t(cardBit(b.trick[size_t(i)].CardType, b.trick[size_t(i)].CardValue));
    p.heldState.held = uint8_t(b.held);
    p.heldState.record.n = uint8_t(b.record.size());
    for (size_t i = 0; i < b.record.size(); ++i) {
        p.heldState.record.seat[i] = uint8_t(b.record[i].first);
        p.heldState.record.ace[i] = b.record[i].second == kAce;
    }
    p.own = b.own;
    p.opponents = b.opp;
    return p;
}

// A random ending: `perSeat` cards a seat at the start of the hand in progress, some of that
// hand already played, and for the held modes a random pile and record.
Brute randomEnding(std::mt19937& rng, Mode mode, int perSeat) {
    Brute b{mode, 1, {}, {}, 0, {}, 0, 0, 0};
    std::vector<CardView> pack;
    for (int s = 1; s <= 4; ++s)
        for (int v = 2; v <= 14; ++v) pack.push_back({s, v, false, 0});
    std::shuffle(pack.begin(), pack.end(), rng);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < perSeat; ++i) {
            CardView c = pack[size_t(s * perSeat + i)];
            c.userPosition = s;
            c.userTeamMate = isOwnSide(s);
            b.hands[size_t(s)].push_back(c);
        }
    b.trump = int(rng() % 4) + 1;
    b.leader = int(rng() % 4);
    const int before = 13 - perSeat;
    if (mode != Mode::SingleSir) {
        b.held = int(rng() % unsigned(std::min(before, 5) + 1));
        const int n = int(rng() % 3);
        for (int i = 0; i < n; ++i) b.record.emplace_back(int(rng() % 4), rng() % 3 == 0 ? 14 : 9);
    }
    b.own = int(rng() % unsigned(before - b.held + 1));
    b.opp = before - b.held - b.own;
    const int inProgress = int(rng() % 4);
    for (int k = 0; k < inProgress; ++k) {
        const int seat = (b.leader + int(b.trick.size())) % 4;
        const auto legal = legalIndexes(b);
        const int i = legal[rng() % legal.size()];
        auto& hand = b.hands[size_t(seat)];
        b.trick.push_back(hand[size_t(i)]);
        hand.erase(hand.begin() + i);
    }
    return b;
}

TEST(ExpertCredit, AgreesWithTheRuleFunctionsForEveryRecordWinnerAndHand) {
    // Every record of up to two entries (seats, ace or not), every winner, ace or not, every
    // number of cards left, in both held modes.
    for (Mode mode : {Mode::DoubleSir, Mode::AceRule}) {
        const Crediting m = mode == Mode::DoubleSir ? Crediting::HeldPile : Crediting::HeldPileAces;
        for (int n = 0; n <= 2; ++n)
            for (int code = 0; code < 64; ++code) {
                if (n < 2 && code >= (n == 0 ? 1 : 8)) continue;
                PairList R;
                HeldState s;
                s.held = 3;
                for (int i = 0; i < n; ++i) {
                    const int seat = (code >> (3 * i)) & 3;
                    const bool ace = (code >> (3 * i + 2)) & 1;
                    R.emplace_back(seat, ace ? 14 : 7);
                    s.record.seat[i] = uint8_t(seat);
                    s.record.ace[i] = ace;
                }
                s.record.n = uint8_t(n);
                for (int winner = 0; winner < 4; ++winner)
                    for (int value : {10, 14})
                        for (int cardsLeft = 0; cardsLeft <= 12; ++cardsLeft) {
                            SCOPED_TRACE(std::to_string(int(mode)) + " n=" + std::to_string(n) + " code=" +
                                         std::to_string(code) + " w=" + std::to_string(winner) +
                                         " v=" + std::to_string(value) + " left=" + std::to_string(cardsLeft));
                            HeldPile pile{s.held, R};
                            pile.add(m, winner, value, cardsLeft);
                            const int hands = pile.hands;
                            const int to = pile.collect(m, cardsLeft);
                            const int expected = to < 0 ? 0 : isOwnSide(to) ? hands : -hands;
                            const int held = pile.hands;
                            const PairList& r = pile.record;
                            HeldState t = s;
                            EXPECT_EQ(creditHand(mode, t, winner, value == 14, cardsLeft), expected);
                            EXPECT_EQ(t.held, held);
                            ASSERT_EQ(t.record.n, r.size());
                            for (size_t i = 0; i < r.size(); ++i) {
                                EXPECT_EQ(t.record.seat[i], r[i].first);
                                EXPECT_EQ(t.record.ace[i], r[i].second == 14);
                            }
                        }
            }
    }
}

// Whether the solver finds the minimax value of every legal card of b, and of b itself.
::testing::AssertionResult agreesWithMinimax(Solver& solver, const Brute& b) {
    const Position p = toPosition(b);
    const CardValues values = solver.analyze(p);
    const auto legal = legalIndexes(b);
    if (values.count != int(legal.size())) return ::testing::AssertionFailure() << "card counts differ" << describe(b);
    const auto& hand = b.hands[size_t(values.seat)];
    int best = isOwnSide(values.seat) ? -1000 : 1000;
    for (int i : legal) {
        const int expected = playAndValue(b, i);
        best = isOwnSide(values.seat) ? std::max(best, expected) : std::min(best, expected);
        const int bit = cardBit(hand[size_t(i)].CardType, hand[size_t(i)].CardValue);
        const auto* at = std::find(values.card, values.card + values.count, bit);
        if (at == values.card + values.count) return ::testing::AssertionFailure() << "card " << bit << " missing";
        if (values.value[at - values.card] != expected)
            return ::testing::AssertionFailure() << "card " << bit << ": " << int(values.value[at - values.card])
                                                 << " against " << expected << describe(b);
    }
    if (values.best() != best) return ::testing::AssertionFailure() << "best differs" << describe(b);
    const int v = solver.value(p);
    if (v != best) return ::testing::AssertionFailure() << "value " << v << " against " << best << describe(b);
    return ::testing::AssertionSuccess();
}

TEST(ExpertSolver, AgreesWithMinimaxOnRandomEndingsOfEveryMode) {
    std::mt19937 rng(2024);
    // One solver for all positions, with a table of one bucket, so that entries left by one
    // position, and entries replaced while a search below them runs, would show if the key or
    // the bookkeeping missed anything.
    Solver solver(0);
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        for (int round = 0; round < 1500; ++round) {
            const int perSeat = round % 8 == 0 ? 4 : 1 + round % 3;
            ASSERT_TRUE(agreesWithMinimax(solver, randomEnding(rng, mode, perSeat)))
                << "mode " << int(mode) << " round " << round;
        }
    }
}

// Endings that once misled the solver, or where a bound holds only through the order of the
// cards it counts, from a cleared table.
TEST(ExpertSolver, AgreesWithMinimaxOnEndingsThatTestItsBounds) {
    using Cards = std::vector<std::pair<int, int>>;  // (suit, value)
    struct Ending {
        Mode mode;
        int trump, leader;
        Cards trick;  // led by `leader`
        std::array<Cards, 4> hands;
        int held;
        Cards record;  // (seat, value of the winning card)
        int own, opp;
    };
    const Ending endings[] = {
        // A cut on the leader's cashable hands read the suits of only some of them, yet the
        // search above stored the bound of all of them.
        {Mode::SingleSir, 2, 3, {{3, 12}},
         {Cards{{1, 14}, {1, 7}, {4, 13}, {2, 3}}, Cards{{3, 4}, {4, 8}, {2, 14}, {1, 12}},
          Cards{{4, 11}, {2, 2}, {1, 11}, {2, 4}}, Cards{{3, 14}, {4, 9}, {3, 10}}},
         0, {}, 5, 4},
        // The partner's winners, counted through a lead to its top card of a suit, rest on who
        // holds that card even where a cut claims the winners of other suits only.
        {Mode::SingleSir, 1, 2, {{1, 2}, {1, 13}, {1, 11}},
         {Cards{{2, 7}, {4, 7}, {4, 14}}, Cards{{2, 10}, {2, 12}, {3, 5}, {3, 7}}, Cards{{2, 11}, {3, 4}, {4, 10}},
          Cards{{2, 3}, {3, 11}, {4, 11}}},
         0, {}, 5, 4},
        // The holder of the two top trumps, whose win is the latest recorded and whose pile is
        // empty, collects one hand with its first win, not two.
        {Mode::DoubleSir, 3, 3, {},
         {Cards{{1, 6}, {1, 14}}, Cards{{3, 6}, {3, 7}}, Cards{{2, 8}, {2, 6}}, Cards{{4, 14}, {4, 3}}},
         0, {{1, 9}}, 1, 10},
        {Mode::AceRule, 3, 0, {},
         {Cards{{2, 6}, {2, 3}}, Cards{{1, 7}, {2, 9}}, Cards{{1, 3}, {3, 5}}, Cards{{3, 12}, {3, 13}}},
         0, {{3, 9}}, 6, 5},
        // In Ace Rule the search of a lower card does not answer for the ace of its suit: the
        // table keys on the aces still in play, and the cards a search read leave them out.
        {Mode::AceRule, 3, 0, {},
         {Cards{{1, 3}, {2, 7}, {3, 9}, {4, 6}}, Cards{{2, 9}, {2, 11}, {4, 2}, {4, 14}},
          Cards{{1, 6}, {1, 14}, {2, 4}, {3, 2}}, Cards{{1, 10}, {1, 12}, {3, 10}, {4, 9}}},
         3, {}, 0, 0},
        // In Ace Rule the holder of the trump ace and king collects the pile with both: the
        // king first where its latest win was with an ace (the ace first would wipe the
        // record), else the ace first (the king first would collect one hand and leave one).
        {Mode::AceRule, 1, 0, {},
         {Cards{{1, 14}, {1, 13}}, Cards{{2, 5}, {2, 9}}, Cards{{3, 4}, {3, 6}}, Cards{{4, 7}, {4, 8}}},
         2, {{0, 14}}, 5, 4},
        {Mode::AceRule, 1, 0, {},
         {Cards{{1, 14}, {1, 13}}, Cards{{2, 5}, {2, 9}}, Cards{{3, 4}, {3, 6}}, Cards{{4, 7}, {4, 8}}},
         2, {{0, 9}}, 5, 4},
        // A run of the partner's wins after the lead to one of them: only where the seat on lead
        // holds a card of that suit; in Ace Rule with the partner's aces among the wins, and the
        // first win with the ace where the suit has no other winner.
        {Mode::DoubleSir, 2, 0, {},
         {Cards{{1, 7}, {3, 12}, {3, 13}, {1, 8}}, Cards{{4, 3}, {2, 2}, {4, 9}, {3, 3}},
          Cards{{4, 11}, {1, 4}, {1, 9}, {4, 2}}, Cards{{3, 10}, {2, 5}, {4, 7}, {2, 11}}},
         2, {{1, 9}, {2, 9}}, 1, 6},
        {Mode::AceRule, 2, 3, {},
         {Cards{{2, 3}, {2, 11}, {2, 2}, {4, 12}}, Cards{{1, 11}, {3, 11}, {4, 14}, {3, 10}},
          Cards{{2, 9}, {4, 7}, {4, 3}, {3, 3}}, Cards{{3, 12}, {3, 9}, {4, 9}, {2, 5}}},
         5, {{2, 9}, {1, 14}}, 4, 0},
        {Mode::AceRule, 2, 3, {{1, 11}, {2, 7}, {4, 8}},
         {Cards{{4, 6}, {4, 4}}, Cards{{4, 2}, {4, 12}}, Cards{{2, 14}, {3, 8}, {4, 14}}, Cards{{3, 14}, {3, 5}}},
         0, {{0, 9}}, 6, 4},
    };
    for (const Ending& e : endings) {
        Brute b{e.mode, e.trump, {}, {}, e.leader, {}, e.held, e.own, e.opp};
        for (int s = 0; s < 4; ++s)
            for (auto [suit, value] : e.hands[size_t(s)]) b.hands[size_t(s)].push_back({suit, value, isOwnSide(s), s});
        for (size_t i = 0; i < e.trick.size(); ++i) {
            const int s = (e.leader + int(i)) % 4;
            b.trick.push_back({e.trick[i].first, e.trick[i].second, isOwnSide(s), s});
        }
        for (auto [seat, value] : e.record) b.record.emplace_back(seat, value);
        Solver solver;
        EXPECT_TRUE(agreesWithMinimax(solver, b));
    }
}

// Whether `shared`, whatever its table holds, finds for every card of p the value that `fresh`
// finds from a cleared table.
::testing::AssertionResult agreesWithAClearedTable(Solver& shared, Solver& fresh, const Position& p) {
    fresh.clear();
    const CardValues expected = fresh.analyze(p);
    const CardValues got = shared.analyze(p);
    if (got.count != expected.count) return ::testing::AssertionFailure() << "card counts differ";
    for (int i = 0; i < got.count; ++i)
        if (got.value[i] != expected.value[i])
            return ::testing::AssertionFailure() << "card " << int(got.card[i]) << ": " << int(got.value[i])
                                                 << " against " << int(expected.value[i]);
    return ::testing::AssertionSuccess();
}

// Table entries stand for every position whose deciding cards match. Entries left by thousands
// of other positions, on a table small enough to be replaced often, must never change a value
// a cleared table finds.
TEST(ExpertSolver, EntriesOfOtherPositionsNeverChangeAValue) {
    std::mt19937 rng(77);
    Solver shared(3), fresh;
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        for (int round = 0; round < 150; ++round) {
            const Position p = toPosition(randomEnding(rng, mode, 5 + round % 3));
            ASSERT_TRUE(agreesWithAClearedTable(shared, fresh, p)) << "mode " << int(mode) << " round " << round;
        }
    }
}

// In the held modes, entries of the same cards with another held pile bound a position only
// within the difference in held hands, and entries of another record serve only where the hands
// to come read the two records alike. Solving the same cards with piles of several sizes and
// records that end with the same winner, one after another, must find what a cleared table finds.
// Small endings: there a win with an ace, whose outcome a lone older entry can change, is common.
TEST(ExpertSolver, EntriesOfAnotherHeldPileOrRecordNeverChangeAValue) {
    std::mt19937 rng(79);
    Solver shared(3), fresh(3);
    for (Mode mode : {Mode::DoubleSir, Mode::AceRule}) {
        const bool aces = mode == Mode::AceRule;
        for (int round = 0; round < 300; ++round) {
            Position p = toPosition(randomEnding(rng, mode, 2 + round % 3));
            // Records that end with the same winner, with and without an older entry and aces.
            const uint8_t last = static_cast<uint8_t>(rng() % 4), older = static_cast<uint8_t>((last + 1 + rng() % 3) % 4);
            const Record records[] = {{}, {1, {last, 0}, {false, false}}, {1, {last, 0}, {aces, false}},
                                      {2, {older, last}, {false, false}}, {2, {older, last}, {aces, false}},
                                      {2, {older, last}, {false, aces}}};
            for (const Record& record : records)
                for (int held : {0, 4, 1, 6, 2}) {
                    p.heldState.record = record;
                    p.heldState.held = static_cast<uint8_t>(held);
                    ASSERT_TRUE(agreesWithAClearedTable(shared, fresh, p))
                        << "mode " << int(mode) << " round " << round << " held " << held << " record of " << int(record.n);
                }
        }
    }
}

// A search stopped at its node limit leaves nothing behind that changes a later exact result.
TEST(ExpertSolver, ASearchStoppedAtItsNodeLimitReturnsNoCardsAndLeavesTheTableSound) {
    std::mt19937 rng(78);
    Solver shared(3), fresh;
    int stopped = 0;
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        for (int round = 0; round < 60; ++round) {
            const Position p = toPosition(randomEnding(rng, mode, 6 + round % 3));
            const CardValues cut = shared.analyze(p, 0, 50 + round * 20);
            stopped += cut.count == 0;
            ASSERT_TRUE(agreesWithAClearedTable(shared, fresh, p)) << "mode " << int(mode) << " round " << round;
        }
    }
    EXPECT_GT(stopped, 30);  // the limits were small enough to stop most of these searches
}

// The cards above every other card of their suit, found for all suits at once, against a suit
// by suit count: no suit's cards may leak into the suit below it.
TEST(ExpertSureHands, AboveOthersReadsEachSuitOnItsOwn) {
    // The two of the second suit sits just above the first suit's ace.
    EXPECT_EQ(aboveOthers(cardSet(1, kAce), cardSet(2, 2)), cardSet(1, kAce));
    std::mt19937_64 rng(5);
    for (int round = 0; round < 2000; ++round) {
        const CardSet mine = rng() & kFullPack, others = rng() & kFullPack & ~mine;
        CardSet expected = 0;
        for (int s = 1; s <= 4; ++s) expected |= mine & suitSet(s) & aboveAll(others & suitSet(s));
        ASSERT_EQ(aboveOthers(mine, others), expected) << "round " << round;
    }
}

TEST(ExpertSureHands, SuitsOfFillsTheLanesOfTheSuitsHeld) {
    EXPECT_EQ(suitsOf(0), 0u);
    EXPECT_EQ(suitsOf(kFullPack), kFullPack);
    EXPECT_EQ(suitsOf(cardSet(1, kAce) | cardSet(2, 2)), suitSet(1) | suitSet(2));  // no carry across lanes
    std::mt19937_64 rng(6);
    for (int round = 0; round < 2000; ++round) {
        const CardSet hand = rng() & rng() & rng() & kFullPack;  // sparse, so that lanes are often empty
        CardSet expected = 0;
        for (int s = 1; s <= 4; ++s)
            if (hand & suitSet(s)) expected |= suitSet(s);
        ASSERT_EQ(suitsOf(hand), expected) << "round " << round;
    }
}

// Cards of the first suit, the trump in these cases.
CardSet trumps(std::initializer_list<int> values) {
    CardSet s = 0;
    for (int v : values) s |= cardSet(1, v);
    return s;
}

// Trumps below an opposing trump still make sure of hands: each opposing trump above them spoils
// one hand at most. The read card is the lowest trump the count rests on.
TEST(ExpertSureHands, TrumpsBelowAnOpposingTrumpCountLessTheTrumpsAboveThem) {
    const struct {
        CardSet mine0, mine1, theirs;
        int need, hands;
        CardSet read;
    } cases[] = {
        {trumps({13, 12, 11}), 0, trumps({kAce}), 5, 2, trumps({11})},
        {trumps({13, 12, 11}), 0, trumps({kAce}), 1, 1, trumps({11})},
        {trumps({13, 12, 3}), 0, trumps({kAce, 2}), 5, 2, trumps({3})},  // the 2 spoils nothing
        {trumps({12, 3}), 0, trumps({kAce, 13}), 5, 0, 0},
        {trumps({kAce, 2}), trumps({13}), trumps({12, 11}), 5, 1, trumps({kAce})},  // one seat's, never both
        {trumps({5, 4}), trumps({9}), 0, 5, 2, 0},  // no opposing trumps: the lengths alone
    };
    for (const auto& c : cases) {
        const Sure sure = sureHands(c.mine0, c.mine1, c.theirs | cardSet(2, kAce), suitSet(1), c.need);
        EXPECT_EQ(sure.hands, c.hands) << c.mine0 << " " << c.mine1 << " vs " << c.theirs;
        EXPECT_EQ(sure.reads, c.read) << c.mine0 << " " << c.mine1 << " vs " << c.theirs;
    }
}

// The holder of the highest trump wins the last hand where it holds more trumps than any other
// seat; as many is not enough, nor a longer holding below another seat's top trump. The read
// card is the highest trump, none where no other seat holds a trump (the lengths say so).
TEST(ExpertSureHands, TheLastHandGoesToTheHolderOfTheTopTrumpWithMostTrumps) {
    const struct {
        std::array<CardSet, 4> hands;
        int seat;
        CardSet reads;
    } cases[] = {
        {{trumps({5}), trumps({kAce, 13, 12}), trumps({3}), 0}, 1, trumps({kAce})},
        {{trumps({5, 6}), trumps({kAce, 4, 2}), trumps({3, 7}), 0}, 1, trumps({kAce})},  // two seats of two
        {{trumps({kAce, 13}), trumps({12, 11}), 0, 0}, -1, 0},                            // two against two
        {{trumps({kAce}), trumps({13, 12, 11, 2}), 0, 0}, -1, 0},
        {{0, 0, trumps({5, 4}), 0}, 2, 0},
        {{0, 0, 0, 0}, -1, 0},
    };
    for (const auto& c : cases) {
        CardSet hands[4];
        for (int s = 0; s < 4; ++s) hands[s] = c.hands[size_t(s)] | cardSet(2 + s % 3, 2 + s);  // side cards play no part
        CardSet reads = 0;
        EXPECT_EQ(lastHandTaker(hands, 1, reads), c.seat) << c.hands[0] << " " << c.hands[1];
        if (c.seat >= 0) {
            EXPECT_EQ(reads, c.reads) << c.hands[0] << " " << c.hands[1];
        }
    }
}

}  // namespace
