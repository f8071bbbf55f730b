/*
 * Drives the solver through a finished game. One position carries the replay: it starts with all
 * four dealt hands, and each step plays recorded cards onto it, asking the solver about seat 0's
 * card while that card is still in the hand. The place reached is kept between steps, so stepping
 * goes on until false, which also replays what follows seat 0's last card.
 */
#include "expert/review.hpp"

#include <bit>

#include "expert/expert.hpp"
#include "expert/state_view.hpp"

namespace pelvaro::expert {

GameReviewer::GameReviewer(ModeRules rules, const GameRecord& record, int exactCards, int horizon)
    : record_(record), exactCards_(exactCards), horizon_(horizon) {
    p_.mode = modeOf(rules);
    p_.trump = record.hukamType;
    p_.leader = record.trumpCaller;
    for (int s = 0; s < 4; ++s) p_.hands[s] = setOf(record.deal[size_t(s)]);
}

bool GameReviewer::step(Solver& solver) {
    while (hand_ < record_.handCount) {
        const GameRecord::Hand& hand = record_.hands[size_t(hand_)];
        if (card_ == 0) {
            out_ = {};
            out_.cards = hand.cards;
            out_.winner = hand.winner;
            p_.leader = hand.cards[0].userPosition;
            p_.played = 0;
        }
        bool judged = false;
        // The increment runs before `judged` is tested, so the next step resumes after the judged
        // card. If that was the fourth, card_ is already 4 and the hand is credited in this same
        // step.
        for (; card_ < 4 && !judged; ++card_) {
            const CardView& c = hand.cards[size_t(card_)];
            const int bit = cardBit(c.CardType, c.CardValue);
            if (c.userPosition == 0) {
                const bool exact = std::popcount(p_.hands[0]) <= exactCards_;
                const CardValues values = solver.analyze(p_, exact ? 0 : horizon_);
                CardVerdict v;
                v.hand = hand_ + 1;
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
                out_.verdict = int(review_.verdicts.size());
                review_.verdicts.push_back(v);
                judged = true;
            }
            p_.hands[c.userPosition] &= ~(CardSet{1} << bit);
            p_.trick[p_.played++] = uint8_t(bit);
        }
        if (card_ == 4) {
            // The winner's place in play order: with leader 3 and winner 1, (1 - 3 + 4) % 4 = 2.
            const int w = (hand.winner - p_.leader + 4) % 4;
            const int d = creditHand(p_.mode, p_.heldState, hand.winner, valueOf(p_.trick[w]) == kAce, 12 - hand_);
            // The solver adds own - opponents to its values, so later verdicts need these credits
            // to be final results.
            if (d > 0) p_.own += d;
            if (d < 0) p_.opponents -= d;
            review_.hands.push_back(out_);
            ++hand_;
            card_ = 0;
        }
        if (judged) return true;
    }
    return false;
}

Review reviewGame(ModeRules rules, const GameRecord& record, Solver& solver, int exactCards, int horizon) {
    GameReviewer reviewer(rules, record, exactCards, horizon);
    while (reviewer.step(solver)) {
    }
    return reviewer.review();
}

}  // namespace pelvaro::expert
