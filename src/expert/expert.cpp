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

int tieRank(int bit) { return valueOf(bit) * 4 + kSuitTie[suitOf(bit)]; }

Expert::Expert(uint64_t seed, ExpertOptions options) : options_(options), rng_(seed) {}

int Expert::meanValues(const SeatView& view, int* cards, double* means, int& count) {
    const CardSet legal = view.legal();
    count = 0;
    for (CardSet l = legal; l; l &= l - 1) {
        cards[count] = std::countr_zero(l);
        means[count] = 0;
        ++count;
    }
    if (count <= 1) return 0;
    const int exact = view.mode == Mode::SingleSir ? options_.exactCardsSingleSir : options_.exactCardsHeld;
    const int horizon = std::popcount(view.own) <= exact ? 0 : options_.horizon;
    int solved = 0;
    Position p;
    const uint64_t start = solver_.nodes();
    for (int k = 0; k < options_.samples; ++k) {
        const uint64_t used = solver_.nodes() - start;
        if (solved >= options_.minSamples && used >= options_.nodeBudget) break;
        if (!sampleDeal(view, rng_, p)) continue;
        // An exact solve may take what is left of the budget, or at least an equal share of it;
        // a deal that needs more is estimated instead.
        const uint64_t share = std::max(options_.nodeBudget - std::min(used, options_.nodeBudget),
                                        options_.nodeBudget / uint64_t(options_.minSamples));
        CardValues v = solver_.analyze(p, horizon, horizon ? 0 : share);
        if (v.count == 0) v = solver_.analyze(p, options_.horizon);
        for (int i = 0; i < count; ++i) means[i] += v.value[i];
        ++solved;
    }
    if (solved)
        for (int i = 0; i < count; ++i) means[i] /= solved;
    return solved;
}

int Expert::chooseCard(const SeatView& view) {
    int cards[13];
    double means[13];
    int count = 0;
    meanValues(view, cards, means, count);
    const double sign = ownSide(view.seat) ? 1.0 : -1.0;
    int best = 0;
    for (int i = 1; i < count; ++i) {
        const double a = sign * means[i], b = sign * means[best];
        if (a > b + 1e-9 || (a > b - 1e-9 && tieRank(cards[i]) < tieRank(cards[best]))) best = i;
    }
    return cards[best];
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
        for (int s = 0; s < 4; ++s)
            for (int i = 0, want = s == view.seat ? mineToDeal : 13; i < want; ++i) give(s, rest[next++]);
        for (int trump = 1; trump <= 4; ++trump) total[trump] += classicRollout(view.mode, deal, trump);
    }
    int best = 1;
    for (int trump : {3, 2, 4})
        if (total[trump] > total[best]) best = trump;
    return best;
}

}  // namespace pelvaro::expert
