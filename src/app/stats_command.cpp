/*
 * Prints the figures of the stored games as an aligned table or as JSON. runStatsCommand locates
 * and opens the database, passes on its notice, drops games of modes it does not know and computes
 * the statistics, which table or toJson then renders. Both forms go through allModes() and add the
 * overall total last. A failed open returns before anything is written to out.
 */
#include "app/stats_command.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "match/mode_table.hpp"
#include "store/statistics.hpp"
#include "store/store.hpp"

namespace pelvaro {

namespace {
// The win rate goes out just as winRate() gives it, while the table multiplies the same figure by
// 100.
nlohmann::json toJson(const PlayedStats& m) {
    return {{"games", m.games},
            {"wins", m.wins},
            {"losses", m.losses},
            {"draws", m.draws},
            {"abandoned", m.abandoned},
            {"winRate", m.winRate()},
            {"currentStreak", m.currentStreak},
            {"bestStreak", m.bestStreak},
            {"allHandsFor", m.coatFor},
            {"allHandsAgainst", m.coatAgainst},
            {"meanHandsWon", m.meanHandsWon()}};
}

std::string table(const Statistics& s) {
    std::string out;
    char line[256];
    // The widths here must match those in row: "%7.1f%%" takes eight columns with its percent
    // sign, as "%8s" does.
    std::snprintf(line, sizeof line, "%-11s %6s %5s %6s %5s %8s %7s %5s %6s %7s %10s %9s\n", "mode", "games",
                  "wins", "losses", "draws", "win rate", "streak", "best", "52 for", "52 vs", "mean hands",
                  "abandoned");
    out += line;
    auto row = [&](const char* name, const PlayedStats& m) {
        std::snprintf(line, sizeof line, "%-11s %6d %5d %6d %5d %7.1f%% %7d %5d %6d %7d %10.2f %9d\n", name,
                      m.games, m.wins, m.losses, m.draws, 100 * m.winRate(), m.currentStreak, m.bestStreak,
                      m.coatFor, m.coatAgainst, m.meanHandsWon(), m.abandoned);
        out += line;
    };
    std::string words;
    for (const ModeInfo& mode : allModes()) {
        row(mode.label, s.of(mode.cliName));
        words += std::string(words.empty() ? "" : ", ") + mode.label + " \"" + mode.sweepWords() + "\"";
    }
    row("All modes", s.all);
    return out + "52: all thirteen hands to one side (" + words + ")\n";
}
}  // namespace

int runStatsCommand(const std::string& dataDir, bool json, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = databasePath(dataDir);
    if (file.empty()) {
        err << "pelvaro: no data folder (neither XDG_DATA_HOME nor HOME is set); use --data-dir\n";
        return 1;
    }
    // Reading creates nothing: a folder with no games yet stays as it was.
    auto store = Store::open(file, {.create = false});
    const std::string notice = store->takeNotice();
    if (!notice.empty()) err << "pelvaro: " << notice << '\n';
    // A database that does not exist is no failure here: status 1 is for a file moved aside, or
    // one that is present while the store is off.
    const bool exists = std::filesystem::exists(file);
    if (!store->movedAside().empty() || (exists && store->mode() == Store::Mode::Off)) return 1;
    // Only the modes this program plays (a newer one may have kept others), as the screen shows.
    std::vector<StoredGame> games = store->games();
    // Done before the figures are computed, so the overall total leaves these games out as well.
    std::erase_if(games, [](const StoredGame& g) { return !modeOfCliName(g.mode); });
    const Statistics s = computeStatistics(games);
    if (json) {
        nlohmann::json j;
        j["database"] = file.string();
        for (const ModeInfo& mode : allModes()) j["modes"][mode.cliName] = toJson(s.of(mode.cliName));
        j["all"] = toJson(s.all);
        out << j.dump(2) << '\n';
    } else {
        out << "Games kept in " << file.string() << "\n\n" << table(s);
    }
    return 0;
}

}  // namespace pelvaro
