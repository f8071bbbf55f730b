#pragma once
#include <string>
#include <vector>

#include "runtime/runtime.hpp"
#include "store/records.hpp"

namespace pelvaro {

class GameArchive;

inline constexpr int kStatisticsScreen = 5;

// How many games the charts and the list of recent games show; the screen always holds the same
// objects, shown or hidden, whatever has been played.
inline constexpr int kChartGames = 30;
inline constexpr int kRollingWindow = 10;
inline constexpr int kRecentGames = 6;

// The statistics screen: the table per mode, the rolling win rate, the hands won per game and
// the recent games, each of which can be dealt again.
class StatisticsScreen : public Component {
  public:
    StatisticsScreen(Runtime& rt, GameArchive* archive, std::vector<StoredGame> recent);
    void onFrame(float elapsed) override;
    void btnBack() { rt.loadScreen(0); }
    // Deals the k-th recent game (newest first) again on its mode's screen.
    void playDealAgain(int k);
    // Shows the charts of one mode's games ("": of all), on a fresh copy of the screen.
    void showCharts(const std::string& mode);

  private:
    GameArchive* archive_;
    std::vector<StoredGame> recent_;
};

// The start screen's way in.
class StatisticsButton : public Component {
  public:
    using Component::Component;
    void openStatistics() { rt.loadScreen(kStatisticsScreen); }
};

// Builds the statistics screen from the archive's games (none: nothing is kept in this run).
void buildStatisticsScreen(Runtime& rt, GameArchive* archive);

}  // namespace pelvaro
