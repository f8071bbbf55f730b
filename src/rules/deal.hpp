#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "cards/card_view.hpp"

namespace pelvaro {

using SeatDeal = std::array<CardView, kCardsPerSeat>;

// Everything chance decides in a game: the spade each seat draws for the trump caller and
// each seat's thirteen cards in the order they were dealt. Tests write one as card lists.
struct Deal {
    std::array<int32_t, 4> draw{};  // CardValue of the spade dealt to seats 0..3
    std::array<SeatDeal, 4> seats{};
};

// The shuffle both the draw and the pack use: each place in turn swaps with a place drawn
// from itself to the end. `randomIn(lo, hi)` answers in [lo, hi).
template <class T, std::size_t N, class RandomIn>
void shuffleCards(std::array<T, N>& cards, RandomIn&& randomIn) {
    for (int i = 0; i < int(N); ++i)
        std::swap(cards[std::size_t(i)], cards[std::size_t(randomIn(i, int(N)))]);
}

// The draw: the thirteen spades, ace first, shuffled; the first eight are put aside and the
// next four go to seats 0..3.
template <class RandomIn>
std::array<int32_t, 4> drawSpades(RandomIn&& randomIn) {
    std::array<int32_t, 13> spades;
    for (int n = 1; n <= 13; ++n) spades[std::size_t(n - 1)] = n == 1 ? 14 : n;
    shuffleCards(spades, randomIn);
    return {spades[8], spades[9], spades[10], spades[11]};
}

// The pack in suit order (spades, diamonds, clubs, hearts, each ace first), shuffled and
// split into four runs of thirteen, seat 0's first. The shuffle moves each card's place in
// the pack, a byte, rather than its record; the order comes out the same.
template <class RandomIn>
std::array<SeatDeal, 4> splitPack(RandomIn&& randomIn) {
    std::array<uint8_t, 52> pack;
    for (std::size_t k = 0; k < pack.size(); ++k) pack[k] = uint8_t(k);
    shuffleCards(pack, randomIn);
    constexpr int32_t kSuitOrder[4] = {CardType::Spades, CardType::Diamonds, CardType::Clubs, CardType::Hearts};
    std::array<SeatDeal, 4> seats;
    for (std::size_t s = 0; s < 4; ++s) {
        for (std::size_t i = 0; i < kCardsPerSeat; ++i) {
            const int place = pack[s * kCardsPerSeat + i];
            const int n = place % 13 + 1;  // 1 for the ace, which heads its suit
            seats[s][i] = {kSuitOrder[place / 13], n == 1 ? 14 : n, isOwnSide(int(s)), int32_t(s)};
        }
    }
    return seats;
}

// A whole deal drawn from one random stream, in the order the table draws it.
template <class RandomIn>
Deal shuffledDeal(RandomIn&& randomIn) {
    // The draw comes first: a braced list is evaluated in order.
    return Deal{drawSpades(randomIn), splitPack(randomIn)};
}

}  // namespace pelvaro
