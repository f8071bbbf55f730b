/*
 * Writes a card as rank and suit letter and reads such text back, using the same two tables both
 * ways, so a real card keeps its suit and value.
 */
#include "cards/card_notation.hpp"

namespace pelvaro {

namespace {
constexpr std::string_view kSuitLetters = "SDCH";  // by suit code 1..4
constexpr const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
}  // namespace

std::string cardText(const CardView& c) {
    if (c.CardType < 1 || c.CardType > 4 || c.CardValue < 2 || c.CardValue > 14) return "?";
    return std::string(kRanks[c.CardValue - 2]) + kSuitLetters[size_t(c.CardType - 1)];
}

std::optional<CardView> parseCardText(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const size_t suit = kSuitLetters.find(text.back());
    if (suit == std::string_view::npos) return std::nullopt;
    // The rank is all but the last character: "10H" gives "10" and H at index 3, hence suit 4.
    const std::string_view rank = text.substr(0, text.size() - 1);
    for (int v = 2; v <= 14; ++v)
        if (rank == kRanks[v - 2]) return CardView{int32_t(suit + 1), v, false, 0};
    return std::nullopt;
}

}  // namespace pelvaro
