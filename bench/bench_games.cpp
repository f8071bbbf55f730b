// Whole games on the headless runtime, one per iteration, per mode.
#include <benchmark/benchmark.h>

#include "runtime/headless.hpp"
#include "screens/screens.hpp"
#include "sim/game_session.hpp"

using namespace pelvaro;

static void BM_WholeGame(benchmark::State& state) {
    const int screen = int(state.range(0));
    GameSession session(screen, 7, 0);
    uint64_t game = 0;
    for (auto _ : state) benchmark::DoNotOptimize(session.play(game++).userHandCount);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetLabel(screen == 1 ? "SingleSir" : screen == 2 ? "DoubleSir" : "AceRule");
}
BENCHMARK(BM_WholeGame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// Creating a game screen on the headless runtime, and one second of its virtual time.
static void BM_GameScreenCreation(benchmark::State& state) {
    LocalPlatform platform{Random(1)};
    Runtime rt(platform, buildScreen);
    for (auto _ : state) rt.loadScreen(2);
}
BENCHMARK(BM_GameScreenCreation)->Unit(benchmark::kMicrosecond);

static void BM_OneSecondOfTable(benchmark::State& state) {
    LocalPlatform platform{Random(1)};
    Runtime rt(platform, buildScreen);
    rt.loadScreen(2);
    HeadlessDriver driver(rt);
    driver.advance(20);  // into the play of hands
    for (auto _ : state) {
        state.PauseTiming();
        Runtime fresh(platform, buildScreen);
        fresh.loadScreen(2);
        HeadlessDriver d(fresh);
        d.advance(12);  // the deal in flight
        state.ResumeTiming();
        d.advance(1.0);
    }
}
BENCHMARK(BM_OneSecondOfTable)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
