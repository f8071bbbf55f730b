// What the three modes' controllers do differently before the play of hands.
#include "match/held_modes.hpp"
#include "match/single_sir.hpp"

namespace pelvaro {

// Each thread has its own registration, and a weak pointer does not keep a finished controller
// alive.
thread_local std::weak_ptr<SingleSir> SingleSir::instance;
thread_local std::weak_ptr<DoubleSir> DoubleSir::instance;
thread_local std::weak_ptr<AceRule> AceRule::instance;

namespace {
// The first controller of a class on a live screen stays registered.
template <class T>
void registerIfNone(std::weak_ptr<T>& instance, T* self) {
    // shared_from_this needs an owning shared_ptr, so registration cannot happen inside a
    // constructor.
    if (instance.expired()) instance = std::static_pointer_cast<T>(self->shared_from_this());
}
}  // namespace

void SingleSir::registerInstance() { registerIfNone(instance, this); }
void DoubleSir::registerInstance() { registerIfNone(instance, this); }
void AceRule::registerInstance() { registerIfNone(instance, this); }

void SingleSir::scheduleTrumpChoice() {
    invoke<&SingleSir::decideTrump>("decideTrump", timings_.trumpChoice);
}

void SingleSir::decideTrump() {
    // The five cards are added in the same step as the choice, before a human caller is asked to
    // pick.
    addCardToUserDeck(firstFiveUserCards());
    MatchController::decideTrump();
}

void HeldModeController::scheduleTrumpChoice() {
    // Both delays count from the same moment. By default the cards come at 4.0 s and the choice at
    // 4.1 s, so the cards show first although they are scheduled second.
    invoke<&HeldModeController::decideTrump>("decideTrump", timings_.trumpChoice);
    invoke<&HeldModeController::add5CardsToUserDeck>("add5CardsToUserDeck", timings_.firstFiveCards);
}

void HeldModeController::onFirstFrame() {
    invoke<&HeldModeController::setCrownToCenterAndHide>("setCrownToCenterAndHide", timings_.crownPark);
}

void HeldModeController::resetHeldPile() {
    setCrownToCenterAndHide();
    unAssignHandCount = 0;
    setText(unAssignHandText, "0");
    while (!unAssignHandCardArr.empty()) {
        rt.scene.destroy(unAssignHandCardArr.back());
        unAssignHandCardArr.pop_back();
    }
    collectedCards = 0;
    // -1 matches no seat, so no earlier winner carries over.
    lastHandWinnerPosition = -1;
}

}  // namespace pelvaro
