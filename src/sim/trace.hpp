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

// Writes the games a controller plays, from the record it keeps of each.
class TraceRecorder : public MatchObserver {
  public:
    TraceRecorder(const MatchController& match, const char* modeName) : match_(match), mode_(modeName) {}

    void begin(uint64_t game, uint64_t seed) {
        game_ = game;
        seed_ = seed;
    }
    // Appends the finished game's line to `out`.
    void finish(std::string& out) { writer_.append(out, match_.record(), mode_, game_, seed_); }

  private:
    const MatchController& match_;
    const char* mode_;
    uint64_t game_ = 0, seed_ = 0;
    TraceWriter writer_;
};

}  // namespace pelvaro
