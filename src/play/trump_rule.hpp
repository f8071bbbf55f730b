#pragma once
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"

namespace pelvaro {

// The suit a computer trump caller names: the one it holds most cards of, counted over the
// whole list. Equal counts go to spades, then clubs, then diamonds, then hearts, so an empty
// list names spades.
int32_t findoutMaximumCardType(std::span<const CardView> cards);

}  // namespace pelvaro
