#pragma once
// Playing on in a window session's game, for the window tests.
#include <functional>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "sdl/session.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro::testing {

// Plays with seat 0 on autoplay until `stop` holds, skipping straight to each timed step;
// with `cards` false seat 0 only calls the trump.
inline bool playUntil(Session& s, const std::function<bool(const MatchController&)>& stop,
                      bool cards = true) {
    Runtime& rt = s.runtime();
    auto* match = rt.find<MatchController>();
    Autoplay autoplay(*match);
    HeadlessDriver driver(rt);
    return driver.runUntil(
        [&] {
            if (stop(*match)) return true;
            if (cards || match->awaitingTrumpChoice()) autoplay.act();
            return false;
        },
        400);
}

}  // namespace pelvaro::testing
