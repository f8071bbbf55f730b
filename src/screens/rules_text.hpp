#pragma once

namespace pelvaro {

inline constexpr const char* kRulesGameTitle = "The game";
inline constexpr const char* kRulesGameText =
    "You sit at the bottom with your partner opposite you at the top; the players on your left "
    "and right are your opponents. One pack, 13 cards each, and all 13 tricks, called hands, "
    "are played out.\n"
    "\n"
    "The draw: each player gets one spade face up. The highest spade makes its player the "
    "trump caller.\n"
    "\n"
    "Five cards each come first. The trump caller looks at his five and names the trump suit, "
    "the hukam (or rung); then the rest of the pack is dealt.\n"
    "\n"
    "The trump caller leads the first hand and the winner of each hand leads the next. Follow "
    "the suit that was led if you can; if you cannot, play any card. A hand goes to the highest "
    "trump in it, or else to the highest card of the suit led. Aces are high.\n"
    "\n"
    "Tap a card to lift it and tap it again to play it. Cards you may not play are greyed out; "
    "trumps are tinted green.\n"
    "\n"
    "The side with more hands wins. Taking all 13 hands is a 52 Coat (in Double Sir, 52 Court).";

inline constexpr const char* kRulesModesTitle = "The three modes";
inline constexpr const char* kRulesModesText =
    "Single Sir: every hand counts at once for the side that won it.\n"
    "\n"
    "Double Sir: won hands wait on a held pile. When one player (not just one side) wins two "
    "hands in a row, his side takes the whole pile. The first hand of a game never starts a "
    "pair, so the earliest take is after the third hand, and after a take a player needs two "
    "new wins in a row. A crown marks the winner of the latest hand. After the last hand, if "
    "two hands have been won since the pile was last taken, the last hand's winner takes the "
    "pile for his side; otherwise the hands left on it count for nobody, so a game can end "
    "drawn.\n"
    "\n"
    "Ace Rule: as Double Sir, but aces change the pairs.\n"
    "\u2022 A win with an ace never completes a pair: the player must win once more, with "
    "another card, to take the pile.\n"
    "\u2022 The first hand starts a pair only when it is won with an ace, and a second-hand "
    "win by the same player does not complete that pair; it starts a new one.\n"
    "\u2022 Two ace wins in a row by one player at the start of a count wipe the count "
    "clean.\n"
    "The end of the game works as in Double Sir.";

}  // namespace pelvaro
