// The draw for the trump caller, the deal and the trump choice.
#include <algorithm>
#include <string>

#include "cards/winning_card.hpp"
#include "match/match_controller.hpp"
#include "match/trump_rule.hpp"
#include "play/computer_player.hpp"
#include "play/user_card_sort.hpp"
#include "screens/table_marks.hpp"

namespace pelvaro {

namespace {
// Where a face-down deal copy flies from its seat panel's position p: outward past the seat,
// the offset shortened where the full one would leave the screen, so that a copy of size
// w x h comes to rest wholly on a W x H screen.
Vec3 dealTarget(int seat, Vec3 p, float W, float H, float w, float h) {
    const float offsets[4][2] = {{-500, -400}, {500, 0}, {0, 500}, {-500, 0}};
    const float dx = offsets[seat & 3][0], dy = offsets[seat & 3][1];
    float k = 1;
    auto room = [&k](float from, float by, float lo, float hi) {
        if (by < 0) k = std::min(k, std::max(0.0f, (from - lo) / -by));
        if (by > 0) k = std::min(k, std::max(0.0f, (hi - from) / by));
    };
    room(p.x, dx, w / 2, W - w / 2);
    room(p.y, dy, h / 2, H - h / 2);
    return {p.x + k * dx, p.y + k * dy, 0};
}

template <class Shuffle>
void shuffleCards(CardList& cards, Shuffle randomIn) {
    const int size = int(cards.size());
    for (int i = 0; i < size; ++i) std::swap(cards[size_t(i)], cards[size_t(randomIn(i, size))]);
}
}  // namespace

void MatchController::decideTrumpCaller() {
    Scene& scene = rt.scene;
    CardList spades;
    for (int n = 1; n <= 13; ++n) {
        ObjectHandle c = scene.clone(cardTemplate);
        CardView& v = card(c);
        v.CardType = CardType::Spades;
        v.CardValue = n == 1 ? 14 : n;
        scene.at(c).sprite = cardFaceName(CardType::Spades, v.CardValue);
        spades.push_back(c);
    }
    shuffleCards(spades, [this](int lo, int hi) { return rt.platform.randomRange(lo, hi); });
    for (int i = 0; i < 8; ++i) {
        scene.destroy(spades.front());
        spades.erase(spades.begin());
    }
    trumpCardDeciderCardArr.assign(spades.begin(), spades.begin() + 4);
    scene.destroy(spades[4]);

    const float w = scene.at(userSeat).width / 2;  // the human's seat measures all four
    for (int i = 0; i < 4; ++i) {
        ObjectHandle c = trumpCardDeciderCardArr[size_t(i)];
        scene.setParent(c, centerPanel, false);
        const ObjectHandle panel = seatPanel(i);
        scene.setParent(c, panel, true);
        const Vec3 p = scene.worldPosition(panel);
        const Vec3 targets[4] = {{p.x + w, p.y, 0}, {p.x - w, p.y, 0}, {p.x, p.y - w, 0}, {p.x + w, p.y, 0}};
        rt.tweens.move(c, targets[i], 1.0f);
        card(c).userPosition = i;
    }
    if (observer) observer->onDraw(views(trumpCardDeciderCardArr).span());
    invoke<&MatchController::highLightHighTrumpCallerSCard>("highLightHighTrumpCallerSCard", 0.5);
}

void MatchController::highLightHighTrumpCallerSCard() {
    const CardPick best =
        findTheHighestCardValueFromHandArr(views(trumpCardDeciderCardArr).span(), hukamType);
    if (best.isSentinel()) return;  // no draw cards: nothing to pick from
    const ObjectHandle c = trumpCardDeciderCardArr[size_t(best.index)];
    tint(c, GlobalVariable::HUKUM_CARD_COLOR);
    rt.tweens.scale(c, {1.2f, 1.2f, rt.scene.at(c).localScale.z}, 1.0f);
    invoke<&MatchController::removeTrumpCallerDecideCard>("removeTrumpCallerDecideCard", 0.5);
    trumpCallerPosition = best.card.userPosition;
    setPositionForDealer(best.card.userPosition);
    if (observer) observer->onTrumpCaller(trumpCallerPosition);
}

void MatchController::setPositionForDealer(int pos) {
    hidealerIcon();
    // The dealer sits before the trump caller; seat 0's dealer is seat 3.
    const int marker = pos == 0 ? 3 : pos - 1;
    const ObjectHandle markers[4] = {dealerObjectUser, dealerObjectUser1, dealerObjectUser2,
                                     dealerObjectUser3};
    if (marker >= 0 && marker < 4) show(markers[marker], true);
}

void MatchController::hidealerIcon() {
    for (ObjectHandle m : {dealerObjectUser, dealerObjectUser1, dealerObjectUser2, dealerObjectUser3})
        show(m, false);
}

void MatchController::removeTrumpCallerDecideCard() {
    while (!trumpCardDeciderCardArr.empty()) {
        rt.scene.destroy(trumpCardDeciderCardArr.back());
        trumpCardDeciderCardArr.pop_back();
    }
    // Five at a time per seat; seat 3's copies leave 0.1 s apart, the others' 0.2 s.
    dealFaceDownCopies({.copies = 20, .perSeat = 5, .moveTime = 2.0f, .gap = 0.2f, .seat3Gap = 0.1f});
    generateAllCardAndDivideToUser();
    scheduleTrumpChoice();
}

void MatchController::dealFaceDownCopies(const DealPattern& p) {
    float delay = 0;
    int s = trumpCallerPosition;
    const Vec3 landing[4] = {dealLanding(0), dealLanding(1), dealLanding(2), dealLanding(3)};
    for (int k = 1; k <= p.copies; ++k) {
        ObjectHandle copy = rt.scene.clone(backsideCardObj, centerPanel);
        rt.tweens.move(copy, {halfW(), halfH(), 0}, 0);
        rt.scene.setName(copy, Constants::TEMP_CARD);
        dealingCardArr.push_back(copy);
        if (s < 0 || s > 3) continue;
        const ObjectHandle panel = seatPanel(s);
        rt.scene.setParent(copy, panel, true);
        rt.tweens.move(copy, landing[s], p.moveTime, {.delay = delay});
        rt.tweens.rotateZ(copy, 180, 2.0f, {.delay = delay});
        delay += s == 3 ? p.seat3Gap : p.gap;
        if (k % p.perSeat == 0) {  // on to the next seat, after a short pause
            s = nextSeat(s);
            delay += 0.1f;
        }
    }
}

Vec3 MatchController::dealLanding(int seat) const {
    const SceneObject& back = rt.scene.at(backsideCardObj);
    return dealTarget(seat, rt.scene.worldPosition(seatPanel(seat)), W(), H(), back.width, back.height);
}

void MatchController::generateAllCardAndDivideToUser() {
    Scene& scene = rt.scene;
    CardList pack;
    for (int32_t suit : {CardType::Spades, CardType::Diamonds, CardType::Clubs, CardType::Hearts}) {
        for (int copy = 0; copy < GlobalVariable::currentDeckCount; ++copy) {
            for (int n = 1; n <= 13; ++n) {
                ObjectHandle c = scene.clone(cardTemplate);
                CardView& v = card(c);
                v.CardType = suit;
                v.CardValue = n == 1 ? 14 : n;
                scene.at(c).sprite = cardFaceName(suit, v.CardValue);
                pack.push_back(c);
            }
        }
    }
    shuffleCards(pack, [this](int lo, int hi) { return rt.platform.randomRange(lo, hi); });
    while (!userCardArr.empty()) {
        scene.destroy(userCardArr.back());
        userCardArr.pop_back();
    }
    const size_t q = pack.size() / 4;
    auto lists = seatLists();
    for (size_t i = 0; i < q; ++i)
        for (size_t seat = 0; seat < 4; ++seat) lists[seat]->push_back(pack[seat * q + i]);
    const char* names[4] = {"user", "user1", "user2", "user3"};
    for (int seat = 0; seat < 4; ++seat) {
        for (ObjectHandle c : *lists[size_t(seat)]) {
            card(c).userPosition = seat;
            scene.setName(c, names[seat]);
            card(c).userTeamMate = isOwnSide(seat);
        }
    }
    if (observer) observer->onDeal();
}

void MatchController::add5CardsToUserDeck() { addCardToUserDeck(firstFiveUserCards()); }

void MatchController::addCardToUserDeck(const CardList& cards) {
    for (ObjectHandle c : cards) {
        rt.scene.setParent(c, userCardHolderPanel, false);
        card(c).userPosition = 0;
        rt.scene.setName(c, Constants::USER_CARD);
        card(c).userTeamMate = true;
    }
    const Vec3 row = rt.scene.worldPosition(userCardHolderPanel);
    rt.tweens.move(userCardHolderPanel, {row.x, cardYPositionForUserDeck, row.z}, 0.5f);
}

void MatchController::decideTrump() {
    if (trumpCallerPosition == 0) {
        show(selectRungViewContainer, true);
        rt.tweens.move(RundSelectPopupView, {halfW(), halfH() + 150, 0}, 2.0f);
        humanTrumpChoicePending = true;  // no time limit: the game waits for his press
        return;
    }
    if (trumpCallerPosition < 1 || trumpCallerPosition > 3) return;
    hukamType = findoutMaximumCardType(views(seatCards(trumpCallerPosition)).span());
    hukamDeclareAnimation();
    invoke<&MatchController::distributeRemainingCard>("distributeRemainingCard", 2.0);
}

void MatchController::onUserSelectRung(int type) {
    if (!humanTrumpChoicePending) return;  // one press answers the choice; later ones do nothing
    humanTrumpChoicePending = false;
    hukamType = type;
    hukamDeclareAnimation();
    invoke<&MatchController::distributeRemainingCard>("distributeRemainingCard", 2.0);
    show(selectRungViewContainer, false);
    rt.tweens.move(RundSelectPopupView, {W() + 200, 0, 0}, 0);
}

void MatchController::hukamDeclareAnimation() {
    resetHukamDeclateAnimation();
    setLabelOn(hukamDeclareText, true);
    rt.tweens.scale(hukamDeclareText, {3.0f, 3.0f, rt.scene.at(hukamDeclareText).localScale.z}, 1.0f);
    invoke<&MatchController::resetHukamDeclateAnimation>("resetHukamDeclateAnimation", 1.0);
    show(hukamDisplayView, true);
    if (const char* symbol = hukamSymbolName(hukamType)) rt.scene.at(currentHukamImage).sprite = symbol;
    showTrumpCaller(rt.scene, *this, trumpCallerPosition);
    if (observer) observer->onTrump(hukamType);
}

void MatchController::resetHukamDeclateAnimation() {
    rt.tweens.scale(hukamDeclareText, {1.0f, 1.0f, rt.scene.at(hukamDeclareText).localScale.z}, 0);
    setLabelOn(hukamDeclareText, false);
}

void MatchController::distributeRemainingCard() {
    dealFaceDownCopies({.copies = 32, .perSeat = 4, .moveTime = 1.5f, .gap = 0.1f, .seat3Gap = 0.1f});
    invoke<&MatchController::RemoveDealingCard>("RemoveDealingCard", 3.3);
    buildLeadPlans();
}

void MatchController::buildLeadPlans() {
    buildLeadPlan(views(user1CardArr).span(), hukamType, user1ThrowSequenceCardArr);
    buildLeadPlan(views(user2CardArr).span(), hukamType, user2ThrowSequenceCardArr);
    buildLeadPlan(views(user3CardArr).span(), hukamType, user3ThrowSequenceCardArr);
}

void MatchController::RemoveDealingCard() {
    for (ObjectHandle panel : {userSeat, user1Seat, user2Seat, user3Seat}) {
        const CardList children = rt.scene.children(panel);
        for (ObjectHandle child : children)
            if (rt.scene.name(child) == Constants::TEMP_CARD) rt.scene.destroy(child);
    }
    dealingCardArr.clear();
    GameState = 2;
    userCardArr = sortUserCard(userCardArr, [this](ObjectHandle h) -> const CardView& { return cardOf(h); });
    setUserDeckCard();
    if (observer) observer->onDealEnded();
    invoke<&MatchController::decideRandomUserTurn>("decideRandomUserTurn", 1.0);
}

}  // namespace pelvaro
