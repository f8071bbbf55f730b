#pragma once
#include <cstdio>

#include "match/match_controller.hpp"

namespace pelvaro {

// Writes one line on standard output for each game the window sees end, so a person or a
// script can follow the games: "game over: MODE: RESULT TEXT (own N, opponents M)".
class GameOverLine {
  public:
    // Called after each frame.
    void check(const Runtime& rt) {
        const MatchController* match = rt.find<MatchController>();
        const bool over = match && match->state().phase() == Phase::GameOver;
        if (over && !reported_) {
            std::printf("game over: %s: %s (own %d, opponents %d)\n", match->mode().name,
                        match->state().resultText(), match->state().userHandCount(),
                        match->state().opponentHandCount());
            std::fflush(stdout);
        }
        reported_ = over;
    }

  private:
    bool reported_ = false;
};

}  // namespace pelvaro
