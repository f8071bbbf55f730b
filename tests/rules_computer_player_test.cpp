#include <gtest/gtest.h>

#include "play/computer_player.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

using notation::cards;

constexpr int32_t S = CardType::Spades;
constexpr int32_t D = CardType::Diamonds;
constexpr int32_t C = CardType::Clubs;
constexpr int32_t H = CardType::Hearts;

struct ChoiceCase {
    const char* name;
    int seat;
    const char* own;      // list order
    const char* partner;  // only its suits matter
    const char* hand;     // the hand so far, seat-prefixed; empty when the seat leads
    PairList plan;
    int32_t hukamType;
    const char* expected;
};

TEST(ChooseComputerCard, PlaysAsTheRulesSayForEverySeat) {
    const ChoiceCase kCases[] = {
        // Following, the opponents winning, holding the led suit.
        {"first sufficient card in list order, not the cheapest", 1, "KC 3C QC 5H", "", "0:10C", {}, H, "KC"},
        {"nothing reaches the winner: lowest of the suit", 1, "KC 3C QC", "", "0:AC", {}, H, "3C"},
        {"a trump in the hand: lowest of the led suit", 1, "KC 3C QC", "", "3:4C 0:2H", {}, H, "3C"},
        {"trump led: lowest trump even when it could win", 2, "KH 2C 4H AH", "", "1:9H", {}, H, "4H"},
        // Following, the partner winning: the lowest card allowed.
        {"partner winning: lowest of the led suit", 2, "AS 7S 3S 2C", "", "0:KS 1:4S", {}, H, "3S"},
        {"partner winning, void: lowest non-trump", 2, "2H QD 5C 9D", "", "0:KS 1:4S", {}, H, "5C"},
        {"partner winning, trumps only: lowest trump", 2, "9H 3H QH", "", "0:KS 1:4S", {}, H, "3H"},
        {"seat 1 reads seat 3 as its partner", 1, "AC 2C", "", "3:KC 0:5C", {}, H, "2C"},
        {"seat 0 (autoplay) reads seat 2 as its partner", 0, "AS 3S", "", "1:5S 2:KS 3:7S", {}, H, "3S"},
        // Following, the opponents winning, void in the led suit.
        {"untrumped: first trump in list order", 3, "9H 2H 4C", "", "0:KD 1:3D 2:5D", {}, H, "9H"},
        {"trumped: first trump reaching it", 1, "5H KH JH 2S", "", "2:QD 3:4D 0:10H", {}, H, "KH"},
        {"trumped, no trump reaches it: lowest non-trump", 3, "4H 8C 6S", "", "1:QD 2:10H", {}, H, "6S"},
        {"no trumps at all: lowest card", 1, "9S 4C 7S", "", "0:QD", {}, H, "4C"},
        // Leading from the plan, whatever the partner holds.
        {"plan: its first pair", 1, "2D KS AS AH", "2H 5S 9C", "", {{S, 14}, {S, 13}}, H, "AS"},
        {"plan comes before the partner's void", 1, "3D AC", "2H 5S 9C", "", {{C, 14}}, H, "AC"},
        {"stale plan pair: lead as without a plan", 1, "QD 3S 4H", "5S 9D", "", {{C, 14}}, H, "QD"},
        // Leading without a plan, the partner holding a trump: a suit the partner lacks.
        {"partner void in diamonds: our first diamond", 1, "KC 7D 3D QS", "2H 5S 9C", "", {}, H, "7D"},
        {"partner void in clubs and diamonds: clubs first", 1, "9D 8C 4C", "2H 5S", "", {}, H, "8C"},
        {"we hold none of the partner's void suits: own list", 1, "KS 4C 9H 3S", "2H 5S 9C", "", {}, H, "KS"},
        {"partner has all suits: own shortest", 2, "9S 2S KC 4C 8D 3D QH 5H", "2H 5S 9C 3D", "", {}, H, "2S"},
        // Leading without a plan, the partner without a trump.
        {"we lack a suit: our first card", 1, "QD 3S AH", "5S 9D", "", {}, H, "QD"},
        {"trump shortest: lowest trump", 3, "KS 3S 7S 9H 5H 8C 2C JC QD 4D 10D", "5S 9D", "", {}, H, "5H"},
        {"shortest suit a lone ace: our first card", 3, "7C AD 3S 4S 9C 5H 6H", "5S 9D 4C", "", {}, H, "7C"},
    };
    for (const ChoiceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<CardView> own = cards(c.own, c.seat);
        const std::vector<CardView> partner = cards(c.partner, partnerSeat(c.seat));
        const std::vector<CardView> hand = cards(c.hand);
        const SeatHand seat{own, partner, c.plan, opponentsTeamMateOf(c.seat)};
        const int index = chooseComputerCard(seat, hand, c.hukamType);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int>(own.size()));
        EXPECT_EQ(notation::name(own[static_cast<std::size_t>(index)]), c.expected);
    }
}

TEST(ChooseComputerCard, NoCardsLeftPlaysNothing) {
    const PairList plan;
    EXPECT_EQ(chooseComputerCard({{}, {}, plan, true}, {}, H), -1);
}

TEST(BuildLeadPlan, SideSuitAcesInListOrderEachFollowedByItsKing) {
    struct Case {
        const char* name;
        const char* own;
        int32_t hukamType;
        PairList expected;
    };
    const Case kCases[] = {
        {"trump ace left out", "AH KS 2C AS", H, {{S, 14}, {S, 13}}},
        {"aces in list order, each with its king", "KD AD 5C AS KS", H, {{D, 14}, {D, 13}, {S, 14}, {S, 13}}},
        {"king without its ace", "KS 2D AC", H, {{C, 14}}},
        {"trump ace and king", "AH KH", H, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildLeadPlan(cards(c.own), c.hukamType), c.expected);
    }
}

// The controller's loop for one seat: choose, strike from the plan, take the card out of hand.
TEST(LeadPlan, IsStruckByFollowingAndConsumedByLeading) {
    std::vector<CardView> own = cards("2D AS AH AD KD 9C", 1);
    const std::vector<CardView> partner = cards("5S", 3);
    PairList plan = buildLeadPlan(own, H);
    ASSERT_EQ(plan, (PairList{{S, 14}, {D, 14}, {D, 13}}));
    auto play = [&](const std::vector<CardView>& hand) {
        const int index = chooseComputerCard({own, partner, plan, true}, hand, H);
        const CardView played = own.at(static_cast<std::size_t>(index));
        strikeFromPlan(plan, played);
        own.erase(own.begin() + index);
        return notation::name(played);
    };
    // The planned ace goes to take the human's queen, and leaves the plan with it.
    EXPECT_EQ(play(cards("0:QS")), "AS");
    EXPECT_EQ(plan, (PairList{{D, 14}, {D, 13}}));
    EXPECT_EQ(play({}), "AD");
    EXPECT_EQ(plan, (PairList{{D, 13}}));
    EXPECT_EQ(play({}), "KD");
    EXPECT_TRUE(plan.empty());
}

}  // namespace
}  // namespace pelvaro
