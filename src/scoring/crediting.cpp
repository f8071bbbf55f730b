/*
 * Keeps a short record of recent winners and uses it to decide when a pile of held hands is
 * collected. For each hand add records the winner by the mode's rule, then collect tests the
 * record with the same mode and cardsLeft. A collection empties pile and record; otherwise both
 * carry over to the next hand.
 */
#include "scoring/crediting.hpp"

namespace pelvaro {
namespace {

constexpr int kAce = 14;
constexpr int kCardsAfterFirstHand = 12;
constexpr int kCardsAfterSecondHand = 11;

void dropFirst(PairList& R) { R.eraseAt(0); }

}  // namespace

void recordWinnerDoubleSir(PairList& R, int seat, int value, int cardsLeft) {
    if (cardsLeft <= kCardsAfterSecondHand) R.emplace_back(seat, value);
    if (R.size() >= 3) dropFirst(R);
}

void recordWinnerAceRule(PairList& R, int seat, int value, int cardsLeft) {
    if (cardsLeft == kCardsAfterFirstHand) {
        if (value == kAce) R.emplace_back(seat, kAce);
    } else {
        R.emplace_back(seat, value);
    }
    // The next two checks see R before the trim, so they fire only when R held one entry.
    if (R.size() == 2 && R[0].second == kAce && R[1].second == kAce && R[0].first == R[1].first) {
        R.clear();
    }
    // Seat 2 winning the first hand with an ace and the second with a 9 leaves only (2, 9), so its
    // win in the third hand can make a pair.
    if (cardsLeft == kCardsAfterSecondHand && R.size() == 2 && R[0].second == kAce && R[1].second != kAce &&
        R[0].first == R[1].first) {
        dropFirst(R);
    }
    if (R.size() >= 3) dropFirst(R);
}

bool decideCollectionDoubleSir(const PairList& R, int cardsLeft) {
    // With no cards left the seats may differ: (1, 9), (2, 12) collects for seat 2.
    return R.size() == 2 && (R[0].first == R[1].first || cardsLeft == 0);
}

bool decideCollectionAceRule(const PairList& R, int cardsLeft) {
    return R.size() == 2 && ((R[0].first == R[1].first && R[1].second != kAce) || cardsLeft == 0);
}

int collectingSeat(const PairList& R) { return R.size() >= 2 ? R[1].first : -1; }

void HeldPile::add(Crediting mode, int seat, int value, int cardsLeft) {
    ++hands;
    if (mode == Crediting::HeldPileAces)
        recordWinnerAceRule(record, seat, value, cardsLeft);
    else
        recordWinnerDoubleSir(record, seat, value, cardsLeft);
}

int HeldPile::collect(Crediting mode, int cardsLeft) {
    const bool now = mode == Crediting::HeldPileAces ? decideCollectionAceRule(record, cardsLeft)
                                                     : decideCollectionDoubleSir(record, cardsLeft);
    if (!now) return -1;
    // The seat must be read before the record is cleared.
    const int seat = collectingSeat(record);
    hands = 0;
    record.clear();
    return seat;
}

}  // namespace pelvaro
