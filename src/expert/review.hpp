#pragma once
// A look back at a finished game: hand by hand, and for each card seat 0 played, what the
// solver says of it on the actual deal with every hand open.
#include <array>
#include <vector>

#include "expert/solver.hpp"
#include "rules/game_record.hpp"
#include "rules/match_state.hpp"

namespace pelvaro::expert {

struct CardVerdict {
    int hand = 0;            // 1..13
    CardView played{};       // seat 0's card
    CardView bestCard{};     // the lowest card of those with the best value
    int best = 0;            // final (own side - opponents) after the best card, all playing perfectly
    int kept = 0;            // the same after the card played
    bool exact = true;       // false where the deal was still too large to solve to the end
    bool turningPoint() const { return kept < best; }
};

struct ReviewHand {
    std::array<CardView, 4> cards{};  // in play order
    int winner = 0;
    int verdict = -1;  // index into Review::verdicts of seat 0's card
};

struct Review {
    std::vector<ReviewHand> hands;
    std::vector<CardVerdict> verdicts;
};

// Replays a game's record on the compact position and judges each of seat 0's cards, one card
// a step, for a caller that spreads the review over frames. Deals with more than `exactCards`
// cards a seat left are judged `horizon` hands ahead and estimated beyond.
class GameReviewer {
  public:
    GameReviewer(ModeRules rules, const GameRecord& record, int exactCards = 9, int horizon = 2);
    // Judges the next of seat 0's cards; false once the whole game is reviewed.
    bool step(Solver& solver);
    const Review& review() const { return review_; }

  private:
    GameRecord record_;
    int exactCards_, horizon_;
    Position p_;
    int hand_ = 0, card_ = 0;  // the next card to replay
    ReviewHand out_;           // the hand being replayed
    Review review_;
};

// The whole review at once.
Review reviewGame(ModeRules rules, const GameRecord& record, Solver& solver, int exactCards = 9, int horizon = 2);

// For the every-hand mode, where the two counts make 13: a final (own - opponents) as the own
// side's hands, (value + 13) / 2.
inline int ownHandsOf(int value) { return (value + 13) / 2; }

}  // namespace pelvaro::expert
