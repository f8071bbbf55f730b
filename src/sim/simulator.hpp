#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "presentation/settings.hpp"

namespace pelvaro {

struct ModeInfo;

// Which code plays the games: the whole table on the headless runtime, or the match state alone.
enum class Engine { Full, Rules };

struct SimulateOptions {
    std::vector<const ModeInfo*> modes;
    Engine engine = Engine::Full;
    GameSpeed speed = GameSpeed::Normal;  // the full engine's table speed
    uint64_t games = 0;
    uint64_t seed = 0;
    int jobs = 1;
    std::string trace;          // empty: none; "-": standard output
    bool progress = false;      // a progress bar on standard error
    bool announceSeed = false;  // say the seed on standard error before the first game
};

struct ModeStats {
    uint64_t games = 0, wins = 0, losses = 0, draws = 0, sweepsFor = 0, sweepsAgainst = 0;
    uint64_t handsOwn = 0, handsOpponent = 0, handsHeld = 0;
    double tableSeconds = 0;  // the full engine: the games' length on the game's clock, summed
    double seconds = 0;
    bool complete = true;  // false when a stop signal or a failed trace write ended it early
};

// Plays the games of one mode on `jobs` threads. Game i's results depend only on (seed, i),
// so any number of jobs gives the same games; `trace`, when given, receives their lines in
// game order. Stops early, and says so in `complete`, on a stop signal or when `trace` fails.
ModeStats simulateMode(const ModeInfo& mode, Engine engine, GameSpeed speed, uint64_t games, uint64_t seed,
                       int jobs, std::ostream* trace, bool progress);

// The whole command: every mode in turn, a summary per mode on `out`. Returns the exit status.
int runSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace pelvaro
