#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match/match_controller.hpp"

namespace pelvaro {

// Records one game as a single line of JSON (the simulator's trace format).
class TraceRecorder : public MatchObserver {
  public:
    TraceRecorder(const MatchController& match, const char* modeName) : match_(match), mode_(modeName) {}

    void begin(uint64_t game, uint64_t seed);
    // Appends the finished game's line (with its newline) to `out`.
    void finish(std::string& out) const;

    void onDraw(std::span<const CardView> drawCards) override;
    void onTrumpCaller(int seat) override { trumpCaller_ = seat; }
    void onDeal() override;
    void onTrump(int hukamType) override { hukamType_ = hukamType; }
    void onHandResolved(std::span<const CardView> cards, const CardView& winner) override;
    void onHandsCredited(int seat, int hands) override;
    void onGameEnd(const char* text) override;

  private:
    struct Hand {
        std::array<CardView, 4> cards;
        int winner = 0, winValue = 0;
        int collectedSeat = -1, collectedHands = 0;
    };
    const MatchController& match_;
    const char* mode_;
    uint64_t game_ = 0, seed_ = 0;
    std::array<int, 4> draw_{};
    int trumpCaller_ = -1, hukamType_ = 0;
    std::array<std::array<CardView, 13>, 4> deal_{};
    std::vector<Hand> hands_;
    int user_ = 0, opponent_ = 0, held_ = 0;
    const char* result_ = "";
};

}  // namespace pelvaro
