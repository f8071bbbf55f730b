/*
 * Holds the words of the rules page as two pairs of heading and body, one for the game and one for
 * its modes. buildRulesScreen sets each pair as a column of its own, side by side on one page. The
 * text only describes the play and drives none of it, so a change to the rules has to be made here
 * as well.
 */
#pragma once

namespace pelvaro {

inline constexpr const char* kRulesGameTitle = "The game";
// The compiler joins the pieces with nothing between them, so a piece that stops in mid-sentence
// has to end in a space. Paragraphs carry no line breaks of their own: the label wraps them to the
// column width.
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
// Each bullet is a character in the text after a single line break, so bullets sit closer together
// than paragraphs. In Double Sir hand 1 is not counted, so one player's wins in hands 2 and 3 are
// the first that can take the pile, which then holds three hands.
inline constexpr const char* kRulesModesText =
    "Single Sir: every hand counts at once for the side that won it.\n"
    "\n"
    "Double Sir: won hands wait on a held pile. From the second hand on, each hand's winner is "
    "counted. When one player (not just one side) wins two counted hands in a row, his side "
    "takes the whole pile and the count starts again, so the earliest take is after the third "
    "hand. A crown marks the winner of the latest hand. After the last hand, if two hands have "
    "been counted since the last take, the last hand's winner takes the pile for his side, "
    "whoever won the one before; otherwise the hands left on it count for nobody, so a game "
    "can end drawn.\n"
    "\n"
    "Ace Rule: as Double Sir, but aces change the count.\n"
    "\u2022 The first hand is counted only when it is won with an ace.\n"
    "\u2022 A win with an ace never completes a pair: the player must win once more, with "
    "another card, to take the pile.\n"
    "\u2022 When the count is fresh (at the start, or just after a take), two ace wins in a "
    "row by one player wipe it clean.\n"
    "\u2022 A first-hand ace win followed by a second-hand win of the same player counts only "
    "the second: nobody takes the pile after two hands.\n"
    "After the last hand, if two wins are on the count, the last hand's winner takes the pile "
    "for his side, even with an ace; otherwise the hands left count for nobody.";

}  // namespace pelvaro
