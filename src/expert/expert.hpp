#pragma once
// The expert seat: at each decision it deals the cards it cannot see many times over, solves
// every deal, and plays the card with the best mean. It is handed its seat's view only.
#include <cstdint>

#include "expert/seat_view.hpp"
#include "expert/solver.hpp"

namespace pelvaro::expert {

struct ExpertOptions {
    int samples = 40;
    // A decision deals no further samples once its solves have searched this many positions,
    // after at least `minSamples`: the first exact decisions of a game can cost many times
    // the others. Counted in positions, not time, so that a decision stays reproducible; this
    // many keep the slowest decisions, which run past it by an aborted solve, inside a turn gap.
    uint64_t nodeBudget = 5'000'000;
    int minSamples = 6;
    // Deals are solved exactly once the seat to play holds at most this many cards; before
    // that, `horizon` hands ahead and estimated beyond (a full early solve costs seconds).
    int exactCardsSingleSir = 12;
    int exactCardsHeld = 9;
    int horizon = 2;
    int trumpSamples = 400;  // deals played out per suit when choosing the trump
};

// What a trump caller knows when it names the trump: its seat and the cards it has seen.
struct TrumpView {
    Mode mode = Mode::SingleSir;
    int seat = 0;
    CardSet own = 0;  // five cards for a caller who sees only the first deal, thirteen otherwise
};

class Expert {
  public:
    explicit Expert(uint64_t seed, ExpertOptions options = {});
    // A fresh random source; what the solver's table has learnt stays (it holds exact bounds).
    void reseed(uint64_t seed) { rng_ = Rng(seed); }

    // The card bit the seat plays. Of equal means the lower card (by value, then suit in the
    // order spades, clubs, diamonds, hearts) is taken.
    int chooseCard(const SeatView& view);
    // The mean (own side - opponents) of each legal card over the samples, as chooseCard sees
    // it; `count` cards in `cards`. Returns the number of deals solved.
    int meanValues(const SeatView& view, int* cards, double* means, int& count);

    // The same decision worked out a step at a time, for a caller that spreads it over frames:
    // beginCard, then stepCard until it returns false, then decidedCard. The card is the one
    // chooseCard gives, however the steps are spread.
    void beginCard(const SeatView& view);
    bool stepCard();  // one search of a dealt sample; false once the decision is made
    int decidedCard() const;
    // The suit code the caller names: the best mean result over deals played out with the
    // classic players under each trump. Ties go spades, clubs, diamonds, hearts.
    int chooseTrump(const TrumpView& view);

  private:
    // A decision under way: the legal cards, the sums of their values over the deals solved, and
    // the deal being solved, if any.
    struct Decision {
        SeatView view;
        int count = 0;
        int cards[13] = {};
        double sums[13] = {};
        int sample = 0, solved = 0;
        int horizon = 0;
        uint64_t start = 0;  // the solver's position count when it began
        Position deal;
        bool solving = false;
    };

    void decide(const SeatView& view);  // the whole decision at once

    ExpertOptions options_;
    Decision decision_;
    Rng rng_;
    Solver solver_;
};

// Cards ordered from low to high for the tie rule: by value, then spades, clubs, diamonds,
// hearts.
int tieRank(int bit);

}  // namespace pelvaro::expert
