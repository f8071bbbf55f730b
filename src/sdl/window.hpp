#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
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

class Runtime;
class Session;

// One pass of the window: its events, the game's frame and the drawing. The desktop calls it
// in a loop; the browser calls it once an animation frame, since a page must never block.
class FrameLoop {
  public:
    explicit FrameLoop(Session& session) : session_(session) {}
    // `paced`: sleep while nothing moves and hold to 60 Hz (the browser paces its own frames).
    // False once the player has quit or the window is closed.
    bool frame(bool paced);
    uint64_t framesDrawn() const { return drawn_; }
    std::function<void(Runtime&)> afterAdvance;  // once a frame, after the game's frame
    bool warm() const { return warm_; }  // all the art is painted

  private:
    Session& session_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    bool warm_ = false, first_ = true;
    uint64_t drawn_ = 0;
};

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
