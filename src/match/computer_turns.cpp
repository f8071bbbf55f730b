// The computer seats' turns and the opening lead.
#include "match/match_controller.hpp"
#include "play/computer_player.hpp"
#include "rules/classic_player.hpp"

namespace pelvaro {

namespace {
// Where each computer seat's card ends in the centre, as fractions of the screen width
// added to the centre, and its final rotation.
struct SeatLanding {
    float dxOfW, dyOfW, rotation;
};
constexpr SeatLanding kLanding[4] = {{0, -0.04f, 180}, {0.05f, 0, 270}, {0, 0.04f, 0}, {-0.05f, 0, 90}};
// How often a turn looks again for an expert's card that was not ready.
constexpr double kExpertWait = 0.05;
}  // namespace

void MatchController::computerTurn(int seat) {
    turnPendingSeat = -1;
    if (currentHandCardArr.size() == 4) {
        calculateHandWinner();
        return;
    }
    Scene& scene = rt.scene;
    if (seatCards(seat).empty() || state_.toPlay() != seat) return;  // nothing to play, or not now
    PairList& plan = *planOf(seat);
    int index = 0;
    if (expertAt(seat)) {
        thinking().startCard(state_, record_, seat);  // under way already, unless the turn came first
        const std::optional<int> chosen = thinking().card(state_, seat);
        if (!chosen) {  // still thinking: the table waits for it
            invokeTurn(seat, kExpertWait);
            return;
        }
        index = *chosen;
    } else {
        index = classicCardChoice(state_, seat, plan);
    }
    strikeFromPlan(plan, state_.cards(seat)[size_t(index)]);
    const ObjectHandle c = playFromSeat(seat, index);

    scene.setParent(c, seatPanel(seat), false);
    scene.at(c).localRotation += 90;
    scene.setName(c, "card");
    scene.setParent(c, centerPanel, true);
    const SeatLanding& land = kLanding[seat];
    rt.tweens.rotateZ(c, land.rotation, float(timings_.throwFlight));
    rt.tweens.move(c, {halfW() + land.dxOfW * W(), halfH() + land.dyOfW * W(), 0},
                   float(timings_.throwFlight));
    if (cardOf(c).CardType == hukamType) tint(c, GlobalVariable::HUKUM_CARD_COLOR);
    invokeTurn(nextSeat(seat), turnDelay());
}

void MatchController::decideRandomUserTurn() {
    for (ObjectHandle c : user3CardArr) rt.tweens.rotateZ(c, -90, float(timings_.seatTurnCards));
    for (ObjectHandle c : user2CardArr) rt.tweens.rotateZ(c, -180, float(timings_.seatTurnCards));
    takeTurn(trumpCallerPosition);
}

}  // namespace pelvaro
