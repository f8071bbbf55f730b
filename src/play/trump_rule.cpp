#include "play/trump_rule.hpp"

#include <algorithm>
#include <array>

namespace pelvaro {

int32_t findoutMaximumCardType(std::span<const CardView> cards) {
    std::array<int, 5> count{};  // indexed by suit code; other codes are not counted
    for (const CardView& card : cards) {
        if (card.CardType >= 1 && card.CardType <= 4) ++count[card.CardType];
    }
    const int most = *std::max_element(count.begin() + 1, count.end());
    for (int32_t suit : kSuitTieOrder) {
        if (count[suit] == most) return suit;
    }
    return CardType::Hearts;  // not reached: some suit always holds the maximum
}

}  // namespace pelvaro
