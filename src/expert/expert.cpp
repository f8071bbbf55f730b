/*
 * Chooses cards and trumps by averaging over sampled deals. For a card, beginCard sets up the
 * decision, stepCard is repeated until it returns false, and decidedCard compares the summed
 * values; chooseCard and meanValues run this whole sequence through decide. The trump choice
 * shares only the random generator and options with it: random deals are played out by the classic
 * players under each suit.
 */
#include "expert/expert.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "expert/state_view.hpp"
#include "rules/classic_player.hpp"
#include "rules/match_state.hpp"

namespace pelvaro::expert {
namespace {

constexpr int kSuitTie[5] = {0, 0, 2, 1, 3};  // place of suit code 1..4 in spades, clubs, diamonds, hearts

}  // namespace

// Value outweighs suit, as the suit's place is at most 3: the 7 of clubs ranks 29, the 7 of
// diamonds 30, the 8 of spades 32.
int tieRank(int bit) { return valueOf(bit) * 4 + kSuitTie[suitOf(bit)]; }

Expert::Expert(uint64_t seed, ExpertOptions options) : options_(options), rng_(seed) {}

void Expert::beginCard(const SeatView& view) {
    Decision& d = decision_;
    d.view = view;
    d.count = 0;
    for (CardSet l = view.legal(); l; l &= l - 1) {
        d.cards[d.count] = std::countr_zero(l);
        d.sums[d.count] = 0;
        ++d.count;
    }
    const int exact = view.mode == Mode::SingleSir ? options_.exactCardsSingleSir : options_.exactCardsHeld;
    d.horizon = std::popcount(view.own) <= exact ? 0 : options_.horizon;
    d.sample = d.solved = 0;
    // Nodes are measured as a difference from this start, so earlier decisions do not count
    // against the budget.
    d.start = solver_.nodes();
    d.solving = false;
}

// Does one slice of work per call: a step of the running analysis, the adding up of a finished
// one, or the start of the next deal. With at most one legal card it stops at once and solves
// nothing.
bool Expert::stepCard() {
    Decision& d = decision_;
    if (d.count <= 1) return false;
    if (d.solving) {
        if (solver_.analysisStep()) return true;
        d.solving = false;
        CardValues v = solver_.analysis();
        // An exact analysis that ends without values is replaced by an estimate of the same deal,
        // so the deal still counts.
        if (v.count == 0) v = solver_.analyze(d.deal, options_.horizon);
        // Added by index, which relies on the solver listing the cards in beginCard's order,
        // lowest bit first.
        for (int i = 0; i < d.count; ++i) d.sums[i] += v.value[i];
        ++d.solved;
        return true;
    }
    for (; d.sample < options_.samples; ++d.sample) {
        const uint64_t used = solver_.nodes() - d.start;
        if (d.solved >= options_.minSamples && used >= options_.nodeBudget) return false;
        if (!sampleDeal(d.view, rng_, d.deal)) continue;
        // An exact solve may take what is left of the budget, or at least an equal share of it;
        // a deal that needs more is estimated instead.
        const uint64_t share = std::max(options_.nodeBudget - std::min(used, options_.nodeBudget),
                                        options_.nodeBudget / uint64_t(options_.minSamples));
        // With a budget of 1000, 4 minimum samples and 900 nodes used, the share is max(100, 250)
        // = 250. The inner min keeps the unsigned subtraction from wrapping once the budget is
        // overspent.
        solver_.beginAnalysis(d.deal, d.horizon, d.horizon ? 0 : share);
        d.solving = true;
        // Counted here because the return skips the loop's own increment.
        ++d.sample;
        return true;
    }
    return false;
}

// The sums favour the own side, so the sign is flipped for the other seats. Sums within 1e-9 of
// each other count as equal, and the lower tieRank wins.
int Expert::decidedCard() const {
    const Decision& d = decision_;
    const double sign = ownSide(d.view.seat) ? 1.0 : -1.0;
    int best = 0;
    for (int i = 1; i < d.count; ++i) {
        const double a = sign * d.sums[i], b = sign * d.sums[best];
        if (a > b + 1e-9 || (a > b - 1e-9 && tieRank(d.cards[i]) < tieRank(d.cards[best]))) best = i;
    }
    return d.cards[best];
}

void Expert::decide(const SeatView& view) {
    beginCard(view);
    while (stepCard()) {
    }
}

int Expert::meanValues(const SeatView& view, int* cards, double* means, int& count) {
    decide(view);
    const Decision& d = decision_;
    count = d.count;
    for (int i = 0; i < count; ++i) {
        cards[i] = d.cards[i];
        means[i] = d.solved ? d.sums[i] / d.solved : 0;
    }
    return d.solved;
}

int Expert::chooseCard(const SeatView& view) {
    decide(view);
    return decidedCard();
}

namespace {

// The deal played out by the classic players under `trump`, the caller leading; the caller's
// side's hands minus the other side's.
int classicRollout(Mode mode, const Deal& deal, int32_t trump) {
    MatchState state = MatchState::start(rulesOf(mode), deal);
    state.callTrump(trump);
    state.endDeal();
    ClassicTable table;
    table.makePlans(state);
    while (state.phase() != Phase::GameOver) {
        while (state.phase() == Phase::Play) table.playTurn(state);
        state.resolveHand();
        state.creditHand();
    }
    const int d = state.userHandCount() - state.opponentHandCount();
    return ownSide(state.trumpCaller()) ? d : -d;
}

}  // namespace

int Expert::chooseTrump(const TrumpView& view) {
    // The same deals for every suit, so that the suits are compared on equal cards.
    const CardSet unseen = kFullPack & ~view.own;
    const int mineToDeal = 13 - std::popcount(view.own);
    double total[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < options_.trumpSamples; ++k) {
        uint8_t rest[52];
        int n = 0;
        for (CardSet u = unseen; u; u &= u - 1) rest[n++] = uint8_t(std::countr_zero(u));
        // The upper bound of range is exclusive, so i + 1 lets a card stay where it is, as an even
        // shuffle needs.
        for (int i = n - 1; i > 0; --i) {
            const int j = rng_.range(0, i + 1);
            std::swap(rest[i], rest[j]);
        }
        Deal deal;
        for (int s = 0; s < 4; ++s) deal.draw[size_t(s)] = s == view.seat ? 14 : 2 + s;  // the caller draws highest
        int next = 0, at[4] = {0, 0, 0, 0};
        auto give = [&](int seat, int bit) {
            deal.seats[size_t(seat)][size_t(at[seat]++)] = {suitOf(bit), valueOf(bit), ownSide(seat), seat};
        };
        for (CardSet o = view.own; o; o &= o - 1) give(view.seat, std::countr_zero(o));
        // The seats use up the unseen cards exactly: with 5 cards known, 47 are unseen and 8 + 3 *
        // 13 are dealt.
        for (int s = 0; s < 4; ++s)
            for (int i = 0, want = s == view.seat ? mineToDeal : 13; i < want; ++i) give(s, rest[next++]);
        for (int trump = 1; trump <= 4; ++trump) total[trump] += classicRollout(view.mode, deal, trump);
    }
    int best = 1;
    // Only a strictly greater total replaces the best, so ties fall in the order spades, clubs,
    // diamonds, hearts.
    for (int trump : {3, 2, 4})
        if (total[trump] > total[best]) best = trump;
    return best;
}

}  // namespace pelvaro::expert
