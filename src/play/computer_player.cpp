#include "play/computer_player.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#include "cards/card_buffer.hpp"
#include "cards/winning_card.hpp"
#include "play/queries.hpp"

namespace pelvaro {
namespace {

constexpr int32_t kAce = 14;
constexpr int32_t kKing = 13;

// A sub-list of a seat's cards in their list order that remembers where each card came from,
// so the queries can run on it and the answer still points into the seat's own list.
class CardSubset {
  public:
    void push(const CardView& card, int ownIndex) {
        if (cards_.size() == kCardsPerSeat) return;  // a seat never holds more than 13 cards
        ownIndex_[cards_.size()] = ownIndex;
        cards_.push(card);
    }
    bool empty() const { return cards_.empty(); }
    std::span<const CardView> cards() const { return cards_.span(); }
    int ownIndexOf(const CardPick& pick) const {
        return pick.isSentinel() ? -1 : ownIndex_[static_cast<std::size_t>(pick.index)];
    }

  private:
    CardBuffer<kCardsPerSeat> cards_;
    std::array<int, kCardsPerSeat> ownIndex_;
};

int follow(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType) {
    const CardView winner = findTheHighestCardValueFromHandArr(currentHand, hukamType).card;
    const int32_t led = currentHand[0].CardType;
    const int ownCount = static_cast<int>(seat.own.size());

    CardSubset suitCards;
    for (int i = 0; i < ownCount; ++i) {
        if (seat.own[i].CardType == led) suitCards.push(seat.own[i], i);
    }

    if (winner.userTeamMate != seat.opponentsTeamMate) {
        // The partner holds the hand: give the lowest card allowed, sparing trumps.
        if (!suitCards.empty()) return suitCards.ownIndexOf(findSmallCard(suitCards.cards(), hukamType));
        return findSmallCard(seat.own, hukamType).index;
    }

    if (!suitCards.empty()) {
        // Once anyone has trumped, the led suit cannot win: keep the high cards. Otherwise the
        // first card that reaches the winner's value, in list order rather than the cheapest.
        if (!currentHandContainHukum(currentHand, hukamType)) {
            const std::span<const CardView> suit = suitCards.cards();
            for (std::size_t k = 0; k < suit.size(); ++k) {
                if (suit[k].CardValue >= winner.CardValue) {
                    return suitCards.ownIndexOf({static_cast<int>(k), suit[k]});
                }
            }
        }
        return suitCards.ownIndexOf(findSmallCard(suitCards.cards(), hukamType));
    }

    // Void in the led suit: trump in with the first trump that can take the hand.
    const bool alreadyTrumped = winner.CardType == hukamType;
    for (int i = 0; i < ownCount; ++i) {
        const CardView& card = seat.own[i];
        if (card.CardType == hukamType && (!alreadyTrumped || card.CardValue >= winner.CardValue)) return i;
    }
    return findSmallCard(seat.own, hukamType).index;
}

int leadWithoutPlan(const SeatHand& seat, int32_t hukamType) {
    if (currentHandContainHukum(seat.partner, hukamType)) {
        // Lead a suit the partner is void in, so the partner can trump it.
        std::array<bool, 5> partnerHolds{};  // indexed by suit code
        for (const CardView& card : seat.partner) {
            if (card.CardType >= 1 && card.CardType <= 4) partnerHolds[card.CardType] = true;
        }
        CardSubset candidates;
        for (int32_t suit : kSuitTieOrder) {
            if (partnerHolds[suit]) continue;
            for (int i = 0; i < static_cast<int>(seat.own.size()); ++i) {
                if (seat.own[i].CardType == suit) candidates.push(seat.own[i], i);
            }
        }
        if (!candidates.empty()) {
            return candidates.ownIndexOf(findLeastCardTypeAndSmallCard(candidates.cards()));
        }
    }
    return findLeastCardTypeAndSmallCard(seat.own).index;
}

int lead(const SeatHand& seat, int32_t hukamType) {
    if (!seat.plan.empty()) {
        const auto [suit, value] = seat.plan.front();
        for (int i = 0; i < static_cast<int>(seat.own.size()); ++i) {
            if (seat.own[i].CardType == suit && seat.own[i].CardValue == value) return i;
        }
        // Striking every played card keeps each planned card in hand, so this is not reached
        // in play; a stale plan falls back to the ordinary lead rather than playing nothing.
    }
    return leadWithoutPlan(seat, hukamType);
}

}  // namespace

PairList buildLeadPlan(std::span<const CardView> own, int32_t hukamType) {
    PairList plan;
    buildLeadPlan(own, hukamType, plan);
    return plan;
}

void buildLeadPlan(std::span<const CardView> own, int32_t hukamType, PairList& plan) {
    plan.clear();
    for (const CardView& ace : own) {
        if (ace.CardValue != kAce || ace.CardType == hukamType) continue;
        plan.emplace_back(ace.CardType, kAce);
        for (const CardView& king : own) {
            if (king.CardValue == kKing && king.CardType == ace.CardType)
                plan.emplace_back(king.CardType, kKing);
        }
    }
}

int chooseComputerCard(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType) {
    assert(seat.own.size() <= static_cast<std::size_t>(kCardsPerSeat));
    if (seat.own.empty()) return -1;
    return currentHand.empty() ? lead(seat, hukamType) : follow(seat, currentHand, hukamType);
}

void strikeFromPlan(PairList& plan, const CardView& played) {
    const auto it = std::find(plan.begin(), plan.end(), std::pair{played.CardType, played.CardValue});
    if (it != plan.end()) plan.erase(it);
}

}  // namespace pelvaro
