// The rules alone, with no scene graph: shuffle, deal, trump, every seat's choice, hand
// winners and crediting, one whole game per iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

#include "cards/winning_card.hpp"
#include "match/trump_rule.hpp"
#include "play/computer_player.hpp"
#include "play/user_card_sort.hpp"
#include "presentation/platform.hpp"
#include "scoring/crediting.hpp"

using namespace pelvaro;

namespace {

struct Seat {
    std::array<CardView, 13> cards;
    size_t n = 0;
    PairList plan;
    std::span<const CardView> span() const { return {cards.data(), n}; }
    void remove(size_t i) {
        std::copy(cards.begin() + long(i) + 1, cards.begin() + long(n), cards.begin() + long(i));
        --n;
    }
};

// The pack in suit order, built once: each game shuffles a fresh copy.
constexpr std::array<CardView, 52> kOrderedPack = [] {
    std::array<CardView, 52> pack{};
    size_t k = 0;
    for (int32_t suit : {CardType::Spades, CardType::Diamonds, CardType::Clubs, CardType::Hearts})
        for (int n = 1; n <= 13; ++n) pack[k++] = {suit, n == 1 ? 14 : n, false, 0};
    return pack;
}();

// The table's storage, kept from game to game as a simulator would keep it.
struct Table {
    std::array<CardView, 52> pack;
    std::array<Seat, 4> seats;
    PairList record;
};

// Returns the own side's hands minus the opponents'.
int playGame(Random& random, int mode, Table& table) {
    auto& pack = table.pack;
    pack = kOrderedPack;
    for (int i = 0; i < 52; ++i) std::swap(pack[size_t(i)], pack[size_t(random.range(i, 52))]);
    auto& seats = table.seats;
    for (size_t s = 0; s < 4; ++s) {
        for (size_t i = 0; i < 13; ++i) {
            CardView c = pack[s * 13 + i];
            c.userPosition = int32_t(s);
            c.userTeamMate = isOwnSide(int(s));
            seats[s].cards[i] = c;
        }
        seats[s].n = 13;
    }
    sortUserCard(seats[0].cards);
    const int caller = random.range(0, 4);
    const int32_t trump = findoutMaximumCardType(seats[size_t(caller)].span());
    for (auto& s : seats) buildLeadPlan(s.span(), trump, s.plan);

    PairList& record = table.record;
    record.clear();
    int own = 0, opponents = 0, held = 0, leader = caller;
    const HeldMode m = mode == 1 ? HeldMode::DoubleSir : HeldMode::AceRule;
    for (int hand = 1; hand <= 13; ++hand) {
        std::array<CardView, 4> played;
        for (size_t p = 0; p < 4; ++p) {
            const int seat = (leader + int(p)) % 4;
            Seat& s = seats[size_t(seat)];
            const SeatHand view{s.span(), seats[size_t(partnerSeat(seat))].span(), s.plan,
                                opponentsTeamMateOf(seat)};
            const int i = chooseComputerCard(view, {played.data(), p}, trump);
            played[p] = s.cards[size_t(i)];
            strikeFromPlan(s.plan, played[p]);
            s.remove(size_t(i));
        }
        const CardView w = findTheHighestCardValueFromHandArr(played, trump).card;
        leader = w.userPosition;
        const int cardsLeft = 13 - hand;
        if (mode == 0) {
            (w.userTeamMate ? own : opponents) += 1;
            continue;
        }
        ++held;
        recordWinner(m, record, w.userPosition, w.CardValue, cardsLeft);
        if (decideCollection(m, record, cardsLeft).collect) {
            (collectionGoesToOwnSide(record) ? own : opponents) += held;
            held = 0;
            record.clear();
        }
    }
    return own - opponents;
}

void BM_RulesGame(benchmark::State& state) {
    Random random(7);
    const int mode = int(state.range(0));
    Table table;
    for (auto _ : state) benchmark::DoNotOptimize(playGame(random, mode, table));
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel(mode == 0 ? "SingleSir" : mode == 1 ? "DoubleSir" : "AceRule");
}
BENCHMARK(BM_RulesGame)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
