/*
 * Keeps each seat's knowledge in step with play and turns it back into full positions. A true
 * position feeds four views card by card and hand by hand; the played cards, voids and card counts
 * they gather then limit how the unseen cards may be dealt. A hand has four places, so its end
 * must be watched before a fifth card is.
 */
#include "expert/seat_view.hpp"

#include <bit>

namespace pelvaro::expert {
CardSet SeatView::seen() const {
    CardSet s = own;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < playedCount[k]; ++i) s |= CardSet{1} << playedBy[k][i];
    return s;
}

CardSet SeatView::legal() const {
    if (played == 0) return own;
    const CardSet follow = own & suitSet(suitOf(trick[0]));
    return follow ? follow : own;
}

void SeatView::watchPlay(int bySeat, int bit) {
    // Tested before the card is stored, while `played` still tells a lead from a follow: a lead
    // proves no void. Failing to follow suit code 3 sets bit 2.
    if (played > 0 && suitOf(bit) != suitOf(trick[0])) voids[bySeat] |= uint8_t(1u << (suitOf(trick[0]) - 1));
    if (played == 0) leader = bySeat;
    trick[played++] = uint8_t(bit);
    playedBy[bySeat][playedCount[bySeat]++] = uint8_t(bit);
    --cardsLeft[bySeat];
    if (bySeat == seat) own &= ~(CardSet{1} << bit);
}

void SeatView::watchHandEnd(int winner, int delta, const HeldState& after) {
    if (delta > 0) ownCount += delta;
    if (delta < 0) opponentCount -= delta;
    heldState = after;
    leader = winner;
    played = 0;
}

void playAndWatch(Position& truth, SeatView* views, int bit) {
    const int seat = truth.toPlay();
    truth.hands[seat] &= ~(CardSet{1} << bit);
    truth.trick[truth.played++] = uint8_t(bit);
    for (int s = 0; s < 4; ++s) views[s].watchPlay(seat, bit);
    if (truth.played < 4) return;
    const int winner = handWinner(truth.trick, truth.leader, truth.trump);
    const int w = (winner - truth.leader + 4) % 4;
    // Every seat holds equally many cards once a hand is complete, so seat 0's count serves for
    // all. The call also updates truth.heldState, which the views are then given.
    const int delta = creditHand(truth.mode, truth.heldState, winner, valueOf(truth.trick[w]) == kAce,
                                 std::popcount(truth.hands[0]));
    if (delta > 0) truth.own += delta;
    if (delta < 0) truth.opponents -= delta;
    for (int s = 0; s < 4; ++s) views[s].watchHandEnd(winner, delta, truth.heldState);
    truth.leader = winner;
    truth.played = 0;
}

bool sampleDeal(const SeatView& view, Rng& rng, Position& out) {
    CardSet unseen = kFullPack & ~view.seen();
    int others[3], need[3], n = 0;
    for (int k = 0; k < 4; ++k)
        if (k != view.seat) {
            others[n] = k;
            need[n] = view.cardsLeft[k];
            ++n;
        }
    // Which of the three seats may take a card of each suit.
    int allowed[5] = {0, 0, 0, 0, 0};
    for (int s = 1; s <= 4; ++s)
        for (int i = 0; i < 3; ++i)
            if (!(view.voids[others[i]] >> (s - 1) & 1)) allowed[s] |= 1 << i;
    int left[5] = {0, 0, 0, 0, 0};  // unseen cards still to deal, by suit
    for (int s = 1; s <= 4; ++s) left[s] = std::popcount(unseen & suitSet(s));
    if (std::popcount(unseen) != need[0] + need[1] + need[2]) return false;

    // A deal of what is left exists exactly when every group of seats has room for the cards
    // only that group may take.
    auto feasible = [&] {
        // Each group is a bit mask over `others`. If one seat alone may take a suit with five
        // cards left and has room for four, its group gives only = 5 against room = 4, so no deal
        // exists.
        for (int group = 1; group < 8; ++group) {
            int room = 0, only = 0;
            for (int i = 0; i < 3; ++i)
                if (group >> i & 1) room += need[i];
            for (int s = 1; s <= 4; ++s)
                if ((allowed[s] & ~group) == 0) only += left[s];
            if (only > room) return false;
        }
        return true;
    };
    if (!feasible()) return false;

    CardSet hands[3] = {0, 0, 0};
    // Cards in random order; each goes to a seat drawn in proportion to its room among those
    // that may take it and still leave a deal for the rest.
    uint8_t cards[52];
    int count = 0;
    for (CardSet u = unseen; u; u &= u - 1) cards[count++] = uint8_t(std::countr_zero(u));
    for (int i = count - 1; i > 0; --i) {
        const int j = rng.range(0, i + 1);
        const uint8_t t = cards[i];
        cards[i] = cards[j];
        cards[j] = t;
    }
    for (int c = 0; c < count; ++c) {
        const int suit = suitOf(cards[c]);
        // Taken off before the tests below, so that feasible() judges only the cards still to come
        // after this one.
        --left[suit];
        int choices[3], weight[3], total = 0, m = 0;
        for (int i = 0; i < 3; ++i) {
            if (!(allowed[suit] >> i & 1) || need[i] == 0) continue;
            // A trial placement: feasible() reads `need` by reference, so the room is lowered for
            // the test and then restored, and the weight is the room before this card.
            --need[i];
            const bool ok = feasible();
            ++need[i];
            if (!ok) continue;
            choices[m] = i;
            weight[m] = need[i];
            total += need[i];
            ++m;
        }
        if (m == 0) return false;  // cannot happen once the start was feasible
        // With weights 3 and 1, r from 0 to 2 picks the first choice; r = 3 drops to 0 and picks
        // the second.
        int r = rng.range(0, total), pick = 0;
        while (r >= weight[pick]) r -= weight[pick++];
        const int i = choices[pick];
        --need[i];
        hands[i] |= CardSet{1} << cards[c];
    }

    out = Position{};
    out.mode = view.mode;
    out.trump = view.trump;
    out.leader = view.leader;
    out.played = view.played;
    for (int i = 0; i < 4; ++i) out.trick[i] = view.trick[i];
    out.heldState = view.heldState;
    out.own = view.ownCount;
    out.opponents = view.opponentCount;
    // Cards on the table end up in no hand: watchPlay took them from `own`, and seen() kept them
    // out of the deal.
    out.hands[view.seat] = view.own;
    for (int i = 0; i < 3; ++i) out.hands[others[i]] = hands[i];
    return true;
}

}  // namespace pelvaro::expert
