// The offscreen screenshots: every moment is written and shows a real picture; a directory
// that cannot take them gets nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "sdl/window.hpp"

using namespace pelvaro;
namespace fs = std::filesystem;

namespace {
// Only names a path and clears it; the directory itself is not created, so a caller that needs it
// must make it. The process id keeps test runs going at the same time apart.
fs::path freshDirectory(const char* tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("pelvaro-" + std::string(tag) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    return dir;
}

// Sorted because directory iteration has no fixed order. A directory that cannot be opened sets ec
// and gives an empty list instead of throwing.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Distinct colours over a coarse grid: a blank or one-colour picture has very few.
size_t colours(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // Zero colours fails the caller's threshold, so an unreadable picture counts as a blank one.
    if (!loaded) return 0;
    // Four bytes a pixel, whatever the PNG held, lets each pixel be read as one uint32_t.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::set<uint32_t> seen;
    // A 960x540 shot gives 240 * 135 = 32400 samples. Rows step by pitch / 4, not by w, since
    // pitch is in bytes and may include padding.
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4)
            seen.insert(
                static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)]);
    SDL_FreeSurface(s);
    return seen.size();
}
}  // namespace

TEST(SdlScreenshots, EveryMomentIsWrittenAndShowsAPicture) {
    const fs::path dir = freshDirectory("shots");
    ScreenshotOptions o;
    o.directory = dir.string();
    o.seed = 1;
    o.screen = 2;
    o.width = 960;
    o.height = 540;
    ASSERT_EQ(runScreenshots(o), 0);
    const std::vector<std::string> expected = {
        "01-start-screen.png", "02-rules.png",         "03-draw.png",
        "04-trump-popup.png",  "05-hand-laid-out.png", "06-hand-in-progress.png",
        "07-collection.png",   "08-result.png",        "09-last-hand.png",
        "10-settings.png",     "11-statistics.png"};
    // Compares whole lists, so an extra file fails as well as a missing one.
    EXPECT_EQ(filesIn(dir), expected);
    for (const std::string& name : expected) EXPECT_GT(colours(dir / name), 300u) << name;
    fs::remove_all(dir);
}

TEST(SdlScreenshots, AnUnwritableDirectoryGetsNothing) {
    const fs::path base = freshDirectory("blocked");
    fs::create_directories(base);
    // A plain file as the parent blocks the path even for root, whom permission bits would not
    // stop.
    std::ofstream(base / "file") << "not a directory";
    ScreenshotOptions o;
    o.directory = (base / "file" / "shots").string();
    EXPECT_NE(runScreenshots(o), 0);
    EXPECT_EQ(filesIn(base), std::vector<std::string>{"file"});
    fs::remove_all(base);
}
