#include "match/expert_thinking.hpp"

#include <chrono>

#include "expert/state_view.hpp"

namespace pelvaro {

namespace {
// Between frames, the share of each frame the thinking takes: about half of a frame at 60 a
// second, the rest left to drawing.
constexpr double kSlice = 0.008;
// The hint's expert draws from a stream of its own, apart from the seats'.
constexpr uint64_t kHintStream = 0x9E3779B97F4A7C15ull;

// Without threads a decision gets a quarter of the node budget, so that in the browser the first
// exact decisions of a game keep to the turn delay; the headless runs play as the browser does.
expert::ExpertOptions optionsFor(ThinkingAt where) {
    expert::ExpertOptions o;
    if (where != ThinkingAt::OnThread) o.nodeBudget /= 4;
    return o;
}
}  // namespace

template <class T>
bool ExpertThinking::isReady(std::future<T>& f) const {
    // Asked for, a deferred task is ready at once: it runs in get().
    return f.valid() &&
           (where_ == ThinkingAt::WhenAsked || f.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

ExpertThinking::ExpertThinking(ThinkingAt where, uint64_t seed) : where_(where), seed_(seed) {
    seats_.expert = std::make_unique<expert::Expert>(seed, optionsFor(where));
}

expert::Expert& ExpertThinking::hintExpert() {
    // Made at the first hint: a table without hints keeps one solver's table, not two.
    if (!hint_.expert) hint_.expert = std::make_unique<expert::Expert>(seed_ ^ kHintStream, optionsFor(where_));
    return *hint_.expert;
}

ExpertThinking::~ExpertThinking() {
    // Nothing comes after: what is under way can go, once its threads are done.
    drop(seats_);
    drop(hint_);
    dropReview();
}

void ExpertThinking::finish(Lane& lane) {
    while (lane.stepping) lane.stepping = lane.expert->stepCard();
    if (lane.bit.valid()) lane.bit.wait();
    lane.seat = -1;
}

void ExpertThinking::drop(Lane& lane) {
    lane.stepping = false;
    // A thread still runs on the expert and is waited for; a deferred task simply never runs.
    if (where_ == ThinkingAt::OnThread && lane.bit.valid()) lane.bit.wait();
    lane.bit = {};
    lane.seat = -1;
}

void ExpertThinking::dropReview() {
    if (review_.valid()) review_.wait();  // a thread's review; a deferred one is not run
    review_ = {};
    reviewer_.reset();  // a review draws nothing at random: one under way can go
    reviewSolver_.reset();
}

void ExpertThinking::think() {
    if (where_ == ThinkingAt::BetweenFrames) thinkFor(kSlice);
}

void ExpertThinking::thinkFor(double seconds) {
    // Steps until the time is up; the step under way when it runs out finishes first.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto timeLeft = [until] { return std::chrono::steady_clock::now() < until; };
    for (Lane* lane : {&seats_, &hint_})
        while (lane->stepping) {
            lane->stepping = lane->expert->stepCard();
            if (!timeLeft()) return;
        }
    while (reviewer_ && !reviewed_) {
        reviewed_ = !reviewer_->step(*reviewSolver_);
        if (!timeLeft()) return;
    }
}

void ExpertThinking::startCard(const MatchState& state, const GameRecord& record, int seat) {
    Lane& lane = laneOf(seat);
    const int left = int(state.cards(seat).size());
    if (lane.seat == seat && lane.cardsLeft == left) return;
    const bool hint = &lane == &hint_;
    if (hint)
        drop(lane);
    else
        finish(lane);
    lane.seat = seat;
    lane.cardsLeft = left;
    // The view is a value: the thread reads nothing of the table.
    const expert::SeatView view = expert::seatViewOf(state, seat, record);
    expert::Expert* e = hint ? &hintExpert() : lane.expert.get();
    if (where_ == ThinkingAt::BetweenFrames) {
        e->beginCard(view);
        lane.stepping = true;
        return;
    }
    lane.bit = run([e, view] { return e->chooseCard(view); });
}

std::optional<int> ExpertThinking::card(const MatchState& state, int seat) {
    Lane& lane = laneOf(seat);
    if (lane.seat != seat || lane.cardsLeft != int(state.cards(seat).size())) return std::nullopt;
    int bit = 0;
    if (where_ == ThinkingAt::BetweenFrames) {
        // A turn that asks gets a slice as well: a skip to the human's turn runs no frames.
        thinkFor(kSlice);
        if (lane.stepping) return std::nullopt;
        bit = lane.expert->decidedCard();
    } else {
        if (!isReady(lane.bit)) return std::nullopt;
        bit = lane.bit.get();
    }
    lane.seat = -1;
    const auto cards = state.cards(seat);
    for (size_t i = 0; i < cards.size(); ++i)
        if (expert::cardBit(cards[i].CardType, cards[i].CardValue) == bit) return int(i);
    return std::nullopt;
}

int32_t ExpertThinking::trump(const MatchState& state) {
    finish(seats_);
    return seats_.expert->chooseTrump(expert::trumpViewOf(state));
}

int32_t ExpertThinking::hintTrump(const MatchState& state) {
    drop(hint_);
    return expert::hintTrump(state, hintExpert());
}

void ExpertThinking::startHint(const MatchState& state, const GameRecord& record) {
    startCard(state, record, 0);
}

void ExpertThinking::startReview(ModeRules rules, const GameRecord& record) {
    dropReview();
    if (where_ == ThinkingAt::BetweenFrames) {
        reviewer_ = std::make_unique<expert::GameReviewer>(rules, record);
        reviewSolver_ = std::make_unique<expert::Solver>();
        reviewed_ = false;
        return;
    }
    review_ = run([rules, record] {
        expert::Solver solver;
        return expert::reviewGame(rules, record, solver);
    });
}

std::optional<expert::Review> ExpertThinking::review() {
    if (where_ == ThinkingAt::BetweenFrames) {
        if (!reviewer_ || !reviewed_) return std::nullopt;
        expert::Review out = reviewer_->review();
        dropReview();
        return out;
    }
    if (!isReady(review_)) return std::nullopt;
    return review_.get();
}

}  // namespace pelvaro
