#pragma once
// Card notation for the rules tests: "10H", "AS", "KD", "2C"; a "s:" prefix ("1:AS") marks the
// seat that played or holds the card, and with it the card's side.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/card_view.hpp"

namespace pelvaro::notation {

inline CardView card(const std::string& text, int seat = 0) {
    std::string face = text;
    if (face.size() > 2 && face[1] == ':') {
        seat = face[0] - '0';
        face = face.substr(2);
    }
    const std::string rank = face.substr(0, face.size() - 1);
    CardView c;
    switch (face.back()) {
        case 'S':
            c.CardType = CardType::Spades;
            break;
        case 'D':
            c.CardType = CardType::Diamonds;
            break;
        case 'C':
            c.CardType = CardType::Clubs;
            break;
        case 'H':
            c.CardType = CardType::Hearts;
            break;
        default:
            throw std::invalid_argument("bad suit in " + text);
    }
    if (rank == "A")
        c.CardValue = 14;
    else if (rank == "K")
        c.CardValue = 13;
    else if (rank == "Q")
        c.CardValue = 12;
    else if (rank == "J")
        c.CardValue = 11;
    else
        c.CardValue = std::stoi(rank);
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
    static const char* const kRanks[] = {"J", "Q", "K", "A"};
    std::string rank =
        c.CardValue >= 11 && c.CardValue <= 14 ? kRanks[c.CardValue - 11] : std::to_string(c.CardValue);
    return rank + suitLetter(c.CardType);
}

}  // namespace pelvaro::notation
