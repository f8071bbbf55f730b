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

}  // namespace pelvaro
