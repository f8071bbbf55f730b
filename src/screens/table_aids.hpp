#pragma once
#include "match/game_table.hpp"
#include "runtime/runtime.hpp"

namespace pelvaro {

// Adds the table aids to a built game screen and fills their fields of `table`: the line that
// names each hand's winner, the last-hand button and view, and the hands so far beside the
// leave-game view. All hidden; the controller shows them.
void addTableAids(Runtime& rt, GameTable& table);

}  // namespace pelvaro
