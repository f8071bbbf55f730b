// The honest expert: the sampler deals only what a seat cannot see, as the table allows, and
// the expert's choices follow the mean over those deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "expert/expert.hpp"
#include "expert/seat_view.hpp"
#include "expert/solver.hpp"

using namespace pelvaro::expert;

namespace {

// A game in progress played at random, with every seat's view kept as it watches.
struct RandomTable {
    Position truth;
    std::array<SeatView, 4> views;

    RandomTable(std::mt19937& rng, Mode mode, int plies) {
        std::vector<int> pack;
        for (CardSet u = kFullPack; u; u &= u - 1) pack.push_back(std::countr_zero(u));
        std::shuffle(pack.begin(), pack.end(), rng);
        truth.mode = mode;
        truth.trump = int(rng() % 4) + 1;
        truth.leader = int(rng() % 4);
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 13; ++i) truth.hands[s] |= CardSet{1} << pack[size_t(s * 13 + i)];
        for (int s = 0; s < 4; ++s)
            views[size_t(s)] = SeatView::atStart(mode, s, truth.trump, truth.leader, truth.hands[s]);
        for (int k = 0; k < plies; ++k) {
            std::vector<int> legal;
            for (CardSet l = truth.legal(); l; l &= l - 1) legal.push_back(std::countr_zero(l));
            playAndWatch(truth, views.data(), legal[rng() % legal.size()]);
        }
    }
};

TEST(ExpertSampler, DealsOnlyUnseenCardsRespectingVoidsAndCounts) {
    std::mt19937 rng(99);
    Rng sampler(5);
    int voidsSeen = 0;
    for (int round = 0; round < 300; ++round) {
        RandomTable t(rng, Mode(round % 3), int(rng() % 50));
        for (const SeatView& v : t.views) {
            // The view's voids are true of the real deal, and the real deal agrees with the view.
            for (int k = 0; k < 4; ++k)
                for (int s = 1; s <= 4; ++s)
                    if (v.voids[k] >> (s - 1) & 1) {
                        ++voidsSeen;
                        ASSERT_EQ(t.truth.hands[k] & suitSet(s), 0u);
                    }
            for (int i = 0; i < 20; ++i) {
                Position p;
                ASSERT_TRUE(sampleDeal(v, sampler, p));
                EXPECT_EQ(p.hands[v.seat], t.truth.hands[v.seat]);
                CardSet dealt = 0;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(std::popcount(p.hands[k]), std::popcount(t.truth.hands[k])) << "seat " << k;
                    EXPECT_EQ(p.hands[k] & v.seen() & ~v.own, 0u) << "a card already played was dealt";
                    EXPECT_EQ(dealt & p.hands[k], 0u) << "a card dealt twice";
                    dealt |= p.hands[k];
                    for (int s = 1; s <= 4; ++s) {
                        if (v.voids[k] >> (s - 1) & 1) {
                            EXPECT_EQ(p.hands[k] & suitSet(s), 0u);
                        }
                    }
                }
                EXPECT_EQ(dealt | (v.seen() & ~v.own), kFullPack);
                EXPECT_EQ(p.leader, t.truth.leader);
                EXPECT_EQ(p.played, t.truth.played);
                EXPECT_EQ(p.heldState, t.truth.heldState);
            }
        }
    }
    EXPECT_GT(voidsSeen, 100);  // the deals did put the void rule to work
}

// Seat 0 to lead with two cards left each; everything else has been played, dealt out evenly.
SeatView twoCardEnding(CardSet mine, CardSet others) {
    SeatView v;
    v.mode = Mode::SingleSir;
    v.seat = 0;
    v.trump = 1;
    v.own = mine;
    const CardSet gone = kFullPack & ~mine & ~others;
    int k = 0;
    for (CardSet g = gone; g; g &= g - 1, ++k) v.playedBy[k % 4][v.playedCount[k % 4]++] = uint8_t(std::countr_zero(g));
    for (int s = 0; s < 4; ++s) v.cardsLeft[s] = 2;
    v.ownCount = 5;
    v.opponentCount = 6;
    return v;
}

TEST(ExpertChoice, TakesTheBestMeanAndTheLowerCardOfEqualOnes) {
    Expert expert(1);
    // The ace of hearts wins whenever it is led while no trump is left: lead it first.
    const CardSet others = cardSet(3, 14) | cardSet(3, 13) | cardSet(2, 14) | cardSet(2, 13) | cardSet(4, 3) |
                           cardSet(4, 4);
    EXPECT_EQ(expert.chooseCard(twoCardEnding(cardSet(4, 14) | cardSet(3, 2), others)), cardBit(4, 14));
    // Only trumps are left elsewhere, so seat 0's two side cards fare alike in every deal: the
    // lower card, and of equal values the suit first in the order spades, clubs, diamonds, hearts.
    CardSet high = 0;
    for (int v = 9; v <= 14; ++v) high |= cardSet(1, v);
    EXPECT_EQ(expert.chooseCard(twoCardEnding(cardSet(4, 3) | cardSet(2, 2), high)), cardBit(2, 2));
    EXPECT_EQ(expert.chooseCard(twoCardEnding(cardSet(4, 2) | cardSet(3, 2), high)), cardBit(3, 2));
    EXPECT_EQ(expert.chooseCard(twoCardEnding(cardSet(4, 2) | cardSet(2, 2), high)), cardBit(2, 2));
}

TEST(ExpertChoice, NamesTheLongStrongSuitAsTrump) {
    Expert expert(3);
    // Seven hearts from the top, and scraps elsewhere.
    CardSet own = 0;
    for (int v = 8; v <= 14; ++v) own |= cardSet(4, v);
    own |= cardSet(1, 2) | cardSet(1, 3) | cardSet(3, 2) | cardSet(3, 4) | cardSet(2, 3) | cardSet(2, 5);
    for (Mode mode : {Mode::SingleSir, Mode::AceRule}) {
        EXPECT_EQ(expert.chooseTrump({mode, 1, own}), 4);
        EXPECT_EQ(expert.chooseTrump({mode, 2, own}), 4);
    }
}

// The first exact decisions of a game can cost many times the others: past its node budget a
// decision deals no more, and a deal too costly to solve exactly is estimated, not dropped.
TEST(ExpertChoice, StopsDealingOnceItsNodeBudgetIsSpent) {
    std::mt19937 rng(12);
    ExpertOptions tight;
    tight.nodeBudget = 1;
    tight.minSamples = 3;
    Expert spent(1, tight), unbounded(1);
    int checked = 0;
    for (int round = 0; round < 24; ++round) {
        RandomTable t(rng, Mode(round % 3), 20 + round % 8);
        const SeatView& v = t.views[size_t(t.truth.toPlay())];
        int cards[13];
        double means[13];
        int count = 0;
        const int few = spent.meanValues(v, cards, means, count);
        if (count <= 1) continue;
        ++checked;
        EXPECT_EQ(few, 3);
        for (int i = 0; i < count; ++i) EXPECT_LE(std::abs(means[i]), 13.0);
        EXPECT_EQ(unbounded.meanValues(v, cards, means, count), ExpertOptions{}.samples);
    }
    EXPECT_GT(checked, 12);
}

}  // namespace
