// The review of a finished game replays it on the compact position and judges seat 0's cards.
#include <gtest/gtest.h>

#include "cards/random.hpp"
#include "expert/review.hpp"
#include "expert/state_view.hpp"
#include "rules/classic_game.hpp"
#include "rules/deal.hpp"

using namespace pelvaro;
using namespace pelvaro::expert;

namespace {

TEST(ExpertReview, JudgesEverySeatZeroCardAStepAndEndsOnTheGamesResult) {
    Solver solver;
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            Random random(seed * 7 + uint64_t(mode));
            const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
            GameRecord record;
            playClassicGame(rulesOf(mode), deal, &record);
            // Step by step, as between frames: one of seat 0's cards a step.
            GameReviewer reviewer(rulesOf(mode), record, 6);
            for (size_t step = 1; step <= 13; ++step) {
                ASSERT_TRUE(reviewer.step(solver));
                ASSERT_EQ(reviewer.review().verdicts.size(), step);
            }
            EXPECT_FALSE(reviewer.step(solver));
            const Review& review = reviewer.review();
            ASSERT_EQ(review.hands.size(), 13u);
            ASSERT_EQ(review.verdicts.size(), 13u);
            for (size_t h = 0; h < 13; ++h) {
                const ReviewHand& hand = review.hands[h];
                EXPECT_EQ(hand.winner, record.hands[h].winner);
                ASSERT_GE(hand.verdict, 0);
                const CardVerdict& v = review.verdicts[size_t(hand.verdict)];
                EXPECT_EQ(v.hand, int(h) + 1);
                bool found = false;
                for (const CardView& c : hand.cards) found |= c.userPosition == 0 && c == v.played;
                EXPECT_TRUE(found) << "hand " << h + 1;
                EXPECT_LE(v.kept, v.best);
                EXPECT_EQ(v.turningPoint(), v.kept < v.best);
                EXPECT_EQ(v.exact, h >= 7);  // six cards or fewer left from the eighth hand on
            }
            // The last card is forced, so its verdict is the game's own result: the replay
            // carried the counts, the pile and the record through every hand.
            const CardVerdict& last = review.verdicts.back();
            EXPECT_EQ(last.best, record.userHandCount - record.opponentHandCount) << int(mode) << " " << seed;
            EXPECT_EQ(last.kept, last.best);
        }
    }
}

}  // namespace
