// The command line: the window by default, and the headless programs as subcommands.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/expert_simulate.hpp"
#include "app/solve_command.hpp"
#include "app/stats_command.hpp"
#include "match/mode_table.hpp"
#include "sdl/sound_synth.hpp"
#include "sdl/window.hpp"
#include "sim/simulator.hpp"
#include "sim/stop_signal.hpp"
#include "sim/storm.hpp"

using namespace pelvaro;

namespace {

// Reads the width up to the x and the height up to the end of the text: 1280x720 gives 1280 and
// 720, while 1280x720p is refused for the letter left over. A minus sign parses but fails the
// range check. On false, w and h may already have been changed.
bool parseSize(const std::string& text, int& w, int& h) {
    const char* end = text.data() + text.size();
    auto [afterW, e1] = std::from_chars(text.data(), end, w);
    // The test for the end comes before *afterW is read, so a text of digits alone, such as 1280,
    // is refused without reading past it.
    if (e1 != std::errc() || afterW == end || (*afterW != 'x' && *afterW != 'X')) return false;
    auto [afterH, e2] = std::from_chars(afterW + 1, end, h);
    return e2 == std::errc() && afterH == end && w >= 320 && h >= 240 && w <= 8192 && h <= 8192;
}

constexpr int kMaxJobs = 1024;
// Each frame's time is kept for the median: a million frames is 8 MB and hours of drawing.
constexpr int kMaxBenchFrames = 1000000;
// An event list is a text file of short lines; anything bigger is not one.
constexpr uintmax_t kMaxReplayBytes = 64u << 20;

// Status 2 marks a mistake on the command line, apart from the 1 that a failed storm returns.
int usageError(const std::string& message) {
    std::cerr << "pelvaro: " << message << " (see pelvaro --help)\n";
    return 2;
}

// An unsigned decimal whole number, all of `text`.
std::optional<uint64_t> parseUnsigned(const std::string& text) {
    // The digits are checked first because std::stoull also takes leading spaces and a sign, and
    // would turn -1 into 18446744073709551615. What is left for it to throw on is a number above
    // that value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    try {
        return std::stoull(text);
    } catch (const std::exception&) {
        return std::nullopt;  // out of range
    }
}

// One draw gives 32 bits, so two are joined to cover the whole range of a 64-bit seed.
uint64_t osSeed() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
}

void printEvents(std::ostream& out, const std::vector<std::string>& events, size_t last) {
    // Compares before subtracting, as the sizes are unsigned: 100 events with last 40 start at 60,
    // and 10 events start at 0 instead of wrapping round to a huge index.
    const size_t from = events.size() > last ? events.size() - last : 0;
    for (size_t i = from; i < events.size(); ++i) out << "  " << events[i] << '\n';
}

// Reads an event list: a regular text file of printable lines. Empty with `why` otherwise.
std::optional<std::vector<std::string>> readEventList(const std::string& path, std::string& why) {
    std::error_code ec;
    // Refusing pipes and devices here keeps the read below from waiting for a writer or running
    // without end. With ec passed, a failing lookup returns false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return std::nullopt;
    }
    // On an error file_size returns the largest uintmax_t, so a file whose size cannot be found is
    // refused here as well.
    if (std::filesystem::file_size(path, ec) > kMaxReplayBytes) {
        why = "too big for an event list";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::vector<std::string> events;
    size_t number = 0;
    // Lines are numbered from 1 and counted even when blank or a comment, so the number in a
    // message matches the one an editor shows.
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline removes only the newline. The carriage return of a file with CRLF line ends
        // would otherwise fail the test for text below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Never echo a binary file's bytes to a terminal: refuse it by its first odd byte.
        for (const char c : line)
            if (c < ' ' || c > '~') {
                // A tab is below the space in ASCII but is let through. Anything else outside
                // space to ~ is refused, accented letters included, and in comment lines too,
                // since those are dropped only after this check.
                if (c == '\t') continue;
                why = "line " + std::to_string(number) + " is not text";
                return std::nullopt;
            }
        // The events keep their order in the file; blank lines and lines that start with # are
        // left out of the list.
        if (!line.empty() && line[0] != '#') events.push_back(line);
    }
    return events;
}

