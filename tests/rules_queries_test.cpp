/*
 * Checks the card queries on short hands written as text. A row's text becomes a card list through
 * cards(), the query runs on it, and a pick is compared first by index and then as a whole card.
 * The two pick functions settle equal cards in opposite ways, the later one for findSmallCard and
 * the first copy for findLeastCardTypeAndSmallCard, and an empty list gives them different
 * placeholder cards.
 */
#include <gtest/gtest.h>

#include "play/queries.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

using notation::cards;

TEST(CurrentHandContainHukum, FindsAnyTrumpAndNoneWithoutATrumpSuit) {
    struct Case {
        const char* hand;
        int32_t hukamType;
        bool expected;
    };
    // The last hand holds all four suits, yet trump 0 gives false: 0 stands for no trump suit and
    // must match no card.
    const Case kCases[] = {
        {"", CardType::Hearts, false},
        {"10C 2H", CardType::Hearts, true},
        {"10C AS KD", CardType::Hearts, false},
        {"10C AS KD 2H", 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.hand) + " trump " + std::to_string(c.hukamType));
        EXPECT_EQ(currentHandContainHukum(cards(c.hand), c.hukamType), c.expected);
    }
}

struct PickCase {
    const char* name;
    const char* list;
    int32_t hukamType;
    int expectedIndex;
};

TEST(FindSmallCard, LowestNonTrumpThenLowestTrumpWithTiesToTheLaterCard) {
    // With hearts as trump, "2H 9C 5S" gives index 2: the 2H is set aside although it is lowest,
    // and 5 beats 9 among the rest.
    const PickCase kCases[] = {
        {"equal lowest values: the later one", "7H 3S 3D", CardType::Hearts, 2},
        {"same cards, other order", "3D 3S 7H", CardType::Hearts, 1},
        {"a lower trump is spared", "2H 9C 5S", CardType::Hearts, 2},
        {"trumps only: the lowest trump", "QH 4H", CardType::Hearts, 1},
        {"no trump suit: plain lowest, later on a tie", "5C 2D 9S 2S", 0, 3},
    };
    for (const PickCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CardView> list = cards(c.list);
        const CardPick pick = findSmallCard(list, c.hukamType);
        ASSERT_EQ(pick.index, c.expectedIndex);
        EXPECT_EQ(pick.card, list[static_cast<std::size_t>(c.expectedIndex)]);
    }
}

TEST(FindSmallCard, EmptyListYieldsTheFifteenSentinel) {
    const CardPick pick = findSmallCard({}, CardType::Hearts);
    EXPECT_TRUE(pick.isSentinel());
    EXPECT_EQ(pick.card, (CardView{0, 15, false, 0}));
}

TEST(FindLeastCardTypeAndSmallCard, LowestOfTheShortestSuitElseTheFirstCard) {
    struct Case {
        const char* name;
        const char* list;
        int expectedIndex;
    };
    // An empty suit counts as the shortest. The thirteen cards split 4, 0, 4 and 5, so clubs win
    // with nothing to offer and the pick falls back to index 0.
    const Case kCases[] = {
        {"four spades, three of each other suit: lowest club", "9S 2S 5S 7S QC 4C 8C 3D 6D 9D KH 2H 5H", 5},
        {"equally short spades and hearts: spades", "8S 3S AC 4C 7C 9D 2D 5D JH 6H", 1},
        {"shortest suit with its ace: the ace never counts", "2S 7S 9S AC 5C 3D 8D 4D 10H JH QH", 4},
        {"thirteen cards without a club: the first card", "AS 2S 3S 4S 5D 6D 7D 8D 9H 10H JH QH KH", 0},
        {"shortest suit a lone ace: the first card", "7C 3S 4S 9C AD 5H 6H", 0},
        {"a card held twice: the first copy", "9S 8S 7S 5C 5C 3D 4D 6D 4H 7H 8H", 3},
        {"one card", "AH", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CardView> list = cards(c.list);
        const CardPick pick = findLeastCardTypeAndSmallCard(list);
        ASSERT_EQ(pick.index, c.expectedIndex);
        EXPECT_EQ(pick.card, list[static_cast<std::size_t>(c.expectedIndex)]);
    }
}

TEST(FindLeastCardTypeAndSmallCard, EmptyListYieldsTheFourteenSentinel) {
    const CardPick pick = findLeastCardTypeAndSmallCard({});
    EXPECT_TRUE(pick.isSentinel());
    // The second field is 14 here but 15 for findSmallCard, so code that compares it directly must
    // know which query it called.
    EXPECT_EQ(pick.card, (CardView{0, 14, false, 0}));
}

}  // namespace
}  // namespace pelvaro
