/*
 * Drives a MatchState from the deal to game over: trump, lead plans, then hands played, resolved
 * and credited in turn, with an optional record filled alongside.
 */
#include "rules/classic_game.hpp"

#include "rules/classic_player.hpp"

namespace pelvaro {

MatchState playClassicGame(ModeRules rules, const Deal& deal, GameRecord* record) {
    MatchState state = MatchState::start(rules, deal);
    // Clearing first means a reused record carries nothing over from an earlier game.
    if (record) {
        *record = {};
        record->draw = deal.draw;
        record->trumpCaller = state.trumpCaller();
        record->deal = deal.seats;
    }
    // Trump must be named before the lead plans are made, since they leave out the trump ace.
    state.callTrump(classicTrumpChoice(state));
    state.endDeal();
    ClassicTable table;
    table.makePlans(state);
    while (state.phase() != Phase::GameOver) {
        while (state.phase() == Phase::Play) table.playTurn(state);
        const MatchEvents won = state.resolveHand();
        if (record) record->note(won, state.hand());
        const MatchEvents credited = state.creditHand();
        if (record) record->note(credited);
    }
    if (record) {
        record->hukamType = state.trump();
        record->userHandCount = state.userHandCount();
        record->opponentHandCount = state.opponentHandCount();
        record->unAssignHandCount = state.heldHands();
    }
    return state;
}

}  // namespace pelvaro
