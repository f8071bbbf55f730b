// From the match state to an expert: a seat's view holds what the seat watched at the table and
// nothing else, so an expert's choice cannot depend on cards it has not seen.
#include <gtest/gtest.h>

#include "cards/random.hpp"
#include "expert/expert.hpp"
#include "expert/state_view.hpp"
#include "rules/classic_player.hpp"
#include "rules/deal.hpp"

using namespace pelvaro;
using namespace pelvaro::expert;

namespace {

// The seed alone fixes the deal, so calling this twice with one seed gives the same cards and
// every failure can be replayed.
Deal dealOf(uint64_t seed) {
    Random random(seed);
    return shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
}

// The played counts are asserted before the lists are walked, so a mismatch ends the comparison
// there. That return leaves only this helper, and the calling test goes on. Mode, trump and caller
// are not compared here.
void expectSameView(const SeatView& a, const SeatView& b) {
    EXPECT_EQ(a.own, b.own);
    EXPECT_EQ(a.seen(), b.seen());
    EXPECT_EQ(a.leader, b.leader);
    EXPECT_EQ(a.played, b.played);
    for (int i = 0; i < a.played; ++i) EXPECT_EQ(a.trick[i], b.trick[i]);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.voids[k], b.voids[k]) << "seat " << k;
        EXPECT_EQ(a.cardsLeft[k], b.cardsLeft[k]);
        ASSERT_EQ(a.playedCount[k], b.playedCount[k]);
        for (int i = 0; i < a.playedCount[k]; ++i) EXPECT_EQ(a.playedBy[k][i], b.playedBy[k][i]);
    }
    EXPECT_EQ(a.ownCount, b.ownCount);
    EXPECT_EQ(a.opponentCount, b.opponentCount);
    EXPECT_EQ(a.heldState, b.heldState);
}

// Each seat has two views: one rebuilt from the match state and the record, the other taken before
// the first card and then updated only by what is watched. They must agree before every card of
// the game.
TEST(ExpertStateView, IsWhatTheSeatWatchedThroughWholeGames) {
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            MatchState state = MatchState::start(rulesOf(mode), dealOf(seed));
            state.callTrump(classicTrumpChoice(state));
            state.endDeal();
            ClassicTable table;
            table.makePlans(state);
            GameRecord record;
            SeatView watched[4];
            for (int s = 0; s < 4; ++s) {
                watched[s] = seatViewOf(state, s, record);
                EXPECT_EQ(watched[s].caller, state.trumpCaller());
                EXPECT_EQ(watched[s].trump, state.trump());
                EXPECT_EQ(watched[s].mode, mode);
            }
            while (state.phase() != Phase::GameOver) {
                while (state.phase() == Phase::Play) {
                    for (int s = 0; s < 4; ++s) expectSameView(seatViewOf(state, s, record), watched[s]);
                    // Read before the turn is played, because playing it moves the turn on and the
                    // watchers need the seat that played.
                    const int seat = state.toPlay();
                    for (const MatchEvent& e : table.playTurn(state))
                        if (e.kind == MatchEvent::Kind::CardPlayed)
                            for (SeatView& v : watched) v.watchPlay(seat, expert::cardBit(e.card.CardType, e.card.CardValue));
                }
                // Taken before the hand is resolved and credited, so that delta spans both steps.
                // Going from 5-3 to 5-6, for example, gives -1 - 2 = -3, a gain of three for the
                // opponents.
                const int before = state.userHandCount() - state.opponentHandCount();
                const MatchEvents won = state.resolveHand();
                record.note(won, state.hand());
                record.note(state.creditHand());
                const int delta = state.userHandCount() - state.opponentHandCount() - before;
                // Seat 0's rebuilt view supplies the held state for all four watchers. The next
                // round of comparisons then also shows that every seat's rebuilt view holds that
                // same state.
                const SeatView now = seatViewOf(state, 0, record);
                for (SeatView& v : watched) v.watchHandEnd(state.lastWinner(), delta, now.heldState);
            }
        }
    }
}

