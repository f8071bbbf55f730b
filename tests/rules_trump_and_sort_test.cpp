/*
 * Checks how a trump suit is chosen from a list and how a player's row is put in order. Both use
 * the suit order spades, clubs, diamonds, hearts: the choice uses it to settle equal lengths, the
 * sort to group cards. The sort is run both on card records and on integer handles that a
 * projection turns into cards.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "play/trump_rule.hpp"
#include "play/user_card_sort.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

using notation::cards;

// Turns a list back into the notation it was read from, so a failed sort prints readable hands.
// The space goes in front of a name once the text has something in it, which leaves none at either
// end.
std::string names(const std::vector<CardView>& list) {
    std::string out;
    for (const CardView& c : list) out += (out.empty() ? "" : " ") + notation::name(c);
    return out;
}

TEST(FindoutMaximumCardType, LongestSuitWithTiesToSpadesClubsDiamondsHearts) {
    struct Case {
        const char* name;
        const char* list;
        int32_t expected;
    };
    const Case kCases[] = {
        {"4 spades, 4 clubs, 3 diamonds, 2 hearts", "2S 3S 4S 5S 2C 3C 4C 5C 2D 3D 4D 2H 3H",
         CardType::Spades},
        {"1 spade, 4 clubs, 4 diamonds, 4 hearts", "2S 2C 3C 4C 5C 2D 3D 4D 5D 2H 3H 4H 5H", CardType::Clubs},
        {"3 spades, 2 clubs, 4 diamonds, 4 hearts", "2S 3S 4S 2C 3C 2D 3D 4D 5D 2H 3H 4H 5H",
         CardType::Diamonds},
        {"5 hearts, at most 4 of any other suit", "2S 3S 4S 2C 3C 4C 2D 3D 2H 3H 4H 5H 6H", CardType::Hearts},
        {"counts cards beyond the first five", "AS KS 2D 3D 4D 5D 6D 7D", CardType::Diamonds},
        {"empty list", "", CardType::Spades},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findoutMaximumCardType(cards(c.list)), c.expected);
    }
}

TEST(SortUserCard, SuitsInCodeOrderEachRisingToTheAce) {
    struct Case {
        const char* dealt;
        const char* sorted;
    };
    // Ranks compare as numbers, not as text: clubs come out as 7C 10C JC, and the ace goes after
    // the king.
    const Case kCases[] = {
        {"2H AH KS 5C", "KS 5C 2H AH"},
        {"AH 10C 2S QD 3H JC 2D AS 7C KH 9S 4D 5H", "2S 9S AS 2D 4D QD 7C 10C JC 3H 5H KH AH"},
        {"", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dealt);
        std::vector<CardView> row = cards(c.dealt);
        std::vector<CardView>& result = sortUserCard(row);
        EXPECT_EQ(&result, &row);  // sorted in place; the caller stores the same list back
        EXPECT_EQ(names(row), c.sorted);
    }
}

// The row holds handles to card objects, not the records themselves.
TEST(SortUserCard, SortsHandlesThroughTheProjection) {
    const std::vector<CardView> table = cards("2H AH KS 5C");
    std::array<int, 4> handles{0, 1, 2, 3};
    sortUserCard(handles,
                 [&](int handle) -> const CardView& { return table[static_cast<std::size_t>(handle)]; });
    // The handles move while the table stays put: KS is entry 2, 5C entry 3, 2H entry 0 and AH
    // entry 1.
    EXPECT_EQ(handles, (std::array<int, 4>{2, 3, 0, 1}));
}

}  // namespace
}  // namespace pelvaro
