#include "scoring/crediting.hpp"

namespace pelvaro {
namespace {

constexpr int kAce = 14;
constexpr int kCardsAfterFirstHand = 12;
constexpr int kCardsAfterSecondHand = 11;
constexpr float kLeadDelay = 0.2f;
constexpr float kLeadDelayAfterPair = 2.0f;  // time for the collected hands to fly to their pile

void dropFirst(PairList& R) { R.erase(R.begin()); }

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
    if (cardsLeft == kCardsAfterSecondHand && R.size() == 2 && R[0].second == kAce && R[1].second != kAce &&
        R[0].first == R[1].first) {
        dropFirst(R);
    }
    if (R.size() >= 3) dropFirst(R);
}

CollectDecision decideCollectionDoubleSir(const PairList& R, int cardsLeft) {
    if (R.size() != 2) return {false, kLeadDelay};
    const bool sameSeat = R[0].first == R[1].first;
    return {sameSeat || cardsLeft == 0, sameSeat ? kLeadDelayAfterPair : kLeadDelay};
}

CollectDecision decideCollectionAceRule(const PairList& R, int cardsLeft) {
    if (R.size() != 2) return {false, kLeadDelay};
    const bool pairCollects = R[0].first == R[1].first && R[1].second != kAce;
    return {pairCollects || cardsLeft == 0, pairCollects ? kLeadDelayAfterPair : kLeadDelay};
}

void recordWinner(HeldMode mode, PairList& R, int seat, int value, int cardsLeft) {
    if (mode == HeldMode::DoubleSir) {
        recordWinnerDoubleSir(R, seat, value, cardsLeft);
    } else {
        recordWinnerAceRule(R, seat, value, cardsLeft);
    }
}

CollectDecision decideCollection(HeldMode mode, const PairList& R, int cardsLeft) {
    return mode == HeldMode::DoubleSir ? decideCollectionDoubleSir(R, cardsLeft)
                                       : decideCollectionAceRule(R, cardsLeft);
}

int collectingSeat(const PairList& R) { return R.size() >= 2 ? R[1].first : -1; }

}  // namespace pelvaro
