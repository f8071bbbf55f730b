#pragma once
#include <cstdint>

namespace pelvaro {

// How fast the table moves: every delay and duration scales together, never their order.
enum class GameSpeed : uint8_t { Slow, Normal, Fast, Instant };

// The player's choices. Every default leaves the game exactly as it plays without them.
struct GameSettings {
    GameSpeed speed = GameSpeed::Normal;
    bool skipIntro = false;       // no player search and no countdown before a game
    bool autoPlayForced = false;  // the human's only playable card is played for him
    bool tableAids = false;       // a line naming each hand's winner, and the last-hand button
    bool sound = false;
    int volume = 70;  // 0..100
    // Difficulty: the expert computer players instead of the classic ones.
    bool expertOpponents = false;
    bool expertPartner = false;
};

}  // namespace pelvaro
