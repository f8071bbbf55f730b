/*
 * Lets the computer player's chooser work from a match state: makePlans fills the lead plans, and
 * playTurn then reads the seat's plan and shortens it as planned cards are played.
 */
#include "rules/classic_player.hpp"

#include "play/computer_player.hpp"
#include "play/trump_rule.hpp"

namespace pelvaro {

int classicCardChoice(const MatchState& state, int seat, const PairList& plan) {
    const SeatHand view{state.cards(seat), state.suitPositions(seat),
                        state.suitPositions(partnerSeat(seat)).heldSuits(), plan, opponentsTeamMateOf(seat)};
    return chooseComputerCard(view, state.hand(), state.handReading(), state.trump());
}

int32_t classicTrumpChoice(const MatchState& state) {
    return findoutMaximumCardType(state.cards(state.trumpCaller()));
}

void ClassicTable::makePlans(const MatchState& state) {
    for (int seat = 0; seat < 4; ++seat)
        buildLeadPlan(state.cards(seat), state.trump(), plans[std::size_t(seat)]);
}

MatchEvents ClassicTable::playTurn(MatchState& state) {
    const int seat = state.toPlay();
    PairList& plan = plans[std::size_t(seat)];
    const int index = classicCardChoice(state, seat, plan);
    // The index is into the list as it stands before play, so the strike reads the card first. The
    // seat must hold a card, as the choice is -1 otherwise.
    strikeFromPlan(plan, state.cards(seat)[std::size_t(index)]);
    return state.play(seat, index);
}

}  // namespace pelvaro
