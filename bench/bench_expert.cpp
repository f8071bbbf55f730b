// Expert decision times at the default samples, one core: whole games with an expert in every
// seat, each decision timed, per mode: median and upper percentiles in ms.
//   bench_expert [games per mode, default 10] [seed]
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "expert/expert.hpp"

using namespace pelvaro::expert;

// Plays the games one after another, so a timing covers one decision with no other expert thinking
// beside it. The real deal stays in truth, while the experts are handed only their own seat's
// view.
int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 10;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const char* names[] = {"SingleSir", "DoubleSir", "AceRule"};
    std::printf("%d games a mode, %d samples; decision times in ms: median / 90th / 99th / max\n", games,
                ExpertOptions{}.samples);
    for (Mode mode : {Mode::SingleSir, Mode::DoubleSir, Mode::AceRule}) {
        // Seeded afresh for each mode. The stream feeds just the shuffle, the trump and the
        // leader, so game g has the same pack, trump and leader in all three modes and their times
        // can be compared.
        Rng rng(seed);
        std::vector<Expert> experts;
        // Multiplying by 4 keeps the expert seeds of neighbouring runs apart: seed 1 gives 4 to 7,
        // seed 2 gives 8 to 11. The experts live through all games of the mode.
        for (int s = 0; s < 4; ++s) experts.emplace_back(seed * 4 + uint64_t(s));
        std::vector<double> ms, firstHand;
        for (int g = 0; g < games; ++g) {
            uint8_t pack[52];
            int n = 0;
            // u & (u - 1) clears the lowest set bit, so the loop lists the bit number of each card
            // in rising order.
            for (CardSet u = kFullPack; u; u &= u - 1) pack[n++] = uint8_t(std::countr_zero(u));
            // A Fisher-Yates shuffle from the top; the upper bound of range is exclusive, so
            // position i can also keep its own card.
            for (int i = 51; i > 0; --i) std::swap(pack[i], pack[rng.range(0, i + 1)]);
            Position truth;
            truth.mode = mode;
            truth.trump = rng.range(0, 4) + 1;
            truth.leader = rng.range(0, 4);
            for (int i = 0; i < 52; ++i) truth.hands[i / 13] |= CardSet{1} << pack[i];
            SeatView views[4];
            for (int s = 0; s < 4; ++s)
                views[s] = SeatView::atStart(mode, s, truth.trump, truth.leader, truth.hands[s]);
            for (int ply = 0; ply < 52; ++ply) {
                const int seat = truth.toPlay();
                const auto t0 = std::chrono::steady_clock::now();
                const int bit = experts[size_t(seat)].chooseCard(views[seat]);
                const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                ms.push_back(t);
                if (ply < 4) firstHand.push_back(t);
                // Outside the timed span. It has to run before the next toPlay and chooseCard,
                // which read truth and the views.
                playAndWatch(truth, views, bit);
            }
        }
        auto report = [&](const char* what, std::vector<double> v) {
            std::sort(v.begin(), v.end());
            // Takes the value at index q * size, rounded down and held to the last one: of 520
            // times the 99th percentile is index 514, of 40 it is index 39, the slowest.
            auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
            std::printf("%-10s %-16s %8.2f %8.2f %8.2f %8.2f  (%zu decisions)\n", names[int(mode)], what, at(0.5),
                        at(0.9), at(0.99), v.back(), v.size());
        };
        report("every decision", ms);
        report("first hand", firstHand);
        std::fflush(stdout);
    }
}