// Both experts start from the same seed and get the same calls in the same order, so their random
// draws stay in step and a differing choice can come only from a differing view.
TEST(ExpertStateView, ChoicesAndHintsDependOnlyOnWhatTheSeatSaw) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const Deal a = dealOf(seed);
        // The same deal with two cards swapped between two seats the caller cannot see.
        Deal b = a;
        MatchState sa = MatchState::start(rulesOf(Mode::DoubleSir), a);
        const int caller = sa.trumpCaller();
        // Neither seat is the caller, whose hand is therefore the same in both deals: caller 3
        // gives seats 0 and 1.
        const int x = (caller + 1) % 4, y = (caller + 2) % 4;
        std::swap(b.seats[size_t(x)][3], b.seats[size_t(y)][9]);
        // The first swap moved whole cards, owner fields included. Swapping those fields back
        // makes each card name the seat that now holds it.
        std::swap(b.seats[size_t(x)][3].userPosition, b.seats[size_t(y)][9].userPosition);
        std::swap(b.seats[size_t(x)][3].userTeamMate, b.seats[size_t(y)][9].userTeamMate);
        MatchState sb = MatchState::start(rulesOf(Mode::DoubleSir), b);
        Expert ea(seed), eb(seed);
        const int32_t trump = ea.chooseTrump(trumpViewOf(sa));
        EXPECT_EQ(eb.chooseTrump(trumpViewOf(sb)), trump);
        // Both matches get the first expert's trump, so the card choices are compared under one
        // trump even if the trump choices differed.
        sa.callTrump(trump);
        sb.callTrump(trump);
        sa.endDeal();
        sb.endDeal();
        const GameRecord none;
        EXPECT_EQ(ea.chooseCard(seatViewOf(sa, caller, none)), eb.chooseCard(seatViewOf(sb, caller, none)));
    }
    // The human's trump hint reads his first five cards only.
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        const Deal a = dealOf(seed);
        Deal b = a;
        // Index 7 is seat 0's eighth card, so its whole hand differs between the deals while its
        // first five cards stay the same.
        std::swap(b.seats[0][7], b.seats[1][2]);
        std::swap(b.seats[0][7].userPosition, b.seats[1][2].userPosition);
        std::swap(b.seats[0][7].userTeamMate, b.seats[1][2].userTeamMate);
        Expert ea(seed), eb(seed);
        const MatchState sa = MatchState::start(rulesOf(Mode::SingleSir), a);
        const MatchState sb = MatchState::start(rulesOf(Mode::SingleSir), b);
        EXPECT_EQ(hintTrump(sa, ea), hintTrump(sb, eb));
    }
}

// The hint is checked but not played: the classic table makes seat 0's move too, so hints are
// asked for in positions that classic play reaches.
TEST(ExpertStateView, TheCardHintIsAPlayableCardOfSeatZero) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        MatchState state = MatchState::start(rulesOf(Mode::AceRule), dealOf(seed));
        state.callTrump(classicTrumpChoice(state));
        state.endDeal();
        ClassicTable table;
        table.makePlans(state);
        GameRecord record;
        Expert expert(seed);
        int hints = 0;
        while (state.phase() != Phase::GameOver) {
            while (state.phase() == Phase::Play) {
                if (state.toPlay() == 0) {
                    // The hint is an index into seat 0's hand, and a negative one stops the test
                    // before it is used to look up a card.
                    const int i = hintCard(state, record, expert);
                    ASSERT_GE(i, 0);
                    EXPECT_TRUE(state.mayPlay(0, i));
                    ++hints;
                }
                table.playTurn(state);
            }
            record.note(state.resolveHand(), state.hand());
            record.note(state.creditHand());
        }
        // Seat 0 plays once in each of the thirteen hands, so a missed or repeated turn would
        // change this count.
        EXPECT_EQ(hints, 13);
    }
}

}  // namespace
