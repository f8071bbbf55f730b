#include "cards/card_view.hpp"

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

int imageNumber(int32_t cardValue) { return cardValue == 14 ? 1 : cardValue; }

std::string cardFaceName(int32_t cardType, int32_t cardValue) {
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
