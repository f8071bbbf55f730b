#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "match/match_controller.hpp"
#include "rules/game_record.hpp"

namespace pelvaro {

// Writes games as lines of JSON (the simulator's trace format). The document is built once and
// its values are set in place for each later game, so a line costs little more than its text.
class TraceWriter {
  public:
    TraceWriter();
    ~TraceWriter();
    // Appends the game's line, newline included.
    void append(std::string& out, const GameRecord& game, const char* modeName, uint64_t gameIndex,
                uint64_t seed);

  private:
    struct Document;
    std::unique_ptr<Document> doc_;
};

// Records a game played by the controller, as it happens.
class TraceRecorder : public MatchObserver {
  public:
    TraceRecorder(const MatchController& match, const char* modeName) : match_(match), mode_(modeName) {}

    void begin(uint64_t game, uint64_t seed);
    // Appends the finished game's line to `out`.
    void finish(std::string& out) { writer_.append(out, record_, mode_, game_, seed_); }

    void onDraw(std::span<const CardView> drawCards) override;
    void onTrumpCaller(int seat) override { record_.trumpCaller = seat; }
    void onDeal() override;
    void onTrump(int hukamType) override { record_.hukamType = hukamType; }
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override;
    void onHandsCredited(int seat, int hands) override;
    void onGameEnd(const char* text) override;

  private:
    const MatchController& match_;
    const char* mode_;
    uint64_t game_ = 0, seed_ = 0;
    GameRecord record_;
    TraceWriter writer_;
};

}  // namespace pelvaro
