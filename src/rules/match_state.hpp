#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <span>

#include "cards/card_view.hpp"
#include "cards/pair_list.hpp"
#include "cards/suit_positions.hpp"
#include "cards/winning_card.hpp"
#include "rules/deal.hpp"
#include "scoring/crediting.hpp"

namespace pelvaro {

struct ModeRules {
    Crediting crediting = Crediting::EveryHand;
    bool courtWording = false;  // a sweep is "52 Court" rather than "52 Coat"
    bool held() const { return crediting != Crediting::EveryHand; }
};

enum class Phase : uint8_t {
    NotDealt,      // before the deal
    TrumpChoice,   // the caller names the trump
    Dealing,       // the rest of the pack is on its way; the human's row is not yet sorted
    Play,          // the seat to play plays a card
    HandComplete,  // four cards lie in the centre
    HandResolved,  // the winner is known; the hand waits to be credited and cleared
    GameOver,
};

struct MatchEvent {
    enum class Kind : uint8_t { CardPlayed, HandWon, HandsCredited, PileCollected, GameOver };
    Kind kind = Kind::CardPlayed;
    int8_t seat = -1;            // who played or won; for a credit, the seat whose side takes it
    int8_t hands = 0;            // a credit: how many hands
    CardView card{};             // the card played, or the winning card
    const char* text = nullptr;  // game over: the result text
};

// The events one operation reports, in the order they happened.
class MatchEvents {
  public:
    void push(const MatchEvent& e) {
        assert(n_ < items_.size());
        items_[n_++] = e;
    }
    const MatchEvent* begin() const { return items_.data(); }
    const MatchEvent* end() const { return items_.data() + n_; }
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }

  private:
    std::array<MatchEvent, 2> items_;
    uint8_t n_ = 0;
};

// Bit of a card in a 52-bit set: thirteen per suit, the two lowest.
constexpr int cardBit(int32_t suit, int32_t value) { return (suit - 1) * 13 + (value - 2); }

// One game from the draw to the result: the whole table as a small value with no pointers,
// copied as plain memory. It changes only through the operations below; each checks its
// precondition with an assert and reports what happened.
class MatchState {
  public:
    // --- Setting up -------------------------------------------------------------------------
    // The table after the draw and the split: the seat of the highest spade calls the trump.
    static MatchState start(ModeRules rules, const Deal& deal);
    // The caller names the trump (1..4).
    void callTrump(int32_t suit);
    // The deal ends: the human's row is sorted and the trump caller leads.
    void endDeal();

    // --- Play -------------------------------------------------------------------------------
    // Bit i set when card i of the seat's list may be played now: the seat to play must follow
    // the led suit when it holds it.
    uint32_t legalCards(int seat) const;
    bool mayPlay(int seat, int index) const;
    MatchEvents play(int seat, int index);
    // Finds the winner of the four cards; the every-hand mode credits it at once, the held
    // modes put it on the pile and record its winner.
    MatchEvents resolveHand();
    // Clears the hand; the held modes collect their pile when the record says so. Then the
    // winner leads, or the game is over.
    MatchEvents creditHand();

    // --- Reading ----------------------------------------------------------------------------
    ModeRules rules() const { return rules_; }
    Phase phase() const { return phase_; }
    int toPlay() const { return toPlay_; }  // -1 when nobody is to play
    int leader() const { return leader_; }
    int trumpCaller() const { return trumpCaller_; }
    int32_t trump() const { return hukamType_; }
    const std::array<int32_t, 4>& draw() const { return draw_; }
    std::span<const CardView> cards(int seat) const {
        return {seats_[std::size_t(seat)].data(), counts_[std::size_t(seat)]};
    }
    std::span<const CardView> hand() const { return {hand_.data(), std::size_t(handSize_)}; }
    // The hand so far as readHand reads it, kept up to date card by card.
    HandReading handReading() const { return handReading_.reading(hand()); }
    // Where each suit lies in the seat's list.
    const SuitPositions& suitPositions(int seat) const { return suits_[std::size_t(seat)]; }
    int handsPlayed() const { return handsPlayed_; }
    int lastWinner() const { return lastWinner_; }  // -1 before the first hand is won
    int userHandCount() const { return userHandCount_; }
    int opponentHandCount() const { return opponentHandCount_; }
    int heldHands() const { return held_.hands; }
    const PairList& winnerRecord() const { return held_.record; }
    uint64_t playedCards() const { return played_; }  // bits by cardBit, the hand in progress included
    uint8_t voidSuits(int seat) const { return voids_[std::size_t(seat)]; }  // suitFlag bits shown void
    const char* resultText() const;

  private:
    ModeRules rules_{};
    Phase phase_ = Phase::NotDealt;
    int8_t toPlay_ = -1, leader_ = -1, trumpCaller_ = -1, lastWinner_ = -1;
    int8_t handsPlayed_ = 0, handSize_ = 0;
    int8_t userHandCount_ = 0, opponentHandCount_ = 0;
    int32_t hukamType_ = 0;
    std::array<uint8_t, 4> counts_{};
    std::array<uint8_t, 4> voids_{};
    uint64_t played_ = 0;
    std::array<int32_t, 4> draw_{};
    HeldPile held_;
    std::array<SuitPositions, 4> suits_{};
    RunningReading handReading_{};
    std::array<CardView, 4> hand_{};
    alignas(16) std::array<SeatDeal, 4> seats_{};  // a card per 16 bytes, moved whole
};

static_assert(std::is_trivially_copyable_v<MatchState>);

}  // namespace pelvaro
