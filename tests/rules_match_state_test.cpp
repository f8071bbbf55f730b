// The match state on its own: a deal written as card lists, the legal cards, play, resolution
// and crediting, and random legal play checked after every operation.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "cards/random.hpp"
#include "rules/match_state.hpp"
#include "scoring/result_text.hpp"
#include "rules_card_notation.hpp"

namespace pelvaro {
namespace {

// Writes each seat's string as its list, so a card's position in the string is the index later
// passed to play. Parsing with int(s) also stamps every card with its seat and side.
Deal dealOf(std::array<int32_t, 4> draw, const std::array<std::string, 4>& seats) {
    Deal d;
    d.draw = draw;
    for (size_t s = 0; s < 4; ++s) {
        const auto cards = notation::cards(seats[s], int(s));
        EXPECT_EQ(cards.size(), 13u) << seats[s];
        // The size check above does not stop the function, so the second bound keeps a short list
        // from being read past its end; the first keeps a long one from overrunning the thirteen
        // slots.
        for (size_t i = 0; i < 13 && i < cards.size(); ++i) d.seats[s][i] = cards[i];
    }
    return d;
}

// Seat 1 draws the king and calls; every seat holds one suit but seat 0, whose row is sorted
// at the end of the deal.
const Deal kSuits = dealOf({9, 13, 4, 2}, {"AS KH 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS",
                                           "2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH AH KS",
                                           "2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD AD",
                                           "2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC AC"});

// Joins the cards in list order, so one string comparison checks both content and order; an empty
// list gives "".
std::string names(std::span<const CardView> cards) {
    std::string out;
    for (const CardView& c : cards) out += (out.empty() ? "" : " ") + notation::name(c);
    return out;
}

// Runs the opening in the order the state needs: the trump call moves it from TrumpChoice to
// Dealing, and endDeal sorts seat 0's row and opens play with the caller to lead.
MatchState dealt(ModeRules rules, const Deal& deal, int32_t trump) {
    MatchState s = MatchState::start(rules, deal);
    s.callTrump(trump);
    s.endDeal();
    return s;
}

TEST(MatchState, TheHighestSpadeCallsAndTheCallerLeadsOnceTheRowIsSorted) {
    MatchState s = MatchState::start({}, kSuits);
    EXPECT_EQ(s.phase(), Phase::TrumpChoice);
    EXPECT_EQ(s.trumpCaller(), 1);
    EXPECT_EQ(s.legalCards(1), 0u) << "nobody plays before the trump is called";
    s.callTrump(CardType::Hearts);
    EXPECT_EQ(s.phase(), Phase::Dealing);
    // Five characters cover the first two cards, still as dealt although the trump is already
    // called.
    EXPECT_EQ(names(s.cards(0)).substr(0, 5), "AS KH") << "the row is sorted only at the deal's end";
    s.endDeal();
    EXPECT_EQ(s.phase(), Phase::Play);
    EXPECT_EQ(s.toPlay(), 1);
    EXPECT_EQ(names(s.cards(0)), "2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS AS KH");
    EXPECT_EQ(names(s.cards(1)), "2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH AH KS") << "others keep the deal's order";
}

TEST(MatchState, ASeatMustFollowTheLedSuitWhenItCan) {
    MatchState s = dealt({}, kSuits, CardType::Hearts);
    // Bit i of the mask stands for the card at index i, so 0x1fff is all thirteen.
    EXPECT_EQ(s.legalCards(1), 0x1fffu) << "the leader may lead anything";
    EXPECT_EQ(s.legalCards(2), 0u) << "not seat 2's turn";
    s.play(1, 12);  // KS
    EXPECT_EQ(s.legalCards(2), 0x1fffu) << "void in spades: anything";
    s.play(2, 0);  // 2D
    // Seat 2 holds only diamonds, yet only spades are flagged: the reading holds what play has
    // revealed, not what the list lacks.
    EXPECT_EQ(s.voidSuits(2), suitFlag(CardType::Spades));
    s.play(3, 0);  // 2C
    // Indexes 0 to 11 are spades and index 12 is the KH. Being a trump does not excuse it from
    // following suit.
    EXPECT_EQ(s.legalCards(0), 0x0fffu) << "twelve spades must follow, the KH may not";
    EXPECT_FALSE(s.mayPlay(0, 12));
    const MatchEvents played = s.play(0, 11);  // AS
    // The fourth card reports only itself; the winner is announced by resolveHand.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.begin()->kind, MatchEvent::Kind::CardPlayed);
    EXPECT_EQ(notation::name(played.begin()->card), "AS");
    EXPECT_EQ(s.phase(), Phase::HandComplete);
    EXPECT_EQ(s.toPlay(), -1);
    EXPECT_EQ(names(s.hand()), "KS 2D 2C AS");
    // Taking out index 11 moves the KH from 12 to 11, so indexes must be read afresh after each
    // play.
    EXPECT_EQ(names(s.cards(0)), "2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KH") << "the rest keep their order";
    EXPECT_EQ(std::popcount(s.playedCards()), 4);
}

TEST(MatchState, EveryHandModeCreditsAtResolutionAndTheWinnerLeads) {
    MatchState s = dealt({Crediting::EveryHand, false}, kSuits, CardType::Hearts);
    s.play(1, 12);  // KS
    s.play(2, 0);
    s.play(3, 0);
    s.play(0, 11);  // AS takes it
    const MatchEvents won = s.resolveHand();
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(won.begin()->kind, MatchEvent::Kind::HandWon);
    EXPECT_EQ(won.begin()->seat, 0);
    EXPECT_EQ((won.begin() + 1)->kind, MatchEvent::Kind::HandsCredited);
    EXPECT_EQ(s.userHandCount(), 1);
    EXPECT_EQ(names(s.hand()), "KS 2D 2C AS") << "the hand stays until it is cleared";
    // Nothing is left to credit in this mode, but the call is still needed: it clears the hand and
    // gives the winner the lead.
    EXPECT_TRUE(s.creditHand().empty());
    EXPECT_EQ(s.phase(), Phase::Play);
    EXPECT_EQ(s.toPlay(), 0);
    EXPECT_TRUE(s.hand().empty());
}

TEST(MatchState, HeldModesHoldTheHandUntilAPairCollects) {
    MatchState s = dealt({Crediting::HeldPile, true}, kSuits, CardType::Hearts);
    // The indexes go in turn order from the leader, not by seat, and each refers to the list as it
    // stands at that moment. Only the crediting events are returned.
    auto hand = [&](std::array<int, 4> indexInTurn) {
        for (int k = 0; k < 4; ++k) s.play(s.toPlay(), indexInTurn[size_t(k)]);
        s.resolveHand();
        return s.creditHand();
    };
    // Seat 1 leads hearts three times and wins each: the first is never recorded, so the
    // second and third make the pair that collects all three.
    EXPECT_TRUE(hand({11, 0, 0, 12}).empty());  // AH, 2D, 2C, KH
    EXPECT_EQ(s.heldHands(), 1);
    // Seat 1 plays from the high end of its hearts, 11, 10, 9, so the removals never shift the
    // next index. Seat 0 gave up its only heart in the first hand and may now throw index 0.
    EXPECT_TRUE(hand({10, 0, 0, 0}).empty());  // QH
    const MatchEvents third = hand({9, 0, 0, 0});
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third.begin()->kind, MatchEvent::Kind::PileCollected);
    EXPECT_EQ(third.begin()->seat, 1);
    EXPECT_EQ(third.begin()->hands, 3);
    EXPECT_EQ(s.opponentHandCount(), 3);
    EXPECT_EQ(s.heldHands(), 0);
    EXPECT_TRUE(s.winnerRecord().empty());
}

// Whole games of random legal cards in every mode: each card in one place, the counts adding
// up, a copy left untouched by play on the original, and the game's end worded by its counts.
TEST(MatchState, RandomLegalPlayKeepsEveryCardAndCount) {
    const ModeRules kModes[] = {{Crediting::EveryHand, false}, {Crediting::HeldPile, true},
                                {Crediting::HeldPileAces, false}};
    // The fixed seed makes a failing game repeatable, and the one generator runs on through the
    // modes, so they are not replaying the same sequence of draws.
    Random random(2026);
    for (const ModeRules& rules : kModes) {
        for (int game = 0; game < 300; ++game) {
            const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
            MatchState s = MatchState::start(rules, deal);
            // The upper bound is exclusive, giving suits 1 to 4. The call is random and takes no
            // account of the caller's cards.
            s.callTrump(random.range(1, 5));
            s.endDeal();
            while (s.phase() != Phase::GameOver) {
                // Holds at the top of every pass because a completed hand is resolved and credited
                // within the pass that completed it.
                ASSERT_EQ(s.phase(), Phase::Play);
                const int seat = s.toPlay();
                const uint32_t legal = s.legalCards(seat);
                ASSERT_NE(legal, 0u);
                int pick = random.range(0, std::popcount(legal));
                int index = 0;
                // Each step clears the lowest set bit until pick reaches zero. With legal 0b10110
                // and pick 2, bits 1 and 2 are dropped and the index is 4.
                for (uint32_t bits = legal;; bits &= bits - 1)
                    if (pick-- == 0) {
                        index = std::countr_zero(bits);
                        break;
                    }
                const MatchState before = s;
                s.play(seat, index);
                ASSERT_EQ(before.cards(seat).size(), s.cards(seat).size() + 1) << "a copy is a value";
                if (s.phase() == Phase::HandComplete) {
                    s.resolveHand();
                    s.creditHand();
                    // Held hands belong in the sum: in the pile modes a hand counts for neither
                    // side until it is collected, and the last one can stay held.
                    ASSERT_EQ(s.userHandCount() + s.opponentHandCount() + s.heldHands(), s.handsPlayed());
                }
                size_t held = 0;
                for (int k = 0; k < 4; ++k) held += s.cards(k).size();
                // The played set spans the whole game, not just the current hand: after one full
                // hand it is 48 held plus 4 played.
                ASSERT_EQ(held + size_t(std::popcount(s.playedCards())), 52u);
            }
            EXPECT_EQ(s.handsPlayed(), 13);
            // Hands still held at the end are not passed in, so the wording rests on the two
            // credited counts and the mode's flag.
            EXPECT_STREQ(s.resultText(), gameResultText(s.userHandCount(), s.opponentHandCount(), rules.courtWording));
        }
    }
}

}  // namespace
}  // namespace pelvaro
