#pragma once
#include <array>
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
    std::array<PlayedStats, 3> modes;  // in kModeNames order
    PlayedStats all;
};

// `games` oldest first.
Statistics computeStatistics(const std::vector<GameRecord>& games);

// The win rate over each window of `window` finished games, for the last `points` of them
// (one value per game, from the first game on when fewer have been played); mode -1: all modes.
std::vector<double> rollingWinRate(const std::vector<GameRecord>& games, int mode, int window, int points);

// The table as text, and as JSON, for `pelvaro stats`.
std::string statisticsText(const Statistics& s);
std::string statisticsJson(const Statistics& s, const std::string& database);

}  // namespace pelvaro
