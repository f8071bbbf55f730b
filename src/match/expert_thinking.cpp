#include "match/expert_thinking.hpp"

#include <chrono>

#include "expert/state_view.hpp"

namespace pelvaro {

namespace {
template <class T>
bool isReady(std::future<T>& f, bool threads) {
    // A deferred task is ready as soon as it is asked for: it runs in get().
    return f.valid() && (!threads || f.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}
// Thinking inline holds up the frame it runs in, so there a decision gets a quarter of the
// node budget: the first exact decisions of a game stay short in the browser.
expert::ExpertOptions optionsFor(bool threads) {
    expert::ExpertOptions o;
    if (!threads) o.nodeBudget /= 4;
    return o;
}
}  // namespace

ExpertThinking::ExpertThinking(bool threads, uint64_t seed)
    : threads_(threads), expert_(std::make_unique<expert::Expert>(seed, optionsFor(threads))) {}

ExpertThinking::~ExpertThinking() { finish(); }

void ExpertThinking::finish() {
    if (cardBit_.valid()) cardBit_.wait();
    if (review_.valid()) review_.wait();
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
    cardBit_ = run([this, view] { return expert_->chooseCard(view); });
}

std::optional<int> ExpertThinking::card(const MatchState& state, int seat) {
    if (task_ != Task::Card || seat_ != seat || cardsLeft_ != int(state.cards(seat).size()) ||
        !isReady(cardBit_, threads_))
        return std::nullopt;
    const int bit = cardBit_.get();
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
    review_ = run([rules, record] {
        expert::Solver solver;
        return expert::reviewGame(rules, record, solver);
    });
}

std::optional<expert::Review> ExpertThinking::review() {
    if (task_ != Task::Review || !isReady(review_, threads_)) return std::nullopt;
    task_ = Task::None;
    return review_.get();
}

}  // namespace pelvaro
