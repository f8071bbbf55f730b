#pragma once
#include "match/game_table.hpp"
#include "runtime/runtime.hpp"

namespace pelvaro {

// Builds a game screen's objects for a width x height screen.
GameTable buildGameScreen(Runtime& rt, bool heldModes);

}  // namespace pelvaro
