#pragma once
#include <map>
#include <string>
#include <vector>

#include "store/records.hpp"

namespace pelvaro {

// The figures of one mode (or of all), from finished games; a game left before its end counts
// only as abandoned, neither lost nor breaking a streak.
struct PlayedStats {
    int games = 0, wins = 0, losses = 0, draws = 0, abandoned = 0;
    int currentStreak = 0, bestStreak = 0;  // wins in a row; a loss or a draw ends one
    int coatFor = 0, coatAgainst = 0;       // all thirteen hands to one side
    int handsWon = 0;                       // the human's side, over all finished games
    double winRate() const { return games ? double(wins) / games : 0; }
    double meanHandsWon() const { return games ? double(handsWon) / games : 0; }
};

struct Statistics {
    std::map<std::string, PlayedStats> modes;  // by the mode's stored name
    PlayedStats all;
    // A mode's figures; zero when none of its games is kept.
    const PlayedStats& of(const std::string& mode) const;
};

// `games` oldest first.
Statistics computeStatistics(const std::vector<StoredGame>& games);

// The win rate over each window of `window` finished games, for the last `points` of them
// (one value per game, from the first game on when fewer have been played); mode "": all modes.
std::vector<double> rollingWinRate(const std::vector<StoredGame>& games, const std::string& mode, int window,
                                   int points);

}  // namespace pelvaro
