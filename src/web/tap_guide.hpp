#pragma once
#include "match/match_controller.hpp"
#include "play/computer_player.hpp"
#include "rules/match_state.hpp"

namespace pelvaro {

// Says where the human would tap next to play seat 0 as the computer seats play theirs, so a
// browser test can play a whole game through real taps on the page. It only reads the table.
class TapGuide {
  public:
    // The object to tap now (a card of the row, twice, or a suit button), or none.
    ObjectHandle next(const MatchController& match);
    // A logical point on `target` where a tap reaches it rather than whatever overlaps it.
    static bool tapPoint(const Runtime& rt, ObjectHandle target, float& x, float& y);

  private:
    PairList plan_;
    bool planBuilt_ = false;
    ObjectHandle pending_;
    CardView pendingCard_{};
};

}  // namespace pelvaro
