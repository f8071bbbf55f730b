#pragma once
// The one way from a match state to an expert: what a seat sees of it.
#include "expert/expert.hpp"
#include "expert/seat_view.hpp"
#include "rules/game_record.hpp"
#include "rules/match_state.hpp"

namespace pelvaro::expert {

Mode modeOf(ModeRules rules);
ModeRules rulesOf(Mode mode);

// The seat's view of the table: its own cards, the cards played (each seat's in order, from
// `record`, the hands won so far, and the hand in progress), the voids shown, the counts, the
// held pile and the record. Nothing of the other seats' cards.
SeatView seatViewOf(const MatchState& state, int seat, const GameRecord& record);

// The caller's view when it names the trump: its seat and its cards.
TrumpView trumpViewOf(const MatchState& state);

// The hint for the human in seat 0, from seat 0's view only: the index in seat 0's list of the
// card the expert would play now (seat 0 must be to play), and the suit it would name as trump
// from the first five cards the human has been shown.
int hintCard(const MatchState& state, const GameRecord& record, Expert& expert);
int32_t hintTrump(const MatchState& state, Expert& expert);

inline CardSet setOf(std::span<const CardView> cards) {
    CardSet s = 0;
    for (const CardView& c : cards) s |= cardSet(c.CardType, c.CardValue);
    return s;
}

}  // namespace pelvaro::expert
