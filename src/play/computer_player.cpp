#include "play/computer_player.hpp"

#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>

#include "cards/winning_card.hpp"
#include "play/queries.hpp"
#include "play/small_card.hpp"

namespace pelvaro {
namespace {

constexpr int32_t kAce = 14;
constexpr int32_t kKing = 13;

// The first of the positions `at`, in list order, whose card reaches `value`; -1 when none does.
int firstReaching(std::span<const CardView> own, uint32_t at, int32_t value) {
    for (int i : Positions(at)) {
        if (own[static_cast<std::size_t>(i)].CardValue >= value) return i;
    }
    return -1;
}

int follow(const SeatHand& seat, std::span<const CardView> currentHand, const HandReading& reading,
           int32_t hukamType) {
    const int32_t led = currentHand[0].CardType;
    const CardView& winner = reading.winner.card;
    const bool partnerWins = winner.userTeamMate != seat.opponentsTeamMate;
    const std::span<const CardView> own = seat.own;

    const uint32_t ledAt = seat.ownSuits.of(led);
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
        for (int i : Positions(ledAt)) lowest.add(own[static_cast<std::size_t>(i)].CardValue, false, i);
        return lowest.index();
    }
    if (!partnerWins) {
        // Void in the led suit: trump in with the first trump that can take the hand.
        const int first = firstReaching(
            own, seat.ownSuits.of(hukamType),
            winner.CardType == hukamType ? winner.CardValue : std::numeric_limits<int32_t>::min());
        if (first >= 0) return first;
    }
    // Give the lowest card allowed, sparing trumps.
    return findSmallCard(own, hukamType).index;
}

int leadWithoutPlan(const SeatHand& seat, int32_t hukamType) {
    if ((seat.partnerSuits & suitFlag(hukamType)) != 0) {
        // Lead a suit the partner is void in, so the partner can trump it. The partner holds
        // the trump suit, so some suit of the tie order is missing among the candidates: the
        // shortest has length 0 and the answer is the first card in list order of the first
        // suit, in the tie order, that the partner lacks and the seat holds.
        for (int32_t suit : kSuitTieOrder) {
            const uint32_t at = seat.ownSuits.of(suit);
            if ((seat.partnerSuits & suitFlag(suit)) == 0 && at != 0) return std::countr_zero(at);
        }
    }
    return findLeastCardTypeAndSmallCard(seat.own, seat.ownSuits).index;
}

int lead(const SeatHand& seat, int32_t hukamType) {
    if (!seat.plan.empty()) {
        const auto [suit, value] = seat.plan.front();
        for (int i : Positions(seat.ownSuits.of(suit))) {
            if (seat.own[static_cast<std::size_t>(i)].CardValue == value) return i;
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
    // One pass marks the aces and kings; each planned ace then takes its suit's kings.
    const SuitPositions suits = SuitPositions::of(own);
    uint32_t aces = 0, kings = 0;
    for (std::size_t i = 0; i < own.size() && i < 16; ++i) {
        aces |= uint32_t{own[i].CardValue == kAce && own[i].CardType != hukamType} << i;
        kings |= uint32_t{own[i].CardValue == kKing} << i;
    }
    for (int a : Positions(aces)) {
        const int32_t suit = own[static_cast<std::size_t>(a)].CardType;
        plan.emplace_back(suit, kAce);
        for (int held = countOf16(kings & suits.of(suit)); held > 0; --held) plan.emplace_back(suit, kKing);
    }
}

int chooseComputerCard(const SeatHand& seat, std::span<const CardView> currentHand, int32_t hukamType) {
    return chooseComputerCard(seat, currentHand, readHand(currentHand, hukamType), hukamType);
}

int chooseComputerCard(const SeatHand& seat, std::span<const CardView> currentHand, const HandReading& reading,
                       int32_t hukamType) {
    assert(seat.own.size() <= static_cast<std::size_t>(kCardsPerSeat));
    if (seat.own.empty()) return -1;
    return currentHand.empty() ? lead(seat, hukamType) : follow(seat, currentHand, reading, hukamType);
}


}  // namespace pelvaro
