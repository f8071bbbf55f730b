// Bad input to the real program: one clear line on standard error, nothing on standard output,
// exit status 2 for a bad command line and a non-zero one where the program cannot go on, and
// nothing half-written left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "run_program.hpp"

namespace {

using program::Stdout;
namespace fs = std::filesystem;

// Every row of the table starts the program afresh in one shared scratch folder and then meets the
// same checks, so a new kind of bad input needs only a new row. The fixtures come first because
// the rows hold their paths as finished strings. The checks are EXPECTs, so one failing row does
// not keep the later ones from running.
TEST(AppBadInput, OneClearLineAndAnExitStatus) {
    const fs::path dir = program::freshDir("bad-input");
    fs::create_directories(dir / "existingDir");
    // permissions() replaces the mode by default, so the folder ends at 0700 whatever the umask
    // gave it.
    fs::permissions(dir, fs::perms::owner_all);  // fit to serve as a runtime directory
    // The temporary stream closes at the end of the statement, so the byte is on file before any
    // program runs. As a plain file, aFile cannot have a folder made beneath it, which is what the
    // aFile/shots row relies on.
    std::ofstream(dir / "aFile") << "x";
    // A binary file, with a terminal escape that would clear the screen if echoed.
    std::ofstream(dir / "binary", std::ios::binary)
        << std::string("restart 1280 720 1 full\n\x1b[2J\0\x7f", 30);
    const std::string binary = (dir / "binary").string(), fifo = (dir / "fifo").string();
    // Nothing here ever opens the other end, so a program that simply opened this FIFO for reading
    // would block instead of reporting an error. An ASSERT, because the FIFO rows mean nothing
    // without it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The parent folder is never made, so the path fails both as a trace to write and as an event
    // list to read.
    const std::string missing = (dir / "missing" / "trace.jsonl").string();
    const std::string existingDir = (dir / "existingDir").string();
    // Not created here: if it exists after a row, the program made it.
    const std::string shots = (dir / "shots").string();

    // An aggregate whose later fields have defaults, so most rows stop at the status. Fields are
    // filled in order, so a row that sets only `to` must still write {} for `env` and `absent`.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;                            // 2: a bad command line; 1: the program cannot go on
        // "NAME=value" sets a variable and a bare "NAME" unsets it. "SDL_VIDEODRIVER=" therefore
        // means set but empty, a different case from "SDL_VIDEODRIVER".
        std::vector<std::string> env = {};     // environment changes
        std::vector<std::string> absent = {};  // paths that must not exist afterwards
        Stdout to = Stdout::File;
    };
    // Lets the font rows run without a display, so that the font is what stops them.
    const std::vector<std::string> offscreen = {"SDL_VIDEODRIVER=offscreen"};
    // A complete, valid command by itself, so a row built on it fails only through what it adds or
    // where its output goes.
    const std::vector<std::string> sim = {"simulate", "--mode", "single-sir", "--games", "5"};
    // Works on a copy, leaving `sim` intact for the next row: simWith({"--seed", ""}) gives the
    // five games plus an empty seed.
    auto simWith = [&](std::vector<std::string> more) {
        std::vector<std::string> a = sim;
        a.insert(a.end(), more.begin(), more.end());
        return a;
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
         {missing}},
        {"simulate, trace onto a directory",
         {"simulate", "--mode", "all", "--games", "5", "--trace", existingDir},
         2},
        {"stats, an empty data folder", {"stats", "--data-dir", ""}, 2},
        {"the window, an empty data folder", {"--data-dir", "", "--no-save"}, 2},
        {"stats after the window's data folder", {"--data-dir", existingDir, "stats"}, 2},
        {"stats, unknown flag", {"stats", "--csv"}, 2},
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

