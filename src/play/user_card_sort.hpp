#pragma once
#include <cstddef>
#include <functional>
#include <utility>

#include "cards/card_view.hpp"

namespace pelvaro {

// Orders the human's row: spades, diamonds, clubs, hearts, each suit from 2 up to the ace.
// The order is that of full bubble passes by rank followed by full bubble passes by suit (both
// swapping only on strictly greater): a stable sort by suit, then rank, which one stable
// insertion pass on that pair gives directly. `cardOf` maps an element of the list to its
// CardView, so the same sort serves card handles and plain records. Returns `cards` itself.
template <class List, class Get = std::identity>
List& sortUserCard(List& cards, Get cardOf = {}) {
    auto key = [&](const auto& element) {
        const CardView& card = std::invoke(cardOf, element);
        return std::pair{card.CardType, card.CardValue};
    };
    for (std::size_t i = 1; i < cards.size(); ++i) {
        for (std::size_t j = i; j > 0 && key(cards[j - 1]) > key(cards[j]); --j) {
            using std::swap;
            swap(cards[j - 1], cards[j]);
        }
    }
    return cards;
}

}  // namespace pelvaro
