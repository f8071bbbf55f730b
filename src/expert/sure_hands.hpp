#pragma once
// Hands a side is sure of without searching, from the cards alone: the solver's quick bounds.
#include <algorithm>
#include <bit>

#include "expert/position.hpp"

namespace pelvaro::expert {

// A count of hands a side is sure of, with the cards whose owners it read: a position whose live
// cards down to the lowest of `reads` in each suit have the same owners, and whose seats hold
// as many cards of each suit, is sure of as many. The reads stop at the lowest card counted:
// whoever holds the cards below it, the counted ones still count, and a table entry built on
// fewer cards serves more positions.
struct Sure {
    int hands = 0;
    CardSet reads = 0;
    // Where the hands come from several suits, each suit's share and the card it read.
    int8_t share[4] = {0, 0, 0, 0};
    CardSet read[4] = {0, 0, 0, 0};
    // The cards read whichever shares are claimed.
    CardSet base = 0;

    // Sure of `need` of the hands (at most as many as it holds), on only the cards that make
    // sure of them: suits that read nothing first, then the largest shares. It claims `need`
    // hands, no more, so a bound built on it rests on the cards it read.
    Sure part(int need) const {
        if (!(share[0] | share[1] | share[2] | share[3])) return {need, reads};
        Sure out{need, base};
        bool used[4] = {false, false, false, false};
        for (int s = 0; s < 4; ++s)
            if (share[s] && !read[s]) {
                need -= share[s];
                used[s] = true;
            }
        while (need > 0) {
            int pick = -1;
            for (int s = 0; s < 4; ++s)
                if (!used[s] && share[s] && (pick < 0 || share[s] > share[pick])) pick = s;
            if (pick < 0) break;
            used[pick] = true;
            need -= share[pick];
            out.reads |= read[pick];
        }
        return out;
    }
};

// A side is sure of hands from the trumps of either of its seats: of that seat's trumps at or
// above a card r, each takes the hand it is played to unless an opposing trump above it falls on
// that hand, and each opposing trump above r can spoil one such hand at most. So it is sure of its
// trumps from r up less the opposing trumps above r. Two cards r find the most nearly always: the
// lowest above every opposing trump, and the seat's lowest trump. No more than `need` hands are
// claimed; of equal counts the higher r wins, which reads fewer owners.
inline Sure sureHands(CardSet mine0, CardSet mine1, CardSet theirs, CardSet trumps, int need) {
    const CardSet t = theirs & trumps;
    int best = 0;
    CardSet read = 0;
    auto consider = [&](int sure, CardSet card) {
        sure = std::min(sure, need);
        if (sure > best || (sure == best && card > read)) {
            best = sure;
            read = card;
        }
    };
    // Two values of r serve nearly always: just above every opposing trump, and the seat's lowest.
    for (CardSet m : {mine0 & trumps, mine1 & trumps}) {
        if (!m) continue;
        const CardSet top = m & aboveAll(t);
        if (top) consider(std::popcount(top), top & -top);
        const CardSet low = m & -m;
        consider(std::popcount(m) - std::popcount(t & ~((low << 1) - 1)), low);
    }
    // With no opposing trumps the seats' lengths alone make sure of them.
    return {best, best > 0 && t ? read : 0};
}

// The cards of `mine` above every card of `others` in their suit, all four suits at once: each
// suit's lane of `others` is filled downwards from its highest card, within the lane.
inline CardSet aboveOthers(CardSet mine, CardSet others) {
    CardSet below = others;
    below |= (below >> 1) & 0x7FFF7FFF7FFF7FFFull;
    below |= (below >> 2) & 0x3FFF3FFF3FFF3FFFull;
    below |= (below >> 4) & 0x0FFF0FFF0FFF0FFFull;
    below |= (below >> 8) & 0x00FF00FF00FF00FFull;
    return mine & ~below;
}

// The whole lanes of the suits `hand` holds a card of: the suits its seat can lead. A lane holds
// at most 0x7FFC, so adding 0x7FFF sets its spare top bit exactly where it is not empty, with no
// carry into the next lane.
inline CardSet suitsOf(CardSet hand) {
    return ((hand + 0x7FFF7FFF7FFF7FFFull) >> 15 & 0x0001000100010001ull) * kLane;
}

// The seat holding card `bit`, which one of the four holds.
inline int ownerOf(const CardSet* h, int bit) {
    return int(h[1] >> bit & 1) | int(h[2] >> bit & 1) * 2 | int(h[3] >> bit & 1) * 3;
}

// The top `n` cards of `cards` (all of them where it has no more).
inline CardSet topCards(CardSet cards, int n) {
    for (int k = std::popcount(cards) - n; k > 0; --k) cards &= cards - 1;
    return cards;
}

// Hands the seat on lead can take one after another from the top: in each suit its cards above
// every other card of that suit, in a side suit no more rounds than an opponent holding trumps
// can follow. It keeps the lead while it cashes them, so they add up over the suits.
// With `seatItself`, the hands must go to the seat itself, not merely its side, so a partner
// who could trump them counts like an opponent. Where it could not make more than `more` hands,
// none are counted: the caller has as many already.
inline Sure cashable(const CardSet* h, int seat, int trump, bool seatItself = false, int more = 0) {
    const CardSet mine = h[seat];
    const CardSet rest = (h[0] | h[1] | h[2] | h[3]) & ~mine;
    const CardSet tops = aboveOthers(mine, rest);
    if (std::popcount(tops) <= more) return {};
    const CardSet trumps = suitSet(trump);
    const CardSet o1 = h[(seat + 1) & 3], o3 = h[(seat + 3) & 3], partner = h[(seat + 2) & 3];
    Sure sure;
    for (int s = 1; s <= 4; ++s) {
        const CardSet lane = suitSet(s);
        int count = std::popcount(tops & lane);
        if (count && s != trump) {
            if (o1 & trumps) count = std::min(count, std::popcount(o1 & lane));
            if (o3 & trumps) count = std::min(count, std::popcount(o3 & lane));
            if (seatItself && (partner & trumps)) count = std::min(count, std::popcount(partner & lane));
        }
        sure.share[s - 1] = static_cast<int8_t>(count);
        sure.hands += count;
    }
    // The cards read are found only where the count is of use.
    if (sure.hands <= more) return {};
    for (int s = 1; s <= 4; ++s)
        if (sure.share[s - 1] && (rest & suitSet(s))) {
            const CardSet counted = topCards(mine & suitSet(s), sure.share[s - 1]);
            sure.read[s - 1] = counted & -counted;
            sure.reads |= sure.read[s - 1];
        }
    return sure;
}

// Hands the side of the seat on lead can take one after another through the partner: the seat
// leads a suit whose top cards the partner holds, the partner takes the hand with the top one and,
// on lead, cashes its own (as many as cashable() counts for it, that hand among them). The seat
// needs a card of that suit, and a seat that could trump it a share of 0 there.
inline Sure throughPartner(const CardSet* h, int seat, int trump, int more) {
    const int partner = (seat + 2) & 3;
    // Most often there is no such suit at all, which is quicker to see than the count.
    const CardSet tops = aboveOthers(h[partner], (h[0] | h[1] | h[2] | h[3]) & ~h[partner]);
    const CardSet leadable = suitsOf(h[seat]);
    if (!(tops & leadable)) return {};
    Sure sure = cashable(h, partner, trump, false, more);
    int entry = -1;  // of such suits, the one whose read card is the highest bit: in a suit, the fewest cards read
    for (int s = 0; s < 4; ++s)
        if (sure.share[s] && (leadable & suitSet(s + 1)) && (entry < 0 || sure.read[s] > sure.read[entry])) entry = s;
    if (entry < 0) return {};
    sure.base = sure.read[entry];  // the partner's hand there stands whichever shares are claimed
    return sure;
}

// A bound on what a run of wins brings the side of the seat on lead: the seat takes hands in a
// row from the top of its own cards, each credited as the mode credits it, and the hands after
// the run, with the pile it leaves, may all go the other way. In AceRule a win with an ace does
// not collect, so the seat's aces (one a suit at most, where it holds it among the cards it
// counts) go where a card other than an ace would collect no more, unless two aces in a row would
// wipe the record. The best bound over the run's lengths, in (its side - the other side) over the
// hands to come, with the cards read; none where no length reaches `cutAt`.
struct RunBound {
    bool found = false;
    int value = 0;
    CardSet reads = 0;
};

// In AceRule, the suits (bit s - 1 for suit s) where one of the hands `run` counts for `seat` must be
// won with the ace: in a suit where it counts its ace it plays its winners below the ace instead
// where it has enough of them, reading one card further down. Elsewhere none.
inline unsigned aceWins(const CardSet* h, Mode mode, int seat, Sure& run) {
    if (mode != Mode::AceRule) return 0;
    unsigned aces = 0;
    const CardSet mine = h[seat];
    const CardSet tops = aboveOthers(mine, (h[0] | h[1] | h[2] | h[3]) & ~mine);
    for (int s = 1; s <= 4; ++s) {
        const int share = run.share[s - 1];
        if (!share || !(mine >> cardBit(s, kAce) & 1)) continue;
        const CardSet below = tops & suitSet(s) & ~cardSet(s, kAce);
        if (std::popcount(below) < share) {
            aces |= 1u << (s - 1);
            continue;
        }
        const CardSet played = topCards(below, share);
        if (run.read[s - 1]) run.read[s - 1] = played & -played;
    }
    run.reads = run.read[0] | run.read[1] | run.read[2] | run.read[3];
    return aces;
}

// The best bound over a run of `seat`'s wins, `aces` of them with aces, after `done` hands it has
// won already that credited `credited` to its side: at each length the hands after the run, with
// the pile it leaves, may all go the other way.
inline int bestOfRun(Mode mode, HeldState state, int seat, int left, int done, int credited, int aces, int plain) {
    const int sign = ownSide(seat) ? 1 : -1;
    int best = done == 0 ? -100 : done == left ? credited : credited - (left - done) - state.held;
    const int last = done + aces + plain;
    for (int j = done + 1; j <= last; ++j) {
        const int cardsLeft = left - j;
        HeldState withAce = state;
        const int a = aces > 0 ? sign * creditHand(mode, withAce, seat, true, cardsLeft) : 0;
        const int b = plain > 0 ? sign * creditHand(mode, state, seat, false, cardsLeft) : 0;
        const bool ace = plain == 0 || (aces > 0 && a >= b && (withAce.record.n > 0 || withAce.held == 0));
        if (ace) state = withAce;
        credited += ace ? a : b;
        (ace ? aces : plain) -= 1;
        best = std::max(best, j == left ? credited : credited - (left - j) - state.held);
    }
    return best;
}

// The fewest wins in a row that can bring a side `cutAt`: a run of k wins leaves it at most
// held + k - (left - k), or everything when k = left. 0 where no run can.
inline int shortestRun(const HeldState& held, int left, int cutAt) {
    if (held.held + left < cutAt) return 0;
    return std::min(left, std::max(1, (cutAt + left - held.held + 1) / 2));
}

inline RunBound runOfWins(const CardSet* h, Mode mode, int trump, int leader, const HeldState& held, int left,
                          int cutAt) {
    const int shortest = shortestRun(held, left, cutAt);
    if (!shortest) return {};
    Sure run = cashable(h, leader, trump, true, shortest - 1);
    if (run.hands < shortest) return {};
    const int aces = std::popcount(aceWins(h, mode, leader, run));
    const int best = bestOfRun(mode, held, leader, left, 0, 0, aces, run.hands - aces);
    if (best < cutAt) return {};
    return {true, best, run.reads};
}

// The same through the partner: the seat on lead leads a card of a suit in which the partner has
// winners that cashable() counts, the partner takes that hand with one of them and, on lead,
// takes the rest of those hands in a row. cashable() counts no more rounds of a suit than an
// opponent holding trumps can follow, or than the seat on lead can follow where it holds trumps
// itself, so the lead is followed as every later round is.
inline RunBound partnerRunOfWins(const CardSet* h, Mode mode, int trump, int leader, const HeldState& held, int left,
                                 int cutAt) {
    const int shortest = shortestRun(held, left, cutAt);
    if (!shortest) return {};
    const int partner = (leader + 2) & 3;
    // Most often the partner has too few winners, or none in a suit the seat on lead holds.
    const CardSet tops = aboveOthers(h[partner], (h[0] | h[1] | h[2] | h[3]) & ~h[partner]);
    if (std::popcount(tops) < shortest) return {};
    const CardSet leadable = suitsOf(h[leader]);
    if (!(tops & leadable)) return {};
    Sure run = cashable(h, partner, trump, true, shortest - 1);
    if (run.hands < shortest) return {};
    const unsigned aceSuits = aceWins(h, mode, partner, run);
    const int aces = std::popcount(aceSuits);
    const int sign = ownSide(partner) ? 1 : -1;
    RunBound out;
    for (int s = 1; s <= 4; ++s) {
        const int share = run.share[s - 1];
        if (!share || !(leadable & suitSet(s))) continue;
        const bool aceHere = aceSuits >> (s - 1) & 1;
        for (const bool entryAce : {false, true}) {
            if (entryAce ? !aceHere : share - (aceHere ? 1 : 0) < 1) continue;
            HeldState state = held;
            const int credited = sign * creditHand(mode, state, partner, entryAce, left - 1);
            const int plain = run.hands - aces - (entryAce ? 0 : 1);
            const int best = bestOfRun(mode, state, partner, left, 1, credited, aces - (entryAce ? 1 : 0), plain);
            if (best >= cutAt && (!out.found || best > out.value)) out = {true, best, run.reads};
        }
    }
    return out;
}

// The hands that the seat holding the highest trumps surely collects: the first hand it plays
// one of them it wins, and it leads the next at once, two wins in a row that collect the pile.
// So each two of those trumps collect at least two hands. One fewer where the latest recorded
// win is already the seat's and the pile is empty: its first win then collects that hand alone.
// The seat goes to `seat`. Counted only past the first hands, which the record treats apart
// (in AceRule the first two). In AceRule a win with an ace does not collect, and two wins with
// aces in a row by one seat wipe the record, but the seat can order its top trumps so that
// neither spoils a pair: the trump ace first, or second where its latest win was with an ace.
inline Sure topTrumpPiles(const CardSet* h, Mode mode, int trump, int left, const HeldState& held, int& seat) {
    const CardSet trumps = (h[0] | h[1] | h[2] | h[3]) & suitSet(trump);
    if (std::popcount(trumps) < 2 || left > (mode == Mode::AceRule ? 10 : 12)) return {};
    const int top = highBit(trumps);
    seat = ownerOf(h, top);
    const CardSet others = trumps & ~h[seat];
    const CardSet run = trumps & aboveAll(others);
    const int pairs = std::popcount(run) / 2;
    if (!pairs) return {};
    // The owners read are those of the top 2 * pairs trumps: the run without its lowest card
    // when the run is odd.
    const CardSet counted = std::popcount(run) & 1 ? run & (run - 1) : run;
    const Record& r = held.record;
    const bool alone = held.held == 0 && r.n > 0 && r.seat[r.n - 1] == seat;
    return {2 * pairs - (alone ? 1 : 0), counted & -counted};
}

// The seat sure to win the last hand, if any: the holder of the highest trump, where it holds
// more trumps than any other seat. It keeps that trump to the end. A trump lead makes every seat
// holding trumps play one, so the others can lead trumps no more often than the longest of them
// holds trumps, and its lower trumps follow each of those leads; where it cannot follow a side
// suit it lets a side card go; once it holds trumps alone it plays them from the lowest. Its side
// then takes the last hand's pile, or leaves it uncredited, so the other side cannot take
// everything. -1 for none; `reads` is the highest trump, whose owner it read (the lengths come
// from the seats' shape).
inline int lastHandTaker(const CardSet* h, int trump, CardSet& reads) {
    const CardSet trumps = (h[0] | h[1] | h[2] | h[3]) & suitSet(trump);
    if (!trumps) return -1;
    const int top = highBit(trumps);
    const int seat = ownerOf(h, top);
    int longest = 0;
    for (int other = 1; other < 4; ++other)
        longest = std::max(longest, std::popcount(trumps & h[(seat + other) & 3]));
    if (std::popcount(trumps & h[seat]) <= longest) return -1;
    reads = longest ? CardSet{1} << top : 0;
    return seat;
}

}  // namespace pelvaro::expert
