/*
 * Computes win counts, streaks and rolling win rates from stored games in one pass over the list.
 * Its order matters, because streaks and windows follow it.
 */
#include "store/statistics.hpp"

#include <algorithm>

namespace pelvaro {

namespace {
void add(PlayedStats& m, const StoredGame& g) {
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
        // The current streak grows first, so a win that sets a new best counts itself.
        m.bestStreak = std::max(m.bestStreak, ++m.currentStreak);
        return;
    }
    ++(g.ownHands < g.opponentHands ? m.losses : m.draws);
    m.currentStreak = 0;
}
}  // namespace

const PlayedStats& Statistics::of(const std::string& mode) const {
    static const PlayedStats none;
    const auto it = modes.find(mode);
    return it == modes.end() ? none : it->second;
}

Statistics computeStatistics(const std::vector<StoredGame>& games) {
    Statistics s;
    for (const StoredGame& g : games) {
        // Each game goes into its mode and the total, so a streak in the total runs across modes.
        add(s.modes[g.mode], g);
        add(s.all, g);
    }
    return s;
}

std::vector<double> rollingWinRate(const std::vector<StoredGame>& games, const std::string& mode, int window,
                                   int points) {
    std::vector<int> won;
    for (const StoredGame& g : games)
        if (!g.abandoned && (mode.empty() || g.mode == mode))
            won.push_back(g.ownHands > g.opponentHands ? 1 : 0);
    std::vector<double> out;
    const size_t from = won.size() > size_t(points) ? won.size() - size_t(points) : 0;
    int inWindow = 0;
    for (size_t i = 0; i < won.size(); ++i) {
        inWindow += won[i];
        // Drops the game that has just left the window: with a window of 20, i = 20 removes game
        // 0.
        if (i >= size_t(window)) inWindow -= won[i - size_t(window)];
        // Early games divide by the number played so far, not by the full window.
        const size_t n = std::min(i + 1, size_t(window));
        if (i >= from) out.push_back(double(inWindow) / double(n));
    }
    return out;
}

}  // namespace pelvaro
