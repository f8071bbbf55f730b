#pragma once
#include <cstdint>

#include "cards/card_view.hpp"

namespace pelvaro {

// Crediting in the two modes that hold won hands on a pile until one seat wins two recorded
// hands in a row. R is the winner record: (seat, winning CardValue) per recorded hand, oldest
// first, at most two entries between hands. cardsLeft is how many cards the human still holds
// after the hand just played: 12 after the first hand, 0 after the thirteenth.
//
// Per hand the held pile records the winner when the hand is resolved (HeldPile::add), then
// decides in the clean-up step whether the pile is collected (HeldPile::collect).

// How a mode credits won hands.
enum class Crediting : uint8_t {
    EveryHand,     // each hand at once to the side that won it
    HeldPile,      // on a pile until one seat wins two recorded hands in a row
    HeldPileAces,  // the same, with the extra rules for hands won with an ace
};

// DoubleSir: the first hand is never recorded.
void recordWinnerDoubleSir(PairList& R, int seat, int value, int cardsLeft);
// AceRule: the first hand is recorded only when won with an ace; an ace pair by one seat, or a
// first-hand ace followed by the same seat's second-hand win, leaves no pair on record.
void recordWinnerAceRule(PairList& R, int seat, int value, int cardsLeft);

// DoubleSir: a pair by one seat collects; after the last hand any two wins on record do.
bool decideCollectionDoubleSir(const PairList& R, int cardsLeft);
// AceRule: as DoubleSir, except that a pair whose later win was an ace does not collect
// before the last hand.
bool decideCollectionAceRule(const PairList& R, int cardsLeft);

// The held pile and its winner record, as a held mode keeps them through a game.
struct HeldPile {
    int hands = 0;
    PairList record;

    // A hand is resolved: it goes onto the pile and its winner is recorded.
    void add(Crediting mode, int seat, int value, int cardsLeft);
    // The clean-up step: when the record says so, the pile goes to the side of the latest
    // recorded winner and pile and record are emptied. Returns that seat, or -1.
    int collect(Crediting mode, int cardsLeft);
};

// The seat whose side takes a collection: the latest recorded winner, R's second entry;
// -1 when R holds fewer than two entries (no collection is ever decided then).
int collectingSeat(const PairList& R);
// True when a collection goes to the human's side (seats 0 and 2), false for the opponents.
inline bool collectionGoesToOwnSide(const PairList& R) { return isOwnSide(collectingSeat(R)); }

}  // namespace pelvaro
