#pragma once
// What one seat sees at the table, and deals of the cards it cannot see that agree with it.
#include <cstdint>

#include "cards/random.hpp"
#include "expert/position.hpp"

namespace pelvaro::expert {

// The expert's random source: its choices depend only on its seed.
using Rng = Random;

// Everything a seat knows during play: its own cards, what every seat has played and in which
// order, the hand in progress, the trump and its caller, the suits seats have shown they lack,
// how many cards each seat holds, the counts, the held pile and the record. Nothing else.
struct SeatView {
    Mode mode = Mode::SingleSir;
    int seat = 0;
    int trump = 1;
    int caller = 0;
    CardSet own = 0;
    uint8_t playedBy[4][13] = {};  // each seat's played cards, in the order played
    uint8_t playedCount[4] = {};
    int leader = 0;  // of the hand in progress
    int played = 0;
    uint8_t trick[4] = {};
    uint8_t voids[4] = {};  // bit (suit code - 1) set: the seat failed to follow that suit
    int cardsLeft[4] = {13, 13, 13, 13};
    int ownCount = 0, opponentCount = 0;
    HeldState heldState;

    // A seat's view once the trump is named, before the first card.
    static SeatView atStart(Mode mode, int seat, int trump, int caller, CardSet own) {
        SeatView v;
        v.mode = mode;
        v.seat = seat;
        v.trump = trump;
        v.caller = caller;
        v.own = own;
        v.leader = caller;
        return v;
    }

    CardSet seen() const;     // own cards and every card played
    CardSet legal() const;    // what this seat may play, when it is its turn
    int toPlay() const { return (leader + played) & 3; }

    // Bookkeeping as the seat watches the table: a card played by any seat (a failure to follow
    // is remembered as a void), and the end of a hand with its credit.
    void watchPlay(int bySeat, int bit);
    void watchHandEnd(int winner, int delta, const HeldState& after);
};

// Plays `bit` for the seat to play of `truth`, resolves and credits the hand when it is
// complete, and lets each of the four views watch. For tables kept on the compact position.
void playAndWatch(Position& truth, SeatView* views, int bit);

// Deals the cards `view` cannot see to the other seats at random: each seat gets exactly as
// many as it holds, no card of a suit it has shown void in. The position is the view's, with
// these hands. Returns false only for a view that no deal agrees with.
bool sampleDeal(const SeatView& view, Rng& rng, Position& out);

}  // namespace pelvaro::expert
