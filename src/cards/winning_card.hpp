#pragma once
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"

namespace pelvaro {

// The card that takes the set under `hukamType`: the highest trump if any trump was played,
// else the highest card of the suit of handArr[0]. Used for hand winners, the draw (hukamType 0)
// and the computer seats' reading of a hand in progress. Ties go to the later card.
// An empty set yields the sentinel (index -1, CardValue -1, every other field zero).
CardPick findTheHighestCardValueFromHandArr(std::span<const CardView> handArr, int32_t hukamType);

// The same winner, and whether any card of the set is a trump, found in the same pass: a seat
// following to a hand in progress reads both.
struct HandReading {
    CardPick winner{-1, {.CardValue = -1}};  // as read from no cards: the sentinel
    bool trumped = false;
};
HandReading readHand(std::span<const CardView> handArr, int32_t hukamType);

// The same reading made card by card as a hand is played: which card takes it so far and
// whether a trump is down. Two bytes, so a match state carries it at no cost.
class RunningReading {
  public:
    // The last card of `handArr` has just been played onto the rest.
    void add(std::span<const CardView> handArr, int32_t hukamType) {
        // The best trump once a trump is down, else the best card of the led suit; each the
        // greatest value, the later of equals. Only a card reaching the start value -1 is
        // picked, so the first trump is measured against that start, not the led suit's best.
        const CardView& card = handArr.back();
        const bool trump = card.CardType == hukamType;
        const bool firstTrump = trump && !trumped_;
        if (firstTrump) winner_ = -1;
        trumped_ = trumped_ || trump;
        const int32_t toReach = winner_ < 0 ? -1 : handArr[static_cast<std::size_t>(winner_)].CardValue;
        const bool counts = trumped_ ? trump : card.CardType == handArr.front().CardType;
        if (counts && card.CardValue >= toReach) winner_ = static_cast<int8_t>(handArr.size() - 1);
    }
    // What readHand gives for `handArr`, the cards added so far.
    HandReading reading(std::span<const CardView> handArr) const {
        HandReading r;
        if (winner_ >= 0) r.winner = {winner_, handArr[static_cast<std::size_t>(winner_)]};
        r.trumped = trumped_;
        return r;
    }
    int winner() const { return winner_; }  // -1 when no card takes the set

  private:
    int8_t winner_ = -1;
    bool trumped_ = false;
};

}  // namespace pelvaro
