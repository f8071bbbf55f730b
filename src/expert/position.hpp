#pragma once
// The solver's own position: every seat's cards as one 64-bit set, the hand in progress, and
// what the held modes carry between hands. Plain values, copied freely, no heap.
#include <bit>
#include <cstdint>

namespace pelvaro::expert {

enum class Mode : uint8_t { SingleSir, DoubleSir, AceRule };

// A card is one bit: 16 bits per suit (suit code 1 in the lowest lane), the CardValue 2..14
// as the bit inside its lane, so a higher bit of a lane is a higher card.
using CardSet = uint64_t;
inline constexpr int kAce = 14;
inline constexpr CardSet kLane = 0x7FFC;  // values 2..14

constexpr int cardBit(int suitCode, int value) { return (suitCode - 1) * 16 + value; }
constexpr int suitOf(int bit) { return (bit >> 4) + 1; }  // suit code 1..4
constexpr int valueOf(int bit) { return bit & 15; }
constexpr CardSet suitSet(int suitCode) { return kLane << ((suitCode - 1) * 16); }
constexpr CardSet cardSet(int suitCode, int value) { return CardSet{1} << cardBit(suitCode, value); }
constexpr bool ownSide(int seat) { return (seat & 1) == 0; }
// The highest card bit of a non-empty set.
constexpr int highBit(CardSet s) { return 63 - std::countl_zero(s); }
// The bits above every card of `s`: all of them when `s` is empty.
constexpr CardSet aboveAll(CardSet s) { return s ? ~((CardSet{2} << highBit(s)) - 1) : ~CardSet{0}; }
inline constexpr CardSet kFullPack = kLane | kLane << 16 | kLane << 32 | kLane << 48;

// The winner record of the held modes: the latest one or two recorded winners, oldest first,
// each with whether the hand was won with an ace (the only thing about the card the rules read).
struct Record {
    uint8_t n = 0;
    uint8_t seat[2] = {0, 0};
    bool ace[2] = {false, false};
    friend bool operator==(const Record&, const Record&) = default;
};

struct HeldState {
    uint8_t held = 0;  // hands on the held pile, credited to nobody yet
    Record record;
    friend bool operator==(const HeldState&, const HeldState&) = default;
};

// Credits one resolved hand under the mode's rule and returns what it changes in
// (own side's count - opponents' count). cardsLeft is how many cards each seat holds after the
// hand: 12 after the first, 0 after the last. Same rules as scoring/crediting, on the compact
// record: the first hand's special cases, the ace rules and the last hand's collection.
constexpr int creditHand(Mode mode, HeldState& s, int winner, bool ace, int cardsLeft) {
    if (mode == Mode::SingleSir) return 1 - 2 * (winner & 1);  // +1 for seats 0 and 2, -1 for 1 and 3
    ++s.held;
    Record& r = s.record;
    auto append = [&r](int seat, bool a) {
        if (r.n == 2) {  // the record keeps two entries: the oldest goes
            r.seat[0] = r.seat[1];
            r.ace[0] = r.ace[1];
            r.n = 1;
        }
        r.seat[r.n] = static_cast<uint8_t>(seat);
        r.ace[r.n] = a;
        ++r.n;
    };
    auto dropFirst = [&r] {
        r.seat[0] = r.seat[1];
        r.ace[0] = r.ace[1];
        r.n = static_cast<uint8_t>(r.n - 1);
    };
    bool collect = false;
    if (mode == Mode::DoubleSir) {
        if (cardsLeft <= 11) append(winner, ace);
        collect = r.n == 2 && (r.seat[0] == r.seat[1] || cardsLeft == 0);
    } else {
        // The ace checks see the record before it is trimmed back to two entries.
        const bool recorded = cardsLeft != 12 || ace;
        const bool twoBeforeTrim = r.n + (recorded ? 1 : 0) == 2;
        if (recorded) append(winner, ace);
        if (twoBeforeTrim && r.seat[0] == r.seat[1]) {
            if (r.ace[0] && r.ace[1])
                r.n = 0;
            else if (cardsLeft == 11 && r.ace[0] && !r.ace[1])
                dropFirst();
        }
        collect = r.n == 2 && ((r.seat[0] == r.seat[1] && !r.ace[1]) || cardsLeft == 0);
    }
    if (!collect) return 0;
    const int hands = s.held;
    const int to = r.seat[1];
    s.held = 0;
    r.n = 0;
    return ownSide(to) ? hands : -hands;
}

// A position: the cards left in each seat, the hand in progress (played cards in play order
// from the leader), the trump, and the counts and held state so far.
struct Position {
    CardSet hands[4] = {0, 0, 0, 0};
    Mode mode = Mode::SingleSir;
    int trump = 1;  // suit code 1..4
    int leader = 0;
    int played = 0;                 // cards of the hand in progress
    uint8_t trick[4] = {0, 0, 0, 0};  // their card bits
    HeldState heldState;
    int own = 0, opponents = 0;  // hands credited so far

    int toPlay() const { return (leader + played) & 3; }
    CardSet trickSet() const {
        CardSet s = 0;
        for (int i = 0; i < played; ++i) s |= CardSet{1} << trick[i];
        return s;
    }
    // The cards the seat to play may play: the led suit when it holds any, else every card.
    CardSet legal() const {
        const CardSet hand = hands[toPlay()];
        if (played == 0) return hand;
        const CardSet follow = hand & suitSet(suitOf(trick[0]));
        return follow ? follow : hand;
    }
};

// Whether card `c`, played later in a hand, takes it from `b`, the card that took it so far.
constexpr bool takesFrom(int c, int b, int trump) {
    const bool bTrump = suitOf(b) == trump, cTrump = suitOf(c) == trump;
    return cTrump ? (!bTrump || c > b) : (!bTrump && suitOf(c) == suitOf(b) && c > b);
}

// The index, in play order, of the card that takes the hand so far: the highest trump, else the
// highest card of the led suit. `cards` are the first `count` card bits of the hand.
constexpr int winningIndex(const uint8_t* cards, int count, int trump) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (takesFrom(cards[i], cards[best], trump)) best = i;
    return best;
}

// The seat (0..3) whose card takes a complete hand led by `leader`.
constexpr int handWinner(const uint8_t* cards, int leader, int trump) {
    return (leader + winningIndex(cards, 4, trump)) & 3;
}

}  // namespace pelvaro::expert
