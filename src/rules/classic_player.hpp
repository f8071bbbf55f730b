#pragma once
#include <array>
#include <cstdint>

#include "cards/pair_list.hpp"
#include "rules/match_state.hpp"

namespace pelvaro {

// The classic computer players over a match state. Each seat remembers only its lead plan;
// the choice itself reads the seat's own cards, the suits its partner holds and the hand so far.

// The index in the seat's list of the card it plays now.
int classicCardChoice(const MatchState& state, int seat, const PairList& plan);

// The suit a computer caller names: the one it holds most cards of.
int32_t classicTrumpChoice(const MatchState& state);

// All four seats played the classic way, as the simulator plays them.
struct ClassicTable {
    std::array<PairList, 4> plans;

    // The plans are made once the deal has ended, from the seats' lists as they are then.
    void makePlans(const MatchState& state);
    // Plays the seat's choice and strikes it from the seat's plan.
    MatchEvents playTurn(MatchState& state);
};

}  // namespace pelvaro
