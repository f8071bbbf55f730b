// Bad input to the real program: one clear line on standard error, nothing on standard output,
// exit status 2 for a bad command line and a non-zero one where the program cannot go on, and
// nothing half-written left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with `args` and the environment changed by `env`: "NAME=value" sets,
// "NAME" unsets.
Outcome runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const fs::path& dir) {
    const fs::path outPath = dir / "stdout", errPath = dir / "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const std::string& e : env) {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv{const_cast<char*>(PELVARO_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(60);  // a program that hangs on bad input fails the test instead of stalling it
        execv(PELVARO_BINARY, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(outPath), slurp(errPath)};
}

TEST(AppBadInput, OneClearLineAndAnExitStatus) {
    const fs::path dir = fs::temp_directory_path() / ("pelvaro-bad-input-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "existingDir");
    fs::permissions(dir, fs::perms::owner_all);  // fit to serve as a runtime directory
    std::ofstream(dir / "aFile") << "x";
    const std::string missing = (dir / "missing" / "trace.jsonl").string();
    const std::string existingDir = (dir / "existingDir").string();
    const std::string shots = (dir / "shots").string();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;                            // 2: a bad command line; 1: the program cannot go on
        std::vector<std::string> env = {};     // environment changes
        std::vector<std::string> absent = {};  // paths that must not exist afterwards
    };
    const Case kCases[] = {
        {"unknown flag", {"--bogus"}, 2},
        {"unknown word", {"nonsense"}, 2},
        {"unknown option of a subcommand", {"simulate", "--mode", "all", "--games", "1", "--bogus"}, 2},
        {"size that is not WxH", {"--size", "garbage"}, 2},
        {"size too small to lay out", {"--size", "100x100"}, 2},
        {"unknown mode", {"--mode", "unknown"}, 2},
        {"negative window seed", {"--seed", "-1"}, 2},
        {"negative frame count", {"--bench-frames", "-1"}, 2},
        {"simulate without a mode", {"simulate", "--games", "3"}, 2},
        {"simulate, unknown mode", {"simulate", "--mode", "unknown", "--games", "1"}, 2},
        {"simulate, games 0", {"simulate", "--mode", "all", "--games", "0"}, 2},
        {"simulate, games -3", {"simulate", "--mode", "all", "--games", "-3"}, 2},
        {"simulate, games abc", {"simulate", "--mode", "all", "--games", "abc"}, 2},
        {"simulate, seed abc", {"simulate", "--mode", "all", "--games", "1", "--seed", "abc"}, 2},
        {"simulate, seed -1", {"simulate", "--mode", "all", "--games", "1", "--seed", "-1"}, 2},
        {"simulate, jobs 0", {"simulate", "--mode", "all", "--games", "1", "--jobs", "0"}, 2},
        {"simulate, more jobs than threads can start",
         {"simulate", "--mode", "all", "--games", "200000", "--jobs", "200000"},
         2},
        {"simulate, trace into a missing directory",
         {"simulate", "--mode", "all", "--games", "5", "--trace", missing},
         2,
         {},
         {missing, missing + ".partial"}},
        {"simulate, trace onto a directory",
         {"simulate", "--mode", "all", "--games", "5", "--trace", existingDir},
         2,
         {},
         {existingDir + ".partial"}},
        {"storm, seconds abc", {"storm", "--seconds", "abc"}, 2},
        {"storm, seconds 0", {"storm", "--seconds", "0"}, 2},
        {"storm, seconds -1", {"storm", "--seconds", "-1"}, 2},
        {"storm, seconds nan", {"storm", "--seconds", "nan"}, 2},
        {"storm, events 0", {"storm", "--events", "0"}, 2},
        {"storm, seed abc", {"storm", "--seed", "abc"}, 2},
        {"storm, an event list that is not there", {"storm", "--replay", missing}, 2},
        {"screenshots with a font that is not there",
         {"--screenshot", shots},
         1,
         {"PELVARO_FONT=/nonexistent/font.ttf", "SDL_VIDEODRIVER=offscreen"},
         {shots}},
        {"the window with no display", {}, 1, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}},
        // Unset or empty, the variable names no driver: SDL may fall back to one that shows
        // nothing, which must not run on unseen. (A runtime directory keeps the Wayland
        // client's own complaint out of the output.)
        {"the window with no display and no driver named", {}, 1,
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + dir.string()}},
        {"the window with no display and SDL_VIDEODRIVER empty", {}, 1,
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR=" + dir.string()}},
        {"screenshots into a directory under a file",
         {"--screenshot", (dir / "aFile" / "shots").string()},
         1,
         {"SDL_VIDEODRIVER=offscreen"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome o = runProgram(c.args, c.env, dir);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("pelvaro", 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
        for (const std::string& p : c.absent) EXPECT_FALSE(fs::exists(p)) << p << " was left behind";
    }
    fs::remove_all(dir);
}

}  // namespace
