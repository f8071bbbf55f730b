#pragma once
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"
#include "cards/suit_positions.hpp"

namespace pelvaro {

// The small card queries the computer seats build their choices from. None of them changes
// its list; each answers with an index into the list it was given.

// Whether any card of the list is a trump. Always false while hukamType is 0.
bool currentHandContainHukum(std::span<const CardView> handArr, int32_t hukamType);

// The lowest non-trump; only a list of trumps alone yields its lowest trump. Ties go to the
// later card. An empty list yields the sentinel with CardValue 15.
CardPick findSmallCard(std::span<const CardView> cards, int32_t hukamType);

// The lowest card of the shortest suit (length ties: spades, clubs, diamonds, hearts), or
// cards[0] when that comes out as nothing: a missing suit, or a shortest suit holding only its
// ace. Ignores the trump. An empty list, which play never passes, yields the sentinel with
// CardValue 14.
CardPick findLeastCardTypeAndSmallCard(std::span<const CardView> cards);
// The same, with where the suits lie in `cards` already known.
CardPick findLeastCardTypeAndSmallCard(std::span<const CardView> cards, const SuitPositions& suits);

}  // namespace pelvaro
