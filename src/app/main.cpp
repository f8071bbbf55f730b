// The command line: the window by default, and the headless programs as subcommands.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "sdl/window.hpp"
#include "sim/simulator.hpp"

using namespace pelvaro;

namespace {

std::optional<int> screenOfMode(const std::string& mode) {
    if (mode == "single-sir") return 1;
    if (mode == "double-sir") return 2;
    if (mode == "ace-rule") return 3;
    return std::nullopt;
}

bool parseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 320 &&
           h >= 240 && w <= 8192 && h <= 8192;
}

int usageError(const std::string& message) {
    std::cerr << "pelvaro: " << message << " (see pelvaro --help)\n";
    return 2;
}

uint64_t osSeed() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ rd();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pelvaro: the four-seat trump card game. Without a subcommand, opens the window."};
    app.set_help_flag("-h,--help", "Show this help and exit");

    std::string size = "1280x720";
    std::optional<uint64_t> seed;
    std::string screenshotDir, mode = "double-sir";
    int benchFrames = 0;
    app.add_option("--size", size, "Logical screen size WxH (default 1280x720)");
    app.add_option("--seed", seed, "Seed for a reproducible game");
    app.add_option("--screenshot", screenshotDir, "Play a seeded game offscreen, write PNG screenshots into DIR, exit");
    app.add_option("--mode", mode, "Game for --screenshot: single-sir, double-sir or ace-rule");
    app.add_option("--bench-frames", benchFrames, "Draw N frames of the busiest table offscreen and report timings");

    auto* simulate = app.add_subcommand("simulate", "Play whole games headless, the computer in every seat");
    std::string simMode;
    std::string simGames, simSeed;
    int jobs = 1;
    std::string tracePath;
    simulate->add_option("--mode", simMode, "single-sir, double-sir, ace-rule or all")->required();
    simulate->add_option("--games", simGames, "Number of games per mode")->required();
    simulate->add_option("--seed", simSeed, "Seed (an unsigned integer); without it, one is drawn and printed");
    simulate->add_option("--jobs", jobs, "Threads to play on (default 1)");
    simulate->add_option("--trace", tracePath, "Write one JSON line per game to FILE ('-' for standard output)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }

    if (*simulate) {
        SimulateOptions o;
        if (simMode == "all")
            o.screens = {1, 2, 3};
        else if (auto s = screenOfMode(simMode))
            o.screens = {*s};
        else
            return usageError("unknown mode '" + simMode + "': use single-sir, double-sir, ace-rule or all");
        try {
            size_t used = 0;
            const long long games = std::stoll(simGames, &used);
            if (used != simGames.size() || games <= 0) throw std::invalid_argument("games");
            o.games = uint64_t(games);
        } catch (const std::exception&) {
            return usageError("--games must be a whole number above 0, not '" + simGames + "'");
        }
        if (!simSeed.empty()) {
            try {
                size_t used = 0;
                if (simSeed.find('-') != std::string::npos) throw std::invalid_argument("seed");
                o.seed = std::stoull(simSeed, &used);
                if (used != simSeed.size()) throw std::invalid_argument("seed");
            } catch (const std::exception&) {
                return usageError("--seed must be an unsigned whole number, not '" + simSeed + "'");
            }
        } else {
            o.seed = osSeed();
        }
        if (jobs <= 0) return usageError("--jobs must be at least 1");
        o.jobs = jobs;
        o.trace = tracePath;
        o.progress = isatty(STDERR_FILENO) != 0;
        return runSimulate(o, std::cout, std::cerr);
    }

    int w = 0, h = 0;
    if (!parseSize(size, w, h)) return usageError("--size must be WxH, e.g. 1280x720, not '" + size + "'");
    const auto screen = screenOfMode(mode);
    if (!screen) return usageError("unknown mode '" + mode + "': use single-sir, double-sir or ace-rule");
    if (benchFrames < 0) return usageError("--bench-frames must not be negative");

    if (!screenshotDir.empty()) {
        ScreenshotOptions o;
        o.directory = screenshotDir;
        o.seed = seed.value_or(1);
        o.screen = *screen;
        o.width = w;
        o.height = h;
        return runScreenshots(o);
    }
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.seed = seed;
    o.benchFrames = benchFrames;
    return runWindow(o);
}
