#pragma once
#include "match/match_controller.hpp"

namespace pelvaro {

// Plays seat 0 as the computer seats play theirs, through the human's commands: a card is
// selected and then played, and the trump is chosen when he calls it.
class Autoplay {
  public:
    explicit Autoplay(MatchController& match) : match_(match) {}
    // Acts if the human has something to do now; returns whether it did anything.
    bool act();

  private:
    MatchController& match_;
    PairList plan_;
    bool planBuilt_ = false;
};

}  // namespace pelvaro
