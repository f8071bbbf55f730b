#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"

namespace pelvaro {

// Bit `suit` of a set of suits, for a suit code 1..4; no bit for any other code.
constexpr uint8_t suitFlag(int32_t suit) {
    return static_cast<uint32_t>(suit) - 1u < 4u ? static_cast<uint8_t>(1u << suit) : uint8_t{0};
}

// The bits set in a 16-bit set. std::popcount is a library call on a target without the
// instruction, which costs more than these few steps.
constexpr int countOf16(uint32_t bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

// Where each suit lies in a list of at most sixteen cards: bit i of `of(suit)` is set when card
// i is of that suit. The choices ask "which of my cards are clubs" for nearly every card played;
// a match state keeps the answer up to date instead of scanning its lists each time.
// Cards of codes outside 1..4 are in no suit.
class SuitPositions {
  public:
    static SuitPositions of(std::span<const CardView> cards) {
        SuitPositions p;
        for (std::size_t i = 0; i < cards.size() && i < 16; ++i) {
            const uint32_t slot = static_cast<uint32_t>(cards[i].CardType) - 1u;
            if (slot < 4u) p.at_[slot] |= static_cast<uint16_t>(1u << i);
        }
        return p;
    }

    // The positions of `suit`; none for a code outside 1..4.
    uint32_t of(int32_t suit) const {
        const uint32_t slot = static_cast<uint32_t>(suit) - 1u;
        return slot < 4u ? at_[slot] : 0u;
    }
    int count(int32_t suit) const { return countOf16(of(suit)); }
    bool holds(int32_t suit) const { return of(suit) != 0; }
    // Bit `suit` set for each suit held, as suitFlag spells them.
    uint8_t heldSuits() const {
        return static_cast<uint8_t>(uint32_t{at_[0] != 0} << 1 | uint32_t{at_[1] != 0} << 2 |
                                    uint32_t{at_[2] != 0} << 3 | uint32_t{at_[3] != 0} << 4);
    }

    // The card at `index` leaves the list; the cards after it move up one place.
    void remove(int index) {
        const uint32_t below = (1u << index) - 1u;
        for (uint16_t& at : at_) at = static_cast<uint16_t>((at & below) | ((at >> 1) & ~below));
    }

    friend bool operator==(const SuitPositions&, const SuitPositions&) = default;

  private:
    std::array<uint16_t, 4> at_{};
};

// The positions set in `at`, lowest first: `for (int i : Positions(at))`.
class Positions {
  public:
    explicit Positions(uint32_t at) : at_(at) {}
    struct iterator {
        uint32_t at;
        int operator*() const { return std::countr_zero(at); }
        iterator& operator++() {
            at &= at - 1;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at != other.at; }
    };
    iterator begin() const { return {at_}; }
    iterator end() const { return {0}; }

  private:
    uint32_t at_;
};

}  // namespace pelvaro
