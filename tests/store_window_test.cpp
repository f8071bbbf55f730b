// The window's records: the choices kept by one run are in force when the next builds its first
// screen, and --no-save keeps nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "match/match_controller.hpp"
#include "sdl/game_records.hpp"
#include "sdl/session.hpp"

namespace pelvaro {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Session> openWith(WindowRecords& records, int screen) {
    SessionOptions o;
    o.width = o.windowWidth = 640;
    o.height = o.windowHeight = 360;
    o.software = true;
    o.hidden = true;
    o.startScreen = screen;
    o.screens = records.screens();
    std::string error;
    auto s = Session::open(o, error);
    EXPECT_TRUE(s) << error;
    if (s) s->platform().echoLog = false;
    return s;
}

TEST(WindowRecords, ChoicesKeptByOneRunAreInForceWhenTheNextBuildsItsFirstScreen) {
    std::random_device rd;
    const fs::path dir =
        fs::temp_directory_path() / ("pelvaro-win-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    {
        WindowRecords records(dir, true, std::nullopt);
        auto s = openWith(records, 0);
        ASSERT_TRUE(s);
        s->runtime().settings.speed = GameSpeed::Fast;
        s->runtime().settings.skipIntro = true;
        records.archive->keepSettings(s->runtime().settings);
    }
    {
        WindowRecords records(dir, true, std::nullopt);
        auto s = openWith(records, 2);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->runtime().settings.speed, GameSpeed::Fast);
        EXPECT_FALSE(s->runtime().settings.sound);
        // The game screen opened at start already skipped its player search.
        const auto* match = s->runtime().find<MatchController>();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->gameState(), 1);
    }
    {
        WindowRecords records(dir, false, std::nullopt);  // --no-save
        auto s = openWith(records, 0);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->runtime().settings.speed, GameSpeed::Normal);
        EXPECT_FALSE(records.archive->keeping());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pelvaro
