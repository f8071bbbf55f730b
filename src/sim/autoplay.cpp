/*
 * Makes at most one move a call for seat 0, choosing trump or card by the classic rules and
 * keeping a lead plan between calls.
 */
#include "sim/autoplay.hpp"

#include "play/computer_player.hpp"
#include "rules/classic_player.hpp"

namespace pelvaro {

bool Autoplay::act() {
    const MatchState& state = match_.state();
    // An empty hand ends the plan's life; the next deal builds another.
    if (match_.seatCards(0).empty()) planBuilt_ = false;
    if (match_.awaitingTrumpChoice()) return match_.chooseTrump(classicTrumpChoice(state));
    if (!match_.userTurn() || match_.seatCards(0).empty()) return false;
    if (!planBuilt_) {
        buildLeadPlan(state.cards(0), state.trump(), plan_);
        planBuilt_ = true;
    }
    const int index = classicCardChoice(state, 0, plan_);
    if (index < 0) return false;
    // Struck before playing, while the index still points at this card.
    strikeFromPlan(plan_, state.cards(0)[size_t(index)]);
    return match_.playCard(index);
}

}  // namespace pelvaro
