#include "match/expert_thinking.hpp"

#include <chrono>

#include "expert/state_view.hpp"

namespace pelvaro {

namespace {
// Between frames, the share of each frame the thinking takes: about half of a frame at 60 a
// second, the rest left to drawing.
constexpr double kSlice = 0.008;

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

ExpertThinking::ExpertThinking(ThinkingAt where, uint64_t seed)
    : where_(where), expert_(std::make_unique<expert::Expert>(seed, optionsFor(where))) {}

ExpertThinking::~ExpertThinking() {
    stepping_ = false;  // nothing comes after: a decision under way between frames can go
    finish();
}

void ExpertThinking::finish() {
    // A decision is finished, not dropped, so that the deals it would have drawn are drawn.
    while (stepping_) stepping_ = expert_->stepCard();
    reviewer_.reset();  // a review draws nothing at random: one under way can go
    if (cardBit_.valid()) cardBit_.wait();
    if (review_.valid()) review_.wait();
}

void ExpertThinking::think() {
    if (where_ == ThinkingAt::BetweenFrames) thinkFor(kSlice);
}

void ExpertThinking::thinkFor(double seconds) {
    // Steps until the time is up; the step under way when it runs out finishes first.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto timeLeft = [until] { return std::chrono::steady_clock::now() < until; };
    while (stepping_) {
        stepping_ = expert_->stepCard();
        if (!timeLeft()) return;
    }
    while (reviewer_ && !reviewed_) {
        reviewed_ = !reviewer_->step(*reviewSolver_);
        if (!timeLeft()) return;
    }
}

void ExpertThinking::startCard(const MatchState& state, const GameRecord& record, int seat) {
    const int left = int(state.cards(seat).size());
    if (task_ == Task::Card && seat_ == seat && cardsLeft_ == left) return;
    finish();
    task_ = Task::Card;
    seat_ = seat;
    cardsLeft_ = left;
    // The view is a value: the thread reads nothing of the table.
    const expert::SeatView view = expert::seatViewOf(state, seat, record);
    if (where_ == ThinkingAt::BetweenFrames) {
        expert_->beginCard(view);
        stepping_ = true;
        return;
    }
    cardBit_ = run([this, view] { return expert_->chooseCard(view); });
}

std::optional<int> ExpertThinking::card(const MatchState& state, int seat) {
    if (task_ != Task::Card || seat_ != seat || cardsLeft_ != int(state.cards(seat).size())) return std::nullopt;
    int bit = 0;
    if (where_ == ThinkingAt::BetweenFrames) {
        // A turn that asks gets a slice as well: a skip to the human's turn runs no frames.
        thinkFor(kSlice);
        if (stepping_) return std::nullopt;
        bit = expert_->decidedCard();
    } else {
        if (!isReady(cardBit_)) return std::nullopt;
        bit = cardBit_.get();
    }
    task_ = Task::None;
    const auto cards = state.cards(seat);
    for (size_t i = 0; i < cards.size(); ++i)
        if (expert::cardBit(cards[i].CardType, cards[i].CardValue) == bit) return int(i);
    return std::nullopt;
}

int32_t ExpertThinking::trump(const MatchState& state) {
    finish();
    return expert_->chooseTrump(expert::trumpViewOf(state));
}

int32_t ExpertThinking::hintTrump(const MatchState& state) {
    finish();
    return expert::hintTrump(state, *expert_);
}

void ExpertThinking::startHint(const MatchState& state, const GameRecord& record) {
    startCard(state, record, 0);
}

void ExpertThinking::startReview(ModeRules rules, const GameRecord& record) {
    finish();
    task_ = Task::Review;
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
    if (task_ != Task::Review) return std::nullopt;
    if (where_ == ThinkingAt::BetweenFrames) {
        if (!reviewer_ || !reviewed_) return std::nullopt;
        task_ = Task::None;
        expert::Review out = reviewer_->review();
        reviewer_.reset();
        reviewSolver_.reset();
        return out;
    }
    if (!isReady(review_)) return std::nullopt;
    task_ = Task::None;
    return review_.get();
}

}  // namespace pelvaro
