#include "play/queries.hpp"

#include <array>
#include <optional>

namespace pelvaro {

bool currentHandContainHukum(std::span<const CardView> handArr, int32_t hukamType) {
    for (const CardView& card : handArr) {
        if (card.CardType == hukamType) return true;
    }
    return false;
}

CardPick findSmallCard(std::span<const CardView> cards, int32_t hukamType) {
    constexpr int32_t kStart = 15;
    CardPick best;
    best.card.CardValue = kStart;
    const int count = static_cast<int>(cards.size());
    // <= in both passes: of equal values the later card is kept.
    for (int i = 0; i < count; ++i) {
        if (cards[i].CardValue <= best.card.CardValue && cards[i].CardType != hukamType) {
            best = {i, cards[i]};
        }
    }
    if (best.card.CardValue != kStart) return best;
    for (int i = 0; i < count; ++i) {
        if (cards[i].CardValue <= best.card.CardValue) best = {i, cards[i]};
    }
    return best;
}

CardPick findLeastCardTypeAndSmallCard(std::span<const CardView> cards) {
    constexpr int32_t kStart = 14;
    std::array<int, 5> suitCount{};  // indexed by suit code; 0 unused
    for (const CardView& card : cards) {
        if (card.CardType >= 1 && card.CardType <= 4) ++suitCount[card.CardType];
    }
    int shortest = kCardsPerSeat;
    for (int32_t suit : kSuitTieOrder) {
        if (suitCount[suit] <= shortest) shortest = suitCount[suit];
    }
    // Only a list with more than 13 cards of every suit has no suit of length `shortest`.
    std::optional<int32_t> chosenSuit;
    for (int32_t suit : kSuitTieOrder) {
        if (suitCount[suit] == shortest) {
            chosenSuit = suit;
            break;
        }
    }

    CardPick best;
    best.card.CardValue = kStart;
    // Walking the whole list in order visits the chosen suit's cards in their list order.
    // Strictly less: a lone ace never displaces the start value, which sends us to cards[0].
    for (int i = 0; chosenSuit && i < static_cast<int>(cards.size()); ++i) {
        if (cards[i].CardType == *chosenSuit && cards[i].CardValue < best.card.CardValue) {
            best = {i, cards[i]};
        }
    }
    if (best.card.CardValue != kStart || cards.empty()) return best;
    return {0, cards[0]};
}

}  // namespace pelvaro
