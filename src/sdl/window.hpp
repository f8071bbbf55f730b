#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pelvaro {

struct WindowOptions {
    int width = 1280, height = 720;  // the logical screen
    std::optional<uint64_t> seed;    // a reproducible game
    int startScreen = 0;
    int benchFrames = 0;            // > 0: draw this many frames of the busiest table, report timings, exit
    std::filesystem::path dataDir;  // where the games are kept; empty: the XDG data folder
    bool save = true;               // false: nothing is kept
};

// Opens the window and runs until the player quits; returns the process exit status.
int runWindow(const WindowOptions& options);

struct ScreenshotOptions {
    std::string directory;
    uint64_t seed = 1;
    int screen = 2;  // the game screen to play: 1, 2 or 3
    int width = 1280, height = 720;
    std::filesystem::path dataDir;  // the games played are kept here; empty: in a folder removed after
};

// Plays a seeded game under the offscreen driver and writes PNGs of its key moments.
int runScreenshots(const ScreenshotOptions& options);

}  // namespace pelvaro
