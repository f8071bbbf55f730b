#include "expert/review.hpp"

#include <bit>

#include "expert/expert.hpp"
#include "expert/state_view.hpp"

namespace pelvaro::expert {

Review reviewGame(ModeRules rules, const GameRecord& record, Solver& solver, int exactCards, int horizon) {
    Review review;
    Position p;
    p.mode = modeOf(rules);
    p.trump = record.hukamType;
    p.leader = record.trumpCaller;
    for (int s = 0; s < 4; ++s) p.hands[s] = setOf(record.deal[size_t(s)]);
    for (int h = 0; h < record.handCount; ++h) {
        const GameRecord::Hand& hand = record.hands[size_t(h)];
        ReviewHand out;
        out.cards = hand.cards;
        out.winner = hand.winner;
        p.leader = hand.cards[0].userPosition;
        p.played = 0;
        for (int i = 0; i < 4; ++i) {
            const CardView& c = hand.cards[size_t(i)];
            const int bit = cardBit(c.CardType, c.CardValue);
            if (c.userPosition == 0) {
                const bool exact = std::popcount(p.hands[0]) <= exactCards;
                const CardValues values = solver.analyze(p, exact ? 0 : horizon);
                CardVerdict v;
                v.hand = h + 1;
                v.played = c;
                v.exact = exact;
                v.best = values.best();
                int bestBit = -1;
                for (int k = 0; k < values.count; ++k) {
                    if (values.card[k] == bit) v.kept = values.value[k];
                    if (values.value[k] == v.best && (bestBit < 0 || tieRank(values.card[k]) < tieRank(bestBit)))
                        bestBit = values.card[k];
                }
                v.bestCard = {suitOf(bestBit), valueOf(bestBit), true, 0};
                out.verdict = int(review.verdicts.size());
                review.verdicts.push_back(v);
            }
            p.hands[c.userPosition] &= ~(CardSet{1} << bit);
            p.trick[p.played++] = uint8_t(bit);
        }
        const int w = (hand.winner - p.leader + 4) % 4;
        const int d = creditHand(p.mode, p.heldState, hand.winner, valueOf(p.trick[w]) == kAce, 12 - h);
        if (d > 0) p.own += d;
        if (d < 0) p.opponents -= d;
        review.hands.push_back(out);
    }
    return review;
}

}  // namespace pelvaro::expert
