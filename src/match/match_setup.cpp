// The draw for the trump caller, the deal and the trump choice.
#include <algorithm>
#include <string>

#include "cards/winning_card.hpp"
#include "match/match_controller.hpp"
#include "match/table_marks.hpp"
#include "play/computer_player.hpp"
#include "play/user_card_sort.hpp"
#include "rules/classic_player.hpp"

namespace pelvaro {

namespace {
// Where a face-down deal copy flies from its seat panel's position p: outward past the seat,
// the offset shortened where the full one would leave the screen, so that a copy of size
// w x h comes to rest wholly on a W x H screen.
Vec3 dealTarget(int seat, Vec3 p, float W, float H, float w, float h) {
    // Masking the seat with 3 keeps the index inside this table. Seat 0's copies are the only ones
    // that leave diagonally.
    const float offsets[4][2] = {{-500, -400}, {500, 0}, {0, 500}, {-500, 0}};
    const float dx = offsets[seat & 3][0], dy = offsets[seat & 3][1];
    // One factor shortens both axes, so a copy keeps its direction and just stops sooner. A copy
    // 100 wide at x = 300 with dx = -500 has 300 - 50 = 250 of room, so k drops to 0.5 and seat
    // 0's offset becomes (-250, -200), unless the vertical needs a smaller k. A centre already
    // past the edge it flies towards gives k = 0, and the copy stays where it is.
    float k = 1;
    auto room = [&k](float from, float by, float lo, float hi) {
        if (by < 0) k = std::min(k, std::max(0.0f, (from - lo) / -by));
        if (by > 0) k = std::min(k, std::max(0.0f, (hi - from) / by));
    };
    room(p.x, dx, w / 2, W - w / 2);
    room(p.y, dy, h / 2, H - h / 2);
    return {p.x + k * dx, p.y + k * dy, 0};
}
}  // namespace

void MatchController::decideTrumpCaller() {
    Scene& scene = rt.scene;
    // In a seeded run each game gets a new generator, made from the seed and a game number that
    // goes up by one here, so its starting point does not depend on how much randomness earlier
    // games used.
    if (seeded_) gameRandom_ = Random(gameSeed(dealSeed_, nextSeededGame_++));
    // A queued deal is only read here. It stays at the front until generateAllCardAndDivideToUser
    // takes its seats and removes it, so the draw and the hands come from the same entry.
    drawn_ = queuedDeals_.empty() ? drawSpades([this](int lo, int hi) { return dealRandom(lo, hi); })
                                  : queuedDeals_.front().draw;
    trumpCardDeciderCardArr.clear();
    for (int32_t value : drawn_) {
        ObjectHandle c = scene.clone(cardTemplate);
        card(c).CardType = CardType::Spades;
        card(c).CardValue = value;
        scene.at(c).sprite = cardFaceName(CardType::Spades, value);
        trumpCardDeciderCardArr.push_back(c);
    }

    const float w = scene.at(userSeat).width / 2;  // the human's seat measures all four
    for (int i = 0; i < 4; ++i) {
        ObjectHandle c = trumpCardDeciderCardArr[size_t(i)];
        scene.setParent(c, centerPanel, false);
        const ObjectHandle panel = seatPanel(i);
        scene.setParent(c, panel, true);
        const Vec3 p = scene.worldPosition(panel);
        // Each card stops half a seat width from its panel's position: at a higher x for seats 0
        // and 3, a lower x for seat 1 and a lower y for seat 2. With a seat 120 wide, a panel at x
        // = 200 sends seat 0's card to x = 260.
        const Vec3 targets[4] = {{p.x + w, p.y, 0}, {p.x - w, p.y, 0}, {p.x, p.y - w, 0}, {p.x + w, p.y, 0}};
        rt.tweens.move(c, targets[i], float(timings_.drawFlight));
        // The highlight step reads the trump caller from this field of the winning card, so it
        // must be set before that step runs.
        card(c).userPosition = i;
    }
    if (observer) {
        CardView drawCards[4];
        for (size_t i = 0; i < 4; ++i) drawCards[i] = cardOf(trumpCardDeciderCardArr[i]);
        observer->onDraw(drawCards);
    }
    // By default this fires 0.5 s into a 1.0 s flight, and the clearing follows another 0.5 s
    // later, just as the cards land.
    invoke<&MatchController::highLightHighTrumpCallerSCard>("highLightHighTrumpCallerSCard",
                                                            timings_.drawHighlight);
}

void MatchController::highLightHighTrumpCallerSCard() {
    CardView drawCards[4];
    const size_t n = std::min<size_t>(4, trumpCardDeciderCardArr.size());
    for (size_t i = 0; i < n; ++i) drawCards[i] = cardOf(trumpCardDeciderCardArr[i]);
    const CardPick best = findTheHighestCardValueFromHandArr({drawCards, n}, hukamType);
    if (best.isSentinel()) return;  // no draw cards: nothing to pick from
    const ObjectHandle c = trumpCardDeciderCardArr[size_t(best.index)];
    tint(c, GlobalVariable::HUKUM_CARD_COLOR);
    rt.tweens.scale(c, {1.2f, 1.2f, rt.scene.at(c).localScale.z}, float(timings_.drawGrow));
    invoke<&MatchController::removeTrumpCallerDecideCard>("removeTrumpCallerDecideCard", timings_.drawClear);
    // The first seat of both deals and the branch taken in decideTrump depend on this value, so it
    // has to be set before the scheduled clearing starts the deal.
    trumpCallerPosition = best.card.userPosition;
    setPositionForDealer(best.card.userPosition);
    if (observer) observer->onTrumpCaller(trumpCallerPosition);
}

void MatchController::setPositionForDealer(int pos) {
    // Hiding all four first leaves at most one marker lit. Position 2 lights marker 1, while -1
    // gives -2, which fails the range test below and leaves them all hidden.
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
    dealFaceDownCopies({.copies = 20,
                        .perSeat = 5,
                        .moveTime = timings_.firstDealFlight,
                        .gap = timings_.firstDealGap,
                        .seat3Gap = timings_.firstDealSeat3Gap});
    // The real cards are made at once, while the face-down copies are still in the air. The trump
    // choice works from these hands, so they must exist before it is scheduled.
    generateAllCardAndDivideToUser();
    scheduleTrumpChoice();
}

void MatchController::dealFaceDownCopies(const DealPattern& p) {
    cue(Sound::Deal);
    float delay = 0;
    int s = trumpCallerPosition;
    const Vec3 landing[4] = {dealLanding(0), dealLanding(1), dealLanding(2), dealLanding(3)};
    for (int k = 1; k <= p.copies; ++k) {
        ObjectHandle copy = rt.scene.clone(backsideCardObj, centerPanel);
        rt.tweens.move(copy, {halfW(), halfH(), 0}, 0);
        // RemoveDealingCard recognises the copies by this name among the children of the seat
        // panels.
        rt.scene.setName(copy, Constants::TEMP_CARD);
        dealingCardArr.push_back(copy);
        if (s < 0 || s > 3) continue;
        const ObjectHandle panel = seatPanel(s);
        // The copy joins its seat now, not when its delayed flight begins. By default the second
        // deal's last copy is due to leave at 3.8 s but RemoveDealingCard runs at 3.3 s, and it
        // finds that copy only because it already hangs under the seat.
        rt.scene.setParent(copy, panel, true);
        rt.tweens.move(copy, landing[s], float(p.moveTime), {.delay = delay});
        rt.tweens.rotateZ(copy, 180, float(timings_.dealSpin), {.delay = delay});
        // The delay runs on across seats. In the default first deal, a caller at seat 0 gets
        // copies at 0, 0.2, 0.4, 0.6 and 0.8 s; the fifth raises the delay to 1.0, the pause to
        // 1.1, and the next seat's first copy leaves then.
        delay += float(s == 3 ? p.seat3Gap : p.gap);
        if (k % p.perSeat == 0) {  // on to the next seat, after a short pause
            s = nextSeat(s);
            delay += float(timings_.dealSeatPause);
        }
    }
}

Vec3 MatchController::dealLanding(int seat) const {
    const SceneObject& back = rt.scene.at(backsideCardObj);
    return dealTarget(seat, rt.scene.worldPosition(seatPanel(seat)), W(), H(), back.width, back.height);
}

void MatchController::generateAllCardAndDivideToUser() {
    Scene& scene = rt.scene;
    Deal deal;
    deal.draw = drawn_;
    if (queuedDeals_.empty()) {
        deal.seats = splitPack([this](int lo, int hi) { return dealRandom(lo, hi); });
    } else {
        deal.seats = queuedDeals_.front().seats;
        queuedDeals_.pop_front();
    }
    // The rules state is built from the draw and the four hands together, and the record takes its
    // trump caller from that state, not from the controller's own field.
    state_ = MatchState::start(mode_.rules, deal);
    record_ = {};
    record_.draw = deal.draw;
    record_.trumpCaller = state_.trumpCaller();
    record_.deal = deal.seats;
    while (!userCardArr.empty()) {
        scene.destroy(userCardArr.back());
        userCardArr.pop_back();
    }
    const char* names[4] = {"user", "user1", "user2", "user3"};
    auto lists = seatLists();
    for (int seat = 0; seat < 4; ++seat) {
        // Cards are cloned in the order the state holds them. The human's list keeps that order
        // until RemoveDealingCard sorts it, after his first five cards have been shown.
        for (const CardView& v : state_.cards(seat)) {
            ObjectHandle c = scene.clone(cardTemplate);
            card(c) = v;
            scene.at(c).sprite = cardFaceName(v.CardType, v.CardValue);
            scene.setName(c, names[seat]);
            lists[size_t(seat)]->push_back(c);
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
    // The whole row slides rather than each card, and only its height changes: x and z are read
    // back from where it stands.
    const Vec3 row = rt.scene.worldPosition(userCardHolderPanel);
    rt.tweens.move(userCardHolderPanel, {row.x, cardYPositionForUserDeck, row.z}, float(timings_.rowSlide));
}

void MatchController::decideTrump() {
    // This branch schedules nothing. The game goes on from onUserSelectRung, which does the same
    // bookkeeping as the computer branch below and starts the second deal itself.
    if (trumpCallerPosition == 0) {
        show(selectRungViewContainer, true);
        rt.tweens.move(RundSelectPopupView, {halfW(), halfH() + 150, 0}, float(timings_.trumpPopupSlide));
        humanTrumpChoicePending = true;  // no time limit: the game waits for his press
        return;
    }
    if (trumpCallerPosition < 1 || trumpCallerPosition > 3) return;
    // The choice must reach the controller, the rules state and the record alike, and must do so
    // before the announcement, which reads hukamType for the symbol and passes it to the observer.
    hukamType = expertAt(trumpCallerPosition) ? thinking().trump(state_) : classicTrumpChoice(state_);
    state_.callTrump(hukamType);
    record_.hukamType = hukamType;
    hukamDeclareAnimation();
    invoke<&MatchController::distributeRemainingCard>("distributeRemainingCard", timings_.secondDeal);
}

void MatchController::onUserSelectRung(int type) {
    if (!humanTrumpChoicePending) return;  // one press answers the choice; later ones do nothing
    humanTrumpChoicePending = false;
    if (hintText) setLabelOn(hintText, false);
    hukamType = type;
    state_.callTrump(hukamType);
    record_.hukamType = hukamType;
    hukamDeclareAnimation();
    invoke<&MatchController::distributeRemainingCard>("distributeRemainingCard", timings_.secondDeal);
    show(selectRungViewContainer, false);
    rt.tweens.move(RundSelectPopupView, {W() + 200, 0, 0}, 0);
}

void MatchController::hukamDeclareAnimation() {
    // Resetting first makes the label grow from scale 1 each time. The same reset is scheduled for
    // the moment the growth ends, which hides the label again.
    resetHukamDeclateAnimation();
    setLabelOn(hukamDeclareText, true);
    rt.tweens.scale(hukamDeclareText, {3.0f, 3.0f, rt.scene.at(hukamDeclareText).localScale.z},
                    float(timings_.trumpAnnounce));
    invoke<&MatchController::resetHukamDeclateAnimation>("resetHukamDeclateAnimation",
                                                         timings_.trumpAnnounce);
    show(hukamDisplayView, true);
    // A trump without a symbol name leaves the previous sprite in place.
    if (const char* symbol = hukamSymbolName(hukamType)) rt.scene.at(currentHukamImage).sprite = symbol;
    showTrumpCaller(rt.scene, *this, trumpCallerPosition);
    if (observer) observer->onTrump(hukamType);
}

void MatchController::resetHukamDeclateAnimation() {
    rt.tweens.scale(hukamDeclareText, {1.0f, 1.0f, rt.scene.at(hukamDeclareText).localScale.z}, 0);
    setLabelOn(hukamDeclareText, false);
}

void MatchController::distributeRemainingCard() {
    // Two rounds of four per seat, again from the trump caller: 20 + 32 copies make up the 52
    // cards.
    dealFaceDownCopies({.copies = 32,
                        .perSeat = 4,
                        .moveTime = timings_.secondDealFlight,
                        .gap = timings_.secondDealGap,
                        .seat3Gap = timings_.secondDealSeat3Gap});
    invoke<&MatchController::RemoveDealingCard>("RemoveDealingCard", timings_.dealEnd);
    buildLeadPlans();
}

void MatchController::buildLeadPlans() {
    // Plans need the trump, because an ace of trumps is left out of them; hence they are built
    // only now, though the full hands were dealt earlier. Seat 0 is the human and gets none.
    for (int seat = 1; seat < 4; ++seat) buildLeadPlan(state_.cards(seat), hukamType, *planOf(seat));
}

void MatchController::RemoveDealingCard() {
    for (ObjectHandle panel : {userSeat, user1Seat, user2Seat, user3Seat}) {
        // The loop walks its own copy of the list, since destroying a child would change the
        // panel's children under it.
        const CardList children = rt.scene.children(panel);
        for (ObjectHandle child : children)
            if (rt.scene.name(child) == Constants::TEMP_CARD) rt.scene.destroy(child);
    }
    dealingCardArr.clear();
    GameState = 2;
    // Sorting comes before setUserDeckCard so that the row is laid out from the sorted list.
    userCardArr = sortUserCard(userCardArr, [this](ObjectHandle h) -> const CardView& { return cardOf(h); });
    state_.endDeal();
    setUserDeckCard();
    if (observer) observer->onDealEnded();
    invoke<&MatchController::decideRandomUserTurn>("decideRandomUserTurn", timings_.firstLead);
}

}  // namespace pelvaro
