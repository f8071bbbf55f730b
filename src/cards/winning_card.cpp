/*
 * Reads a whole set by replaying it card by card through RunningReading, so that both ways of
 * reading follow the same rules.
 */
#include "cards/winning_card.hpp"

namespace pelvaro {

CardPick findTheHighestCardValueFromHandArr(std::span<const CardView> handArr, int32_t hukamType) {
    return readHand(handArr, hukamType).winner;
}

HandReading readHand(std::span<const CardView> handArr, int32_t hukamType) {
    RunningReading running;
    for (std::size_t i = 0; i < handArr.size(); ++i) running.add(handArr.first(i + 1), hukamType);
    return running.reading(handArr);
}

}  // namespace pelvaro