        // A window option before a subcommand would be dropped without a word.
        {"window seed before simulate",
         {"--seed", "5", "simulate", "--mode", "single-sir", "--games", "10"},
         2},
        {"bad window seed before simulate",
         {"--seed", "abc", "simulate", "--mode", "all", "--games", "1"},
         2},
        {"window size before storm", {"--size", "1x1", "storm", "--events", "5"}, 2},
        {"size past the range of int", {"--size", "4294968576x4294967996"}, 2},
        {"empty window seed", {"--seed", ""}, 2},
        {"simulate, empty seed", simWith({"--seed", ""}), 2},
        {"simulate, empty trace name", simWith({"--trace", ""}), 2},
        {"storm, empty seed", {"storm", "--seed", ""}, 2},
        {"storm, seconds too small to run an event", {"storm", "--seconds", "1e-300"}, 2},
        {"storm, replay of a directory", {"storm", "--replay", existingDir}, 2},
        {"storm, replay of a binary file", {"storm", "--replay", binary}, 2},
        {"storm, replay of a FIFO", {"storm", "--replay", fifo}, 2},
        {"frame count past what a run can keep", {"--bench-frames", "2147483647"}, 2},
        {"font that is a device",
         {"--screenshot", shots},
         1,
         {"PELVARO_FONT=/dev/zero", offscreen[0]},
         {shots}},
        {"font that is a FIFO", {"--screenshot", shots}, 1, {"PELVARO_FONT=" + fifo, offscreen[0]}, {shots}},

        // Output that cannot be written is a failure.
        {"help to a full device", {"--help"}, 1, {}, {}, Stdout::Full},
        {"simulate's summary to a full device", simWith({"--seed", "1"}), 1, {}, {}, Stdout::Full},
        {"trace on standard output, a full device",
         simWith({"--seed", "1", "--trace", "-"}),
         1,
         {},
         {},
         Stdout::Full},
        {"trace straight to a full device", simWith({"--seed", "1", "--trace", "/dev/full"}), 1},
        {"storm's summary to a full device",
         {"storm", "--events", "30", "--seed", "1"},
         1,
         {},
         {},
         Stdout::Full},
        {"summary into a closed pipe, SIGPIPE ignored",
         simWith({"--seed", "1"}),
         1,
         {},
         {},
         Stdout::ClosedPipe},
        {"trace into a closed pipe, SIGPIPE ignored",
         {"simulate", "--mode", "all", "--games", "2000", "--seed", "1", "--trace", "-"},
         1,
         {},
         {},
         Stdout::ClosedPipe},
    };
    for (const Case& c : kCases) {
        // The checks below are the same lines for every row; this puts the row's name into each
        // failure message.
        SCOPED_TRACE(c.name);
        // Output from an earlier row must not be taken for this one's. Removing a file that is not
        // there is no error.
        fs::remove(dir / "stdout");
        const program::Outcome o = program::run(c.args, dir, c.env, c.to);
        EXPECT_EQ(o.status, c.status) << o.err;
        // Counts line ends: a message without its final newline gives 0 and a two-line message
        // gives 2, and both fail.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(o.err.rfind("pelvaro", 0), 0u) << o.err;
        // Only printable ASCII and the newline pass. The escape byte (27) in the binary file's
        // text fails if echoed, and so does any byte above 126, whether char is signed or not.
        EXPECT_TRUE(std::all_of(o.err.begin(), o.err.end(), [](char ch) {
            return ch == '\n' || (ch >= ' ' && ch <= '~');
        })) << "a byte that is not text on standard error";
        EXPECT_EQ(o.out, "");
        for (const std::string& p : c.absent) EXPECT_FALSE(fs::exists(p)) << p << " was left behind";
        // No fixture has a name starting with a dot, so such an entry came from the program. The
        // walk goes into subfolders because existingDir is itself given as a trace target.
        for (const auto& e : fs::recursive_directory_iterator(dir))  // a temporary trace file
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " was left behind";
    }
    // Reached even when EXPECTs have failed; only a failed ASSERT above leaves the folder behind.
    fs::remove_all(dir);
}

}  // namespace
