// The human's card row: measuring, laying out, whose cards may be played, the two-press play.
#include <algorithm>
#include <bit>
#include <string>

#include "match/match_controller.hpp"

namespace pelvaro {

// Measures the height of a card in the row with a throwaway clone. The row's later moves and
// resets read cardYPositionForUserDeck, so this has to run before them.
void MatchController::addOneCardToDeckForGetPosition() {
    Scene& scene = rt.scene;
    ObjectHandle probe = scene.clone(cardTemplate, userCardHolderPanel);
    card(probe).CardType = CardType::Spades;
    card(probe).CardValue = 1;
    scene.at(probe).sprite = cardFaceName(CardType::Spades, 14);
    cardYPositionForUserDeck = scene.worldPosition(probe).y;
    scene.destroy(probe);
    // The probe is read before the panel goes down to -H(); measured afterwards, it would give a
    // height off the screen.
    const Vec3 row = scene.worldPosition(userCardHolderPanel);
    rt.tweens.move(userCardHolderPanel, {row.x, -H(), row.z}, 0);
}

void MatchController::setUserDeckCard() {
    Scene& scene = rt.scene;
    rt.platform.log("User Total Card:" + std::to_string(userCardArr.size()));
    // Start and spacing come from the row's layout of all its cards, so the moves end in the
    // same slots the layout group would give them.
    const int n = int(userCardArr.size());
    // With slot 0 at x 100 and slot 1 at 160 the step is 60, and card 3 goes to 280. For a single
    // card the step is only ever multiplied by 0.
    const float x0 = scene.layoutSlot(userCardHolderPanel, 0, n).x;
    const float step = scene.layoutSlot(userCardHolderPanel, 1, n).x - x0;
    // Every card leaves the row before the first one returns, so they go back in list order
    // whatever order they stood in.
    for (ObjectHandle c : userCardArr) {
        scene.setParent(c, centerPanel, true);
        rt.tweens.scale(c, {1, 1, scene.at(c).localScale.z}, 0);
    }
    for (int k = 0; k < n; ++k) {
        ObjectHandle c = userCardArr[size_t(k)];
        scene.setParent(c, userCardHolderPanel, true);
        card(c).userPosition = 0;
        card(c).userTeamMate = true;
        // onPointerDown accepts only cards with this name; a played card is renamed and stops
        // answering presses.
        scene.setName(c, Constants::USER_CARD);
        rt.tweens.move(c, {x0 + float(k) * step, cardYPositionForUserDeck, 0}, float(timings_.rowLayout));
    }
    tintUserCardsForLead();
}

void MatchController::tintUserCardsForLead() {
    for (ObjectHandle c : userCardArr)
        tint(c, cardOf(c).CardType == hukamType ? GlobalVariable::HUKUM_CARD_COLOR
                                                : GlobalVariable::WHITE_CARD_COLOR);
}

// Lowers a raised card back to the row's height and keeps its x.
void MatchController::resetDeckCardPosition() {
    for (ObjectHandle c : userCardArr) {
        const Vec3 p = rt.scene.worldPosition(c);
        if (p.y != cardYPositionForUserDeck || p.z != 0)  // most are in the row already
            rt.scene.setWorldPosition(c, {p.x, cardYPositionForUserDeck, 0});
    }
}

void MatchController::setUserTurn() {
    // A full centre means the hand is over: it is resolved, and the human's turn does not open.
    if (currentHandCardArr.size() == 4) {
        calculateHandWinner();
        return;
    }
    show(userSeatBGCircle, true);
    isUserturn = true;
    // Bit i of the mask stands for card i of the row, so one set bit means one playable card.
    if (rt.settings.autoPlayForced && std::popcount(state_.legalCards(0)) == 1)
        invoke<&MatchController::playForcedCard>("playForcedCard", timings_.forcedCard);
    if (currentHandCardArr.empty()) {
        tintUserCardsForLead();
        return;
    }
    const int32_t led = cardOf(currentHandCardArr[0]).CardType;
    const uint32_t allCards = (1u << userCardArr.size()) - 1;
    // Five cards give the mask 31. A row wholly of the led suit also matches and needs no greying
    // either.
    if (state_.legalCards(0) == allCards) {  // void in the led suit: anything goes
        tintUserCardsForLead();
        return;
    }
    // The greying is only a display; setUserSelectedCard refuses the card through mayPlay.
    for (ObjectHandle c : userCardArr) {
        if (cardOf(c).CardType != led)
            tint(c, GlobalVariable::DISABLE_CARD_COLOR);
        else
            tint(c, led == hukamType ? GlobalVariable::HUKUM_CARD_COLOR : GlobalVariable::WHITE_CARD_COLOR);
    }
}

// Checks again because the human may have played during the delay. A mask of 4 (binary 100) plays
// index 2.
void MatchController::playForcedCard() {
    const uint32_t legal = state_.legalCards(0);
    if (isUserturn && std::popcount(legal) == 1) playCard(std::countr_zero(legal));
}

void MatchController::onPointerDown(ObjectHandle pressed) {
    // Tested before isUserturn, so the table can be skipped ahead during the other seats' turns
    // too.
    if (pressed && (pressed == rt.canvas() || pressed == centerPanel)) {
        skip();  // a press on the empty table
        return;
    }
    if (!pressed || !isUserturn || !rt.scene.alive(pressed)) return;
    const SceneObject& o = rt.scene.at(pressed);
    if (!o.hasCard || o.name != Constants::USER_CARD) return;
    const auto it = std::find(userCardArr.begin(), userCardArr.end(), pressed);
    if (it != userCardArr.end()) selectCard(int(it - userCardArr.begin()));
}

// A press on a card of the row: the first raises it, a second on the same card plays it.
void MatchController::setUserSelectedCard(ObjectHandle pressed) {
    if (!isUserturn) return;
    Scene& scene = rt.scene;
    const CardView pressedCard = cardOf(pressed);
    const auto it = std::find(userCardArr.begin(), userCardArr.end(), pressed);
    // A refused press changes nothing: a card raised earlier stays raised.
    if (it == userCardArr.end() || !state_.mayPlay(0, int(it - userCardArr.begin()))) return;
    const bool secondPress = scene.alive(userSelectedCard) &&
                             cardOf(userSelectedCard).CardType == pressedCard.CardType &&
                             cardOf(userSelectedCard).CardValue == pressedCard.CardValue;
    if (!secondPress) {
        // With the layout still on, the row could pull the raised card back into its slot.
        scene.setLayoutEnabled(userCardHolderPanel, false);
        userSelectedCard = pressed;
        resetDeckCardPosition();
        // A card still sliding into its slot finishes the slide before it rises.
        rt.tweens.finish(pressed, TweenKind::Move);
        // Read after the slide is finished, so x is the card's final slot. On a screen 1000 wide
        // it rises by 25.
        const Vec3 p = scene.worldPosition(pressed);
        scene.setWorldPosition(pressed, {p.x, p.y + 0.025f * W(), 0});
        return;
    }

    tintUserCardsForLead();
    // The index and x are taken before playFromSeat changes the row, as the iterator may not
    // outlive that.
    const size_t j = size_t(it - userCardArr.begin());
    float x = scene.worldPosition(pressed).x;
    playFromSeat(0, int(j));
    scene.setParent(pressed, centerPanel, true);
    // Each card after the gap takes the x of the one before it: with cards at 100, 160 and 220,
    // playing the middle one sends the last to 160. Playing the last card moves none.
    for (size_t i = j; i < userCardArr.size(); ++i) {
        const float oldX = scene.worldPosition(userCardArr[i]).x;
        rt.tweens.move(userCardArr[i], {x, cardYPositionForUserDeck, 0}, float(timings_.rowClose));
        x = oldX;
    }
    scene.setName(pressed, "card");
    rt.tweens.rotateZ(pressed, 180, float(timings_.throwFlight));
    rt.tweens.move(pressed, {halfW(), halfH() - 0.04f * W(), 0}, float(timings_.throwFlight));
    resetDeckCardPosition();
    // From here further presses on cards and a forced play still waiting do nothing.
    isUserturn = false;
    userSelectedCard = {};
    invoke<&MatchController::user1Turn>("user1Turn", turnDelay());
    show(userSeatBGCircle, false);
}

}  // namespace pelvaro
