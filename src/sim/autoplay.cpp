#include "sim/autoplay.hpp"

#include "cards/card_buffer.hpp"
#include "play/computer_player.hpp"
#include "play/trump_rule.hpp"

namespace pelvaro {

namespace {
using Views = CardBuffer<kCardsPerSeat>;

Views viewsOf(const MatchController& m, const CardList& cards) {
    Views v;
    for (ObjectHandle c : cards) v.push(m.cardOf(c));
    return v;
}
}  // namespace

bool Autoplay::act() {
    const CardList& own = match_.seatCards(0);
    if (own.empty()) planBuilt_ = false;
    if (match_.awaitingTrumpChoice()) {
        const GameTable& t = match_.table();
        const ObjectHandle buttons[5] = {{},
                                         t.spadeRungButtonSelectRung,
                                         t.diamondRungButtonSelectRung,
                                         t.clubRungButtonSelectRung,
                                         t.heartRungButtonSelectRung};
        rt_.press(buttons[findoutMaximumCardType(viewsOf(match_, own).span())]);
        return true;
    }
    if (!match_.userTurn() || own.empty()) return false;
    const Views mine = viewsOf(match_, own);
    if (!planBuilt_) {
        buildLeadPlan(mine.span(), match_.trump(), plan_);
        planBuilt_ = true;
    }
    const Views partner = viewsOf(match_, match_.seatCards(2));
    const Views hand = viewsOf(match_, match_.currentHand());
    const int index = chooseComputerCard({mine.span(), partner.span(), plan_, opponentsTeamMateOf(0)},
                                         hand.span(), match_.trump());
    if (index < 0) return false;
    const ObjectHandle card = own[size_t(index)];
    strikeFromPlan(plan_, mine[size_t(index)]);
    rt_.press(card);
    rt_.press(card);
    return true;
}

}  // namespace pelvaro
