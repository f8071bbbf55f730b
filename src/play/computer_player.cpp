#include "play/computer_player.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <limits>

#include "cards/card_keys.hpp"
#include "cards/winning_card.hpp"
#include "play/queries.hpp"

namespace pelvaro {
namespace {

constexpr int32_t kAce = 14;
constexpr int32_t kKing = 13;

// The seat's cards of one suit, in list order, stand for the sub-list the choices read: only
// the first kCardsPerSeat of them count, as a seat never holds more. Returns the end of the
// part of `own` that holds those.
int suitEnd(std::span<const CardView> own, int32_t suit) {
    const int count = static_cast<int>(own.size());
    if (count <= kCardsPerSeat) return count;
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        if (own[i].CardType == suit && ++taken == kCardsPerSeat) return i + 1;
    }
    return count;
}

int follow(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType) {
    // The hand's winner so far and whether it holds a trump, read in one pass.
    const int32_t led = currentHand[0].CardType;
    CardView ledBest{}, trumpBest{};
    ledBest.CardValue = trumpBest.CardValue = -1;
    bool trumped = false;
    for (const CardView& card : currentHand) {
        // >= so that a card held twice loses to its later copy.
        if (card.CardType == hukamType) {
            trumped = true;
            if (card.CardValue >= trumpBest.CardValue) trumpBest = card;
        }
        if (card.CardType == led && card.CardValue >= ledBest.CardValue) ledBest = card;
    }
    const CardView winner = trumped ? trumpBest : ledBest;
    const bool partnerWins = winner.userTeamMate != seat.opponentsTeamMate;
    const std::span<const CardView> own = seat.own;
    const int ownCount = static_cast<int>(own.size());

    bool holdsLed = false;
    for (const CardView& card : own) holdsLed |= card.CardType == led;

    if (holdsLed) {
        const int end = suitEnd(own, led);
        // Once anyone has trumped, the led suit cannot win: keep the high cards. Otherwise the
        // first card that reaches the winner's value, in list order rather than the cheapest.
        if (!partnerWins && !trumped) {
            for (int i = 0; i < end; ++i) {
                if (own[i].CardType == led && own[i].CardValue >= winner.CardValue) return i;
            }
        }
        // The lowest card of the led suit (the later of equals), as findSmallCard gives it:
        // either none of them is a trump or all are, and both passes then pick the same card.
        constexpr int32_t kStart = 15;
        constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
        int64_t lowest = kNone;
        for (int i = 0; i < end; ++i) {
            const int64_t key = lowCardKey(own[i].CardValue, i);
            lowest = std::min(lowest, keyOr(own[i].CardType == led, key, kNone));
        }
        return lowCardKeyValue(lowest) <= kStart ? lowCardKeyIndex(lowest) : -1;
    }

    if (!partnerWins) {
        // Void in the led suit: trump in with the first trump that can take the hand.
        const bool alreadyTrumped = winner.CardType == hukamType;
        for (int i = 0; i < ownCount; ++i) {
            const CardView& card = own[i];
            if (card.CardType == hukamType && (!alreadyTrumped || card.CardValue >= winner.CardValue))
                return i;
        }
    }
    // Give the lowest card allowed, sparing trumps.
    return findSmallCard(own, hukamType).index;
}

// The general case: the candidates are the seat's cards of the suits the partner lacks,
// grouped in the suits' tie order, and the shortest of their suits is asked for.
int leadToPartnerVoids(const SeatHand& seat, const std::array<bool, 5>& partnerHolds) {
    std::array<CardView, kCardsPerSeat> cards;
    std::array<int, kCardsPerSeat> ownIndex;
    std::size_t n = 0;
    for (int32_t suit : kSuitTieOrder) {
        if (partnerHolds[suit]) continue;
        for (int i = 0; i < static_cast<int>(seat.own.size()) && n < cards.size(); ++i) {
            if (seat.own[i].CardType != suit) continue;
            cards[n] = seat.own[i];
            ownIndex[n++] = i;
        }
    }
    if (n == 0) return -2;
    const CardPick pick = findLeastCardTypeAndSmallCard({cards.data(), n});
    return pick.isSentinel() ? -1 : ownIndex[static_cast<std::size_t>(pick.index)];
}

int leadWithoutPlan(const SeatHand& seat, int32_t hukamType) {
    const bool trumpIsSuit = hukamType >= 1 && hukamType <= 4;
    std::array<bool, 5> partnerHolds{};  // indexed by suit code
    bool partnerTrumps = false;
    for (const CardView& card : seat.partner) {
        if (card.CardType >= 1 && card.CardType <= 4) partnerHolds[card.CardType] = true;
        partnerTrumps |= card.CardType == hukamType;
    }
    if (partnerTrumps) {
        // Lead a suit the partner is void in, so the partner can trump it.
        if (trumpIsSuit) {
            // The partner holds the trump suit, so among the candidates some suit of the tie
            // order is missing: the shortest has length 0 and the answer is the first
            // candidate, the first card in list order of the first such suit the seat holds.
            std::array<int, 5> first{-1, -1, -1, -1, -1};  // indexed by suit code
            for (int i = static_cast<int>(seat.own.size()) - 1; i >= 0; --i) {
                const int32_t suit = seat.own[i].CardType;
                if (suit >= 1 && suit <= 4) first[suit] = i;
            }
            for (int32_t suit : kSuitTieOrder) {
                if (!partnerHolds[suit] && first[suit] >= 0) return first[suit];
            }
        } else {
            const int pick = leadToPartnerVoids(seat, partnerHolds);
            if (pick != -2) return pick;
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
