// What the match state keeps up to date instead of reading its lists again: where each suit
// lies in every seat's list and which card takes the hand so far.
#include <gtest/gtest.h>

#include <bit>

#include "cards/random.hpp"
#include "cards/suit_positions.hpp"
#include "play/computer_player.hpp"
#include "rules/classic_player.hpp"
#include "rules/match_state.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

using notation::cards;

TEST(SuitPositions, FollowTheListAsCardsLeaveIt) {
    struct Case {
        const char* name;
        const char* list;
        std::vector<int> leaving;  // indexes, each into the list as it is then
    };
    const Case kCases[] = {
        {"first, middle and last", "AS 2D 3C 4H 5S 6D 7C", {0, 2, 4}},
        {"a suit emptied", "KH 2S QH", {0, 1}},
        {"thirteen down to none", "2S 3D 4C 5H 6S 7D 8C 9H 10S JD QC KH AS",
         {12, 0, 5, 5, 5, 0, 6, 1, 3, 2, 1, 1, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<CardView> list = cards(c.list);
        SuitPositions kept = SuitPositions::of(list);
        for (int index : c.leaving) {
            list.erase(list.begin() + index);
            kept.remove(index);
            ASSERT_EQ(kept, SuitPositions::of(list));
        }
    }
    const SuitPositions p = SuitPositions::of(cards("2S 3S 4H"));
    EXPECT_EQ(p.of(CardType::Spades), 0b011u);
    EXPECT_EQ(p.count(CardType::Spades), 2);
    EXPECT_EQ(p.count(CardType::Clubs), 0);
    EXPECT_EQ(p.heldSuits(), suitFlag(CardType::Spades) | suitFlag(CardType::Hearts));
    EXPECT_EQ(p.of(0), 0u) << "no suit outside 1..4";
    EXPECT_EQ(countOf16(0xFFFFu), 16);
}

// Random legal games: after every card the kept readings equal what reading the lists gives,
// and the classic choice made from the kept readings equals the one made from the lists.
TEST(MatchState, KeptReadingsMatchTheListsThroughRandomPlay) {
    Random random(77);
    for (int game = 0; game < 200; ++game) {
        const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
        MatchState s = MatchState::start({Crediting::HeldPileAces, false}, deal);
        s.callTrump(random.range(1, 5));
        s.endDeal();
        while (s.phase() != Phase::GameOver) {
            const int seat = s.toPlay();
            const PairList plan = buildLeadPlan(s.cards(seat), s.trump());
            const SeatHand fromLists{s.cards(seat), s.cards(partnerSeat(seat)), plan, opponentsTeamMateOf(seat)};
            ASSERT_EQ(classicCardChoice(s, seat, plan), chooseComputerCard(fromLists, s.hand(), s.trump()));

            const uint32_t legal = s.legalCards(seat);
            int pick = random.range(0, std::popcount(legal));
            uint32_t bits = legal;
            while (pick-- > 0) bits &= bits - 1;
            s.play(seat, std::countr_zero(bits));

            for (int k = 0; k < 4; ++k) ASSERT_EQ(s.suitPositions(k), SuitPositions::of(s.cards(k)));
            const HandReading kept = s.handReading(), read = readHand(s.hand(), s.trump());
            ASSERT_EQ(kept.winner.index, read.winner.index);
            ASSERT_EQ(kept.winner.card, read.winner.card);
            ASSERT_EQ(kept.trumped, read.trumped);
            if (s.phase() == Phase::HandComplete) {
                s.resolveHand();
                s.creditHand();
            }
        }
    }
}

}  // namespace
}  // namespace pelvaro
