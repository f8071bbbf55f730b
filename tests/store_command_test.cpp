// `pelvaro stats` as a user runs it: a fresh folder, games kept by a window run, a corrupt file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;

using program::Outcome;

// Starts the program as a separate run for each check and judges it by exit status, its two output
// streams and the files it leaves on disk. The fixture hands each test a new folder and removes it
// afterwards, so nothing carries over from one test to the next. Tests that need stored games
// first make a screenshot run on a data folder and then point a second run at the same folder. The
// tests on bad files plant them before the run and look afterwards at where they went.
class StatsCommand : public ::testing::Test {
  protected:
    void SetUp() override { dir = program::freshDir("stats"); }
    void TearDown() override { fs::remove_all(dir); }
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        return program::run(args, dir, env);
    }
    static std::string readAll(const fs::path& p) { return program::slurp(p); }

    fs::path dir;
};

TEST_F(StatsCommand, AFreshFolderHasNoGamesAndStaysEmpty) {
    // The folder is named but not made here, so the last check can tell whether merely reading
    // statistics creates it.
    const Outcome r = run({"stats", "--data-dir", (dir / "fresh").string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["all"]["games"], 0);
    for (const char* mode : {"single-sir", "double-sir", "ace-rule"}) EXPECT_EQ(j["modes"][mode]["games"], 0);
    EXPECT_FALSE(fs::exists(dir / "fresh"));
}

TEST_F(StatsCommand, AWindowThatCannotOpenKeepsNothing) {
    // The x11 driver is forced while neither display variable has a value, so SDL has no window to
    // open. Both places the data could land, the XDG folder and .local under HOME, must stay
    // absent.
    const Outcome r = run({}, {"HOME=" + dir.string(), "XDG_DATA_HOME=" + (dir / "data").string(), "DISPLAY",
                               "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / ".local"));
}

TEST_F(StatsCommand, ReadsTheGamesAWindowRunKept) {
    const fs::path data = dir / "data";
    const Outcome shots = run({"--screenshot", (dir / "shots").string(), "--seed", "4", "--mode",
                               "single-sir", "--size", "640x360", "--data-dir", data.string()});
    ASSERT_EQ(shots.status, 0) << shots.err;
    const Outcome r = run({"stats", "--data-dir", data.string(), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // At least one game, since the run may finish more than one; the other mode was not played, so
    // its count is exact.
    EXPECT_GE(j["modes"]["single-sir"]["games"], 1);
    EXPECT_EQ(j["modes"]["double-sir"]["games"], 0);
    const Outcome text = run({"stats", "--data-dir", data.string()});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Single Sir"), std::string::npos) << text.out;
}

TEST_F(StatsCommand, ACorruptFileIsMovedAsideWithOneLineAndStatusOne) {
    // The temporary stream closes at the end of this statement, so all 4096 bytes are on disk
    // before the program starts.
    std::ofstream(dir / "pelvaro.db") << std::string(4096, 'x');
    const Outcome r = run({"stats", "--data-dir", dir.string(), "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("moved to pelvaro.db.corrupt-"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "pelvaro.db"));
    bool kept = false;
    // The end of the new name is not fixed, so the file is found by its prefix: rfind with
    // position 0 matches only at the start. Without a match, kept stays false.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("pelvaro.db.corrupt-", 0) == 0)
            kept = readAll(e.path()) == std::string(4096, 'x');
    EXPECT_TRUE(kept);
}

// A window run whose data folder cannot be used plays all the same, with one line saying why.
TEST_F(StatsCommand, AWindowRunPlaysOnWhenItsFolderCannotBeUsed) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> prepare;  // makes the data folder, returns it
        const char* said;
    };
    const Case cases[] = {
        {"a corrupt file",
         [](const fs::path& d) {
             fs::create_directories(d);
             std::ofstream(d / "pelvaro.db") << std::string(2048, '!');
             return d;
         },
         "pelvaro: Statistics file unreadable: moved to pelvaro.db.corrupt-"},
        {"a file where the folder should be",
         [](const fs::path& d) {
             // A regular file now holds the name, so making a folder beneath it has to fail.
             std::ofstream(d) << "not a folder";
             return d / "inside";
         },
         "pelvaro: Statistics can't be saved: cannot make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = c.prepare(dir / c.name);
        const Outcome r = run({"--screenshot", (dir / "shots").string(), "--seed", "4", "--mode",
                               "single-sir", "--size", "640x360", "--data-dir", data.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        // Counts each "pelvaro: " in the error output. The file name pelvaro.db inside the first
        // message has no colon and is not counted.
        size_t lines = 0;
        for (size_t at = r.err.find("pelvaro: "); at != std::string::npos;
             at = r.err.find("pelvaro: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(dir / "shots" / "08-result.png"));
        // Otherwise the next case could pass on the pictures left by this one.
        fs::remove_all(dir / "shots");
    }
}

}  // namespace
