#pragma once
// A whole game on the solver's compact position: a minimal game loop of its own, with the
// classic players' procedure for classic seats and the expert for expert seats. The simulator's
// expert matches and the expert's trump rollouts run on it.
#include <cstdint>

#include "cards/card_view.hpp"
#include "expert/expert.hpp"

namespace pelvaro::expert {

enum class Player : uint8_t { Classic, Expert };

struct TableResult {
    int own = 0, opponents = 0, held = 0;
    int trump = 0;
};

// Plays the game dealt by `pack` (52 cards; seat s holds pack[13 s .. 13 s + 12] in that list
// order) from the caller's trump choice to the last hand. `trump` 0 lets the caller choose;
// experts[s] plays seat s when players[s] is Expert. Seat 0's list is sorted, as the row of the
// human whose place the classic autoplay takes. Every expert is handed only its seat's view.
TableResult playTableGame(Mode mode, const CardView* pack, int caller, int trump, const Player* players,
                          Expert* const* experts);

}  // namespace pelvaro::expert
