/*
 * Moves one card game through its phases: start, callTrump and endDeal run once each, then every
 * hand takes four calls of play, one of resolveHand and one of creditHand. The last three return
 * events for the caller to record. Suit positions, shown voids and the running reading of the hand
 * are derived from the cards, so play updates them in the same call that moves a card.
 */
#include "rules/match_state.hpp"

#include "cards/winning_card.hpp"
#include "play/user_card_sort.hpp"
#include "scoring/crediting.hpp"
#include "scoring/result_text.hpp"

namespace pelvaro {

MatchState MatchState::start(ModeRules rules, const Deal& deal) {
    MatchState s;
    s.rules_ = rules;
    s.draw_ = deal.draw;
    s.seats_ = deal.seats;
    s.counts_ = {kCardsPerSeat, kCardsPerSeat, kCardsPerSeat, kCardsPerSeat};
    for (int seat = 0; seat < 4; ++seat) s.suits_[std::size_t(seat)] = SuitPositions::of(s.cards(seat));
    // The draw is four spades, so the plain winning-card rule with no trump picks the caller.
    CardView drawn[4];
    for (int seat = 0; seat < 4; ++seat)
        drawn[seat] = {CardType::Spades, deal.draw[std::size_t(seat)], isOwnSide(seat), seat};
    s.trumpCaller_ = int8_t(findTheHighestCardValueFromHandArr(drawn, 0).card.userPosition);
    s.phase_ = Phase::TrumpChoice;
    return s;
}

void MatchState::callTrump(int32_t suit) {
    assert(phase_ == Phase::TrumpChoice && suit >= 1 && suit <= 4);
    hukamType_ = suit;
    phase_ = Phase::Dealing;
}

void MatchState::endDeal() {
    assert(phase_ == Phase::Dealing);
    sortUserCard(seats_[0]);
    // Sorting gives the cards new indexes, so the positions taken in start no longer fit seat 0
    // and are built again.
    suits_[0] = SuitPositions::of(cards(0));
    leader_ = toPlay_ = trumpCaller_;
    phase_ = Phase::Play;
}

uint32_t MatchState::legalCards(int seat) const {
    if (phase_ != Phase::Play || seat != toPlay_) return 0;
    const std::span<const CardView> own = cards(seat);
    const uint32_t all = (1u << own.size()) - 1;
    if (handSize_ == 0) return all;
    const int32_t led = hand_[0].CardType;
    uint32_t following = 0;
    // Bit i stands for own[i]: with the led suit at indexes 1 and 3 the mask is 2 + 8 = 10. A mask
    // of 0 means the seat holds none of that suit and may play any card.
    for (std::size_t i = 0; i < own.size(); ++i) following |= uint32_t{own[i].CardType == led} << i;
    return following != 0 ? following : all;
}

bool MatchState::mayPlay(int seat, int index) const {
    // The range test comes first because shifting by a negative index is undefined. A wrong phase
    // or seat needs no test here, as legalCards gives 0 for both.
    return index >= 0 && index < kCardsPerSeat && (legalCards(seat) >> index & 1u) != 0;
}

MatchEvents MatchState::play(int seat, int index) {
    assert(mayPlay(seat, index));
    SeatDeal& own = seats_[std::size_t(seat)];
    uint8_t& n = counts_[std::size_t(seat)];
    const CardView card = own[std::size_t(index)];
    // The later cards move up one place. Every slot is rewritten, from itself or from the next,
    // so that no branch depends on the index: the shorter loop became a call to memmove and
    // cost more than the move.
#pragma GCC unroll 12
    for (std::size_t i = 0; i + 1 < own.size(); ++i) {
        // With index 2, slots 0 and 1 take themselves and slot 2 takes slot 3. The last slot keeps
        // its old card, which the lowered count leaves outside cards().
        own[i] = own[i + std::size_t{i >= std::size_t(index)}];
    }
    --n;
    suits_[std::size_t(seat)].remove(index);
    // An off-suit card is legal only when the seat has none of the led suit, so playing one proves
    // the void. The first card of a hand proves nothing.
    if (handSize_ > 0 && card.CardType != hand_[0].CardType)
        voids_[std::size_t(seat)] |= suitFlag(hand_[0].CardType);
    played_ |= uint64_t{1} << cardBit(card.CardType, card.CardValue);
    hand_[std::size_t(handSize_++)] = card;
    handReading_.add(hand(), hukamType_);
    if (handSize_ == 4) {
        phase_ = Phase::HandComplete;
        toPlay_ = -1;
    } else {
        toPlay_ = int8_t(nextSeat(seat));
    }
    MatchEvents events;
    events.push({.kind = MatchEvent::Kind::CardPlayed, .seat = int8_t(seat), .card = card});
    return events;
}

MatchEvents MatchState::resolveHand() {
    assert(phase_ == Phase::HandComplete);
    const CardView winner = handReading().winner.card;
    lastWinner_ = int8_t(winner.userPosition);
    MatchEvents events;
    events.push({.kind = MatchEvent::Kind::HandWon, .seat = lastWinner_, .card = winner});
    // Each seat has played one card to this hand, so seat 0's count stands for all four.
    const int cardsLeft = counts_[0];
    switch (rules_.crediting) {
        case Crediting::EveryHand:
            ++(winner.userTeamMate ? userHandCount_ : opponentHandCount_);
            events.push({.kind = MatchEvent::Kind::HandsCredited, .seat = lastWinner_, .hands = 1});
            break;
        case Crediting::HeldPile:
        case Crediting::HeldPileAces:
            held_.add(rules_.crediting, winner.userPosition, winner.CardValue, cardsLeft);
            break;
    }
    phase_ = Phase::HandResolved;
    return events;
}

MatchEvents MatchState::creditHand() {
    assert(phase_ == Phase::HandResolved);
    handSize_ = 0;
    handReading_ = {};
    ++handsPlayed_;
    const int cardsLeft = counts_[0];
    MatchEvents events;
    if (rules_.held()) {
        const int hands = held_.hands;
        const int receiver = held_.collect(rules_.crediting, cardsLeft);
        if (receiver >= 0) {
            (isOwnSide(receiver) ? userHandCount_ : opponentHandCount_) += int8_t(hands);
            events.push(
                {.kind = MatchEvent::Kind::PileCollected, .seat = int8_t(receiver), .hands = int8_t(hands)});
        }
    }
    if (cardsLeft > 0) {
        leader_ = toPlay_ = lastWinner_;
        phase_ = Phase::Play;
    } else {
        phase_ = Phase::GameOver;
        // The last credit is already in the totals that resultText reads. After a collected pile
        // this is the second event, the most MatchEvents can hold.
        events.push({.kind = MatchEvent::Kind::GameOver, .text = resultText()});
    }
    return events;
}

const char* MatchState::resultText() const {
    return gameResultText(userHandCount_, opponentHandCount_, rules_.courtWording);
}

}  // namespace pelvaro