// Checks the options, then either replays a list from a file or runs random events. Returns 0 when
// every invariant held, 1 on a fault, 2 on a bad option or an unreadable list, and stoppedStatus()
// after a stop signal. The options are checked even for a replay, which then uses none of them.
int runStormCommand(const std::string& secondsText, const std::string& seedText,
                    const std::string& eventsText, bool shrink, const std::string& replayPath,
                    bool seedGiven) {
    StormOptions o;
    // The default of ten seconds applies only without --events. The commands printed below to
    // repeat a run give --events and no --seconds, so they do not bring this time limit back.
    o.seconds = eventsText.empty() ? 10 : 0;
    if (!secondsText.empty()) {
        char* end = nullptr;
        // end must reach the end of the text, so 5s is refused while 1e3 passes as 1000. strtod
        // also reads inf and nan as numbers, hence the test for a finite value.
        o.seconds = std::strtod(secondsText.c_str(), &end);
        // Below a hundredth of a second the storm would end before its first event.
        if (end != secondsText.c_str() + secondsText.size() || !std::isfinite(o.seconds) || o.seconds < 0.01)
            return usageError("--seconds must be a number of seconds from 0.01, not '" + secondsText + "'");
    }
    if (!eventsText.empty()) {
        const auto events = parseUnsigned(eventsText);
        // Zero is refused here, though it is a valid seed further down.
        if (!events || *events == 0)
            return usageError("--events must be a whole number above 0, not '" + eventsText + "'");
        o.events = *events;
    }
    if (seedGiven) {
        const auto seed = parseUnsigned(seedText);
        if (!seed) return usageError("--seed must be an unsigned whole number, not '" + seedText + "'");
        o.seed = *seed;
    } else {
        o.seed = osSeed();
    }

    if (!replayPath.empty()) {
        std::string why;
        const auto list = readEventList(replayPath, why);
        if (!list) return usageError("cannot read the event list '" + replayPath + "': " + why);
        const std::vector<std::string>& events = *list;
        const std::string fault = replayEvents(events);
        // Asked before the fault is looked at: a replay cut short may not have run the whole list,
        // so an empty fault would not show that every invariant held.
        if (stopRequested()) {
            std::cerr << "pelvaro storm: stopped by " << stopSignalName() << " during the replay of '"
                      << replayPath << "'\n";
            return stoppedStatus();
        }
        if (fault.empty()) {
            std::cout << "storm: " << events.size() << " events replayed, every invariant held\n";
            return 0;
        }
        std::cerr << "pelvaro storm: " << fault << '\n';
        return 1;
    }

    // Printed before the run starts, so a drawn seed is known even if the process crashes or is
    // killed halfway. It goes to standard error and leaves the summary on standard output alone.
    if (!seedGiven) std::fprintf(stderr, "pelvaro storm: seed %llu\n", (unsigned long long)o.seed);
    const auto start = std::chrono::steady_clock::now();
    const StormResult r = runStorm(o);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& c = r.counts;
    // A failure is handled before a stop, so a run with both is reported as failed and returns 1.
    if (!r.ok) {
        std::cerr << "pelvaro storm: seed " << o.seed << ", event " << r.failedAt << ": " << r.failure << '\n'
                  << "the session's last events (" << std::min<size_t>(40, r.session.size()) << " of "
                  << r.session.size() << "):\n";
        printEvents(std::cerr, r.session, 40);
        // The number of the failing event becomes the event limit, so the repeated run goes just
        // as far as the failure and not beyond.
        std::cerr << "reproduce: pelvaro storm --seed " << o.seed << " --events " << r.failedAt << '\n';
        if (shrink) {
            // Works on the whole session, not on the 40 events printed above, and the shortened
            // list is then printed in full.
            const std::vector<std::string> small = shrinkEvents(r.session);
            std::cerr << "the shortest list found that still fails (" << small.size()
                      << " events, for --replay):\n";
            printEvents(std::cerr, small, small.size());
        }
        return 1;
    }
    // A stopped run gets this summary too, marked as so far, before the stop itself is reported
    // below.
    std::printf("storm: seed %llu, %llu events in %.1f s (%llu sessions), every invariant held%s\n",
                (unsigned long long)o.seed, (unsigned long long)r.events, seconds,
                (unsigned long long)c.sessions, r.stopped ? " so far" : "");
    // The index is the screen: 0 is the start screen, 1 to 3 are the modes and 4 is the rules. The
    // finished games below are therefore read from 1 to 3.
    std::printf("  screens loaded: start %llu, SingleSir %llu, DoubleSir %llu, AceRule %llu, rules %llu\n",
                (unsigned long long)c.loads[0], (unsigned long long)c.loads[1],
                (unsigned long long)c.loads[2], (unsigned long long)c.loads[3],
                (unsigned long long)c.loads[4]);
    std::printf(
        "  games finished: SingleSir %llu, DoubleSir %llu, AceRule %llu; hands %llu; timed steps %llu\n",
        (unsigned long long)c.gamesFinished[1], (unsigned long long)c.gamesFinished[2],
        (unsigned long long)c.gamesFinished[3], (unsigned long long)c.handsPlayed,
        (unsigned long long)c.steps);
    if (r.stopped) {
        std::fprintf(stderr,
                     "pelvaro storm: stopped by %s after %llu events; replay: pelvaro storm --seed %llu "
                     "--events %llu\n",
                     stopSignalName(), (unsigned long long)r.events, (unsigned long long)o.seed,
                     (unsigned long long)r.events);
        return stoppedStatus();
    }
    return 0;
}

