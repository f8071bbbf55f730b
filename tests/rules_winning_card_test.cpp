/*
 * Checks which card takes a hand, for full hands, partial ones and an empty set. The same cards go
 * through findTheHighestCardValueFromHandArr and readHand, which must agree on the winner;
 * readHand also tells whether a trump was played. Play order matters twice, as the first card sets
 * the led suit and the later of two equal cards wins.
 */
#include <gtest/gtest.h>

#include "cards/winning_card.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

using notation::cards;

struct WinnerCase {
    const char* name;
    const char* hand;  // in play order, seat-prefixed
    int32_t hukamType;
    int winnerIndex;
};

TEST(WinningCard, PicksTheHighestTrumpElseTheHighestOfTheLedSuit) {
    // The index is the place in play order, not the seat. In "1:4S 2:10S 3:AH 0:2S" the winner 10S
    // has index 1 but belongs to seat 2.
    const WinnerCase kCases[] = {
        {"trump clubs: the lone low trump takes the hand", "0:10H 1:AS 2:KH 3:2C", CardType::Clubs, 3},
        {"trump diamonds: off-suit ace never wins", "0:10H 1:AS 2:KH 3:2C", CardType::Diamonds, 2},
        {"no trump yet: highest of the led suit", "0:10H 1:AS 2:KH 3:2C", 0, 2},
        {"two trumps, low one first", "0:5S 1:9C 2:3H 3:QC", CardType::Clubs, 3},
        {"two trumps, high one first", "0:QC 1:9C 2:3H 3:5S", CardType::Clubs, 0},
        {"trump led: highest trump", "1:4S 2:10S 3:AH 0:2S", CardType::Spades, 1},
        {"draw of four spades before any trump", "0:9S 1:AS 2:3S 3:QS", 0, 1},
        {"a card held twice: the later copy wins", "0:7H 1:7H 2:2H", CardType::Spades, 1},
        {"a trump held twice: the later copy wins", "0:2C 1:5S 2:5S", CardType::Spades, 2},
        {"one card", "3:4D", CardType::Hearts, 0},
    };
    for (const WinnerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CardView> hand = cards(c.hand);
        const CardPick pick = findTheHighestCardValueFromHandArr(hand, c.hukamType);
        ASSERT_EQ(pick.index, c.winnerIndex);
        // Callers read the seat and side straight off the returned card.
        EXPECT_EQ(pick.card, hand[static_cast<std::size_t>(c.winnerIndex)]);
        // A following seat reads the same winner together with whether a trump was played.
        const HandReading reading = readHand(hand, c.hukamType);
        EXPECT_EQ(reading.winner.index, c.winnerIndex);
        // A played trump beats all other suits, so the winner is a trump exactly when one was
        // played. With trump 0 this expects false.
        EXPECT_EQ(reading.trumped, hand[static_cast<std::size_t>(c.winnerIndex)].CardType == c.hukamType);
    }
}

TEST(WinningCard, EmptySetYieldsTheMinusOneSentinel) {
    const CardPick pick = findTheHighestCardValueFromHandArr({}, CardType::Hearts);
    EXPECT_TRUE(pick.isSentinel());
    EXPECT_EQ(pick.card, (CardView{0, -1, false, 0}));
}

}  // namespace
}  // namespace pelvaro
