#include "play/queries.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "cards/card_keys.hpp"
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
    constexpr int32_t kStart = 14;
    std::array<int, 5> suitCount{};  // indexed by suit code; 0 counts the cards of no suit
    for (const CardView& card : cards) {
        const bool suited = static_cast<uint32_t>(card.CardType) - 1u < 4u;
        ++suitCount[suited ? static_cast<std::size_t>(card.CardType) : 0];
    }
    int shortest = kCardsPerSeat;
    for (int32_t suit : kSuitTieOrder) shortest = std::min(shortest, suitCount[suit]);
    // Only a list with more than 13 cards of every suit has no suit of length `shortest`.
    std::optional<int32_t> chosenSuit;
    for (int32_t suit : kSuitTieOrder) {
        if (suitCount[suit] == shortest) {
            chosenSuit = suit;
            break;
        }
    }

    // Walking the whole list in order visits the chosen suit's cards in their list order.
    // Strictly less: of equal values the earlier card, and a lone ace never displaces the
    // start value, which sends us to cards[0]. As one integer, (value, index) picks both.
    if (chosenSuit) {
        constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
        int64_t lowest = kNone;
        for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
            const int64_t key = int64_t{cards[i].CardValue} * (int64_t{1} << 32) + i;
            lowest = std::min(lowest, keyOr(cards[i].CardType == *chosenSuit, key, kNone));
        }
        if (lowest != kNone && lowCardKeyValue(lowest) < kStart) {
            const auto index = static_cast<std::size_t>(lowest & 0xFFFFFFFF);
            return {static_cast<int>(index), cards[index]};
        }
    }
    if (cards.empty()) {
        CardPick none;
        none.card.CardValue = kStart;
        return none;
    }
    return {0, cards[0]};
}

}  // namespace pelvaro