// Output that could not be written is a failure, never a silent loss.
int checkedOutput(int status) {
    // Cleared so that a failure below does not report an error left by some earlier call.
    errno = 0;
    // The commands write through both std::cout and printf. std::cout goes first, because by
    // default it writes through stdout, which the next line then flushes. ferror also catches a
    // write that failed before this point.
    std::cout.flush();
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout;
    if (!failed) return status;
    // Saved at once, as writing to std::cerr may change errno.
    const int err = errno;
    std::cerr << "pelvaro: cannot write to standard output"
              << (err ? std::string(": ") + std::strerror(err) : "") << '\n';
    // A status that already tells of a failure is kept; only a 0 becomes 1.
    return status == 0 ? 1 : status;
}

// The window's options, given before a subcommand, would be dropped without a word.
std::string misplacedOption(const std::vector<CLI::Option*>& windowOptions, const CLI::App* subcommand) {
    // In pelvaro --seed 5 simulate, the 5 lands in the window's seed and the simulator would draw
    // its own. The first such option gives the message; an empty string means there is none.
    for (const CLI::Option* opt : windowOptions)
        if (opt->count() > 0)
            return opt->get_name() + " is an option of the window; the options of '" +
                   subcommand->get_name() + "' go after it";
    return "";
}

}  // namespace

