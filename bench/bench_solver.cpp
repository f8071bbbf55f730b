// The open-hand solver on random deals from the first lead, one core: the time to the exact value
// of the deal, and to the value of every card the leader may lead, per mode, as median and
// upper percentiles (the leader names the trump from its cards as a classic caller would).
// With fewer than 13 cards a seat, the deal is an ending of that many cards a seat. Each deal is
// solved `repeats` times, each from a cleared table, and its fastest time counts: on a shared
// machine other work only ever adds time. The positions searched, the same on every machine and
// in every run, show what a change to the search did where the times are too noisy to.
//   bench_solver [deals per mode, default 30: a full deal can take a minute] [seed]
//                [cards a seat, default 13] [repeats, default 1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cards/card_view.hpp"
#include "expert/solver.hpp"
#include "play/trump_rule.hpp"
#include "cards/random.hpp"

using namespace pelvaro;
using namespace pelvaro::expert;

namespace {

Position randomDeal(Random& random, Mode mode, int perSeat) {
    std::vector<CardView> pack;
    for (int s = 1; s <= 4; ++s)
        for (int v = 2; v <= 14; ++v) pack.push_back({s, v, false, 0});
    for (int i = 0; i < 52; ++i) std::swap(pack[size_t(i)], pack[size_t(random.range(i, 52))]);
    Position p;
    p.mode = mode;
    p.leader = random.range(0, 4);
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < perSeat; ++i) {
            const CardView& c = pack[size_t(s * perSeat + i)];
            p.hands[s] |= cardSet(c.CardType, c.CardValue);
        }
    p.trump = findoutMaximumCardType(
        std::span<const CardView>(pack).subspan(size_t(p.leader * perSeat), size_t(perSeat)));
    return p;
}

struct Figures {
    double median, p90, p99, max;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    return {at(0.5), at(0.9), at(0.99), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int deals = argc > 1 ? std::atoi(argv[1]) : 30;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int perSeat = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 13) : 13;
    const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const char* names[] = {"SingleSir", "DoubleSir", "AceRule"};
    std::printf("%d deals a mode, %d cards a seat, fastest of %d, times in ms: median / 90th / 99th percentile / max,"
                " then the median of positions searched\n",
                deals, perSeat, repeats);
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        Random random(seed);
        std::vector<double> valueMs, allMs, valueNodes, allNodes;
        Solver solver;
        for (int d = 0; d < deals; ++d) {
            const Position p = randomDeal(random, mode, perSeat);
            // Each solve from a cold table, as the first decision of a game. Keeps the fastest
            // time and the positions searched, which every repeat shares.
            auto measure = [&](std::vector<double>& ms, std::vector<double>& nodes, auto solve) {
                double best = 1e300;
                uint64_t searched = 0;
                for (int r = 0; r < repeats; ++r) {
                    solver.clear();
                    const uint64_t before = solver.nodes();
                    const auto t0 = std::chrono::steady_clock::now();
                    solve();
                    const auto t1 = std::chrono::steady_clock::now();
                    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
                    searched = solver.nodes() - before;
                }
                ms.push_back(best);
                nodes.push_back(double(searched));
            };
            measure(valueMs, valueNodes, [&] {
                volatile int v = solver.value(p);
                (void)v;
            });
            measure(allMs, allNodes, [&] {
                volatile int best = solver.analyze(p).best();
                (void)best;
            });
        }
        const Figures a = figures(valueMs), b = figures(allMs);
        std::printf("%-10s value of the deal   %8.2f %8.2f %8.2f %8.2f %10.0f\n", names[int(mode)], a.median, a.p90,
                    a.p99, a.max, figures(valueNodes).median);
        std::fflush(stdout);
        std::printf("%-10s every first lead    %8.2f %8.2f %8.2f %8.2f %10.0f\n", names[int(mode)], b.median, b.p90,
                    b.p99, b.max, figures(allNodes).median);
        std::fflush(stdout);
    }
}
