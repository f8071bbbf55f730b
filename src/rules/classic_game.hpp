#pragma once
#include "rules/game_record.hpp"
#include "rules/match_state.hpp"

namespace pelvaro {

// One whole game on the state alone, every seat played the classic way (seat 0 too, as the
// simulator's autoplay plays it). Fills `record` when given one. Returns the final state.
MatchState playClassicGame(ModeRules rules, const Deal& deal, GameRecord* record = nullptr);

}  // namespace pelvaro
