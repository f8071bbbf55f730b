#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "cards/card_view.hpp"

namespace pelvaro {

// The one way cards are written as text: rank then suit letter, "10H", "AS", "KD", "2C".
// Tests, the storm's event lists and messages all use it.
std::string cardText(const CardView& card);  // "?" for a record that is no card
// The card (suit and value only) a text names, or nothing.
std::optional<CardView> parseCardText(std::string_view text);

}  // namespace pelvaro
