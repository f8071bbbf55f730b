#include "cards/winning_card.hpp"

#include <algorithm>
#include <limits>

#include "cards/card_keys.hpp"

namespace pelvaro {

CardPick findTheHighestCardValueFromHandArr(std::span<const CardView> handArr, int32_t hukamType) {
    return readHand(handArr, hukamType).winner;
}

HandReading readHand(std::span<const CardView> handArr, int32_t hukamType) {
    CardPick best;
    best.card.CardValue = -1;
    if (handArr.empty()) return {best, false};

    // The best trump and the best of the led suit in one pass, without branching on the cards:
    // each as the greatest of (value, index) taken as one integer, so that with >= a card held
    // twice loses to its later copy. Only a card reaching the start value -1 can be picked.
    constexpr int64_t kNone = std::numeric_limits<int64_t>::min();
    const int32_t led = handArr[0].CardType;
    int64_t trumpKey = kNone, ledKey = kNone;
    bool trumped = false;
    for (int i = 0; i < static_cast<int>(handArr.size()); ++i) {
        const CardView& card = handArr[i];
        const int64_t key = int64_t{card.CardValue} * (int64_t{1} << 32) + i;
        const bool reaches = card.CardValue >= best.card.CardValue;
        const bool trump = card.CardType == hukamType;
        trumped |= trump;
        trumpKey = std::max(trumpKey, keyOr(trump & reaches, key, kNone));
        ledKey = std::max(ledKey, keyOr((card.CardType == led) & reaches, key, kNone));
    }
    const int64_t chosen = trumped ? trumpKey : ledKey;
    if (chosen == kNone) return {best, trumped};
    const auto index = static_cast<std::size_t>(chosen & 0xFFFFFFFF);
    return {{static_cast<int>(index), handArr[index]}, trumped};
}

}  // namespace pelvaro
