// The computer seats' turns and the opening lead.
#include "match/match_controller.hpp"
#include "play/computer_player.hpp"

namespace pelvaro {

namespace {
// Where each computer seat's card ends in the centre, as fractions of the screen width
// added to the centre, and its final rotation.
struct SeatLanding {
    float dxOfW, dyOfW, rotation;
};
// Indexed by seat. Both offsets scale with the width: on a screen 1000 wide, seat 1's card stops
// 50 to one side of the centre.
constexpr SeatLanding kLanding[4] = {{0, -0.04f, 180}, {0.05f, 0, 270}, {0, 0.04f, 0}, {-0.05f, 0, 90}};
}  // namespace

// Moves one card from the seat's list to the current hand and schedules the next seat. A turn that
// finds four cards down settles the hand instead of playing.
void MatchController::computerTurn(int seat) {
    turnPendingSeat = -1;
    if (currentHandCardArr.size() == 4) {
        calculateHandWinner();
        return;
    }
    Scene& scene = rt.scene;
    CardList& own = *seatLists()[size_t(seat)];
    if (own.empty()) return;  // nothing left to play
    // Partners sit two apart: for seat 3, (3 + 2) % 4 gives seat 1.
    const int partnerSeat = (seat + 2) % 4;
    PairList& plan = seat == 1   ? user1ThrowSequenceCardArr
                     : seat == 2 ? user2ThrowSequenceCardArr
                                 : user3ThrowSequenceCardArr;

    // SeatHand holds spans, not cards, so both view lists are named locals that must outlive it.
    const CardViews ownViews = views(own);
    const CardViews partnerViews = views(seatCards(partnerSeat));
    const SeatHand hand{ownViews.span(), partnerViews.span(), plan, !isOwnSide(seat)};
    const int index = chooseComputerCard(hand, views(currentHandCardArr).span(), hukamType);
    // The handle is copied out before the erase, after which this index names another card or
    // none.
    const ObjectHandle c = own[size_t(index)];
    strikeFromPlan(plan, cardOf(c));
    own.erase(own.begin() + index);
    currentHandCardArr.push_back(c);

    scene.setParent(c, seatPanel(seat), false);
    scene.at(c).localRotation += 90;
    scene.setName(c, "card");
    scene.setParent(c, centerPanel, true);
    const SeatLanding& land = kLanding[seat];
    rt.tweens.rotateZ(c, land.rotation, 0.4f);
    rt.tweens.move(c, {halfW() + land.dxOfW * W(), halfH() + land.dyOfW * W(), 0}, 0.4f);
    if (cardOf(c).CardType == hukamType) tint(c, GlobalVariable::HUKUM_CARD_COLOR);
    invokeTurn(nextSeat(seat), 0.7);
}

void MatchController::decideRandomUserTurn() {
    for (ObjectHandle c : user3CardArr) rt.tweens.rotateZ(c, -90, 0.1f);
    for (ObjectHandle c : user2CardArr) rt.tweens.rotateZ(c, -180, 0.1f);
    switch (trumpCallerPosition) {
        case 0:
            setUserTurn();
            break;
        case 1:
            user1Turn();
            break;
        case 2:
            user2Turn();
            break;
        case 3:
            user3Turn();
            break;
        default:
            break;
    }
}

}  // namespace pelvaro
