#pragma once
#include "cards/card_view.hpp"

namespace pelvaro {

// Crediting in the two modes that hold won hands on a pile until one seat wins two recorded
// hands in a row. R is the winner record: (seat, winning CardValue) per recorded hand, oldest
// first, at most two entries between hands. cardsLeft is how many cards the human still holds
// after the hand just played: 12 after the first hand, 0 after the thirteenth.
//
// Per hand the controller calls recordWinner* when it resolves the hand, then decideCollection*
// in the clean-up step; on a collection it credits every held hand to the side of
// collectingSeat(R) and empties R.

enum class HeldMode { DoubleSir, AceRule };

struct CollectDecision {
    bool collect = false;
    float nextLeadDelay = 0.2f;  // seconds until the winner leads; longer after a pair collects
};

// DoubleSir: the first hand is never recorded.
void recordWinnerDoubleSir(PairList& R, int seat, int value, int cardsLeft);
// AceRule: the first hand is recorded only when won with an ace; an ace pair by one seat, or a
// first-hand ace followed by the same seat's second-hand win, leaves no pair on record.
void recordWinnerAceRule(PairList& R, int seat, int value, int cardsLeft);

// DoubleSir: a pair by one seat collects; after the last hand any two wins on record do.
CollectDecision decideCollectionDoubleSir(const PairList& R, int cardsLeft);
// AceRule: as DoubleSir, except that a pair whose later win was an ace does not collect
// before the last hand.
CollectDecision decideCollectionAceRule(const PairList& R, int cardsLeft);

void recordWinner(HeldMode mode, PairList& R, int seat, int value, int cardsLeft);
CollectDecision decideCollection(HeldMode mode, const PairList& R, int cardsLeft);

// The seat whose side takes a collection: the latest recorded winner, R's second entry;
// -1 when R holds fewer than two entries (no collection is ever decided then).
int collectingSeat(const PairList& R);
// True when a collection goes to the human's side (seats 0 and 2), false for the opponents.
inline bool collectionGoesToOwnSide(const PairList& R) { return isOwnSide(collectingSeat(R)); }

}  // namespace pelvaro
