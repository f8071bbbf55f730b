#pragma once
// The exact open-hand solver: every seat's cards known, all seats playing perfectly.
#include <bit>
#include <cstdint>
#include <vector>

#include "expert/position.hpp"

namespace pelvaro::expert {

// The value of each legal card of the seat to play, as (own side's final count - opponents'),
// cards in ascending bit order (suit by suit, low to high).
struct CardValues {
    int seat = 0;
    int count = 0;
    uint8_t card[13] = {};
    int8_t value[13] = {};
    // The seat to play's best: the highest value for seats 0 and 2, the lowest for 1 and 3.
    int best() const;
};

class Solver {
  public:
    // The transposition table holds 2^tableBits buckets of 128 entries (32 bytes each); it is
    // allocated here once and kept across calls, so later calls reuse what earlier ones found.
    explicit Solver(int tableBits = 11);

    // The exact final (own - opponents) of the position.
    int value(const Position& p);
    // The exact final (own - opponents) after each legal card of the seat to play. With a
    // horizon of h hands, the search stops h hands after the one in progress and estimates the
    // rest from the cards' strength: far cheaper, no longer exact; 0 searches to the end.
    // With a node limit, a search that would pass it stops and returns no cards (count 0).
    CardValues analyze(const Position& p, int horizon = 0, uint64_t nodeLimit = 0);
    // The same analysis a test at a time, for a caller that spreads it over frames:
    // beginAnalysis, then analysisStep until it returns false, then analysis(). The solver is
    // used for nothing else in between.
    void beginAnalysis(const Position& p, int horizon = 0, uint64_t nodeLimit = 0);
    bool analysisStep();  // one null-window test; false once every card has its value or the limit passed
    CardValues analysis();

    uint64_t nodes() const { return nodes_; }
    void clear();

  private:
    // An entry holds for every position of the same shape (each seat's length in each suit,
    // the leader, trump and winner record) whose top `relevant` cards of each suit have the same
    // owners: the cards below them did not decide the bounds. For a held pile of another size
    // its bounds widen by the difference.
    struct Entry {
        uint64_t shape;   // the suit lengths
        uint64_t owners[2];  // two planes of owner codes, a 16-bit lane a suit, and the rest of the key
        uint16_t relevant;   // per suit (4 bits each), how many of its top cards decided the bounds
        int8_t lower, upper;
        uint8_t move;  // the best lead as (suit index << 4 | rank from the top), 0xFF for none
        uint8_t depth;
        uint8_t held;  // the held pile it was searched with
    };

    void load(const Position& p);
    void keyFromCards();
    void dropFromKey(int seat, int bit);
    // Each search also says which cards decided its result: in each suit, every live card at or
    // above the lowest card of `rel` in that suit. Equal positions below that level share it.
    // The search is built once per mode M, so that no node tests the mode. P, where it is a
    // template parameter, is the count of cards of the hand in progress already played: each
    // seat of the hand gets code of its own, with no tests of the count.
    template <Mode M, int P>
    int search(int alpha, int beta, CardSet& rel);
    template <Mode M>
    int trickStart(int alpha, int beta, CardSet& rel);
    template <Mode M, int P>
    int playCard(int bit, int alpha, int beta, CardSet& rel);
    // The hands still to finish, the one in progress among them.
    int handsLeft() const { return (std::popcount(live_) + played_ + 3) / 4; }
    // The card of the hand in progress that takes it so far; none before the lead.
    CardSet takingCard() const {
        return played_ ? CardSet{1} << trick_[taking_] : 0;
    }
    template <Mode M>
    CardSet trickRelevance(const uint8_t* cards, int winnerIndex) const;
    template <Mode M>
    CardSet answeredBy(int card, CardSet childRel, CardSet hand) const;
    template <Mode M>
    CardSet keepRunsWhole(CardSet rel, CardSet tried, CardSet hand, CardSet live) const;
    // The null-window tests that close in on an exact value, the first at a guess; see closeIn().
    struct Bracket {
        int lo = 0, hi = 0, beta = 0;
        explicit Bracket(int guess = 0);
        bool closed() const { return lo >= hi; }
        void tested(int result);  // takes the result of the test of (beta - 1, beta)
    };
    template <class Test>
    int closeIn(int guess, Test test);
    template <Mode M>
    int valueIn(const Position& p);
    template <Mode M>
    bool analysisStepIn();
    template <Mode M>
    int searchHere(int alpha, int beta, CardSet& rel);
    // The search after the card, from whichever seat of the hand is to play.
    template <Mode M>
    int searchAfter(int bit, int alpha, int beta, CardSet& rel);
    int estimate(int lo, int hi, int left) const;
    template <Mode M>
    int firstGuess() const;
    template <Mode M, int P>
    int moves(uint8_t* out, int hint) const;
    template <int P>
    CardSet keptOf(CardSet cards) const;
    template <int P>
    bool partnerKeeps() const;
    template <Mode M, int P>
    int followerFirst() const;
    template <Mode M>
    CardSet representatives(CardSet legal, CardSet hand) const;

    std::vector<Entry> table_;
    // Per bucket, how many of its entries are in use: those are its first ones, the most
    // recently used last, so that a new entry goes in without moving the others.
    std::vector<uint8_t> used_;
    uint64_t mask_ = 0;
    Mode tableMode_ = Mode::SingleSir;

    CardSet h_[4] = {};
    CardSet live_ = 0;  // the cards still in the seats' hands
    int trump_ = 1;
    int leader_ = 0, played_ = 0;
    uint8_t trick_[4] = {};
    int taking_ = 0;  // the index in trick_ of the card taking the hand so far
    HeldState hs_;
    uint64_t shape_ = 0, planes_[2] = {};  // the table key's card part, see keyFromCards()
    uint64_t nodes_ = 0;
    int stopAt_ = 0;  // cards left at which a horizon search estimates instead; 0 for none
    uint64_t nodeLimit_ = 0;  // the count of nodes_ at which a search gives up; 0 for none
    bool aborted_ = false;
    // Per leader and hands left, the lead that last cut off a search; 0xFF for none.
    uint8_t killer_[4][14] = {};

    // The analysis under way: its position, the distinct cards still to value, the card whose
    // tests are under way (-1 for none) with what they read, and each card's value, which it
    // shares with the lowest card of its group of equals.
    struct Analysis {
        Position position;
        CardSet reps = 0, toValue = 0;
        int guess = 0;
        int card = -1;
        Bracket bracket;
        CardSet read = 0;
        int8_t value[64] = {};
    };
    Analysis analysis_;
};

}  // namespace pelvaro::expert
