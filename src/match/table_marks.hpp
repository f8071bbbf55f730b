#pragma once
#include "match/game_table.hpp"
#include "runtime/scene.hpp"

namespace pelvaro {

// What the table shows besides the game's own fields: the turn ring and prompt, the piles'
// stacks, the hand-count wording, the final score line and the trump caller. The controller
// calls these when what they show changes; each writes scene state only.

// The ring behind `seat`'s avatar (-1: nobody's turn); the prompt while the human is to play.
// `shown` is the seat they show now (-2: unknown); only what differs is touched, as this runs
// on every turn of every simulated game.
void showTurn(Scene& scene, const GameTable& t, int shown, int seat);
// A side's count wording ("1 hand", "2 hands") and the stack of backs on its pile, from
// `shown` hands (-1: unknown) to `hands`.
void showSideHands(Scene& scene, const GameTable& t, bool ownSide, int shown, int hands);
// The counts under the result text; the hands held for nobody when there are any.
void showFinalScore(Scene& scene, const GameTable& t, int ownSide, int opponents, int heldForNobody);
// Who called the trump, under the trump's symbol (-1: nobody yet).
void showTrumpCaller(Scene& scene, const GameTable& t, int seat);

// How the table names each seat: "You", "East", "Partner", "West".
const char* seatName(int seat);

}  // namespace pelvaro
