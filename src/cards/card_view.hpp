#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "cards/pair_list.hpp"

namespace pelvaro {

// The record every card object carries.
struct CardView {
    int32_t CardType = 0;   // suit code 1..4, 0 for none
    int32_t CardValue = 0;  // 2..14, ace 14
    bool userTeamMate = false;
    int32_t userPosition = 0;

    friend bool operator==(const CardView&, const CardView&) = default;
};

struct CardType {
    static constexpr int32_t Spades = 1;
    static constexpr int32_t Diamonds = 2;
    static constexpr int32_t Clubs = 3;
    static constexpr int32_t Hearts = 4;
};

// Suits in the order every tie between suits is broken by.
inline constexpr int32_t kSuitTieOrder[4] = {CardType::Spades, CardType::Clubs, CardType::Diamonds,
                                             CardType::Hearts};

inline constexpr int kMaxPlayer = 4;
inline constexpr int kCardsPerSeat = 13;

// A rule's answer: the index of the chosen card in the list it was given, or -1 with the
// query's sentinel record in `card`.
struct CardPick {
    int index = -1;
    CardView card{};
    bool isSentinel() const { return index < 0; }
};

inline bool isOwnSide(int seat) { return seat == 0 || seat == 2; }
inline int nextSeat(int seat) { return (seat + 1) % kMaxPlayer; }
inline int partnerSeat(int seat) { return (seat + 2) % kMaxPlayer; }

char suitLetter(int32_t cardType);
int imageNumber(int32_t cardValue);                             // ace 14 -> 1
std::string cardFaceName(int32_t cardType, int32_t cardValue);  // "Card/1S"
std::string avatarName(int n);                                  // "Avatar/avatar" + n
const char* hukamSymbolName(int32_t hukamType);                 // nullptr outside 1..4

}  // namespace pelvaro
