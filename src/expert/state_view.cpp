/*
 * Turns a live match state into the plain values an expert decides from, and turns its answer back
 * into something the match can use. Rule sets and modes map both ways, so each view carries the
 * mode its crediting rule implies. A seat's view joins the finished hands in the record with the
 * hand in progress in the state. The hint functions build seat 0's view, ask the expert and return
 * its choice.
 */
#include <algorithm>

#include "expert/state_view.hpp"

namespace pelvaro::expert {

Mode modeOf(ModeRules rules) {
    switch (rules.crediting) {
        case Crediting::EveryHand:
            return Mode::SingleSir;
        case Crediting::HeldPile:
            return Mode::DoubleSir;
        case Crediting::HeldPileAces:
            break;
    }
    // HeldPileAces ends here, as would a value outside the enum.
    return Mode::AceRule;
}

ModeRules rulesOf(Mode mode) {
    switch (mode) {
        case Mode::SingleSir:
            return {Crediting::EveryHand, false};
        case Mode::DoubleSir:
            return {Crediting::HeldPile, true};
        case Mode::AceRule:
            break;
    }
    return {Crediting::HeldPileAces, false};
}

SeatView seatViewOf(const MatchState& state, int seat, const GameRecord& record) {
    SeatView v;
    v.mode = modeOf(state.rules());
    v.seat = seat;
    v.trump = state.trump();
    v.caller = state.trumpCaller();
    v.own = setOf(state.cards(seat));
    // Finished hands go in first and the hand in progress is appended below, so each seat's list
    // stays in order of play. The record must not already hold the hand in progress, or its cards
    // would count twice.
    for (int h = 0; h < record.handCount; ++h)
        for (const CardView& c : record.hands[size_t(h)].cards) {
            const int k = c.userPosition;
            v.playedBy[k][v.playedCount[k]++] = uint8_t(cardBit(c.CardType, c.CardValue));
        }
    v.leader = state.leader();
    v.played = int(state.hand().size());
    for (int i = 0; i < v.played; ++i) {
        const CardView& c = state.hand()[size_t(i)];
        v.trick[i] = uint8_t(cardBit(c.CardType, c.CardValue));
        v.playedBy[c.userPosition][v.playedCount[c.userPosition]++] = v.trick[i];
    }
    for (int k = 0; k < 4; ++k) {
        // The shift puts suit 1 at bit 0: a void in suit 3 is 8 in the state and 4 here.
        v.voids[k] = uint8_t(state.voidSuits(k) >> 1);  // the state flags suit s as bit s
        v.cardsLeft[k] = int(state.cards(k).size());
    }
    v.ownCount = state.userHandCount();
    v.opponentCount = state.opponentHandCount();
    v.heldState.held = uint8_t(state.heldHands());
    const PairList& r = state.winnerRecord();
    // At most the first two pairs are copied, in order, so entry n - 1 is the last one copied.
    v.heldState.record.n = uint8_t(std::min<size_t>(r.size(), 2));
    for (size_t i = 0; i < v.heldState.record.n; ++i) {
        v.heldState.record.seat[i] = uint8_t(r[i].first);
        v.heldState.record.ace[i] = r[i].second == kAce;
    }
    return v;
}

TrumpView trumpViewOf(const MatchState& state) {
    const int caller = state.trumpCaller();
    return {modeOf(state.rules()), caller, setOf(state.cards(caller))};
}

}  // namespace pelvaro::expert

namespace pelvaro::expert {

// The expert answers with a card bit, which is looked up in seat 0's list as it stands now, so the
// index holds only until that list changes. Gives -1 when no card there matches.
int hintCard(const MatchState& state, const GameRecord& record, Expert& expert) {
    const int bit = expert.chooseCard(seatViewOf(state, 0, record));
    const auto cards = state.cards(0);
    for (size_t i = 0; i < cards.size(); ++i)
        if (cardBit(cards[i].CardType, cards[i].CardValue) == bit) return int(i);
    return -1;
}

int32_t hintTrump(const MatchState& state, Expert& expert) {
    // The human has seen the first five cards of the deal when he names the trump.
    const auto cards = state.cards(0);
    // The caller is given as seat 0 whatever the state says, and a list shorter than five is taken
    // whole.
    return expert.chooseTrump({modeOf(state.rules()), 0, setOf(cards.subspan(0, std::min<size_t>(5, cards.size())))});
}

}  // namespace pelvaro::expert
