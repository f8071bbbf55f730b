/*
 * Maps suit, value and avatar numbers to the names of their pictures. Codes that belong to no real
 * card get a fallback result instead of an error.
 */
#include "cards/card_view.hpp"

#include <array>

namespace pelvaro {

char suitLetter(int32_t cardType) {
    switch (cardType) {
        case CardType::Spades:
            return 'S';
        case CardType::Diamonds:
            return 'D';
        case CardType::Clubs:
            return 'C';
        case CardType::Hearts:
            return 'H';
        default:
            return '?';
    }
}

// Only 14 changes; other numbers pass through, even those outside 2..14.
int imageNumber(int32_t cardValue) { return cardValue == 14 ? 1 : cardValue; }

std::string cardFaceName(int32_t cardType, int32_t cardValue) {
    // Every deal names 52 faces; the names of real cards are made once.
    static const auto kFaces = [] {
        std::array<std::string, 4 * 13> faces;
        for (int32_t type = 1; type <= 4; ++type)
            for (int32_t value = 2; value <= 14; ++value)
                faces[size_t((type - 1) * 13 + value - 2)] =
                    "Card/" + std::to_string(imageNumber(value)) + suitLetter(type);
        return faces;
    }();
    // The table has no slot for other codes, so they must not reach it. Their name is built on the
    // spot: suit 0, value 0 gives "Card/0?".
    if (cardType >= 1 && cardType <= 4 && cardValue >= 2 && cardValue <= 14)
        return kFaces[size_t((cardType - 1) * 13 + cardValue - 2)];
    std::string name = "Card/";
    name += std::to_string(imageNumber(cardValue));
    name += suitLetter(cardType);
    return name;
}

std::string avatarName(int n) { return "Avatar/avatar" + std::to_string(n); }

const char* hukamSymbolName(int32_t hukamType) {
    switch (hukamType) {
        case CardType::Spades:
            return "spadesHukamSymbol";
        case CardType::Diamonds:
            return "diamondHukamSymbol";
        case CardType::Clubs:
            return "clubHukamSymbol";
        case CardType::Hearts:
            return "heartsHukamSymbol";
        default:
            return nullptr;
    }
}

}  // namespace pelvaro
