// What the program does with the file --trace names, and how SIGINT and SIGTERM end its long
// runs: the old file is intact or wholly replaced, never lost; an interrupted run says what it
// did and leaves nothing half-written.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "run_program.hpp"

namespace {

using program::Outcome;
namespace fs = std::filesystem;

const std::vector<std::string> kSim = {"simulate", "--mode", "double-sir", "--games", "20", "--seed", "4"};

std::vector<std::string> simTo(const std::string& trace) {
    std::vector<std::string> a = kSim;
    a.insert(a.end(), {"--trace", trace});
    return a;
}

size_t lineCount(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

// Names in `dir` other than the ones given: what a run left behind.
std::vector<std::string> strays(const fs::path& dir, std::vector<std::string> known) {
    known.insert(known.end(), {"stdout", "stderr"});
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir))
        if (std::find(known.begin(), known.end(), e.path().filename().string()) == known.end())
            left.push_back(e.path().filename().string());
    return left;
}

// The trace those arguments write, made once into a plain new file.
std::string expectedTrace(const fs::path& dir, const std::vector<std::string>& args) {
    const fs::path p = dir / "expected.jsonl";
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--trace", p.string()});
    EXPECT_EQ(program::run(a, dir).status, 0);
    std::string t = program::slurp(p);
    fs::remove(p);
    return t;
}

}  // namespace

