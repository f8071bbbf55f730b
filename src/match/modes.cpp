// What the three modes' controllers do differently before the play of hands.
#include "match/held_modes.hpp"
#include "match/single_sir.hpp"

namespace pelvaro {

thread_local std::weak_ptr<SingleSir> SingleSir::instance;
thread_local std::weak_ptr<DoubleSir> DoubleSir::instance;
thread_local std::weak_ptr<AceRule> AceRule::instance;

namespace {
// The first controller of a class on a live screen stays registered.
template <class T>
void registerIfNone(std::weak_ptr<T>& instance, T* self) {
    if (instance.expired()) instance = std::static_pointer_cast<T>(self->shared_from_this());
}
}  // namespace

void SingleSir::registerInstance() { registerIfNone(instance, this); }
void DoubleSir::registerInstance() { registerIfNone(instance, this); }
void AceRule::registerInstance() { registerIfNone(instance, this); }

void SingleSir::scheduleTrumpChoice() { invoke<&SingleSir::decideTrump>("decideTrump", 4.0); }

void SingleSir::decideTrump() {
    addCardToUserDeck(firstFiveUserCards());
    MatchController::decideTrump();
}

void HeldModeController::scheduleTrumpChoice() {
    invoke<&HeldModeController::decideTrump>("decideTrump", 4.1);
    invoke<&HeldModeController::add5CardsToUserDeck>("add5CardsToUserDeck", 4.0);
}

void HeldModeController::onFirstFrame() {
    invoke<&HeldModeController::setCrownToCenterAndHide>("setCrownToCenterAndHide", 1.0);
}

void HeldModeController::resetHeldPile() {
    setCrownToCenterAndHide();
    unAssignHandCount = 0;
    setText(unAssignHandText, "0");
    while (!unAssignHandCardArr.empty()) {
        rt.scene.destroy(unAssignHandCardArr.back());
        unAssignHandCardArr.pop_back();
    }
    lastHandWinnerPosition = -1;
    previousHandWinnerUserArr.clear();
}

void DoubleSir::recordWinner(int seat, int value, int cardsLeft) {
    recordWinnerDoubleSir(previousHandWinnerUserArr, seat, value, cardsLeft);
}
CollectDecision DoubleSir::decideCollection(int cardsLeft) const {
    return decideCollectionDoubleSir(previousHandWinnerUserArr, cardsLeft);
}
void AceRule::recordWinner(int seat, int value, int cardsLeft) {
    recordWinnerAceRule(previousHandWinnerUserArr, seat, value, cardsLeft);
}
CollectDecision AceRule::decideCollection(int cardsLeft) const {
    return decideCollectionAceRule(previousHandWinnerUserArr, cardsLeft);
}

}  // namespace pelvaro
