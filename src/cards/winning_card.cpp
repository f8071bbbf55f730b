#include "cards/winning_card.hpp"

namespace pelvaro {

CardPick findTheHighestCardValueFromHandArr(std::span<const CardView> handArr, int32_t hukamType) {
    CardPick best;
    best.card.CardValue = -1;
    if (handArr.empty()) return best;

    bool trumped = false;
    for (const CardView& card : handArr) {
        if (card.CardType == hukamType) {
            trumped = true;
            break;
        }
    }
    const int32_t winningSuit = trumped ? hukamType : handArr[0].CardType;
    for (int i = 0; i < static_cast<int>(handArr.size()); ++i) {
        const CardView& card = handArr[i];
        // >= so that a card held twice loses to its later copy.
        if (card.CardType == winningSuit && card.CardValue >= best.card.CardValue) best = {i, card};
    }
    return best;
}

}  // namespace pelvaro
