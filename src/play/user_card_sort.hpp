#pragma once
#include <cstddef>
#include <functional>
#include <utility>

#include "cards/card_view.hpp"

namespace pelvaro {

// Orders the human's row: spades, diamonds, clubs, hearts, each suit from 2 up to the ace.
// Full bubble passes by rank, then by suit; both swap only on strictly greater, so the suit
// passes keep the rank order within a suit. `cardOf` maps an element of the list to its
// CardView, so the same sort serves card handles and plain records. Returns `cards` itself.
template <class List, class Get = std::identity>
List& sortUserCard(List& cards, Get cardOf = {}) {
    const std::size_t count = cards.size();
    auto passes = [&](auto key) {
        for (std::size_t pass = 0; pass < count; ++pass) {
            for (std::size_t j = 0; j + 1 < count; ++j) {
                const CardView& left = std::invoke(cardOf, cards[j]);
                const CardView& right = std::invoke(cardOf, cards[j + 1]);
                if (key(left) > key(right)) {
                    using std::swap;
                    swap(cards[j], cards[j + 1]);
                }
            }
        }
    };
    passes([](const CardView& card) { return card.CardValue; });
    passes([](const CardView& card) { return card.CardType; });
    return cards;
}

}  // namespace pelvaro
