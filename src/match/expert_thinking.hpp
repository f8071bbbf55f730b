#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "expert/expert.hpp"
#include "expert/review.hpp"
#include "rules/game_record.hpp"
#include "rules/match_state.hpp"
#include "runtime/runtime.hpp"

namespace pelvaro {

// The expert's thinking for the table: a computer seat's card, the human's hint, the review of
// a finished game. In the window it runs on a worker thread so no frame waits for it; in the
// browser, which has no threads, it is worked out a step at a time (one search of a card's
// decision, a card of the review) in slices between frames; in the headless runs it runs when
// its answer is asked for. Either way a game comes out the same every run. One task at a time:
// a new one waits for the last.
class ExpertThinking {
  public:
    ExpertThinking(ThinkingAt where, uint64_t seed);
    ~ExpertThinking();

    // Starts choosing the card `seat` plays in `state` (its turn), from that seat's view only.
    // Does nothing when that choice is already under way.
    void startCard(const MatchState& state, const GameRecord& record, int seat);
    // The chosen card's index in the seat's list once it is ready; nothing while it is not.
    std::optional<int> card(const MatchState& state, int seat);
    bool thinkingFor(int seat) const { return task_ == Task::Card && seat_ == seat; }

    // The suit an expert caller names, now (a quick playout of each trump).
    int32_t trump(const MatchState& state);
    // The human's hints: the suit to call from his first five cards (now), and the card to
    // play (started now, read with card(state, 0)).
    int32_t hintTrump(const MatchState& state);
    void startHint(const MatchState& state, const GameRecord& record);

    // The review of a finished game, started now and read once ready.
    void startReview(ModeRules rules, const GameRecord& record);
    std::optional<expert::Review> review();

    // Between frames: works on the task under way for a slice of a frame. Elsewhere nothing.
    void think();

  private:
    enum class Task { None, Card, Review };
    void finish();  // waits for the task under way
    template <class F>
    std::future<decltype(std::declval<F>()())> run(F f) {
        return std::async(where_ == ThinkingAt::OnThread ? std::launch::async : std::launch::deferred, std::move(f));
    }
    template <class T>
    bool isReady(std::future<T>& f) const;
    void thinkFor(double seconds);

    ThinkingAt where_;
    bool stepping_ = false;  // between frames: the card's decision has deals left to solve
    std::unique_ptr<expert::GameReviewer> reviewer_;  // between frames: the review under way
    std::unique_ptr<expert::Solver> reviewSolver_;
    bool reviewed_ = false;
    std::unique_ptr<expert::Expert> expert_;
    Task task_ = Task::None;
    int seat_ = -1, cardsLeft_ = -1;  // whose card is being chosen, and when
    std::future<int> cardBit_;
    std::future<expert::Review> review_;
};

}  // namespace pelvaro
