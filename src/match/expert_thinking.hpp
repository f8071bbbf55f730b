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
// a finished game. In the window it runs on worker threads so no frame waits for it; in the
// browser, which has no threads, it is worked out a step at a time (one search of a card's
// decision, a card of the review) in slices between frames; in the headless runs it runs when
// its answer is asked for. Either way a game comes out the same every run.
//
// The computer seats and the hint have an expert each, with random draws of its own: asking for
// a hint never changes how the other seats play, and a hint the human does not wait for is
// dropped without holding up the table. Each expert thinks of one card at a time.
class ExpertThinking {
  public:
    ExpertThinking(ThinkingAt where, uint64_t seed);
    ~ExpertThinking();

    // Starts choosing the card `seat` plays in `state` (its turn), from that seat's view only;
    // for seat 0, the human, that is the hint. Does nothing when that choice is under way.
    void startCard(const MatchState& state, const GameRecord& record, int seat);
    // The chosen card's index in the seat's list once it is ready; nothing while it is not.
    std::optional<int> card(const MatchState& state, int seat);

    // The suit an expert caller names, now (a quick playout of each trump).
    int32_t trump(const MatchState& state);
    // The human's hints: the suit to call from his first five cards (now), and the card to
    // play (started now, read with card(state, 0)).
    int32_t hintTrump(const MatchState& state);
    void startHint(const MatchState& state, const GameRecord& record);

    // The review of a finished game, started now and read once ready.
    void startReview(ModeRules rules, const GameRecord& record);
    std::optional<expert::Review> review();

    // Between frames: works on what is under way for a slice of a frame. Elsewhere nothing.
    void think();

  private:
    // An expert and the card it is choosing.
    struct Lane {
        std::unique_ptr<expert::Expert> expert;
        int seat = -1, cardsLeft = -1;  // whose card, and when; -1 for none
        std::future<int> bit;           // on a thread, or when asked
        bool stepping = false;          // between frames: the decision has searches left
    };
    Lane& laneOf(int seat) { return seat == 0 ? hint_ : seats_; }
    expert::Expert& hintExpert();
    // End the lane's decision under way. finish runs it to its end, so that the random draws it
    // would make are made: the seats' later decisions follow on from them. drop lets it go once
    // any thread on it is done: the hint's, and everything when the table goes.
    void finish(Lane& lane);
    void drop(Lane& lane);
    void dropReview();
    template <class F>
    std::future<decltype(std::declval<F>()())> run(F f) {
        return std::async(where_ == ThinkingAt::OnThread ? std::launch::async : std::launch::deferred, std::move(f));
    }
    template <class T>
    bool isReady(std::future<T>& f) const;
    void thinkFor(double seconds);

    ThinkingAt where_;
    uint64_t seed_;
    Lane seats_, hint_;
    std::future<expert::Review> review_;  // on a thread, or when asked
    std::unique_ptr<expert::GameReviewer> reviewer_;  // between frames: the review under way
    std::unique_ptr<expert::Solver> reviewSolver_;
    bool reviewed_ = false;
};

}  // namespace pelvaro
