#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/match_controller.hpp"
#include "presentation/settings.hpp"
#include "store/records.hpp"

namespace pelvaro {

class Store;

// What a run keeps of the games played on it: the seed each deal is made from, so a deal can
// be played again, and the store the games are recorded in (none: nothing is kept).
class GameArchive {
  public:
    // `firstSeed`: the first game's deal (later ones follow from it); without it, each is drawn.
    GameArchive(Store* store, std::optional<uint64_t> firstSeed);

    // The deal seed of the next game of `mode` to start: the one asked for with playAgain() if
    // it is of that mode, else the next in line.
    uint64_t takeSeed(const std::string& mode);
    void playAgain(const std::string& mode, uint64_t seed) { replay_ = {mode, seed}; }

    void record(const StoredGame& game);
    // Every game recorded, oldest first (kept in memory too when the store could not take them).
    std::vector<StoredGame> games() const;
    bool keeping() const { return store_ != nullptr; }
    // The settings kept with the games (none when nothing is kept).
    std::optional<std::string> setting(const std::string& key) const;
    void setSetting(const std::string& key, const std::string& value);
    // The player's choices: read back at start (a value that makes no sense keeps the default),
    // and kept whenever one of them changes.
    void loadSettings(GameSettings& settings);
    void keepSettings(const GameSettings& settings);

    // Each new word from the store for the player (a fault, a file moved aside).
    std::function<void(const std::string&)> onNotice;
    void passOnNotice();

    std::string chartMode;  // the mode the statistics screen charts; empty: all of them

  private:
    Store* store_;
    std::optional<uint64_t> firstSeed_;
    std::optional<std::pair<std::string, uint64_t>> replay_;
    uint64_t games_ = 0;
    std::optional<GameSettings> kept_;  // as last read or written
};

// A setting's value as it is kept, and back; false when the text is no value of it.

// Watches one game screen's games and records each: finished at its result, abandoned when the
// screen ends (or play again comes) after the draw but before the result. From the countdown on,
// the game's random numbers come from its deal seed.
class GameRecorder : public Component, public MatchObserver {
  public:
    GameRecorder(Runtime& rt, GameArchive& archive, const char* mode);
    ~GameRecorder() override;
    void attach(MatchController& match);
    void onFrame(float elapsed) override;

    void onDraw(std::span<const CardView> cards) override;
    void onTrumpCaller(int seat) override;
    void onDeal() override;
    void onTrump(int hukamType) override;
    void onDealEnded() override;
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override;
    void onHandsCredited(int seat, int hands) override;
    void onGameEnd(const char* resultText) override;

    MatchObserver* next = nullptr;  // also told every event (the storm's own watcher)

  private:
    void leaveGame();
    void clear();

    GameArchive& archive_;
    const char* mode_;
    MatchController* match_ = nullptr;
    StoredGame game_;
    bool seeded_ = false, drawn_ = false;
    int resolved_ = 0;
};

}  // namespace pelvaro
