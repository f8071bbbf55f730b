// Resolving a hand: SingleSir credits it at once, the held modes put it on the held pile and
// decide in the clean-up step whether the pile is collected.
#include <string>

#include "match/held_modes.hpp"
#include "match/single_sir.hpp"
#include "match/table_marks.hpp"

namespace pelvaro {

namespace {
// The event of `kind` among `events`, or nullptr.
const MatchEvent* find(const MatchEvents& events, MatchEvent::Kind kind) {
    for (const MatchEvent& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace

CardView MatchController::resolveHand() {
    const MatchEvents events = state_.resolveHand();
    record_.note(events, state_.hand());
    const CardView winner = find(events, MatchEvent::Kind::HandWon)->card;
    cue(Sound::HandWon);
    noteHandWon(state_.hand(), winner);
    return winner;
}

void SingleSir::calculateHandWinner() {
    Scene& scene = rt.scene;
    const CardView winner = resolveHand();
    if (!userCardArr.empty()) invokeTurn(winner.userPosition, timings_.winnerLead);
    const ObjectHandle pile = winner.userTeamMate ? userHandObject : opponentHandObject;
    const Vec3 to = scene.worldPosition(pile);
    for (ObjectHandle c : currentHandCardArr) {
        scene.setParent(c, pile, true);
        rt.tweens.rotateZ(c, 270, float(timings_.handFlight));
        rt.tweens.move(c, {to.x, to.y, 0}, float(timings_.handFlight));
    }
    showCounts();
    if (observer) {
        observer->onHandResolved(state_.hand(), winner);
        observer->onHandsCredited(winner.userPosition, 1);
    }
    invoke<&SingleSir::removeCurrentHandCardAfterAnimationComplete>(
        "removeCurrentHandCardAfterAnimationComplete", timings_.handCleanUp);
}

void SingleSir::removeCurrentHandCardAfterAnimationComplete() {
    while (!currentHandCardArr.empty()) {
        rt.scene.destroy(currentHandCardArr.back());
        currentHandCardArr.pop_back();
    }
    record_.note(state_.creditHand());
    showTurnMarks();  // the winner's lead may be pending
    checkGameEnd();
}

void HeldModeController::calculateHandWinner() {
    Scene& scene = rt.scene;
    const CardView winner = resolveHand();
    lastHandWinnerPosition = winner.userPosition;
    unAssignHandCardArr.insert(unAssignHandCardArr.end(), currentHandCardArr.begin(),
                               currentHandCardArr.end());
    const Vec3 to = scene.worldPosition(unAssignCardHolder);
    // The held pile's earlier cards came to rest there long ago (a hand takes longer than
    // their flight), so only the four new ones are sent.
    for (ObjectHandle c : currentHandCardArr) {
        scene.setParent(c, unAssignCardHolder, true);
        rt.tweens.rotateZ(c, 45, float(timings_.handFlight));
        rt.tweens.move(c, {to.x, to.y, 0}, float(timings_.handFlight));
        rt.tweens.scale(c, {0.8f, 0.8f, scene.at(c).localScale.z}, float(timings_.handFlight));
    }
    unAssignHandCount = state_.heldHands();
    setText(unAssignHandText, std::to_string(unAssignHandCount));
    if (observer) observer->onHandResolved(state_.hand(), winner);
    invoke<&HeldModeController::removeCurrentHandCardAfterAnimationComplete>(
        "removeCurrentHandCardAfterAnimationComplete", timings_.heldCleanUp);
}

void HeldModeController::removeCurrentHandCardAfterAnimationComplete() {
    Scene& scene = rt.scene;
    currentHandCardArr.clear();  // the cards stay on the held pile
    const int cardsLeft = int(userCardArr.size());
    const MatchEvents events = state_.creditHand();
    record_.note(events);
    const MatchEvent* collected = find(events, MatchEvent::Kind::PileCollected);
    show(crownImage, true);
    const float w = scene.at(userSeat).width;
    const float d = W() > 1600 ? w * 0.5f : W() > 1000 ? w / 3 : w * 0.25f;
    if (cardsLeft > 0 && lastHandWinnerPosition >= 0 && lastHandWinnerPosition < 4) {
        // A collected pile takes longer to fly to its side; the next lead waits for it.
        invokeTurn(lastHandWinnerPosition, collected ? timings_.leadAfterPile : timings_.heldLead);
        const ObjectHandle seat = seatPanel(lastHandWinnerPosition);
        scene.setParent(crownImage, seat, true);
        const Vec3 p = scene.worldPosition(seat);
        rt.tweens.move(crownImage, {p.x - d, p.y + d, 0}, float(timings_.crownMove));
    }
    if (collected) collectHeldHands(collected->seat, collected->hands);
    checkGameEnd();
}

void HeldModeController::collectHeldHands(int receiver, int hands) {
    Scene& scene = rt.scene;
    cue(Sound::PileCollected);
    unAssignHandCount = 0;
    setText(unAssignHandText, "0");
    invoke<&HeldModeController::removeUnassignCards>("removeUnassignCards", timings_.pileClear);
    // Cards an earlier collection took may still wait for their clean-up when a speed change
    // has quickened the game: only the cards after them are this collection's.
    const size_t from = collectedCards, n = unAssignHandCardArr.size() - from;
    collectedCards = unAssignHandCardArr.size();
    const ObjectHandle pile = isOwnSide(receiver) ? userHandObject : opponentHandObject;
    showCounts();
    const Vec3 to = scene.worldPosition(pile);
    const float flight = float(timings_.pileFlight), stagger = float(timings_.pileStagger);
    for (size_t k = 0; k < n; ++k) {
        const ObjectHandle c = unAssignHandCardArr[from + k];
        scene.setParent(c, pile, true);
        rt.tweens.rotateZ(c, 0, flight);
        rt.tweens.move(c, {to.x, to.y, 0}, flight, {.delay = float(k) * stagger / float(n)});
    }
    if (observer) observer->onHandsCredited(receiver, hands);
}

void HeldModeController::removeUnassignCards() {
    // The collected cards, last to first; hands held since (none at one speed) stay held.
    for (size_t k = collectedCards; k-- > 0;) rt.scene.destroy(unAssignHandCardArr[k]);
    unAssignHandCardArr.erase(unAssignHandCardArr.begin(),
                              unAssignHandCardArr.begin() + ptrdiff_t(collectedCards));
    collectedCards = 0;
}

void HeldModeController::setCrownToCenterAndHide() {
    rt.scene.setParent(crownImage, centerPanel, false);
    rt.tweens.move(crownImage, {halfW(), halfH(), 0}, 0);
    show(crownImage, false);
}

void MatchController::checkGameEnd() {
    if (!userCardArr.empty()) return;
    rt.platform.adsShow("rewardedVideo");
    show(GameResultPopupViewcontainer, true);
    const float z = rt.scene.at(GameResultPopupView).localScale.z;
    rt.tweens.scale(GameResultPopupView, {0, 0, z}, 0);
    rt.tweens.scale(GameResultPopupView, {1, 1, z}, float(timings_.resultPopup));
    const char* text = state_.resultText();
    record_.userHandCount = state_.userHandCount();
    record_.opponentHandCount = state_.opponentHandCount();
    record_.unAssignHandCount = state_.heldHands();
    record_.result = text;
    if (userHandCount != opponentHandCount) cue(userHandCount > opponentHandCount ? Sound::Win : Sound::Loss);
    setText(gameResultText, text);
    showFinalScore(rt.scene, *this, userHandCount, opponentHandCount, heldHands());
    if (observer) observer->onGameEnd(text);
}

}  // namespace pelvaro
