#include "expert/solver.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "expert/sure_hands.hpp"

namespace pelvaro::expert {
namespace {

constexpr int kInf = 100;
constexpr uint8_t kNoMove = 0xFF;
constexpr int kWays = 128;
static_assert(kWays < 256, "a bucket's count of entries in use is a byte");
// In the held modes, how far a lead that last cut off a search, at the same leader and hands
// left, moves up the order: there the order by hands misses more refutations. In Single Sir
// the bonus only got in the way.
constexpr int kKillerBonus = 50;

// A table entry's lower bound for the same cards with another held pile, `d` hands apart. On any
// line of play the pile's extra hands go to one side or stay uncredited, so it bounds within the
// difference. But whether a side takes everything does not depend on the pile, which only joins
// the first collection: an entry that proved it, or ruled it out, says as much for any pile.
// The upper bound is the same rule from the other side: -lowerForPile(-upper, ...).
constexpr int lowerForPile(int lower, int entryStake, int stake, int d) {
    if (lower >= entryStake) return stake;
    if (lower > -entryStake) return std::max(lower - d, 1 - stake);
    return lower - d;
}

// Bit extraction of a 13-bit lane by a 13-bit mask, from two small tables: the table key
// keeps only the order of the remaining cards of a suit, not their ranks.
// Depositing is the inverse: the low bits of x spread over the set bits of m.
struct ExtractTables {
    uint8_t low[128][128];
    uint8_t high[64][64];
    uint8_t depLow[128][128];
    uint8_t depHigh[64][64];
    ExtractTables() {
        for (int m = 0; m < 128; ++m)
            for (int x = 0; x < 128; ++x) {
                int out = 0, dep = 0, k = 0;
                for (int b = 0; b < 7; ++b)
                    if (m >> b & 1) {
                        out |= (x >> b & 1) << k;
                        dep |= (x >> k & 1) << b;
                        ++k;
                    }
                low[x][m] = static_cast<uint8_t>(out);
                depLow[x][m] = static_cast<uint8_t>(dep);
                if (m < 64 && x < 64) {
                    high[x][m] = static_cast<uint8_t>(out);
                    depHigh[x][m] = static_cast<uint8_t>(dep);
                }
            }
    }
};
const ExtractTables kExtract;

inline uint64_t extract13(uint64_t x, uint64_t m) {
    return kExtract.low[x & 127][m & 127] |
           uint64_t{kExtract.high[(x >> 7) & 63][(m >> 7) & 63]} << std::popcount(m & 127);
}

inline uint64_t deposit13(uint64_t x, uint64_t m) {
    const int lowCount = std::popcount(m & 127);
    return kExtract.depLow[x & 127][m & 127] |
           uint64_t{kExtract.depHigh[(x >> lowCount) & 63][(m >> 7) & 63]} << 7;
}

// For a suit's relevant count k (a nibble), its top k bits in its 16-bit lane; with the lanes'
// spare bits, which hold the rest of the table key and so always count.
struct TopMasks {
    uint64_t low[256], high[256];
    TopMasks() {
        // A suit has at most 13 cards: nibbles above 13 never occur and get the full lane.
        auto top = [](int k) {
            k = std::min(k, 13);
            return ((uint64_t{1} << k) - 1) << (13 - k) | uint64_t{7} << 13;
        };
        for (int x = 0; x < 256; ++x) {
            low[x] = top(x & 15) | top(x >> 4) << 16;
            high[x] = low[x] << 32;
        }
    }
};
const TopMasks kTopMask;

inline uint64_t mix(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull;
    h ^= (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (c + 0x85EBCA77C2B2AE63ull) * 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
}

// The first guess of a value, per mode: weights from a least-squares fit of the exact values of
// some thousands of solved positions (full deals and endings) to the side's share of the strength
// left applied to the stake, who leads, the trump ace, the side suits a seat is void in, and the
// longest trump holding; each counts for the own side minus the other. In the held modes, where
// piles go whole to one side, the fit is pushed out towards the ends: by half in Double Sir,
// twice in Ace Rule (the factors that made the fewest positions to search).
struct GuessWeights {
    double share, lead, trumpAce, voids, longestTrumps;
};
constexpr GuessWeights kGuessWeights[] = {
    {1.63, 0.49, 0.24, 0.46, 0.58},  // SingleSir
    {2.92, 2.66, 1.95, 1.57, 0.62},  // DoubleSir
    {4.08, 3.55, 1.66, 1.80, 1.67},  // AceRule
};

// A side's strength: 4, 3, 2 and 1 for an ace, king, queen and jack, 2 for a trump, and 1.
int strength(CardSet s, int trump) {
    constexpr CardSet kAces = CardSet{1} << 14 | CardSet{1} << 30 | CardSet{1} << 46 | CardSet{1} << 62;
    return 4 * std::popcount(s & kAces) + 3 * std::popcount(s & kAces >> 1) + 2 * std::popcount(s & kAces >> 2) +
           std::popcount(s & kAces >> 3) + 2 * std::popcount(s & suitSet(trump)) + 1;
}

// Calls f with the mode as a compile-time constant: the one place a mode picks its search.
template <class F>
decltype(auto) withMode(Mode mode, F&& f) {
    switch (mode) {
        case Mode::SingleSir: return f(std::integral_constant<Mode, Mode::SingleSir>{});
        case Mode::DoubleSir: return f(std::integral_constant<Mode, Mode::DoubleSir>{});
        default: return f(std::integral_constant<Mode, Mode::AceRule>{});
    }
}

}  // namespace

int CardValues::best() const {
    int b = value[0];
    for (int i = 1; i < count; ++i) b = ownSide(seat) ? std::max<int>(b, value[i]) : std::min<int>(b, value[i]);
    return b;
}

Solver::Solver(int tableBits)
    : table_(size_t{kWays} << tableBits), used_(size_t{1} << tableBits), mask_((uint64_t{1} << tableBits) - 1) {
    clear();
}

void Solver::clear() {
    std::fill(used_.begin(), used_.end(), 0);
    for (auto& seat : killer_) std::fill(std::begin(seat), std::end(seat), kNoMove);
}

void Solver::load(const Position& p) {
    if (p.mode != tableMode_) {
        clear();
        tableMode_ = p.mode;
    }
    for (int s = 0; s < 4; ++s) h_[s] = p.hands[s];
    trump_ = p.trump;
    leader_ = p.leader;
    played_ = p.played;
    for (int i = 0; i < 4; ++i) trick_[i] = p.trick[i];
    taking_ = played_ ? winningIndex(trick_, played_, trump_) : 0;
    hs_ = p.heldState;
    aborted_ = false;
    live_ = h_[0] | h_[1] | h_[2] | h_[3];
    keyFromCards();
}

// The shape (every seat's length in each suit) and, for each suit's live cards by rank order
// from the top of its 16-bit lane, two planes of owner codes: bit 0 of the seat, then bit 1.
void Solver::keyFromCards() {
    shape_ = planes_[0] = planes_[1] = 0;
    for (int s = 0; s < 4; ++s) {
        const int shift = s * 16 + 2;
        const uint64_t u = (live_ >> shift) & 0x1FFF;
        const int length = std::popcount(u);
        const int at = 16 * s + 13 - length;
        planes_[0] |= extract13(((h_[1] | h_[3]) >> shift) & 0x1FFF, u) << at;
        planes_[1] |= extract13(((h_[2] | h_[3]) >> shift) & 0x1FFF, u) << at;
        shape_ |= uint64_t(length) << (4 * s);
        for (int k = 0; k < 3; ++k)
            shape_ |= uint64_t(std::popcount((h_[k] >> shift) & 0x1FFF)) << (16 + 4 * (3 * s + k));
    }
}

// What a card of each seat and suit counts in the shape: its suit's length, and for seats 0 to 2
// its seat's length in the suit (seat 3's follows from the others).
struct ShapeUnits {
    uint64_t unit[4][4];
    ShapeUnits() {
        for (int seat = 0; seat < 4; ++seat)
            for (int s = 0; s < 4; ++s)
                unit[seat][s] = uint64_t{1} << (4 * s) | (seat < 3 ? uint64_t{1} << (16 + 4 * (3 * s + seat)) : 0);
    }
};
const ShapeUnits kShapeUnit;

// The key without card `bit` of `seat`, still in its hand: the suit's length and the seat's
// drop by one, and the codes of the cards below it move up into its place.
inline void Solver::dropFromKey(int seat, int bit) {
    const int s = suitOf(bit) - 1;
    const int above = std::popcount(live_ & suitSet(s + 1) & ~((CardSet{2} << bit) - 1));
    const uint64_t place = uint64_t{1} << (16 * s + 12 - above);
    const uint64_t below = (place - 1) & uint64_t{0xFFFF} << (16 * s);
    for (uint64_t& plane : planes_) plane = (plane & ~(below | place)) | (plane & below) << 1;
    shape_ -= kShapeUnit.unit[seat][s];
}

// Cards of `legal` that stand for all their equals: of a seat's cards in one suit with no
// other live card between them (held by another seat, or the card taking the hand in
// progress), only the lowest is tried. The hand's other cards do not part them: either card
// takes the hand or neither does, and those cards are gone once it ends. In AceRule a win with
// the ace is not a win with the king, so the ace stands alone.
template <Mode M>
CardSet Solver::representatives(CardSet legal, CardSet hand) const {
    const CardSet others = (live_ & ~hand) | takingCard();
    const CardSet live = legal | others;
    // A card is a representative unless the next lower live card of its suit is the seat's. One
    // carry finds those: from above each of the seat's cards it runs up through the dead ranks
    // and stops on the next live card. The spare bit above each lane is never dead, so no carry
    // leaves its lane.
    const CardSet dead = kFullPack & ~live;
    const CardSet aboveMine = (dead + (legal << 1)) & live;
    CardSet reps = legal & ~aboveMine;
    if constexpr (M == Mode::AceRule) {
        const CardSet aces = CardSet{1} << cardBit(1, kAce) | CardSet{1} << cardBit(2, kAce) |
                             CardSet{1} << cardBit(3, kAce) | CardSet{1} << cardBit(4, kAce);
        reps |= legal & aces;
    }
    return reps;
}

// After the lead, of some cards of one suit, those the next seat, if any, can neither beat in
// their suit nor trump: played now, they keep the hand.
template <int P>
CardSet Solver::keptOf(CardSet cards) const {
    const int seat = (leader_ + P) & 3;
    const CardSet next = P < 3 ? h_[(seat + 1) & 3] : 0;
    const int s = suitOf(std::countr_zero(cards));
    const bool ruffed = s != trump_ && !(next & suitSet(suitOf(trick_[0]))) && (next & suitSet(trump_));
    return ruffed ? 0 : cards & aboveAll(next & suitSet(s));
}

// Whether the hand in progress is the partner's to keep: its card takes the hand and keeps it,
// or, second to play, the partner plays last holding the top card of the led suit and takes
// the hand unless it is trumped.
template <int P>
bool Solver::partnerKeeps() const {
    const int seat = (leader_ + P) & 3;
    const int winBit = trick_[taking_];
    if (ownSide((leader_ + taking_) & 3) == ownSide(seat) && keptOf<P>(CardSet{1} << winBit)) return true;
    return P == 1 && (h_[(seat + 2) & 3] >> highBit((live_ | takingCard()) & suitSet(suitOf(winBit))) & 1);
}

// The card moves() puts first after the lead, found without putting every card in order: the
// lowest card that takes the hand and keeps it, then the lowest that takes it, unless the
// partner keeps it already; else the lowest card, side suits first, the lowest suit among equals.
template <Mode M, int P>
int Solver::followerFirst() const {
    const int seat = (leader_ + P) & 3;
    const CardSet hand = h_[seat];
    const CardSet follow = hand & suitSet(suitOf(trick_[0]));
    const CardSet reps = representatives<M>(follow ? follow : hand, hand);
    const CardSet trumps = suitSet(trump_);
    if (!partnerKeeps<P>()) {
        // The cards that take the hand lie in one suit: the led suit, or trumps when void.
        const int winBit = trick_[taking_];
        CardSet takers = 0;
        if (follow) {
            if (suitOf(winBit) == suitOf(trick_[0])) takers = reps & ~((CardSet{2} << winBit) - 1);
        } else {
            takers = reps & trumps;
            if (suitOf(winBit) == trump_) takers &= ~((CardSet{2} << winBit) - 1);
        }
        if (takers) {
            const CardSet keeping = keptOf<P>(takers);
            return std::countr_zero(keeping ? keeping : takers);
        }
    }
    const CardSet side = reps & ~trumps;
    const CardSet pool = side ? side : reps;
    const CardSet values = (pool | pool >> 16 | pool >> 32 | pool >> 48) & kLane;
    return std::countr_zero(pool & (CardSet{0x0001000100010001} << std::countr_zero(values)));
}

// The seat to play's distinct cards, most promising first.
template <Mode M, int P>
int Solver::moves(uint8_t* out, int hint) const {
    const int seat = (leader_ + P) & 3;
    const CardSet hand = h_[seat];
    CardSet legal = hand;
    if constexpr (P > 0) {
        const CardSet follow = hand & suitSet(suitOf(trick_[0]));
        if (follow) legal = follow;
    }
    CardSet reps = representatives<M>(legal, hand);
    if (!(reps & (reps - 1))) {  // a single choice needs no order
        out[0] = static_cast<uint8_t>(std::countr_zero(reps));
        return 1;
    }
    const CardSet all = live_;
    const CardSet partner = h_[(seat + 2) & 3];
    int n = 0;
    int score[13];
    // Whether a seat would take a lead of the suit with a trump.
    auto trumpsIt = [this](CardSet other, int suit) { return !(other & suitSet(suit)) && (other & suitSet(trump_)); };
    const int winBit = P > 0 ? trick_[taking_] : 0;
    bool partnerHolds = false;
    if constexpr (P > 0) partnerHolds = partnerKeeps<P>();
    while (reps) {
        const int c = std::countr_zero(reps);
        reps &= reps - 1;
        const int suit = suitOf(c), v = valueOf(c);
        const bool trump = suit == trump_;
        int sc;
        if constexpr (P == 0) {
            const CardSet higher = all & suitSet(suit) & ~((CardSet{2} << c) - 1);
            // Leads to the partner's winners first, then the leader's own side winners, leads
            // the partner can trump, low leads from short side suits, trump winners and low
            // trumps; a lead an opponent can trump comes last.
            if (!higher)
                sc = trump ? 0 : 60;
            else if ((higher & partner) == higher)
                sc = 65 - v;
            else if (!trump && trumpsIt(partner, suit))
                sc = 40 - v;
            else {
                sc = 20 - v - 2 * std::popcount(hand & suitSet(suit)) - (trump ? 20 : 0);
                const CardSet others = all & suitSet(suit) & ~hand;
                // In Single Sir, where any hand of the side counts, a lead the partner may take.
                if (M == Mode::SingleSir && others && (partner >> highBit(others) & 1)) sc += 10;
            }
            if (!trump && (trumpsIt(h_[(seat + 1) & 3], suit) || trumpsIt(h_[(seat + 3) & 3], suit))) sc -= 100;
        } else {
            const int ws = suitOf(winBit);
            const bool beats = takesFrom(c, winBit, trump_);
            // Low beside a partner who keeps the hand; else the lowest card that takes the hand
            // and keeps it, then one that takes it, then low cards, side suits first.
            if (partnerHolds)
                sc = -v - (trump ? 30 : 0);
            else if (beats && keptOf<P>(CardSet{1} << c))
                sc = 100 - v - (trump && ws != trump_ ? 10 : 0);
            else if (beats)
                sc = 60 - v;
            else
                sc = -v - (trump ? 30 : 0);
        }
        if (c == hint)
            sc = 1000;
        else if (P == 0 && M != Mode::SingleSir && c == killer_[seat][std::popcount(all) >> 2])
            sc += kKillerBonus;
        int i = n++;
        while (i > 0 && score[i - 1] < sc) {
            score[i] = score[i - 1];
            out[i] = out[i - 1];
            --i;
        }
        score[i] = sc;
        out[i] = static_cast<uint8_t>(c);
    }
    return n;
}

template <Mode M, int P>
int Solver::playCard(int bit, int alpha, int beta, CardSet& rel) {
    const int seat = (leader_ + P) & 3;
    const CardSet b = CardSet{1} << bit;
    const uint64_t savedShape = shape_, savedPlanes[2] = {planes_[0], planes_[1]};
    dropFromKey(seat, bit);
    h_[seat] &= ~b;
    live_ &= ~b;
    const int savedTaking = taking_;
    if (P == 0 || takesFrom(bit, trick_[taking_], trump_)) taking_ = P;
    trick_[P] = static_cast<uint8_t>(bit);
    played_ = P + 1;
    int v;
    if constexpr (P < 3) {
        v = search<M, P + 1>(alpha, beta, rel);
    } else {
        const int savedLeader = leader_;
        const HeldState savedHeld = hs_;
        // As one word: a copy of four bytes otherwise became a library call.
        uint32_t savedTrick;
        std::memcpy(&savedTrick, trick_, 4);
        const int w = taking_;
        const int winner = (leader_ + w) & 3;
        const int cardsLeft = std::popcount(live_) >> 2;
        const bool ace = M == Mode::AceRule && valueOf(trick_[w]) == kAce;
        const CardSet own = trickRelevance<M>(trick_, w);
        const int d = creditHand(M, hs_, winner, ace, cardsLeft);
        leader_ = winner;
        played_ = 0;
        v = d + trickStart<M>(alpha - d, beta - d, rel);
        rel |= own;
        leader_ = savedLeader;
        hs_ = savedHeld;
        std::memcpy(trick_, &savedTrick, 4);
    }
    played_ = P;
    taking_ = savedTaking;
    h_[seat] |= b;
    live_ |= b;
    shape_ = savedShape;
    planes_[0] = savedPlanes[0];
    planes_[1] = savedPlanes[1];
    return v;
}

// The cards of a complete hand whose ranks decided it: the winner, when it beat a card of its
// own suit. In AceRule whether the winner is an ace is read too, so the ace of its suit counts.
template <Mode M>
CardSet Solver::trickRelevance(const uint8_t* cards, int winnerIndex) const {
    const int w = cards[winnerIndex];
    const CardSet played = CardSet{1} << cards[0] | CardSet{1} << cards[1] | CardSet{1} << cards[2] |
                           CardSet{1} << cards[3];
    CardSet rel = played & suitSet(suitOf(w)) & ~(CardSet{1} << w) ? CardSet{1} << w : 0;
    if constexpr (M == Mode::AceRule) {
        const CardSet ace = cardSet(suitOf(w), kAce);
        if ((live_ & ace) || valueOf(w) == kAce) rel |= ace;
    }
    return rel;
}

// Only the lowest card of a run of equals is tried. Where the cards that decided the result
// reach into such a run, the whole run decided it: elsewhere the run may be split.
template <Mode M>
CardSet Solver::keepRunsWhole(CardSet rel, CardSet tried, CardSet hand, CardSet live) const {
    for (; tried; tried &= tried - 1) {
        const int r = std::countr_zero(tried);
        const CardSet lane = suitSet(suitOf(r));
        const CardSet relLane = rel & lane;
        if (!relLane) continue;
        const int t = std::countr_zero(relLane);
        if (t <= r) continue;
        CardSet stops = live & lane & ~hand & ~((CardSet{2} << r) - 1);
        if (M == Mode::AceRule && valueOf(r) != kAce) stops |= cardSet(suitOf(r), kAce);
        const int limit = stops ? std::countr_zero(stops) : 64;
        if (t < limit) rel |= CardSet{1} << r;
    }
    return rel;
}

// The cards of `hand` that a search of `card` answers for as well: of its suit, those below every
// card its result read, when `card` is below them too. Played instead, they leave a position that
// differs only below the cards that decided the result. In AceRule an ace is read on its own.
// None under a horizon: there a search returns estimates, which the quick bounds that cut it do
// not bound (they bound the exact value), so what a search read does not fix what it returns.
template <Mode M>
CardSet Solver::answeredBy(int card, CardSet childRel, CardSet hand) const {
    if (stopAt_) return 0;
    const CardSet lane = suitSet(suitOf(card));
    const CardSet read = childRel & lane;
    const CardSet below = read ? (CardSet{1} << std::countr_zero(read)) - 1 : ~CardSet{0};
    if (!(below >> card & 1)) return 0;
    CardSet same = hand & lane & below;
    if constexpr (M == Mode::AceRule) {
        if (valueOf(card) == kAce) return 0;
        same &= ~cardSet(suitOf(card), kAce);
    }
    return same;
}

template <Mode M, int P>
int Solver::search(int alpha, int beta, CardSet& rel) {
    ++nodes_;
    uint8_t list[13];
    // The first card is found directly: it settles the search nearly always, so the others are
    // put in order only when it does not.
    list[0] = static_cast<uint8_t>(followerFirst<M, P>());
    int n = 1;
    const int seat = (leader_ + P) & 3;
    const bool maxing = ownSide(seat);
    int best = maxing ? -kInf : kInf;
    CardSet searched = 0, tried = 0, answered = 0;
    for (int i = 0; i < n; ++i) {
        tried |= CardSet{1} << list[i];
        if (answered >> list[i] & 1) continue;
        CardSet childRel = 0;
        const int v = playCard<M, P>(list[i], alpha, beta, childRel);
        if (maxing) {
            best = std::max(best, v);
            alpha = std::max(alpha, best);
        } else {
            best = std::min(best, v);
            beta = std::min(beta, best);
        }
        if (alpha >= beta) {
            rel = childRel;  // the cut holds on this card alone
            return best;
        }
        answered |= answeredBy<M>(list[i], childRel, h_[seat]);
        searched |= childRel;
        if (i == 0) {
            // The full order, with the card tried first kept in front: the same card unless
            // followerFirst() and moves() disagree, which would cost time, never a card.
            const uint8_t first = list[0];
            n = moves<M, P>(list, -1);
            assert(list[0] == first);
            for (int k = 1; k < n && list[0] != first; ++k) std::swap(list[0], list[k]);
        }
    }
    rel = keepRunsWhole<M>(searched, tried, h_[seat], live_ | takingCard());
    return best;
}

template <Mode M>
int Solver::trickStart(int alpha, int beta, CardSet& rel) {
    ++nodes_;
    const CardSet all = live_;
    const int left = std::popcount(all) >> 2;
    rel = 0;
    if (left == 0) return 0;
    // At a horizon's last hands the estimate stands for the search.
    const bool horizonEnd = stopAt_ && 4 * left <= stopAt_;
    if (left == 1) {
        uint8_t cards[4];
        for (int i = 0; i < 4; ++i) cards[i] = static_cast<uint8_t>(std::countr_zero(h_[(leader_ + i) & 3]));
        const int w = winningIndex(cards, 4, trump_);
        rel = trickRelevance<M>(cards, w);
        HeldState s = hs_;
        const bool ace = M == Mode::AceRule && valueOf(cards[w]) == kAce;
        return creditHand(M, s, (leader_ + w) & 3, ace, 0);
    }

    // Bounds known without searching, each with the cards it read.
    const int stake = M == Mode::SingleSir ? left : hs_.held + left;
    int lo, hi;
    CardSet loReads = 0, hiReads = 0;
    if constexpr (M == Mode::SingleSir) {
        const CardSet trumps = suitSet(trump_);
        // The hands each side needs for a cut.
        const int ownNeed = (beta + left + 1) / 2, theirNeed = (left - alpha + 1) / 2;
        Sure ownSure = sureHands(h_[0], h_[2], h_[1] | h_[3], trumps, ownNeed);
        Sure theirSure = sureHands(h_[1], h_[3], h_[0] | h_[2], trumps, theirNeed);
        // The leader's own winners, or its partner's where it can lead to them, may make its side
        // sure of more; counted only where the hands a cut needs are not sure already.
        Sure& leaders = ownSide(leader_) ? ownSure : theirSure;
        const int need = ownSide(leader_) ? ownNeed : theirNeed;
        if (leaders.hands < need && need <= left) {
            const Sure cash = cashable(h_, leader_, trump_, false, leaders.hands);
            if (cash.hands > leaders.hands) leaders = cash;
            // Not at a horizon's end, where the bound would cost more than it cuts.
            if (leaders.hands < need && !horizonEnd) {
                const Sure via = throughPartner(h_, leader_, trump_, leaders.hands);
                if (via.hands > leaders.hands) leaders = via;
            }
        }
        // A cut needs only the hands that reach past the window.
        if (ownSure.hands >= ownNeed) ownSure = ownSure.part(ownNeed);
        if (theirSure.hands >= theirNeed) theirSure = theirSure.part(theirNeed);
        lo = 2 * ownSure.hands - left;
        hi = left - 2 * theirSure.hands;
        loReads = ownSure.reads;
        hiReads = theirSure.reads;
    } else {
        lo = -stake;
        hi = stake;
        // What the side of `seat` is sure of, as (its side - the other side), bounds one end.
        auto claim = [&](int seat, int sure, CardSet reads) {
            if (ownSide(seat) && sure > lo) {
                lo = sure;
                loReads = reads;
            } else if (!ownSide(seat) && -sure < hi) {
                hi = -sure;
                hiReads = reads;
            }
        };
        // A seat holding the highest trumps collects piles with them: its side gets those
        // hands, the other side at most all the rest.
        int holder = 0;
        const Sure tops = topTrumpPiles(h_, M, trump_, left, hs_, holder);
        if (tops.hands > 0) claim(holder, 2 * tops.hands - stake, tops.reads);
        // A leader who takes the next hands in a row collects piles with them. Looked for only
        // where it would settle the search.
        const bool ownLeads = ownSide(leader_);
        if (ownLeads ? lo < beta : hi > alpha) {
            const RunBound run = runOfWins(h_, M, trump_, leader_, hs_, left, ownLeads ? beta : -alpha);
            if (run.found) claim(leader_, run.value, run.reads);
        }
        // Where a side needs everything, the other side's seat sure of the last hand denies it.
        if ((alpha >= stake - 1 && hi > alpha) || (beta <= 1 - stake && lo < beta)) {
            CardSet reads = 0;
            const int taker = lastHandTaker(h_, trump_, reads);
            if (taker >= 0) claim(taker, 1 - stake, reads);
        }
    }
    if (lo >= beta) {
        rel = loReads;
        return lo;
    }
    if (hi <= alpha) {
        rel = hiReads;
        return hi;
    }
    if (horizonEnd) return estimate(lo, hi, left);
    // Past the node limit every search returns at once; its results are thrown away.
    if (nodeLimit_ && nodes_ >= nodeLimit_) {
        aborted_ = true;
        return lo;
    }

    // The table key: the shape and owner planes, kept up to date as cards are played, and the
    // leader, trump and winner record, which fill the lanes' three spare bits.
    const uint64_t shape = shape_;
    // A suit's live cards, in the 13 low bits.
    auto lane = [all](int s) { return (all >> (s * 16 + 2)) & 0x1FFF; };
    uint64_t aces = 0;
    if constexpr (M == Mode::AceRule)
        for (int s = 0; s < 4; ++s) aces |= (all >> (s * 16 + kAce) & 1) << s;
    // Of the record, only what the hands to come read. In DoubleSir that is the latest winner, if
    // any. In AceRule a record of two entries drops its older one at the next win unread, while
    // the ace checks read a lone entry against the next: there the count and the latest count.
    const Record& r = hs_.record;
    const bool latestOnly = r.n == 2 || (M == Mode::DoubleSir && r.n > 0);
    const int from = latestOnly ? r.n - 1 : 0;
    const int count = M == Mode::DoubleSir ? std::min<int>(r.n, 1) : r.n;
    const uint64_t restA = uint64_t(leader_) | uint64_t(trump_ - 1) << 2 | uint64_t(count) << 4;
    uint64_t restB = aces;
    for (int i = from; i < r.n; ++i) restB |= uint64_t(r.seat[i] | r.ace[i] << 2) << (4 + 3 * (i - from));
    auto spread = [](uint64_t rest) {
        return (rest & 7) << 13 | (rest >> 3 & 7) << 29 | (rest >> 6 & 7) << 45 | (rest >> 9 & 7) << 61;
    };
    const uint64_t keyA = planes_[0] | spread(restA), keyB = planes_[1] | spread(restB);
    // The owner planes' bits of the top `relevant` cards of each suit, and the rest of the key.
    auto planeMask = [](uint16_t relevant) { return kTopMask.low[relevant & 0xFF] | kTopMask.high[relevant >> 8]; };
    const size_t index = mix(shape, restA, restB) & mask_;
    Entry* bucket = &table_[index * kWays];
    const int used = used_[index];
    auto ownersMatch = [&](const Entry& e) {
        return !(((e.owners[0] ^ keyA) | (e.owners[1] ^ keyB)) & planeMask(e.relevant));
    };
    auto matches = [&](const Entry& e) { return e.shape == shape && ownersMatch(e); };
    // An entry's best lead as a card of this position: back from (suit, rank from the top); below
    // the cards that matter, the leader's lowest of the suit. -1 for none.
    auto leadOf = [&](const Entry& e) {
        if (e.move == kNoMove) return -1;
        const int s = e.move >> 4, rank = e.move & 15;
        CardSet u = all & suitSet(s + 1);
        if (rank < (e.relevant >> (4 * s) & 15)) {
            for (int k = rank; k > 0 && u; --k) u &= ~(CardSet{1} << highBit(u));
            return u ? highBit(u) : -1;
        }
        return h_[leader_] & u ? std::countr_zero(h_[leader_] & u) : -1;
    };
    // The live cards an entry's `relevant` reaches down to, as cards of this position.
    auto cardsOf = [&](uint16_t relevant) {
        CardSet c = 0;
        for (int s = 0; s < 4; ++s) {
            const int k = relevant >> (4 * s) & 15;
            const int length = static_cast<int>(shape >> (4 * s) & 15);
            if (k) c |= deposit13(uint64_t{1} << (length - k), lane(s)) << (s * 16 + 2);
        }
        return c;
    };
    int hint = -1;
    // Where no matching entry gives a lead, the newest entry of the same shape that does not match
    // and holds one gives its own: positions of one shape differ only in who holds which cards,
    // and their best leads often agree.
    int shapeHint = -1;
    // The entries whose bounds are the best so far; their cards are read only once one settles it.
    const Entry* loEntry = nullptr;
    const Entry* hiEntry = nullptr;
    // Whether an entry of the same held pile matched, so that one may be this one's place.
    bool samePileMatched = false;
    // A horizon search's values are estimates: they stay out of the table, which holds exact
    // bounds only.
    if (!stopAt_)
        for (int i = used - 1; i >= 0; --i) {
            const Entry& e = bucket[i];
            if (e.shape != shape) continue;
            if (!ownersMatch(e)) {
                if (shapeHint < 0) shapeHint = leadOf(e);
                continue;
            }
            samePileMatched |= e.held == hs_.held;
            // A bound an entry improves now rests on that entry's cards alone.
            int eLo = e.lower, eHi = e.upper;
            if constexpr (M != Mode::SingleSir) {
                const int d = std::abs(int(e.held) - int(hs_.held)), entryStake = e.held + left;
                eLo = lowerForPile(e.lower, entryStake, stake, d);
                eHi = -lowerForPile(-e.upper, entryStake, stake, d);
            }
            if (eLo > lo) {
                lo = eLo;
                loEntry = &e;
            }
            if (eHi < hi) {
                hi = eHi;
                hiEntry = &e;
            }
            if (hint < 0) hint = leadOf(e);
            if (lo >= beta || hi <= alpha || lo == hi) {
                if (loEntry && hi > alpha) loReads = cardsOf(loEntry->relevant);
                if (hiEntry && lo < beta) hiReads = cardsOf(hiEntry->relevant);
                rel = lo >= beta ? loReads : hi <= alpha ? hiReads : loReads | hiReads;
                // The entry that settled it moves to the newest end, out of the way of eviction.
                const int v = lo >= beta ? lo : hi;
                std::rotate(bucket + i, bucket + i + 1, bucket + used);
                return v;
            }
        }

    // A run of wins through the leader's partner settles the search less often than the table
    // does, so it is looked for only where the table left the search open.
    if constexpr (M != Mode::SingleSir) {
        const bool ownLeads = ownSide(leader_);
        const RunBound via = partnerRunOfWins(h_, M, trump_, leader_, hs_, left, ownLeads ? beta : -alpha);
        if (via.found) {
            rel = via.reads;
            return ownLeads ? via.value : -via.value;
        }
    }
    const int a = std::max(alpha, lo), b = std::min(beta, hi);
    if (hint < 0) hint = shapeHint;
    uint8_t list[13];
    const int n = moves<M, 0>(list, hint);
    const bool maxing = ownSide(leader_);
    int best = maxing ? -kInf : kInf;
    int bestMove = list[0];
    int al = a, be = b;
    CardSet searched = 0, tried = 0, answered = 0;
    for (int i = 0; i < n; ++i) {
        tried |= CardSet{1} << list[i];
        if (answered >> list[i] & 1) continue;
        CardSet childRel = 0;
        const int v = playCard<M, 0>(list[i], al, be, childRel);
        if (maxing ? v > best : v < best) {
            best = v;
            bestMove = list[i];
        }
        if (maxing)
            al = std::max(al, best);
        else
            be = std::min(be, best);
        if (al >= be) {
            killer_[leader_][left] = list[i];
            searched = childRel;  // the cut holds on this card alone
            tried = 0;
            break;
        }
        answered |= answeredBy<M>(list[i], childRel, h_[leader_]);
        searched |= childRel;
    }
    rel = keepRunsWhole<M>(searched, tried, h_[leader_], all);
    if (stopAt_ || aborted_) return best;

    // The entry keeps what the search proved, on the cards it read. The bounds from before
    // are left out: kept, they would tie the entry to their cards as well.
    int newLo = -stake, newHi = stake;
    if (best <= a)
        newHi = best;
    else if (best >= b)
        newLo = best;
    else
        newLo = newHi = best;
    // The best lead is kept only where it reached the window: where every lead fell short, the
    // one that fell least short is no better a first try than any other.
    uint8_t move = kNoMove;
    if (maxing ? best > a : best < b) {
        const int s = suitOf(bestMove);
        const CardSet above = all & suitSet(s) & ~((CardSet{2} << bestMove) - 1);
        move = static_cast<uint8_t>((s - 1) << 4 | std::popcount(above));
    }

    uint16_t relevant = 0;
    for (int s2 = 0; s2 < 4; ++s2) {
        const uint64_t relLane = (rel >> (s2 * 16 + 2)) & 0x1FFF;
        if (relLane) relevant |= uint16_t(std::popcount(lane(s2) >> std::countr_zero(relLane)) << (4 * s2));
    }
    // The search below may have moved or replaced entries: look again for this one's place.
    // It can only be an entry of the same held pile that matched before the search, since every
    // position below has fewer cards, so without one there is nothing to look for.
    Entry* slot = nullptr;
    for (int i = used_[index] - 1; i >= 0 && !slot && samePileMatched; --i)
        if (bucket[i].relevant == relevant && bucket[i].held == hs_.held && matches(bucket[i])) slot = &bucket[i];
    if (!slot) {
        // Otherwise a new entry goes at the newest end: into the next free place while there is
        // one, or in place of the entry of the smallest subtree of the eight longest unused, the
        // longest unused first among equals.
        if (used_[index] < kWays) {
            slot = &bucket[used_[index]++];
        } else {
            int victim = 0;
            for (int i = 1; i < 8; ++i)
                if (bucket[i].depth < bucket[victim].depth) victim = i;
            std::rotate(bucket + victim, bucket + victim + 1, bucket + kWays);
            slot = &bucket[kWays - 1];
        }
    }
    slot->shape = shape;
    slot->owners[0] = keyA;
    slot->owners[1] = keyB;
    slot->relevant = relevant;
    slot->lower = static_cast<int8_t>(newLo);
    slot->upper = static_cast<int8_t>(newHi);
    slot->move = move;
    slot->depth = static_cast<uint8_t>(left);
    slot->held = hs_.held;
    return best;
}

// The exact value by null-window tests, the first at the guess. While one side of the value is
// still open each test goes just past the bound the last one returned; then they halve what is
// left between the bounds. Longer steps overshoot: in the held modes most tests close to the
// value cost about as much as the two that settle it.
Solver::Bracket::Bracket(int guess) : lo(-kInf), hi(kInf), beta(guess) {}

void Solver::Bracket::tested(int result) {
    if (result < beta)
        hi = result;
    else
        lo = result;
    if (closed()) return;
    if (hi == kInf)
        beta = lo + 1;
    else if (lo == -kInf)
        beta = hi;
    else
        beta = lo + (hi - lo + 1) / 2;
}

// The exact value by the tests of a bracket: `test(alpha, beta, rel)` searches one window.
template <class Test>
int Solver::closeIn(int guess, Test test) {
    Bracket b(guess);
    while (!aborted_ && !b.closed()) {
        CardSet rel = 0;
        b.tested(test(b.beta - 1, b.beta, rel));
    }
    return b.lo;
}

template <Mode M>
int Solver::searchAfter(int bit, int alpha, int beta, CardSet& rel) {
    switch (played_) {
        case 0: return playCard<M, 0>(bit, alpha, beta, rel);
        case 1: return playCard<M, 1>(bit, alpha, beta, rel);
        case 2: return playCard<M, 2>(bit, alpha, beta, rel);
        default: return playCard<M, 3>(bit, alpha, beta, rel);
    }
}

// The search of the loaded position, from whichever seat of the hand is to play.
template <Mode M>
int Solver::searchHere(int alpha, int beta, CardSet& rel) {
    switch (played_) {
        case 0: return trickStart<M>(alpha, beta, rel);
        case 1: return search<M, 1>(alpha, beta, rel);
        case 2: return search<M, 2>(alpha, beta, rel);
        default: return search<M, 3>(alpha, beta, rel);
    }
}

int Solver::value(const Position& p) {
    return withMode(p.mode, [&](auto m) { return valueIn<decltype(m)::value>(p); });
}

template <Mode M>
int Solver::valueIn(const Position& p) {
    load(p);
    return p.own - p.opponents +
           closeIn(firstGuess<M>(), [&](int alpha, int beta, CardSet& rel) { return searchHere<M>(alpha, beta, rel); });
}

// Where the null-window tests start: the value guessed from the cards (see kGuessWeights). Tests
// near the exact value cost the most, so a closer first guess saves whole tests.
template <Mode M>
int Solver::firstGuess() const {
    const GuessWeights& w = kGuessWeights[int(M)];
    const int stake = handsLeft() + hs_.held;
    const int own = strength(h_[0] | h_[2], trump_), theirs = strength(h_[1] | h_[3], trump_);
    const CardSet trumps = suitSet(trump_);
    int voids = 0, trumpAce = 0, longest[2] = {0, 0};
    for (int seat = 0; seat < 4; ++seat) {
        const int sign = ownSide(seat) ? 1 : -1;
        for (int s = 1; s <= 4; ++s) voids += s != trump_ && !(h_[seat] & suitSet(s)) ? sign : 0;
        trumpAce += h_[seat] >> cardBit(trump_, kAce) & 1 ? sign : 0;
        longest[seat & 1] = std::max(longest[seat & 1], std::popcount(h_[seat] & trumps));
    }
    const double guess = w.share * stake * (own - theirs) / (own + theirs) + w.lead * (ownSide(leader_) ? 1 : -1) +
                         w.trumpAce * trumpAce + w.voids * voids + w.longestTrumps * (longest[0] - longest[1]);
    const int g = std::clamp(static_cast<int>(std::floor(guess + 0.5)), -stake, stake);
    // In the held modes many deals end with one side taking everything, nearly half in Ace Rule
    // and two in five in Double Sir, and a test of a value short of that is often as costly as
    // the test of the end itself: a guess within three of it in Ace Rule, within six in Double
    // Sir, is tried at the end (the distances that made the fewest positions to search).
    if constexpr (M != Mode::SingleSir) {
        constexpr int toTheEnd = M == Mode::AceRule ? 3 : 6;
        if (stake - std::abs(g) <= toTheEnd) return g > 0 ? stake : -stake;
    }
    return g;
}

// The side's share of the strength left (high cards and trumps), applied to what is still to be
// won, inside the bounds already known.
int Solver::estimate(int lo, int hi, int left) const {
    const int own = strength(h_[0] | h_[2], trump_), theirs = strength(h_[1] | h_[3], trump_);
    const int stake = left + hs_.held;
    const int e = (stake * (own - theirs) + (own + theirs) / 2 * (own > theirs ? 1 : -1)) / (own + theirs);
    return std::clamp(e, lo, hi);
}

CardValues Solver::analyze(const Position& p, int horizon, uint64_t nodeLimit) {
    beginAnalysis(p, horizon, nodeLimit);
    while (analysisStep()) {
    }
    return analysis();
}

void Solver::beginAnalysis(const Position& p, int horizon, uint64_t nodeLimit) {
    load(p);
    nodeLimit_ = nodeLimit ? nodes_ + nodeLimit : 0;
    const int hands = handsLeft();
    stopAt_ = horizon > 0 && horizon < hands - 1 ? 4 * (hands - 1 - horizon) : 0;
    Analysis& a = analysis_;
    a.position = p;
    withMode(p.mode, [&](auto m) {
        a.reps = representatives<decltype(m)::value>(p.legal(), h_[p.toPlay()]);
        a.guess = firstGuess<decltype(m)::value>();
    });
    a.toValue = a.reps;
    a.card = -1;
}

bool Solver::analysisStep() {
    return withMode(analysis_.position.mode, [&](auto m) { return analysisStepIn<decltype(m)::value>(); });
}

template <Mode M>
bool Solver::analysisStepIn() {
    Analysis& a = analysis_;
    if (aborted_) return false;
    if (a.card < 0) {
        if (!a.toValue) return false;
        // Each card's tests start at the value of the card before.
        a.card = std::countr_zero(a.toValue);
        a.toValue &= a.toValue - 1;
        a.bracket = Bracket(a.guess);
        a.read = 0;
    }
    CardSet rel = 0;
    a.bracket.tested(searchAfter<M>(a.card, a.bracket.beta - 1, a.bracket.beta, rel));
    a.read |= rel;
    if (!a.bracket.closed() && !aborted_) return true;
    const int c = a.card;
    a.card = -1;
    a.guess = a.bracket.lo;
    a.value[c] = static_cast<int8_t>(a.guess);
    // Every test's bound holds for the cards its search answers for: they share the value.
    // Those below it have theirs already.
    const CardSet same = answeredBy<M>(c, a.read, h_[a.position.toPlay()]) & a.reps & aboveAll(CardSet{1} << c);
    for (CardSet s = same; s; s &= s - 1) a.value[std::countr_zero(s)] = a.value[c];
    a.toValue &= ~same;
    return !aborted_ && a.toValue;
}

CardValues Solver::analysis() {
    const Analysis& a = analysis_;
    nodeLimit_ = 0;
    stopAt_ = 0;
    if (aborted_) return {};
    CardValues out;
    out.seat = a.position.toPlay();
    int group = -1;
    for (CardSet l = a.position.legal(); l; l &= l - 1) {
        const int c = std::countr_zero(l);
        if (a.reps >> c & 1) group = c;
        out.card[out.count] = static_cast<uint8_t>(c);
        out.value[out.count] = static_cast<int8_t>(a.position.own - a.position.opponents + a.value[group]);
        ++out.count;
    }
    return out;
}

}  // namespace pelvaro::expert
