#pragma once

namespace pelvaro {

// The end-of-game line for the human's side (userHandCount) against the opponents. A side that
// takes all 13 hands gets the "52 Coat" wording; DoubleSir says "52 Court" (courtWording).
// Hands still held at the end count for neither side, so u == o is a draw.
const char* gameResultText(int userHandCount, int opponentHandCount, bool courtWording);

}  // namespace pelvaro
