#pragma once
#include "match/match_controller.hpp"

namespace pelvaro {

// Plays seat 0 as the computer seats play theirs, but only through the human's input paths:
// two presses on a card of the row, and a suit button when he calls the trump.
class Autoplay {
  public:
    Autoplay(Runtime& rt, const MatchController& match) : rt_(rt), match_(match) {}
    // Acts if the human has something to do now; returns whether it pressed anything.
    bool act();

  private:
    Runtime& rt_;
    const MatchController& match_;
    PairList plan_;
    bool planBuilt_ = false;
};

}  // namespace pelvaro
