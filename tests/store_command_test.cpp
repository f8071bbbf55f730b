// `pelvaro stats` as a user runs it: a fresh folder, games kept by a window run, a corrupt file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StatsCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("pelvaro-stats-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `env`: "NAME=value" entries that replace the program's variables of those names.
    Ran run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        args.insert(args.begin(), PELVARO_BINARY);
        std::vector<std::string> vars(env);
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
                return var.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
            });
            if (!replaced) vars.push_back(var);
        }
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        Ran r;
        if (posix_spawn(&pid, PELVARO_BINARY, &files, nullptr, argv.data(), envp.data()) == 0) {
            int ws = 0;
            waitpid(pid, &ws, 0);
            r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
        }
        posix_spawn_file_actions_destroy(&files);
        r.out = readAll(dir / "out");
        r.err = readAll(dir / "err");
        return r;
    }

    fs::path dir;
};

TEST_F(StatsCommand, AFreshFolderHasNoGamesAndStaysEmpty) {
    const Ran r = run({"stats", "--data-dir", (dir / "fresh").string(), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["all"]["games"], 0);
    for (const char* mode : {"single-sir", "double-sir", "ace-rule"}) EXPECT_EQ(j["modes"][mode]["games"], 0);
    EXPECT_FALSE(fs::exists(dir / "fresh"));
}

TEST_F(StatsCommand, AnEmptyDataFolderIsABadFlag) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"stats", "--data-dir", ""},
                                                 std::vector<std::string>{"--data-dir", "", "--no-save"}}) {
        const Ran r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "pelvaro: --data-dir needs a value (see pelvaro --help)\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(StatsCommand, AWindowThatCannotOpenKeepsNothing) {
    const Ran r = run({}, {"HOME=" + dir.string(), "XDG_DATA_HOME=" + (dir / "data").string(), "DISPLAY=",
                           "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data"));
    EXPECT_FALSE(fs::exists(dir / ".local"));
}

TEST_F(StatsCommand, ReadsTheGamesAWindowRunKept) {
    const fs::path data = dir / "data";
    const Ran shots = run({"--screenshot", (dir / "shots").string(), "--seed", "4", "--mode", "single-sir",
                           "--size", "640x360", "--data-dir", data.string()});
    ASSERT_EQ(shots.status, 0) << shots.err;
    const Ran r = run({"stats", "--data-dir", data.string(), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_GE(j["modes"]["single-sir"]["games"], 1);
    EXPECT_EQ(j["modes"]["double-sir"]["games"], 0);
    const Ran text = run({"--data-dir", data.string(), "stats"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Single Sir"), std::string::npos) << text.out;
}

TEST_F(StatsCommand, ACorruptFileIsMovedAsideWithOneLineAndStatusOne) {
    std::ofstream(dir / "pelvaro.db") << std::string(4096, 'x');
    const Ran r = run({"stats", "--data-dir", dir.string(), "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("moved to pelvaro.db.corrupt-"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "pelvaro.db"));
    bool kept = false;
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
             std::ofstream(d) << "not a folder";
             return d / "inside";
         },
         "pelvaro: Statistics can't be saved: cannot make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = c.prepare(dir / c.name);
        const Ran r = run({"--screenshot", (dir / "shots").string(), "--seed", "4", "--mode", "single-sir",
                           "--size", "640x360", "--data-dir", data.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        size_t lines = 0;
        for (size_t at = r.err.find("pelvaro: "); at != std::string::npos;
             at = r.err.find("pelvaro: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(dir / "shots" / "08-result.png"));
        fs::remove_all(dir / "shots");
    }
}

}  // namespace
