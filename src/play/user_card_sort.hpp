#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "cards/card_view.hpp"

namespace pelvaro {

// The places of a seat's row in that order when every suit code and value lies in 0..15,
// as the game's cards do: (suit, value, index) packed in sixteen bits, every key distinct, so
// a card's place is the number of keys below its own, counted over a fixed sixteen lanes the
// compiler counts several at a time. False, and nothing placed, for any other list.
template <class List, class Get, std::size_t N>
bool placeBySmallKeys(const List& cards, Get& cardOf, std::array<std::uint8_t, N>& place) {
    constexpr std::size_t kLanes = 16;
    const std::size_t n = cards.size();
    if (n > kLanes) return false;
    std::array<std::int16_t, kLanes> keys;
    keys.fill(std::numeric_limits<std::int16_t>::max());
    for (std::size_t i = 0; i < n; ++i) {
        const CardView& card = std::invoke(cardOf, cards[i]);
        if (static_cast<std::uint32_t>(card.CardType) >= 16u || static_cast<std::uint32_t>(card.CardValue) >= 16u)
            return false;
        keys[i] = static_cast<std::int16_t>(card.CardType << 8 | card.CardValue << 4 | static_cast<int>(i));
    }
    for (std::size_t i = 0; i < n; ++i) {
        int below = 0;
        for (std::size_t j = 0; j < kLanes; ++j) below += keys[j] < keys[i];
        place[i] = static_cast<std::uint8_t>(below);
    }
    return true;
}

// Orders the human's row: spades, diamonds, clubs, hearts, each suit from 2 up to the ace.
// The order is that of full bubble passes by rank followed by full bubble passes by suit (both
// swapping only on strictly greater): a stable sort by suit, then rank, which placing each
// card by its count of cards before it in that order gives directly. `cardOf` maps an element of the list to
// its CardView, so the same sort serves card handles and plain records. Returns `cards` itself.
template <class List, class Get = std::identity>
List& sortUserCard(List& cards, Get cardOf = {}) {
    // (suit, rank) as one integer with the same order: the rank's sign bit flipped makes its
    // signed order the unsigned order of the low half.
    auto key = [&](const auto& element) {
        const CardView& card = std::invoke(cardOf, element);
        return (std::int64_t{card.CardType} * (std::int64_t{1} << 32)) +
               std::int64_t{static_cast<std::uint32_t>(card.CardValue) ^ 0x80000000u};
    };
    const std::size_t n = cards.size();
    constexpr std::size_t kSmall = 64;
    if (n <= kSmall) {
        // Each element's place in the stable order (the number of elements before it there),
        // counted without branching, then the elements moved to their places by swaps.
        std::array<std::uint8_t, kSmall> place;
        if (!placeBySmallKeys(cards, cardOf, place)) {
            std::array<std::int64_t, kSmall> keys;
            for (std::size_t i = 0; i < n; ++i) keys[i] = key(cards[i]);
            for (std::size_t i = 0; i < n; ++i) {
                std::size_t before = 0;
                for (std::size_t j = 0; j < i; ++j) before += keys[j] <= keys[i];
                for (std::size_t j = i + 1; j < n; ++j) before += keys[j] < keys[i];
                place[i] = static_cast<std::uint8_t>(before);
            }
        }
        using Element = std::remove_cvref_t<decltype(cards[0])>;
        if constexpr (std::is_trivially_copyable_v<Element>) {
            // Plain records are copied to their places and back: the swaps' chains of
            // dependent moves cost more than two straight passes.
            std::array<Element, kSmall> sorted;
            for (std::size_t i = 0; i < n; ++i) sorted[place[i]] = cards[i];
            for (std::size_t i = 0; i < n; ++i) cards[i] = sorted[i];
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                while (place[i] != i) {
                    const std::size_t to = place[i];
                    using std::swap;
                    swap(cards[i], cards[to]);
                    swap(place[i], place[to]);
                }
            }
        }
        return cards;
    }
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i; j > 0 && key(cards[j - 1]) > key(cards[j]); --j) {
            using std::swap;
            swap(cards[j - 1], cards[j]);
        }
    }
    return cards;
}

}  // namespace pelvaro
