// The window changing size: the view follows every size, told or not, and what a size needed
// is let go once the window has settled.
#include <gtest/gtest.h>

#include "sdl/session.hpp"

using namespace pelvaro;

namespace {

std::unique_ptr<Session> openGame() {
    SessionOptions o;
    o.windowWidth = 1000;
    o.windowHeight = 700;
    o.software = true;
    o.hidden = true;
    o.seed = 5;
    o.startScreen = 2;
    std::string error;
    auto s = Session::open(o, error);
    EXPECT_TRUE(s) << error;
    if (s) s->platform().echoLog = false;
    return s;
}

void frames(Session& s, int n, bool events = true) {
    for (int i = 0; i < n; ++i) {
        SDL_Event e;
        while (events && SDL_PollEvent(&e)) s.handle(e);
        s.advance(1.0f / 60);
        s.draw();
    }
}

}  // namespace

// The frame covers the window whatever its size: a window system that resizes without an
// event (X with no window manager, after F11) must not leave the view cropped or zoomed.
TEST(SdlResize, TheViewFollowsEverySizeEvenWithoutAnEvent) {
    auto s = openGame();
    ASSERT_TRUE(s);
    for (bool events : {true, false}) {
        for (const auto& [w, h] : {std::pair{1600, 900}, {640, 700}, {1000, 400}, {1000, 700}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (events ? "" : ", no event"));
            SDL_SetWindowSize(s->window(), w, h);
            if (!events) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            frames(*s, 2, events);
            const SurfacePtr shot = s->capture();
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->w, w);
            EXPECT_EQ(shot->h, h);
        }
    }
}

// A drag through many sizes, back to the size it started at: every intermediate size's
// textures go again, and the window holds what a twin that was never resized holds.
TEST(SdlResize, ADragThroughManySizesLeavesNothingBehind) {
    auto dragged = openGame(), still = openGame();
    ASSERT_TRUE(dragged && still);
    for (int i = 0; i < 40; ++i) {
        SDL_SetWindowSize(dragged->window(), 700 + 13 * i, 500 + 7 * i);
        frames(*dragged, 1);
        frames(*still, 1);
    }
    EXPECT_GT(dragged->cachedTextures(), 2 * still->cachedTextures()) << "the drag made nothing new";
    SDL_SetWindowSize(dragged->window(), 1000, 700);
    frames(*dragged, 400);
    frames(*still, 400);
    EXPECT_EQ(dragged->cachedTextures(), still->cachedTextures());
}
