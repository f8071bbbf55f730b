#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"
#include "rules/deal.hpp"
#include "rules/match_state.hpp"

namespace pelvaro {

// One finished game as the simulator's trace and the store keep it.
struct GameRecord {
    struct Hand {
        std::array<CardView, 4> cards{};  // in play order
        int winner = 0, winValue = 0;
        int collectedSeat = -1, collectedHands = 0;  // the credit made after this hand, if any
    };
    std::array<int32_t, 4> draw{};
    int trumpCaller = -1;
    std::array<SeatDeal, 4> deal{};  // each seat's cards in the order they were dealt
    int hukamType = 0;
    std::array<Hand, kCardsPerSeat> hands{};
    int handCount = 0;
    int userHandCount = 0, opponentHandCount = 0, unAssignHandCount = 0;
    const char* result = "";

    // Notes what an operation of the state reported; `hand` is the hand just won, for HandWon.
    void note(const MatchEvents& events, std::span<const CardView> hand = {}) {
        for (const MatchEvent& e : events) {
            switch (e.kind) {
                case MatchEvent::Kind::CardPlayed:
                    break;  // the hand is read whole when it is won
                case MatchEvent::Kind::HandWon:
                    for (std::size_t i = 0; i < 4 && i < hand.size(); ++i)
                        hands[std::size_t(handCount)].cards[i] = hand[i];
                    hands[std::size_t(handCount)].winner = e.card.userPosition;
                    hands[std::size_t(handCount)].winValue = e.card.CardValue;
                    ++handCount;
                    break;
                case MatchEvent::Kind::HandsCredited:
                case MatchEvent::Kind::PileCollected:
                    hands[std::size_t(handCount - 1)].collectedSeat = e.seat;
                    hands[std::size_t(handCount - 1)].collectedHands = e.hands;
                    break;
                case MatchEvent::Kind::GameOver:
                    result = e.text;
                    break;
            }
        }
    }
};

}  // namespace pelvaro
