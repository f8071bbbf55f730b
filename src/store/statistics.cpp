#include "store/statistics.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace pelvaro {

namespace {
void add(PlayedStats& m, const GameRecord& g) {
    if (g.abandoned) {
        ++m.abandoned;
        return;
    }
    ++m.games;
    m.handsWon += g.ownHands;
    if (g.ownHands == 13) ++m.coatFor;
    if (g.opponentHands == 13) ++m.coatAgainst;
    if (g.ownHands > g.opponentHands) {
        ++m.wins;
        m.bestStreak = std::max(m.bestStreak, ++m.currentStreak);
        return;
    }
    ++(g.ownHands < g.opponentHands ? m.losses : m.draws);
    m.currentStreak = 0;
}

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
}  // namespace

Statistics computeStatistics(const std::vector<GameRecord>& games) {
    Statistics s;
    for (const GameRecord& g : games) {
        const int i = modeIndex(g.mode);
        if (i < 0) continue;  // a mode this program does not know
        add(s.modes[size_t(i)], g);
        add(s.all, g);
    }
    return s;
}

std::vector<double> rollingWinRate(const std::vector<GameRecord>& games, int mode, int window, int points) {
    std::vector<int> won;
    for (const GameRecord& g : games)
        if (!g.abandoned && modeIndex(g.mode) >= 0 && (mode < 0 || modeIndex(g.mode) == mode))
            won.push_back(g.ownHands > g.opponentHands ? 1 : 0);
    std::vector<double> out;
    const size_t from = won.size() > size_t(points) ? won.size() - size_t(points) : 0;
    int inWindow = 0;
    for (size_t i = 0; i < won.size(); ++i) {
        inWindow += won[i];
        if (i >= size_t(window)) inWindow -= won[i - size_t(window)];
        const size_t n = std::min(i + 1, size_t(window));
        if (i >= from) out.push_back(double(inWindow) / double(n));
    }
    return out;
}

std::string statisticsText(const Statistics& s) {
    std::string out;
    char line[256];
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
    for (size_t i = 0; i < s.modes.size(); ++i) row(kModeLabels[i], s.modes[i]);
    row("All modes", s.all);
    out += "52: all thirteen hands to one side (\"52 Coat\", in Double Sir \"52 Court\")\n";
    return out;
}

std::string statisticsJson(const Statistics& s, const std::string& database) {
    nlohmann::json j;
    j["database"] = database;
    for (size_t i = 0; i < s.modes.size(); ++i) j["modes"][kModeNames[i]] = toJson(s.modes[i]);
    j["all"] = toJson(s.all);
    return j.dump(2) + "\n";
}

}  // namespace pelvaro
