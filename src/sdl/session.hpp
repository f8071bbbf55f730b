#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "presentation/platform.hpp"
#include "runtime/runtime.hpp"
#include "sdl/art.hpp"
#include "sdl/fonts.hpp"
#include "sdl/renderer.hpp"
#include "sdl/sdl_handles.hpp"
#include "sdl/sound.hpp"

namespace pelvaro {

// The desktop's stand-ins: share copies to the clipboard, Rate us opens the store address
// with the desktop's handler (never through a shell) and reports a failure as one,
// advertising is logged; each says so on screen.
class DesktopPlatform : public LocalPlatform {
  public:
    explicit DesktopPlatform(Random random);
    void share(const std::string& title, const std::string& text) override;
    void openUri(const std::string& uri) override;
    void playSound(Sound sound, int volume) override;

    std::function<bool(const std::string&)> openUrl;          // openUrlDirectly unless replaced
    std::function<bool(const std::string&)> copyToClipboard;  // SDL_SetClipboardText unless replaced
    // Where the device has its own share sheet (a browser's Web Share); tried before the clipboard.
    std::function<bool(const std::string& title, const std::string& text)> shareSheet;
    // The latest notice for the screen, handed out once.
    std::string takeNotice() { return std::exchange(notice_, {}); }
    void notify(std::string notice) { notice_ = std::move(notice); }

    SoundOutput sound;  // opened on the first sound asked for

  private:
    std::string notice_;
};

// The game's key for an SDL key, if the game reads it.
std::optional<KeyPress> gameKey(const SDL_Keysym& key);

// Runs without a display unless SDL_VIDEODRIVER names a driver.
void preferOffscreenDriver();

struct SessionOptions {
    int width = 1280, height = 720;         // the logical screen
    int windowWidth = 0, windowHeight = 0;  // 0: the logical size, shrunk to fit the display
    std::optional<uint64_t> seed;
    bool software = false;  // the software renderer (offscreen runs, tests, benchmarks)
    bool hidden = false;
    bool smoothTurns = true;   // software renderer: filter turned images (slower)
    bool needDisplay = false;  // refuse SDL's silent fallback to a driver that shows nothing
    int startScreen = 0;
    Runtime::ScreenFactory screens;  // the game's own screens unless set
};

// One window with its renderer, the game runtime on it and the input that drives it.
class Session {
  public:
    // Empty with one line saying why (no font, no display) when it cannot open.
    static std::unique_ptr<Session> open(const SessionOptions& options, std::string& error);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Runtime& runtime() { return *rt_; }
    DesktopPlatform& platform() { return *platform_; }
    ArtCache& art() { return *art_; }
    SDL_Window* window() { return window_.get(); }

    // Input in window coordinates, as SDL reports the mouse.
    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void backKey(bool down);
    // One SDL event; false when the window is being closed.
    bool handle(const SDL_Event& event);

    // A frame of `elapsed` seconds: the game's frame, then the window's own timers.
    void advance(float elapsed);
    void draw();
    void present() { SDL_RenderPresent(renderer_.get()); }
    // The drawn frame as an RGBA32 surface (the caller frees it), or null.
    SurfacePtr capture();

    // Whether anything shown is moving, so frames must keep coming.
    bool moving() const;
    // Seconds until the next timed step, infinite when none is queued.
    double nextStepIn() const;
    // Where a logical point (y up) lies in window coordinates.
    SDL_FPoint toWindow(float x, float y) const;
    void updateView(bool refresh = true);
    // Textures held for drawing: the art's images and the renderer's shapes and texts.
    size_t cachedTextures() const { return art_->size() + scene_->cachedTextures(); }

  private:
    Session() = default;
    ObjectHandle hitAt(float wx, float wy) const;

    WindowPtr window_;
    RendererPtr renderer_;
    bool videoUp_ = false, ttfUp_ = false;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<Runtime> rt_;
    Overlay overlay_;
    bool releaseBackAfterFrame_ = false;
    float resizeSettle_ = -1;  // seconds until art is repainted after a resize
};

}  // namespace pelvaro