TEST(AppTraceFile, TheTargetIsWrittenOrReplacedNeverDestroyed) {
    const fs::path dir = program::freshDir("trace-file");
    const std::string expected = expectedTrace(dir, kSim);
    ASSERT_EQ(lineCount(expected), 20u);

    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // makes the target, returns the --trace argument
        std::function<void(const Outcome&)> check;
        std::vector<std::string> known;  // names the case leaves in dir on purpose
    };
    std::thread reader;
    std::string readBack;
    const Case kCases[] = {
        {"a new file gets the usual mode",
         [&] { return (dir / "new.jsonl").string(); },
         [&](const Outcome&) {
             EXPECT_EQ(program::slurp(dir / "new.jsonl"), expected);
             EXPECT_EQ(fs::status(dir / "new.jsonl").permissions(),
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
         },
         {"new.jsonl"}},
        {"an existing file keeps its mode, and its owner where the run may give it",
         [&] {
             std::ofstream(dir / "old.jsonl") << "old\n";
             fs::permissions(dir / "old.jsonl",
                             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((dir / "old.jsonl").c_str(), 65534, 65534), 0);
             }
             return (dir / "old.jsonl").string();
         },
         [&](const Outcome&) {
             EXPECT_EQ(program::slurp(dir / "old.jsonl"), expected);
             EXPECT_EQ(fs::status(dir / "old.jsonl").permissions(),
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             struct stat st;
             ASSERT_EQ(stat((dir / "old.jsonl").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, geteuid() == 0 ? 65534u : geteuid());
         },
         {"old.jsonl"}},
        {"a symlink is followed, not replaced",
         [&] {
             std::ofstream(dir / "real.jsonl") << "old\n";
             fs::create_symlink("real.jsonl", dir / "link.jsonl");
             return (dir / "link.jsonl").string();
         },
         [&](const Outcome&) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.jsonl"));
             EXPECT_EQ(program::slurp(dir / "real.jsonl"), expected);
         },
         {"real.jsonl", "link.jsonl"}},
        {"a FIFO is written, its reader gets every line",
         [&] {
             mkfifo((dir / "fifo").c_str(), 0644);
             reader = std::thread([&] { readBack = program::slurp(dir / "fifo"); });
             return (dir / "fifo").string();
         },
         [&](const Outcome&) {
             reader.join();
             EXPECT_EQ(readBack, expected);
             EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
         },
         {"fifo"}},
        {"a device is written, not replaced",
         [&] {
             // A private copy of /dev/null, so a fault cannot hurt the machine's own.
             if (mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
             return (dir / "null").string();
         },
         [&](const Outcome&) { EXPECT_EQ(fs::status(dir / "null").type(), fs::file_type::character); },
         {"null"}},
        {"/dev/stdout is the program's own output; the summary moves to standard error",
         [&] { return std::string("/dev/stdout"); },
         [&](const Outcome& o) {
             EXPECT_EQ(o.out, expected);
             EXPECT_NE(o.err.find("DoubleSir: 20 games"), std::string::npos) << o.err;
         },
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string target = c.setUp();
        if (target.empty()) {
            std::printf("skipped (needs root): %s\n", c.name);
            continue;
        }
        const Outcome o = program::run(simTo(target), dir);
        EXPECT_EQ(o.status, 0) << o.err;
        c.check(o);
        EXPECT_EQ(strays(dir, c.known), std::vector<std::string>{});
        for (const std::string& name : c.known) fs::remove(dir / name);
    }
    fs::remove_all(dir);
}

// Two runs on one path: each writes its own temporary file, so the file ends as one whole
// trace, never a mix.
TEST(AppTraceFile, TwoRunsOnOnePathLeaveOneWholeTrace) {
    const fs::path dir = program::freshDir("trace-race");
    std::vector<std::string> a = kSim, b = kSim;
    a[4] = b[4] = "400";
    b[6] = "5";
    const std::string traceA = expectedTrace(dir, a), traceB = expectedTrace(dir, b);
    const std::string target = (dir / "t.jsonl").string();
    a.insert(a.end(), {"--trace", target, "--jobs", "2"});
    b.insert(b.end(), {"--trace", target, "--jobs", "2"});
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const pid_t pa = program::start(a, dir / "a"), pb = program::start(b, dir / "b");
    EXPECT_EQ(program::finish(pa, dir / "a").status, 0);
    EXPECT_EQ(program::finish(pb, dir / "b").status, 0);
    const std::string got = program::slurp(target);
    EXPECT_TRUE(got == traceA || got == traceB) << lineCount(got) << " lines, a mix of both runs";
    EXPECT_EQ(strays(dir, {"t.jsonl", "a", "b"}), std::vector<std::string>{});
    fs::remove_all(dir);
}

// A disk that fills up while the trace is written: the run fails with one line and the old
// file is exactly as it was. Needs a small filesystem of its own (root, as in CI).
TEST(AppTraceFile, AFullDiskLeavesTheOldFileAsItWas) {
    const fs::path dir = program::freshDir("trace-full");
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "cannot mount a small filesystem here (needs root)";
    }
    const fs::path target = disk / "t.jsonl";
    std::ofstream(target) << "the old trace\n";
    std::vector<std::string> args = simTo(target.string());
    args[4] = "500";  // about a megabyte
    const Outcome o = program::run(args, dir);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "pelvaro simulate: cannot write trace file '" + target.string() +
                         "': No space left on device\n");
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(program::slurp(target), "the old trace\n");
    EXPECT_EQ(strays(disk, {"t.jsonl"}), std::vector<std::string>{});
    umount(disk.c_str());
    fs::remove_all(dir);
}

namespace {

long statusField(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1), nullptr, 0);
    return -1;
}

