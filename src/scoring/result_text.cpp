/*
 * Compares the two hand counts and returns the matching closing line, a string literal that the
 * caller may keep and must not free.
 */
#include "scoring/result_text.hpp"

namespace pelvaro {

const char* gameResultText(int userHandCount, int opponentHandCount, bool courtWording) {
    constexpr int kAllHands = 13;
    if (userHandCount > opponentHandCount) {
        if (userHandCount != kAllHands) return "Congratulations! You won the Game.";
        return courtWording ? "Congratulations! You won the Game. And given 52 Court to opponent player."
                            : "Congratulations! You won the Game. And given 52 Coat to opponent player.";
    }
    if (opponentHandCount > userHandCount) {
        if (opponentHandCount != kAllHands) return "Oops! You lose the Game.";
        return courtWording ? "Oops! You lose the Game with 52 Court."
                            : "Oops! You lose the Game with 52 Coat.";
    }
    // Reached only on equal counts, such as 6 and 6 with one hand still held.
    return "Game Drawn.";
}

}  // namespace pelvaro
