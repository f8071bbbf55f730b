// The rules alone, with no scene graph: the match state and the classic players, one whole
// game per iteration, dealt from the game's own random stream as the table deals it.
#include <benchmark/benchmark.h>

#include "cards/random.hpp"
#include "match/mode_table.hpp"
#include "rules/classic_game.hpp"
#include "rules/classic_player.hpp"

using namespace pelvaro;

namespace {

void BM_RulesGame(benchmark::State& state) {
    const ModeInfo& mode = allModes()[size_t(state.range(0))];
    uint64_t game = 0;
    for (auto _ : state) {
        Random random(gameSeed(7, game++));
        const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
        benchmark::DoNotOptimize(playClassicGame(mode.rules, deal).userHandCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel(mode.name);
}
BENCHMARK(BM_RulesGame)->Arg(0)->Arg(1)->Arg(2);

// What a search pays per node: a copy of the state and one card played on the copy.
void BM_CopyAndPlay(benchmark::State& state) {
    Random random(11);
    const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
    MatchState start = MatchState::start(modeInfo(ModeId::AceRule).rules, deal);
    start.callTrump(classicTrumpChoice(start));
    start.endDeal();
    const int seat = start.toPlay();
    for (auto _ : state) {
        MatchState copy = start;
        benchmark::DoNotOptimize(copy.play(seat, 0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CopyAndPlay);

}  // namespace

BENCHMARK_MAIN();
