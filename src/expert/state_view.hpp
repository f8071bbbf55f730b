#pragma once
// The one way from a match state to an expert: what a seat sees of it.
#include "expert/expert.hpp"
#include "expert/seat_view.hpp"
#include "rules/game_record.hpp"
#include "rules/match_state.hpp"

namespace pelvaro::expert {

Mode modeOf(ModeRules rules);

// The seat's view of the table: its own cards, the cards played (each seat's in order, from
// `record`, the hands won so far, and the hand in progress), the voids shown, the counts, the
// held pile and the record. Nothing of the other seats' cards.
SeatView seatViewOf(const MatchState& state, int seat, const GameRecord& record);

// The caller's view when it names the trump: its seat and its cards.
TrumpView trumpViewOf(const MatchState& state);

inline CardSet setOf(std::span<const CardView> cards) {
    CardSet s = 0;
    for (const CardView& c : cards) s |= cardSet(c.CardType, c.CardValue);
    return s;
}

}  // namespace pelvaro::expert
