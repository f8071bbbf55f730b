/*
 * Plays one game of thirteen hands from a dealt pack, with an expert or the list-based computer
 * player in each seat, and returns what each side collected. Experts choose from a SeatView that
 * is kept current by telling it of each play and each finished hand. Computer players choose from
 * card lists and a lead plan. Both kinds of choice end as an index into the seat's list, and the
 * winner of a hand leads the next.
 */
#include "expert/table.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "match/trump_rule.hpp"
#include "play/computer_player.hpp"
#include "play/user_card_sort.hpp"

namespace pelvaro::expert {
namespace {

// Only the first n cards are live; what lies beyond them is left over from removals.
struct ListSeat {
    std::array<CardView, 13> cards;
    int n = 0;
    PairList plan;
    std::span<const CardView> span() const { return {cards.data(), size_t(n)}; }
    int find(int bit) const {
        for (int i = 0; i < n; ++i)
            if (cardBit(cards[size_t(i)].CardType, cards[size_t(i)].CardValue) == bit) return i;
        return -1;
    }
    // Closes the gap by shifting the later cards down, so the order is kept but every index after
    // i changes.
    void remove(int i) {
        std::copy(cards.begin() + i + 1, cards.begin() + n, cards.begin() + i);
        --n;
    }
};

CardSet setOf(const ListSeat& s) {
    CardSet out = 0;
    for (int i = 0; i < s.n; ++i) out |= cardSet(s.cards[size_t(i)].CardType, s.cards[size_t(i)].CardValue);
    return out;
}

}  // namespace

TableResult playTableGame(Mode mode, const CardView* pack, int caller, int trump, const Player* players,
                          Expert* const* experts) {
    std::array<ListSeat, 4> seats;
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 13; ++i) {
            // The pack holds each seat's thirteen cards together: seat 2 has cards 26 to 38.
            CardView c = pack[s * 13 + i];
            c.userPosition = s;
            c.userTeamMate = isOwnSide(s);
            seats[size_t(s)].cards[size_t(i)] = c;
        }
        seats[size_t(s)].n = 13;
    }
    sortUserCard(seats[0].cards);

    // A trump of 0 means none is named yet, so the caller picks one from all thirteen of its
    // cards; any other value is played as given.
    if (trump == 0) {
        if (players[caller] == Player::Expert)
            trump = experts[caller]->chooseTrump({mode, caller, setOf(seats[size_t(caller)])});
        else
            trump = findoutMaximumCardType(seats[size_t(caller)].span());
    }
    // The plans depend on the trump, so they wait until it is settled.
    for (ListSeat& s : seats) buildLeadPlan(s.span(), trump, s.plan);

    std::array<SeatView, 4> views;
    for (int s = 0; s < 4; ++s) {
        SeatView& v = views[size_t(s)];
        v.mode = mode;
        v.seat = s;
        v.trump = trump;
        v.caller = caller;
        v.own = setOf(seats[size_t(s)]);
        v.leader = caller;
    }

    HeldState held;
    TableResult result;
    result.trump = trump;
    int leader = caller;
    for (int hand = 1; hand <= 13; ++hand) {
        std::array<CardView, 4> played;
        uint8_t bits[4];
        for (int p = 0; p < 4; ++p) {
            const int seat = (leader + p) % 4;
            ListSeat& s = seats[size_t(seat)];
            int i;
            if (players[seat] == Player::Expert) {
                i = s.find(experts[seat]->chooseCard(views[size_t(seat)]));
            } else {
                const SeatHand view{s.span(), seats[size_t(partnerSeat(seat))].span(), s.plan,
                                    opponentsTeamMateOf(seat)};
                i = chooseComputerCard(view, {played.data(), size_t(p)}, trump);
            }
            // The card is copied out before remove(), which would move another card into index i.
            played[size_t(p)] = s.cards[size_t(i)];
            strikeFromPlan(s.plan, played[size_t(p)]);
            s.remove(i);
            bits[p] = uint8_t(cardBit(played[size_t(p)].CardType, played[size_t(p)].CardValue));
            // All four views hear of the play, the player's own included, before the next seat
            // chooses.
            for (SeatView& v : views) v.watchPlay(seat, bits[p]);
        }
        const int winner = handWinner(bits, leader, trump);
        // Turns the winning seat into its place in the order of play, which is how bits is
        // indexed: with leader 3 and winner 1, w is 2.
        const int w = (winner - leader + 4) % 4;
        // The last argument is the cards each seat has left, 0 after the final hand. The result is
        // positive for the own side and negative for the opponents, so subtracting it below raises
        // their count.
        const int delta = creditHand(mode, held, winner, valueOf(bits[w]) == kAce, 13 - hand);
        if (delta > 0) result.own += delta;
        if (delta < 0) result.opponents -= delta;
        for (SeatView& v : views) v.watchHandEnd(winner, delta, held);
        leader = winner;
    }
    // Whatever the pile still holds after the last hand is reported apart from both sides' counts.
    result.held = held.held;
    return result;
}

}  // namespace pelvaro::expert
