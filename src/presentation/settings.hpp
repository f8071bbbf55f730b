#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelvaro {

// How fast the table moves: every delay and duration scales together, never their order.
enum class GameSpeed : uint8_t { Slow, Normal, Fast, Instant };

// The speeds' names, as the command line, the store and the settings panel write them.
inline constexpr std::string_view kSpeedNames[4] = {"slow", "normal", "fast", "instant"};
constexpr std::string_view speedName(GameSpeed speed) { return kSpeedNames[static_cast<int>(speed)]; }
constexpr std::optional<GameSpeed> speedNamed(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (kSpeedNames[i] == name) return GameSpeed(i);
    return std::nullopt;
}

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
