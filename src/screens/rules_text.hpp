#pragma once

namespace pelvaro {

inline constexpr const char* kRulesText =
    "You sit at the bottom and play with your partner at the top against the two players at the sides.\n"
    "Every game uses one pack: each player gets 13 cards and all 13 tricks (hands) are played.\n"
    "\n"
    "The draw: four spades are dealt face up; the highest makes its player the trump caller.\n"
    "The trump caller looks at his first five cards and names the trump suit (the hukam, or rung).\n"
    "The caller leads the first hand; after that, whoever wins a hand leads the next.\n"
    "You must follow the suit that was led if you can; otherwise play any card, a trump included.\n"
    "A hand goes to the highest trump in it, or else to the highest card of the suit led.\n"
    "\n"
    "Single Sir: every hand counts at once for the side that won it.\n"
    "Double Sir: won hands wait on a pile. When one player wins two hands in a row, his side\n"
    "takes the whole pile. The first hand of a game never counts towards a pair.\n"
    "Ace Rule: like Double Sir, but a hand won with an ace never completes a pair, and the first\n"
    "hand starts a pair only when it is won with an ace.\n"
    "\n"
    "The side with more hands wins. Taking all 13 hands is a 52 Coat.";

}  // namespace pelvaro
