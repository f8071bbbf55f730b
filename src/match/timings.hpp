#pragma once
#include <iterator>
#include "presentation/settings.hpp"

namespace pelvaro {

// Every delay and duration of a game screen, in seconds of the game's clock (doubles, as the
// clock keeps them, so that steps due at the same moment stay tied). A step is
// scheduled a fixed time after the one before it and never waits for an animation, so the
// couplings between these values are what keep the table tidy; they are checked below.
struct MatchTimings {
    // The player search and the countdown.
    double searchTick = 0.05;  // one change of the opponents' avatars; the search takes 101
    double searchRingPulse = 0.2;
    double countdown = 3.0;
    double trumpPopupSlide = 2.0;  // the trump choice sliding in, and out at a reset
    double crownPark = 1.0;        // held modes: the crown is put away after creation

    // The draw for the trump caller.
    double drawFlight = 1.0;
    double drawHighlight = 0.5;  // the highest spade lights up
    double drawGrow = 1.0;
    double drawClear = 0.5;  // the draw is cleared and the first deal starts

    // The two face-down deals: copies leave `gap` apart (seat 3's `seat3Gap`), with `seatPause`
    // between seats.
    double firstDealFlight = 2.0, firstDealGap = 0.2, firstDealSeat3Gap = 0.1;
    double secondDealFlight = 1.5, secondDealGap = 0.1, secondDealSeat3Gap = 0.1;
    double dealSeatPause = 0.1;
    double dealSpin = 2.0;
    double firstFiveCards = 4.0;  // after the first deal: the human sees his first five cards
    double trumpChoice = 4.0;     // after the first deal: the trump is chosen
    double rowSlide = 0.5;        // the human's row slides up with his first five cards

    // The trump.
    double trumpAnnounce = 1.0;
    double secondDeal = 2.0;  // after the trump is fixed
    double dealEnd = 3.3;     // after the second deal starts: the copies vanish, the row is laid out
    double rowLayout = 1.0;
    double firstLead = 1.0;  // after the row is laid out
    double seatTurnCards = 0.1;

    // Play.
    double throwFlight = 0.4;  // a card to the centre
    double nextTurn = 0.7;     // after a card is played
    double rowClose = 1.0;     // the row closes the gap a played card leaves

    // Resolution.
    double handFlight = 0.9;     // the hand's cards to a pile
    double handCleanUp = 1.1;    // the every-hand mode
    double winnerLead = 1.3;     // the every-hand mode: the winner leads the next hand
    double heldCleanUp = 1.0;    // held modes
    double heldLead = 0.2;       // held modes: the winner leads the next hand
    double leadAfterPile = 2.0;  // ... or this long when a pile was just collected
    double crownMove = 1.0;
    double pileFlight = 0.5;   // each collected card
    double pileStagger = 0.5;  // the last collected card sets off this much after the first
    double pileClear = 1.0;    // the collected cards are destroyed
    double resultPopup = 1.0;

    // Ours, beyond the table's own timings; both 0 at every speed but where noted.
    double handShow = 0;      // Instant: the four cards of a hand stay this long before it is won
    double forcedCard = 0.5;  // the human's only playable card is played for him after this
};

// Every field, for the speed setting to scale them all.
inline constexpr double MatchTimings::*kTimingFields[] = {
    &MatchTimings::searchTick,       &MatchTimings::searchRingPulse, &MatchTimings::countdown,
    &MatchTimings::trumpPopupSlide,  &MatchTimings::crownPark,       &MatchTimings::drawFlight,
    &MatchTimings::drawHighlight,    &MatchTimings::drawGrow,        &MatchTimings::drawClear,
    &MatchTimings::firstDealFlight,  &MatchTimings::firstDealGap,    &MatchTimings::firstDealSeat3Gap,
    &MatchTimings::secondDealFlight, &MatchTimings::secondDealGap,   &MatchTimings::secondDealSeat3Gap,
    &MatchTimings::dealSeatPause,    &MatchTimings::dealSpin,        &MatchTimings::firstFiveCards,
    &MatchTimings::trumpChoice,      &MatchTimings::rowSlide,        &MatchTimings::trumpAnnounce,
    &MatchTimings::secondDeal,       &MatchTimings::dealEnd,         &MatchTimings::rowLayout,
    &MatchTimings::firstLead,        &MatchTimings::seatTurnCards,   &MatchTimings::throwFlight,
    &MatchTimings::nextTurn,         &MatchTimings::rowClose,        &MatchTimings::handFlight,
    &MatchTimings::handCleanUp,      &MatchTimings::winnerLead,      &MatchTimings::heldCleanUp,
    &MatchTimings::heldLead,         &MatchTimings::leadAfterPile,   &MatchTimings::crownMove,
    &MatchTimings::pileFlight,       &MatchTimings::pileStagger,     &MatchTimings::pileClear,
    &MatchTimings::resultPopup,      &MatchTimings::handShow,        &MatchTimings::forcedCard,
};
// Counted in fields, not bytes: a member pointer is as wide as a double only on some targets.
static_assert(std::size(kTimingFields) * sizeof(double) == sizeof(MatchTimings),
              "every field of MatchTimings is listed");

inline constexpr MatchTimings kSingleSirTimings{};
inline constexpr MatchTimings kHeldModeTimings{.countdown = 1.0, .trumpChoice = 4.1};

// The table at a speed: every delay and duration times one factor, so the order of the steps
// and so every outcome stay the same. Instant keeps a short look at each finished hand.
constexpr MatchTimings scaledTimings(const MatchTimings& t, GameSpeed speed) {
    const double factor = speed == GameSpeed::Slow      ? 1.5
                          : speed == GameSpeed::Fast    ? 0.5
                          : speed == GameSpeed::Instant ? 0.02
                                                        : 1.0;
    MatchTimings s = t;
    for (double MatchTimings::*field : kTimingFields) s.*field *= factor;
    if (speed == GameSpeed::Instant) s.handShow = 0.8;
    return s;
}

// The couplings, for both tables.
constexpr bool timingsHold(const MatchTimings& t) {
    return t.throwFlight < t.nextTurn  // a card lands before the next is played
           && t.handFlight < t.handCleanUp && t.handCleanUp < t.winnerLead  // cleared before the winner leads
           && t.handFlight < t.heldCleanUp                    // on the held pile before the clean-up
           && t.pileFlight + t.pileStagger <= t.pileClear     // collected cards arrive before they go
           && t.pileClear <= t.leadAfterPile                  // ... and before the next lead
           && t.firstFiveCards <= t.trumpChoice               // the five cards show before the choice
           && t.drawHighlight + t.drawClear >= t.drawFlight;  // the draw has landed before it is cleared
}
static_assert(timingsHold(kSingleSirTimings));
static_assert(timingsHold(kHeldModeTimings));
static_assert(timingsHold(scaledTimings(kSingleSirTimings, GameSpeed::Instant)));
static_assert(timingsHold(scaledTimings(kHeldModeTimings, GameSpeed::Slow)));

}  // namespace pelvaro
