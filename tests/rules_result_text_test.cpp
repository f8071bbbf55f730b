/*
 * Pins the exact sentence shown at the end of a game for a pair of hand counts and the court flag.
 * The counts alone decide between win, loss and draw; the flag merely swaps "Coat" for "Court" in
 * the 13-0 and 0-13 sentences.
 */
#include <gtest/gtest.h>

#include <string>

#include "scoring/result_text.hpp"

namespace pelvaro {
namespace {

TEST(GameResultText, WinLoseDrawWithThe52WordingOnlyForAllThirteen) {
    struct Case {
        int user;
        int opponent;
        bool court;
        const char* expected;
    };
    const Case kCases[] = {
        {13, 0, false, "Congratulations! You won the Game. And given 52 Coat to opponent player."},
        {13, 0, true, "Congratulations! You won the Game. And given 52 Court to opponent player."},
        {7, 6, false, "Congratulations! You won the Game."},
        {7, 6, true, "Congratulations! You won the Game."},
        {0, 13, false, "Oops! You lose the Game with 52 Coat."},
        {0, 13, true, "Oops! You lose the Game with 52 Court."},
        {0, 12, false, "Oops! You lose the Game."},  // one hand still held at the end
        {5, 8, true, "Oops! You lose the Game."},
        {6, 6, false, "Game Drawn."},
        {6, 6, true, "Game Drawn."},
        {0, 0, false, "Game Drawn."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.user) + "-" + std::to_string(c.opponent) + (c.court ? " court" : ""));
        // Compares the characters, since two equal C strings may sit at different addresses. A
        // loss at 0-12 must come out without the 52 wording.
        EXPECT_STREQ(gameResultText(c.user, c.opponent, c.court), c.expected);
    }
}

}  // namespace
}  // namespace pelvaro
