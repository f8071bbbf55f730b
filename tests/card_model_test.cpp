/*
 * Pins the names that cards, avatars and trump symbols are looked up by, along with the seat
 * arithmetic. Cards go in as a type and a value from 2 to 14, and the results are compared with
 * literal text, so a changed prefix or suit letter fails here. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cards/card_view.hpp"

namespace pelvaro {
namespace {

TEST(CardModel, FaceNamesUseImageNumbersWithTheAceAsOne) {
    struct Case {
        int32_t type;
        int32_t value;
        int image;
        const char* face;
    };
    // Only the ace is renumbered, 14 to 1; the 13 and the 2 keep their values.
    const Case kCases[] = {
        {CardType::Spades, 14, 1, "Card/1S"},     {CardType::Diamonds, 14, 1, "Card/1D"},
        {CardType::Clubs, 14, 1, "Card/1C"},      {CardType::Hearts, 14, 1, "Card/1H"},
        {CardType::Spades, 13, 13, "Card/13S"},   {CardType::Hearts, 10, 10, "Card/10H"},
        {CardType::Diamonds, 12, 12, "Card/12D"}, {CardType::Clubs, 2, 2, "Card/2C"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(imageNumber(c.value), c.image);
        EXPECT_EQ(cardFaceName(c.type, c.value), c.face);
    }
}

TEST(CardModel, EveryCardOfThePackHasItsOwnFace) {
    std::set<std::string> faces;
    for (int32_t type : kSuitTieOrder) {
        for (int32_t value = 2; value <= 14; ++value) faces.insert(cardFaceName(type, value));
    }
    // The set drops repeats, so 4 suits times 13 values reach 52 only if no two cards share a
    // name.
    EXPECT_EQ(faces.size(), 52u);
}

TEST(CardModel, AvatarAndHukamSymbolNames) {
    EXPECT_EQ(avatarName(1), "Avatar/avatar1");
    EXPECT_EQ(avatarName(67), "Avatar/avatar67");
    EXPECT_STREQ(hukamSymbolName(CardType::Spades), "spadesHukamSymbol");
    EXPECT_STREQ(hukamSymbolName(CardType::Diamonds), "diamondHukamSymbol");
    EXPECT_STREQ(hukamSymbolName(CardType::Clubs), "clubHukamSymbol");
    EXPECT_STREQ(hukamSymbolName(CardType::Hearts), "heartsHukamSymbol");
    // Numbers just outside the four suits yield a null pointer, not an empty name, so callers must
    // check before using it as text.
    EXPECT_EQ(hukamSymbolName(0), nullptr);
    EXPECT_EQ(hukamSymbolName(5), nullptr);
}

TEST(CardModel, SeatsZeroAndTwoAreTheHumansSide) {
    EXPECT_TRUE(isOwnSide(0));
    EXPECT_FALSE(isOwnSide(1));
    EXPECT_TRUE(isOwnSide(2));
    EXPECT_FALSE(isOwnSide(3));
    EXPECT_EQ(nextSeat(3), 0);
    EXPECT_EQ(nextSeat(1), 2);
}

}  // namespace
}  // namespace pelvaro
