#pragma once
#include <cstdint>
#include <memory>

#include "match/match_controller.hpp"
#include "runtime/headless.hpp"
#include "sim/autoplay.hpp"

namespace pelvaro {

// One game screen on a headless runtime with seat 0 on autoplay, playing games in a row
// through the result popup's play-again button, as a person would.
class GameSession {
  public:
    // screen: 1 SingleSir, 2 DoubleSir, 3 AceRule.
    GameSession(int screen, uint64_t seed, uint64_t firstGame, GameSpeed speed = GameSpeed::Normal);
    ~GameSession();

    struct Result {
        int userHandCount = 0, opponentHandCount = 0, unAssignHandCount = 0;
        const char* text = "";
        double tableSeconds = 0;  // from the countdown to the result, on the game's clock
    };
    // Plays game `game` to its result popup. The game's random numbers come from
    // gameSeed(seed, game) from the end of the player search on.
    Result play(uint64_t game, MatchObserver* observer = nullptr);

    MatchController& match() { return *match_; }
    Runtime& runtime() { return *rt_; }
    LocalPlatform& platform() { return platform_; }

  private:
    struct EndWatch;
    LocalPlatform platform_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<HeadlessDriver> driver_;
    MatchController* match_ = nullptr;
    std::unique_ptr<Autoplay> autoplay_;
    uint64_t seed_;
    bool firstGame_ = true;
};

}  // namespace pelvaro
