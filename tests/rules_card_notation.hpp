#pragma once
// Cards in the game's notation ("10H", "AS", "KD", "2C"); a "s:" prefix ("1:AS") marks the
// seat that played or holds the card, and with it the card's side.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/card_notation.hpp"
#include "cards/card_view.hpp"

namespace pelvaro::notation {

inline CardView card(const std::string& text, int seat = 0) {
    std::string face = text;
    if (face.size() > 2 && face[1] == ':') {
        seat = face[0] - '0';
        face = face.substr(2);
    }
    const std::optional<CardView> parsed = parseCardText(face);
    if (!parsed) throw std::invalid_argument("not a card: " + text);
    CardView c = *parsed;
    c.userPosition = seat;
    c.userTeamMate = isOwnSide(seat);
    return c;
}

// Space-separated cards in list order.
inline std::vector<CardView> cards(const std::string& text, int seat = 0) {
    std::vector<CardView> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(card(word, seat));
    return out;
}

inline std::string name(const CardView& c) {
    if (c.CardType < 1 || c.CardType > 4) return "sentinel(" + std::to_string(c.CardValue) + ")";
    return cardText(c);
}

}  // namespace pelvaro::notation
