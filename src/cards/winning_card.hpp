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
    CardPick winner;
    bool trumped = false;
};
HandReading readHand(std::span<const CardView> handArr, int32_t hukamType);

}  // namespace pelvaro