// Parses the line, refuses misplaced and empty options, then runs one subcommand, the sound check,
// the screenshots or the window. Once an option's value proves bad, nothing has been started yet.
// The programs' statuses pass through checkedOutput, so lost output changes a 0 into a failure.
int main(int argc, char** argv) {
    CLI::App app{"Pelvaro: the four-seat trump card game. Without a subcommand, opens the window."};
    app.set_help_flag("-h,--help", "Show this help and exit");

    std::string size = "1280x720";
    std::string seedText;
    std::string screenshotDir, mode = "double-sir";
    int benchFrames = 0;
    app.add_option("--size", size, "Logical screen size WxH (default 1280x720)");
    app.add_option("--seed", seedText, "Seed for a reproducible game (an unsigned integer)");
    app.add_option("--screenshot", screenshotDir,
                   "Play a seeded game offscreen, write PNG screenshots into DIR, exit");
    // The option is kept because mode already holds a default: only its count tells whether the
    // user asked for a mode.
    auto* modeOption = app.add_option(
        "--mode", mode,
        "Open this game directly (with --seed, that deal): single-sir, double-sir or ace-rule");
    std::string soundCheckDir;
    app.add_option("--sound-check", soundCheckDir,
                   "Write each of the game's sounds as a WAV file into DIR, exit");
    app.add_option("--bench-frames", benchFrames,
                   "Draw N frames of the busiest table offscreen and report timings");
    std::string dataDir;
    bool noSave = false;
    app.add_option("--data-dir", dataDir,
                   "Keep settings and games played in DIR (default $XDG_DATA_HOME/pelvaro, else "
                   "~/.local/share/pelvaro)");
    app.add_flag("--no-save", noSave, "Keep nothing of this run");

    // Must list every option added to app above. One left out would be accepted before a
    // subcommand and then ignored.
    const std::vector<CLI::Option*> windowOptions = {
        app.get_option("--size"),     app.get_option("--seed"),         app.get_option("--screenshot"),
        app.get_option("--mode"),     app.get_option("--bench-frames"), app.get_option("--sound-check"),
        app.get_option("--data-dir"), app.get_option("--no-save")};

    auto* simulate = app.add_subcommand("simulate", "Play whole games headless, the computer in every seat");
    std::string simMode;
    // Kept as text, so that the checks below decide what counts as a number and their messages can
    // quote what was typed.
    std::string simGames, simSeed;
    int jobs = 1;
    std::string tracePath;
    simulate->add_option("--mode", simMode, "single-sir, double-sir, ace-rule or all")->required();
    simulate->add_option("--games", simGames, "Number of games per mode")->required();
    simulate->add_option("--seed", simSeed,
                         "Seed (an unsigned integer); without it, one is drawn and printed");
    simulate->add_option("--jobs", jobs, "Threads to play on (default 1)");
    simulate->add_option("--trace", tracePath,
                         "Write one JSON line per game to FILE ('-' for standard output)");
    // These strings have no default here: empty means not given, and ExpertFlags::any() relies on
    // that to choose between classic and expert games. An empty value typed by the user is refused
    // below, so the two cannot be confused.
    ExpertFlags expertFlags;
    simulate->add_option("--own", expertFlags.own,
                         "The own side's computer players: classic (default) or expert");
    simulate->add_option("--opponents", expertFlags.opponents, "The opponents: classic (default) or expert");
    simulate->add_option("--seat0", expertFlags.seat0,
                         "Seat 0's autoplay: classic or expert (default: as --own)");
    simulate->add_option("--samples", expertFlags.samples,
                         "Deals an expert solves per decision (default 40)");
    simulate->add_flag("--duplicate", expertFlags.duplicate,
                       "Play each deal twice, the sides' players swapped; report the own side's win rate");
    std::string engine = "full", speed = "normal";
    simulate->add_option("--speed", speed, "Table speed of the full engine: slow, normal, fast or instant");
    simulate->add_option(
        "--engine", engine,
        "full: the whole table on the headless runtime (default); rules: the match state alone");

    auto* storm = app.add_subcommand(
        "storm", "Random input on the headless runtime, checking the table after every event");
    std::string stormSeconds, stormSeed, stormEvents, stormReplay;
    bool stormShrink = false;
    storm->add_option("--seconds", stormSeconds, "Run for this many seconds of wall-clock time (default 10)");
    storm->add_option("--seed", stormSeed,
                      "Seed (an unsigned integer); without it, one is drawn and printed");
    storm->add_option("--events", stormEvents, "Stop after this many events (replays a failure exactly)");
    storm->add_flag("--shrink", stormShrink,
                    "On a failure, also print the shortest event list found that still fails");
    storm->add_option("--replay", stormReplay,
                      "Run the events listed in FILE, one per line, instead of random ones");

    auto* stats = app.add_subcommand("stats", "Print the statistics of the games kept");
    std::string statsDataDir;
    bool statsJson = false;
    stats->add_option("--data-dir", statsDataDir, "The folder the games are kept in");
    stats->add_flag("--json", statsJson, "Print JSON instead of a table");
    auto* solve = app.add_subcommand(
        "solve", "Read a position as JSON on standard input; print the exact value of each legal card");
    std::string solveMode;
    solve->add_option("--mode", solveMode, "single-sir, double-sir or ace-rule")->required();

    // Parsing throws for --help as well. CallForHelp is a kind of ParseError, so it has to be
    // caught first, or asking for help would end as a usage error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return checkedOutput(app.exit(e));
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    // A subcommand converts to true when it was given on the command line.
    for (const CLI::App* sub : {simulate, storm, stats, solve})
        if (*sub)
            if (const std::string why = misplacedOption(windowOptions, sub); !why.empty())
                return usageError(why);
    // An empty value is a mistake, not a request for the default.
    for (const CLI::App* from : {&app, simulate, storm, stats, solve})
        for (const CLI::Option* opt : from->get_options())
            if (opt->count() > 0 && opt->get_type_size() != 0 && opt->results().size() == 1 &&
                opt->results()[0].empty())
                return usageError(opt->get_name() + " needs a value");

    if (*simulate) {
        SimulateOptions o;
        if (simMode == "all") {
            // Stores pointers into the table of modes, not copies of its entries.
            for (const ModeInfo& m : allModes()) o.modes.push_back(&m);
        } else if (const ModeInfo* m = modeOfCliName(simMode)) {
            o.modes = {m};
        } else {
            return usageError("unknown mode '" + simMode + "': use " + modeCliNames() + " or all");
        }
        const std::optional<GameSpeed> named = speedNamed(speed);
        if (!named) return usageError("unknown speed '" + speed + "': use slow, normal, fast or instant");
        o.speed = *named;
        if (engine == "rules")
            o.engine = Engine::Rules;
        else if (engine != "full")
            return usageError("unknown engine '" + engine + "': use full or rules");
        try {
            size_t used = 0;
            // stoll stops at the first character it cannot use, so used must equal the length: 10x
            // reads as 10 but is refused. Text with no number and numbers too big throw by
            // themselves, and all of these end in the one message below.
            const long long games = std::stoll(simGames, &used);
            if (used != simGames.size() || games <= 0) throw std::invalid_argument("games");
            o.games = uint64_t(games);
        } catch (const std::exception&) {
            return usageError("--games must be a whole number above 0, not '" + simGames + "'");
        }
        if (simulate->get_option("--seed")->count() > 0) {
            const auto seed = parseUnsigned(simSeed);
            if (!seed) return usageError("--seed must be an unsigned whole number, not '" + simSeed + "'");
            o.seed = *seed;
        } else {
            o.seed = osSeed();
            // Set only for a drawn seed, which the user has no other way to know.
            o.announceSeed = true;
        }
        // Each job is a thread; past a few per core they only cost memory, and enough of them
        // fail to start at all.
        if (jobs <= 0 || jobs > kMaxJobs)
            return usageError("--jobs must be from 1 to " + std::to_string(kMaxJobs));
        // Found here, the mistake costs nothing; a path that does not exist yet passes.
        if (!tracePath.empty() && tracePath != "-" && std::filesystem::is_directory(tracePath))
            return usageError("--trace names a directory, not a file: '" + tracePath + "'");
        // Branches off after the checks both kinds of game share. Only the fact that a trace was
        // asked for is passed on, because expert matches refuse one.
        if (expertFlags.any())
            return checkedOutput(runExpertSimulate(expertFlags, o.modes, o.games, o.seed, jobs,
                                                   !tracePath.empty(), std::cout, std::cerr));
        o.jobs = jobs;
        o.trace = tracePath;
        // Progress is for someone watching a terminal; with standard error sent to a file or a
        // pipe it stays off.
        o.progress = isatty(STDERR_FILENO) != 0;
        // Installed once the options have passed, right before the long work; until then a signal
        // has its usual effect.
        installStopHandlers();
        return checkedOutput(runSimulate(o, std::cout, std::cerr));
    }

    if (*stats) return checkedOutput(runStatsCommand(statsDataDir, statsJson, std::cout, std::cerr));

    // Comes before the checks of --size and --mode, which it does not use. It cannot hide a
    // subcommand, as a window option given along with one was refused above.
    if (!soundCheckDir.empty()) return checkedOutput(runSoundCheck(soundCheckDir));
    // The mode goes on as text, unlike the simulator's, which was looked up above.
    if (*solve) return checkedOutput(runSolveCommand(solveMode, std::cin, std::cout, std::cerr));
    if (*storm) {
        installStopHandlers();
        return checkedOutput(runStormCommand(stormSeconds, stormSeed, stormEvents, stormShrink, stormReplay,
                                             storm->get_option("--seed")->count() > 0));
    }

    // From here on no subcommand was given, and the window's own options are checked for the
    // screenshots and the window alike.
    int w = 0, h = 0;
    if (!parseSize(size, w, h)) return usageError("--size must be WxH, e.g. 1280x720, not '" + size + "'");
    // Looked up even without --mode, as the screenshots need a screen; the default text then gives
    // double-sir.
    const ModeInfo* screenMode = modeOfCliName(mode);
    if (!screenMode) return usageError("unknown mode '" + mode + "': use " + modeCliNames());
    if (benchFrames < 0 || benchFrames > kMaxBenchFrames)
        return usageError("--bench-frames must be from 0 to " + std::to_string(kMaxBenchFrames));
    // Stays empty without --seed, so the window can tell no seed from a seed of 0.
    std::optional<uint64_t> seed;
    if (app.get_option("--seed")->count() > 0) {
        seed = parseUnsigned(seedText);
        if (!seed) return usageError("--seed must be an unsigned whole number, not '" + seedText + "'");
    }

    if (!screenshotDir.empty()) {
        ScreenshotOptions o;
        o.directory = screenshotDir;
        // Without --seed the pictures use seed 1 rather than a drawn one, so the seed is the same
        // in every such run.
        o.seed = seed.value_or(1);
        o.screen = screenMode->screen;
        o.width = w;
        o.height = h;
        o.dataDir = dataDir;
        installStopHandlers();
        return checkedOutput(runScreenshots(o));
    }
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.seed = seed;
    o.dataDir = dataDir;
    o.save = !noSave;
    // Set only when --mode was typed. Otherwise the default text would make a plain start look
    // like a request for double-sir.
    if (modeOption->count() > 0) o.startScreen = screenMode->screen;
    o.benchFrames = benchFrames;
    // The frame benchmark is a long loop of its own; the window reads SIGINT as its quit event.
    if (benchFrames > 0) installStopHandlers();
    return checkedOutput(runWindow(o));
}
