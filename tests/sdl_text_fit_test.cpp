// The result text's lines: broken only between sentences, shrunk rather than split.
#include <gtest/gtest.h>

#include "sdl/text_fit.hpp"

namespace pelvaro {
namespace {

TEST(TextFit, BreaksOnlyBetweenSentencesAndShrinksALineTooLong) {
    const auto tenPerChar = [](const std::string& s) { return 10.0f * float(s.size()); };
    struct Case {
        const char* text;
        float width;
        const char* lines;
        float scale;
    };
    const Case kCases[] = {
        {"Game Drawn.", 580, "Game Drawn.", 1},
        {"Oops! You lose the Game with 52 Court.", 580, "Oops! You lose the Game with 52 Court.", 1},
        // Two sentences that do not fit together: one a line; the longer one shrinks to fit.
        {"Congratulations! You won the Game. And given 52 Court to opponent player.", 350,
         "Congratulations! You won the Game.\nAnd given 52 Court to opponent player.", 350.0f / 380},
        // Sentences join while they fit.
        {"A b. C d. Eeeeeeeeeeeeeee.", 100, "A b. C d.\nEeeeeeeeeeeeeee.", 100.0f / 160},
        // A dot inside a sentence, or at the very end, is no break.
        {"Score 6.5 of 13.", 50, "Score 6.5 of 13.", 50.0f / 160},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const FittedText fit = fitBetweenSentences(c.text, c.width, tenPerChar);
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
    }
}

}  // namespace
}  // namespace pelvaro
