#include "web/tap_guide.hpp"

#include <algorithm>

#include "cards/card_buffer.hpp"
#include "match/trump_rule.hpp"

namespace pelvaro {

namespace {
using Views = CardBuffer<kCardsPerSeat>;

Views viewsOf(const MatchController& m, const CardList& cards) {
    Views v;
    for (ObjectHandle c : cards) v.push(m.cardOf(c));
    return v;
}

bool holds(const CardList& cards, ObjectHandle h) { return std::find(cards.begin(), cards.end(), h) != cards.end(); }
}  // namespace

ObjectHandle TapGuide::next(const MatchController& match) {
    const CardList& own = match.seatCards(0);
    if (own.empty()) planBuilt_ = false;
    // The card chosen last leaves the row once played; only then is it struck from the plan,
    // so a tap that only selected it asks for the same card again.
    if (pending_ && !holds(own, pending_)) {
        strikeFromPlan(plan_, pendingCard_);
        pending_ = {};
    }
    if (match.awaitingTrumpChoice()) {
        const GameTable& t = match.table();
        const ObjectHandle buttons[5] = {{},
                                         t.spadeRungButtonSelectRung,
                                         t.diamondRungButtonSelectRung,
                                         t.clubRungButtonSelectRung,
                                         t.heartRungButtonSelectRung};
        return buttons[findoutMaximumCardType(viewsOf(match, own).span())];
    }
    if (!match.userTurn() || own.empty()) return {};
    if (pending_) return pending_;
    const Views mine = viewsOf(match, own);
    if (!planBuilt_) {
        buildLeadPlan(mine.span(), match.trump(), plan_);
        planBuilt_ = true;
    }
    const Views partner = viewsOf(match, match.seatCards(2));
    const Views hand = viewsOf(match, match.currentHand());
    const int index = chooseComputerCard({mine.span(), partner.span(), plan_, opponentsTeamMateOf(0)},
                                         hand.span(), match.trump());
    if (index < 0) return {};
    pending_ = own[size_t(index)];
    pendingCard_ = mine[size_t(index)];
    return pending_;
}

bool TapGuide::tapPoint(const Runtime& rt, ObjectHandle target, float& x, float& y) {
    if (!rt.scene.alive(target)) return false;
    const SceneObject& o = rt.scene.at(target);
    const Vec3 p = rt.scene.worldPosition(target);
    const Vec3 s = rt.scene.worldScale(target);
    const float w = o.width * s.x, h = o.height * s.y;
    // The centre first, then a grid over the rectangle: a card of the row is mostly under its
    // right-hand neighbour.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const float u = i == 0 ? 0.5f : float(i - 1) / 7.0f, v = j == 0 ? 0.5f : float(j - 1) / 7.0f;
            const float px = p.x + (u - 0.5f) * 0.9f * w, py = p.y + (v - 0.5f) * 0.9f * h;
            const ObjectHandle hit = rt.hitTest(px, py);
            if (hit && (hit == target || rt.buttonOf(hit) == target)) {
                x = px;
                y = py;
                return true;
            }
        }
    return false;
}

}  // namespace pelvaro
