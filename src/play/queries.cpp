#include "play/queries.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "cards/card_keys.hpp"
#include "cards/suit_positions.hpp"
#include "play/small_card.hpp"

namespace pelvaro {

bool currentHandContainHukum(std::span<const CardView> handArr, int32_t hukamType) {
    for (const CardView& card : handArr) {
        if (card.CardType == hukamType) return true;
    }
    return false;
}

CardPick findSmallCard(std::span<const CardView> cards, int32_t hukamType) {
    SmallCardKeys keys;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        keys.add(cards[i].CardValue, cards[i].CardType == hukamType, i);
    }
    const int chosen = keys.index();
    if (chosen < 0) {
        CardPick none;
        none.card.CardValue = SmallCardKeys::kStart;
        return none;
    }
    return {chosen, cards[static_cast<std::size_t>(chosen)]};
}

CardPick findLeastCardTypeAndSmallCard(std::span<const CardView> cards) {
    return findLeastCardTypeAndSmallCard(cards, SuitPositions::of(cards));
}

CardPick findLeastCardTypeAndSmallCard(std::span<const CardView> cards, const SuitPositions& suits) {
    constexpr int32_t kStart = 14;
    std::array<int, 5> suitCount{};  // indexed by suit code
    int shortest = kCardsPerSeat;
    for (int32_t suit : kSuitTieOrder) {
        suitCount[static_cast<std::size_t>(suit)] = suits.count(suit);
        shortest = std::min(shortest, suitCount[static_cast<std::size_t>(suit)]);
    }
    // Only a list with more than 13 cards of every suit has no suit of length `shortest`.
    int32_t chosenSuit = 0;
    for (int32_t suit : kSuitTieOrder) {
        if (suitCount[static_cast<std::size_t>(suit)] == shortest) {
            chosenSuit = suit;
            break;
        }
    }

    // The chosen suit's cards in their list order. Strictly less: of equal values the earlier
    // card, and a lone ace never displaces the start value, which sends us to cards[0].
    int lowest = -1;
    int32_t lowestValue = kStart;
    for (int i : Positions(suits.of(chosenSuit))) {
        if (cards[static_cast<std::size_t>(i)].CardValue < lowestValue) {
            lowest = i;
            lowestValue = cards[static_cast<std::size_t>(i)].CardValue;
        }
    }
    if (lowest >= 0) return {lowest, cards[static_cast<std::size_t>(lowest)]};
    if (cards.empty()) {
        CardPick none;
        none.card.CardValue = kStart;
        return none;
    }
    return {0, cards[0]};
}

}  // namespace pelvaro
