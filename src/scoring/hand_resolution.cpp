// Resolving a hand: SingleSir credits it at once, the held modes put it on the held pile and
// decide in the clean-up step whether the pile is collected.
#include <string>

#include "cards/winning_card.hpp"
#include "match/held_modes.hpp"
#include "match/single_sir.hpp"
#include "scoring/result_text.hpp"
#include "screens/table_marks.hpp"

namespace pelvaro {

void SingleSir::calculateHandWinner() {
    Scene& scene = rt.scene;
    const CardViews hand = views(currentHandCardArr);
    const CardView winner = findTheHighestCardValueFromHandArr(hand.span(), hukamType).card;
    // The next turn is invoked only while the human holds cards; checkGameEnd uses the same test
    // to end the game.
    if (!userCardArr.empty()) invokeTurn(winner.userPosition, 1.3);
    const ObjectHandle pile = winner.userTeamMate ? userHandObject : opponentHandObject;
    const Vec3 to = scene.worldPosition(pile);
    for (ObjectHandle c : currentHandCardArr) {
        // The card keeps its world place under the new parent, so the move below starts from where
        // it was on the table.
        scene.setParent(c, pile, true);
        rt.tweens.rotateZ(c, 270, 0.9f);
        rt.tweens.move(c, {to.x, to.y, 0}, 0.9f);
    }
    int& count = winner.userTeamMate ? userHandCount : opponentHandCount;
    ++count;
    setText(winner.userTeamMate ? userHandCountText : opponentHandCountText, std::to_string(count));
    showHandCounts();
    if (observer) {
        observer->onHandResolved(hand.span(), winner);
        observer->onHandsCredited(winner.userPosition, 1);
    }
    // The 1.1 delay outlasts the 0.9 flight, so the cards reach the pile before they are
    // destroyed.
    invoke<&SingleSir::removeCurrentHandCardAfterAnimationComplete>(
        "removeCurrentHandCardAfterAnimationComplete", 1.1);
}

void SingleSir::removeCurrentHandCardAfterAnimationComplete() {
    while (!currentHandCardArr.empty()) {
        rt.scene.destroy(currentHandCardArr.back());
        currentHandCardArr.pop_back();
    }
    showTurnMarks();  // the winner's lead may be pending
    // Called after each hand; it returns at once while the human still holds cards.
    checkGameEnd();
}

// Puts the hand on the held pile instead of crediting it. The winner is recorded here, and the
// clean-up step scheduled at the end reads that record to decide whether the pile is collected.
void HeldModeController::calculateHandWinner() {
    Scene& scene = rt.scene;
    const CardViews hand = views(currentHandCardArr);
    const CardView winner = findTheHighestCardValueFromHandArr(hand.span(), hukamType).card;
    // Kept for the clean-up step, which gives this seat the lead and the crown.
    lastHandWinnerPosition = winner.userPosition;
    unAssignHandCardArr.insert(unAssignHandCardArr.end(), currentHandCardArr.begin(),
                               currentHandCardArr.end());
    const Vec3 to = scene.worldPosition(unAssignCardHolder);
    // The held pile's earlier cards came to rest there long ago (a hand takes longer than
    // their flight), so only the four new ones are sent.
    for (ObjectHandle c : currentHandCardArr) {
        scene.setParent(c, unAssignCardHolder, true);
        rt.tweens.rotateZ(c, 45, 0.9f);
        rt.tweens.move(c, {to.x, to.y, 0}, 0.9f);
        // Only x and y shrink; z keeps its present value.
        rt.tweens.scale(c, {0.8f, 0.8f, scene.at(c).localScale.z}, 0.9f);
    }
    ++unAssignHandCount;
    setText(unAssignHandText, std::to_string(unAssignHandCount));
    recordWinner(winner.userPosition, winner.CardValue, int(userCardArr.size()));
    if (observer) observer->onHandResolved(hand.span(), winner);
    invoke<&HeldModeController::removeCurrentHandCardAfterAnimationComplete>(
        "removeCurrentHandCardAfterAnimationComplete", 1.0);
}

void HeldModeController::removeCurrentHandCardAfterAnimationComplete() {
    Scene& scene = rt.scene;
    // The handles were also added to unAssignHandCardArr, so clearing this list loses no card.
    currentHandCardArr.clear();  // the cards stay on the held pile
    const int cardsLeft = int(userCardArr.size());
    const CollectDecision decision = decideCollection(cardsLeft);
    show(crownImage, true);
    const float w = scene.at(userSeat).width;
    // The crown's offset is a share of the seat's width: for a seat 300 wide it is 150 when W() is
    // 1601, 100 at 1600 and 75 at 1000.
    const float d = W() > 1600 ? w * 0.5f : W() > 1000 ? w / 3 : w * 0.25f;
    if (cardsLeft > 0 && lastHandWinnerPosition >= 0 && lastHandWinnerPosition < 4) {
        invokeTurn(lastHandWinnerPosition, decision.nextLeadDelay);
        const ObjectHandle seat = seatPanel(lastHandWinnerPosition);
        scene.setParent(crownImage, seat, true);
        const Vec3 p = scene.worldPosition(seat);
        rt.tweens.move(crownImage, {p.x - d, p.y + d, 0}, 1.0f);
    }
    // Collecting comes before checkGameEnd because the final result is worked out from the hand
    // counts it raises.
    if (decision.collect) collectHeldHands();
    checkGameEnd();
}

void HeldModeController::collectHeldHands() {
    Scene& scene = rt.scene;
    unAssignHandCount = 0;
    setText(unAssignHandText, "0");
    invoke<&HeldModeController::removeUnassignCards>("removeUnassignCards", 1.0);
    const size_t n = unAssignHandCardArr.size();
    // The later of the two recorded winners receives the pile. This is read before the record is
    // cleared at the end.
    const int receiver = previousHandWinnerUserArr.size() >= 2 ? previousHandWinnerUserArr[1].first : -1;
    const bool ownSide = isOwnSide(receiver);
    const ObjectHandle pile = ownSide ? userHandObject : opponentHandObject;
    int& count = ownSide ? userHandCount : opponentHandCount;
    // Four cards make a hand, so 12 held cards add 3 to the count.
    count += int(n / 4);
    setText(ownSide ? userHandCountText : opponentHandCountText, std::to_string(count));
    showHandCounts();
    const Vec3 to = scene.worldPosition(pile);
    for (size_t k = 0; k < n; ++k) {
        const ObjectHandle c = unAssignHandCardArr[k];
        scene.setParent(c, pile, true);
        rt.tweens.rotateZ(c, 0, 0.5f);
        // Starts are spread over just under half a second: with 8 cards the last leaves at 0.4375
        // and lands at 0.9375, ahead of the removal at 1.0. With no cards the loop does not run,
        // so n is never a zero divisor.
        rt.tweens.move(c, {to.x, to.y, 0}, 0.5f, {.delay = float(k) * 0.5f / float(n)});
    }
    if (observer) observer->onHandsCredited(receiver, int(n / 4));
    previousHandWinnerUserArr.clear();
}

void HeldModeController::removeUnassignCards() {
    while (!unAssignHandCardArr.empty()) {
        rt.scene.destroy(unAssignHandCardArr.back());
        unAssignHandCardArr.pop_back();
    }
}

void HeldModeController::setCrownToCenterAndHide() {
    rt.scene.setParent(crownImage, centerPanel, false);
    // A zero-time move is applied at once and also drops a crown flight still under way, which
    // would otherwise carry it off again.
    rt.tweens.move(crownImage, {halfW(), halfH(), 0}, 0);
    show(crownImage, false);
}

// Ends the game once the human's hand is empty: the result popup is shown, and the result text
// goes to both the label and the observer.
void MatchController::checkGameEnd() {
    if (!userCardArr.empty()) return;
    rt.platform.adsShow("rewardedVideo");
    show(GameResultPopupViewcontainer, true);
    const float z = rt.scene.at(GameResultPopupView).localScale.z;
    // This zero-time scale takes effect at once, so the next tween begins from nothing and the
    // popup grows to full size over 1.0.
    rt.tweens.scale(GameResultPopupView, {0, 0, z}, 0);
    rt.tweens.scale(GameResultPopupView, {1, 1, z}, 1.0f);
    const char* text = pelvaro::gameResultText(userHandCount, opponentHandCount, courtWording());
    setText(gameResultText, text);
    showFinalScore(rt.scene, *this, userHandCount, opponentHandCount, heldHands());
    if (observer) observer->onGameEnd(text);
}

}  // namespace pelvaro
