#include "web/tap_guide.hpp"

#include <algorithm>

#include "rules/classic_player.hpp"

namespace pelvaro {

namespace {
bool holds(const CardList& cards, ObjectHandle h) { return std::find(cards.begin(), cards.end(), h) != cards.end(); }
}  // namespace

ObjectHandle TapGuide::next(const MatchController& match) {
    const MatchState& state = match.state();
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
        const int32_t suit = classicTrumpChoice(state);
        return suit >= 1 && suit <= 4 ? buttons[suit] : ObjectHandle{};
    }
    if (!match.userTurn() || own.empty()) return {};
    if (pending_) return pending_;
    if (!planBuilt_) {
        buildLeadPlan(state.cards(0), state.trump(), plan_);
        planBuilt_ = true;
    }
    const int index = classicCardChoice(state, 0, plan_);
    if (index < 0 || size_t(index) >= own.size()) return {};
    pending_ = own[size_t(index)];
    pendingCard_ = state.cards(0)[size_t(index)];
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
