#pragma once
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"
#include "cards/suit_positions.hpp"
#include "cards/winning_card.hpp"

namespace pelvaro {

// What one computer-played seat sees when it chooses a card. Seat 0 is played the same way by
// the simulator's autoplay.
// Cards are of suits 1..4.
struct SeatHand {
    // From the two seats' lists: only the suits of the partner's cards are read.
    SeatHand(std::span<const CardView> ownCards, std::span<const CardView> partnerCards, const PairList& leadPlan,
             bool opponents)
        : SeatHand(ownCards, SuitPositions::of(ownCards), SuitPositions::of(partnerCards).heldSuits(), leadPlan,
                   opponents) {}
    // From a match state, which keeps where the suits lie.
    SeatHand(std::span<const CardView> ownCards, const SuitPositions& ownPositions, uint8_t partnerHolds,
             const PairList& leadPlan, bool opponents)
        : own(ownCards), ownSuits(ownPositions), partnerSuits(partnerHolds), plan(leadPlan), opponentsTeamMate(opponents) {}

    std::span<const CardView> own;  // the seat's cards, in list order (at most 13)
    SuitPositions ownSuits;         // where each suit lies in `own`
    uint8_t partnerSuits;           // the suits the partner holds, as suitFlag bits
    const PairList& plan;           // the seat's lead plan, (suit, value) pairs
    // The winning card's userTeamMate that means the other side is winning the hand so far.
    bool opponentsTeamMate;
};

// Seats 1 and 3 play against the cards dealt to the human's side, whose userTeamMate is true.
inline bool opponentsTeamMateOf(int seat) { return !isOwnSide(seat); }

// The seat's side-suit aces in list order, each followed at once by its king when held.
// A trump ace, or a king without its ace, is never planned.
PairList buildLeadPlan(std::span<const CardView> own, int32_t hukamType);
// The same, refilling `plan` in place so its storage is reused from deal to deal.
void buildLeadPlan(std::span<const CardView> own, int32_t hukamType, PairList& plan);

// Index in seat.own of the card the seat plays to `currentHand` (the hand so far, led card
// first; empty when the seat leads), or -1 when the seat holds no card. Does not touch the
// plan: the caller strikes the played card with strikeFromPlan. Allocates nothing.
int chooseComputerCard(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType);
// The same, with the hand so far already read: `reading` is readHand(currentHand, hukamType), as
// a match state keeps it card by card.
int chooseComputerCard(const SeatHand& seat, std::span<const CardView> currentHand, const HandReading& reading,
                       int32_t hukamType);

// Drops the first pair naming the played card, if any; run after every card the seat plays,
// so a planned card played while following is never led later.
// Inline: it runs for every card played, mostly over an empty plan.
inline void strikeFromPlan(PairList& plan, const CardView& played) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i] == SeatValue{played.CardType, played.CardValue}) {
            plan.eraseAt(i);
            return;
        }
    }
}

}  // namespace pelvaro