// Waits until the process has its own handler for `sig` (so the signal cannot kill it before
// main sets up), then `settle` longer so it is well into its loop.
void waitForHandler(pid_t pid, int sig, std::chrono::milliseconds settle = std::chrono::milliseconds(300)) {
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1) {
                std::this_thread::sleep_for(settle);
                return;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

// Every long loop stops on SIGINT and on SIGTERM with what it did, exits 128 + the signal and
// leaves nothing half-written; a run never finishes them before the signal comes.
TEST(AppSignals, EveryLongLoopStopsWithItsSummary) {
    const fs::path dir = program::freshDir("signals");
    const std::string trace = (dir / "t.jsonl").string(), shots = (dir / "shots").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> said;  // on standard error
        long maxKb = 0;                 // the most memory it may hold, when bounded
    };
    const Case kCases[] = {
        {"simulate with no end, tracing to a file (memory flat in --games)",
         {"simulate", "--mode", "all", "--games", "9223372036854775807", "--jobs", "4", "--trace", trace},
         {"pelvaro simulate: seed ", "after ", " games (SingleSir ", "trace file not written"},
         150 * 1024},
        {"storm", {"storm", "--seconds", "600"}, {"pelvaro storm: seed ", "replay: pelvaro storm --seed "}},
        {"frame benchmark", {"--bench-frames", "1000000"}, {"frames"}},
        {"screenshots", {"--screenshot", shots}, {"screenshots taken; none written"}},
    };
    for (const Case& c : kCases)
        for (const int sig : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(c.name) + (sig == SIGINT ? ", SIGINT" : ", SIGTERM"));
            std::ofstream(trace) << "the old trace\n";
            const pid_t pid = program::start(c.args, dir, {"SDL_VIDEODRIVER=offscreen"});
            waitForHandler(pid, sig);
            const long kb = statusField(pid, "VmHWM");
            kill(pid, sig);
            const Outcome o = program::finish(pid, dir);
            EXPECT_EQ(o.status, 128 + sig) << o.err;
            EXPECT_NE(o.err.find(std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM")),
                      std::string::npos)
                << o.err;
            for (const std::string& part : c.said) EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
            if (c.maxKb && program::kMemoryMeasurable) {
                EXPECT_LT(kb, c.maxKb);
            }
            EXPECT_EQ(o.err.find('\r'), std::string::npos)
                << "progress drawn though standard error is a file";
            EXPECT_EQ(program::slurp(trace), "the old trace\n");
            EXPECT_EQ(strays(dir, {"t.jsonl"}), std::vector<std::string>{});
            // The seed it drew is the seed it reports at the end.
            if (const size_t at = o.err.find("seed "); at != std::string::npos && c.args[0] != "storm") {
                const std::string seed = o.err.substr(at + 5, o.err.find('\n', at) - at - 5);
                EXPECT_NE(o.err.find("), seed " + seed), std::string::npos) << o.err;
            }
        }
    fs::remove_all(dir);
}

// A reader that takes nothing: the writer falls behind and the workers wait, so memory stays
// small however many games are asked for; a signal still ends it at once, whether it comes
// while the first lines are being made or while the writer waits on the reader.
TEST(AppSignals, ASlowReaderHoldsTheWorkersNotTheMemory) {
    const fs::path dir = program::freshDir("slow-reader");
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int keepOpen = open(fifo.c_str(), O_RDWR);  // a reader that never reads
    for (const int settleMs : {0, 1000}) {
        SCOPED_TRACE("signal " + std::to_string(settleMs) + " ms after the handler is in place");
        const pid_t pid = program::start({"simulate", "--mode", "all", "--games", "1000000", "--jobs", "8",
                                          "--seed", "2", "--trace", fifo.string()},
                                         dir);
        waitForHandler(pid, SIGTERM, std::chrono::milliseconds(settleMs));
        const long kb = statusField(pid, "VmHWM");
        kill(pid, SIGTERM);
        const Outcome o = program::finish(pid, dir);
        if (program::kMemoryMeasurable) {
            EXPECT_LT(kb, 100 * 1024);
        }
        EXPECT_EQ(o.status, 128 + SIGTERM) << o.err;
        EXPECT_NE(o.err.find("stopped by SIGTERM"), std::string::npos) << o.err;
    }
    close(keepOpen);
    fs::remove_all(dir);
}

// On a terminal a run of more than a second shows its progress, even on a single job.
TEST(AppProgress, ATerminalSeesGamesRateAndTimeLeft) {
    const std::string games = program::kSanitized ? "10000" : "100000";  // a few seconds either way
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execl(PELVARO_BINARY, PELVARO_BINARY, "simulate", "--mode", "single-sir", "--games", games.c_str(),
              "--seed", "3", (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) seen.append(buf, size_t(n));
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_NE(seen.find("\rSingleSir"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" of " + games + " games, "), std::string::npos) << seen;
    EXPECT_NE(seen.find(" games/s, "), std::string::npos) << seen;
    EXPECT_NE(seen.find(" left"), std::string::npos) << seen;
}
