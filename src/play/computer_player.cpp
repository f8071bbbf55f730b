#include "play/computer_player.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>

#include "cards/card_keys.hpp"
#include "cards/winning_card.hpp"
#include "play/queries.hpp"
#include "play/small_card.hpp"

namespace pelvaro {
namespace {

constexpr int32_t kAce = 14;
constexpr int32_t kKing = 13;

// Bit i set for each own[i] whose suit is `suit`.
uint32_t positionsOf(std::span<const CardView> own, int32_t suit) {
    uint32_t at = 0;
    for (int i = 0; i < static_cast<int>(own.size()); ++i) at |= uint32_t{own[i].CardType == suit} << i;
    return at;
}

// The first of the positions `at`, in list order, whose card reaches `value`; -1 when none does.
int firstReaching(std::span<const CardView> own, uint32_t at, int32_t value) {
    for (; at != 0; at &= at - 1) {
        const int i = std::countr_zero(at);
        if (own[i].CardValue >= value) return i;
    }
    return -1;
}

int follow(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType) {
    const int32_t led = currentHand[0].CardType;
    const HandReading reading = readHand(currentHand, hukamType);
    const CardView& winner = reading.winner.card;
    const bool partnerWins = winner.userTeamMate != seat.opponentsTeamMate;
    const std::span<const CardView> own = seat.own;

    const uint32_t ledAt = positionsOf(own, led);
    if (ledAt != 0) {
        // Once anyone has trumped, the led suit cannot win: keep the high cards. Otherwise the
        // first card that reaches the winner's value, in list order rather than the cheapest.
        if (!partnerWins && !reading.trumped) {
            const int first = firstReaching(own, ledAt, winner.CardValue);
            if (first >= 0) return first;
        }
        // The led cards are all trumps or none is, so findSmallCard's pick among them is
        // simply their lowest, the later of equals.
        SmallCardKeys lowest;
        for (uint32_t at = ledAt; at != 0; at &= at - 1) {
            const int i = std::countr_zero(at);
            lowest.add(own[i].CardValue, false, i);
        }
        return lowest.index();
    }
    if (!partnerWins) {
        // Void in the led suit: trump in with the first trump that can take the hand.
        const uint32_t trumpAt = positionsOf(own, hukamType);
        const int first = firstReaching(
            own, trumpAt,
            winner.CardType == hukamType ? winner.CardValue : std::numeric_limits<int32_t>::min());
        if (first >= 0) return first;
    }
    // Give the lowest card allowed, sparing trumps.
    return findSmallCard(own, hukamType).index;
}

// The general case: the candidates are the seat's cards of the suits the partner lacks,
// grouped in the suits' tie order, and the shortest of their suits is asked for.
// Bit `suit` set for a suit code 1..4; 0 for any other code.
uint32_t suitBit(int32_t cardType) { return static_cast<uint32_t>(cardType) - 1u < 4u ? 1u << cardType : 0u; }

// The general case: the candidates are the seat's cards of the suits the partner lacks,
// grouped in the suits' tie order, and the shortest of their suits is asked for.
int leadToPartnerVoids(const SeatHand& seat, uint32_t partnerSuits) {
    std::array<CardView, kCardsPerSeat> cards;
    std::array<int, kCardsPerSeat> ownIndex;
    std::size_t n = 0;
    for (int32_t suit : kSuitTieOrder) {
        if ((partnerSuits & suitBit(suit)) != 0) continue;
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
    uint32_t partnerSuits = 0;
    bool partnerTrumps = false;
    for (const CardView& card : seat.partner) {
        partnerSuits |= suitBit(card.CardType);
        partnerTrumps |= card.CardType == hukamType;
    }
    if (partnerTrumps) {
        // Lead a suit the partner is void in, so the partner can trump it.
        if (suitBit(hukamType) != 0) {
            // The partner holds the trump suit, so among the candidates some suit of the tie
            // order is missing: the shortest has length 0 and the answer is the first
            // candidate, the first card in list order of the first such suit the seat holds.
            // As one number per card, (place of its suit in the tie order, index).
            constexpr int kTiePlace[8] = {0, 0, 2, 1, 3, 0, 0, 0};  // indexed by suit code
            constexpr int kNone = std::numeric_limits<int>::max();
            int first = kNone;
            for (int i = 0; i < static_cast<int>(seat.own.size()); ++i) {
                const int32_t suit = seat.own[i].CardType;
                const bool candidate = (suitBit(suit) & ~partnerSuits) != 0;
                const int key = candidate ? kTiePlace[suit & 7] * 16 + i : kNone;
                first = std::min(first, key);
            }
            if (first != kNone) return first % 16;
        } else {
            const int pick = leadToPartnerVoids(seat, partnerSuits);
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
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (plan[i] == SeatValue{played.CardType, played.CardValue}) {
            plan.eraseAt(i);
            return;
        }
    }
}

}  // namespace pelvaro
