#include "match/match_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/single_sir.hpp"
#include "screens/table_marks.hpp"

namespace pelvaro {

MatchController::MatchController(Runtime& runtime, const GameTable& t) : Component(runtime), GameTable(t) {}

void MatchController::onCreate() {
    registerInstance();
    addOneCardToDeckForGetPosition();
    setText(textGameStart, "Searching for players.....");
    updateUserImagesForSearchAnimation();
    rt.tweens.scaleBy(userSeatBGCircle, {1.2f, 1.2f, 0}, 0.2f, {.loop = LoopMode::Loop});
    resetGame();

    auto bind = [this](ObjectHandle button, auto action) { rt.scene.at(button).listeners.push_back(action); };
    bind(spadeRungButtonSelectRung, [this] { onUserSelectRung(CardType::Spades); });
    bind(heartRungButtonSelectRung, [this] { onUserSelectRung(CardType::Hearts); });
    bind(clubRungButtonSelectRung, [this] { onUserSelectRung(CardType::Clubs); });
    bind(diamondRungButtonSelectRung, [this] { onUserSelectRung(CardType::Diamonds); });
    bind(btnQuit, [this] { btnQuiGame(); });
    bind(btnQuit1, [this] { btnQuiGame(); });
    bind(btnBack, [this] { btnShowBackView(); });
    bind(btnCloseBackView, [this] { btnHideBackView(); });
    bind(btnPlayAgain1, [this] { btnPlayAgain(); });
}

void MatchController::updateUserImagesForSearchAnimation() {
    if (updateUserImageFunctionCallTime < 100) {
        invoke<&MatchController::updateUserImagesForSearchAnimation>("updateUserImagesForSearchAnimation",
                                                                     0.05);
        for (ObjectHandle seat : {user1Seat, user2Seat, user3Seat}) {
            if (rt.platform.randomRange(0, 2) == 1)
                rt.scene.at(seat).sprite = avatarName(rt.platform.randomRange(0, 67) + 1);
        }
        ++updateUserImageFunctionCallTime;
    } else {
        GameState = 1;
        countdownFrom = rt.now();
        updateUserImageFunctionCallTime = 0;
    }
}

void MatchController::onFrame(float elapsed) {
    // A step that started the countdown inside this frame ran before this callback; the
    // countdown starts on the next frame, as it does after play again.
    if (GameState == 1 && countdownFrom <= rt.frameStart()) {
        if (gameStartSecondRemain > 0) {
            setLabelOn(textGameStart, true);
            gameStartSecondRemain -= elapsed;
            // A long frame can overshoot zero; the countdown never shows a negative number.
            const int seconds = std::max(0, int(std::trunc(gameStartSecondRemain)));
            if (seconds != countdownShown) {  // the text changes once a second, not every frame
                countdownShown = seconds;
                setText(textGameStart, "New Game starts in " + std::to_string(seconds) + " Seconds");
            }
        } else {
            setLabelOn(textGameStart, false);
            decideTrumpCaller();
            GameState = 2;
        }
    }
    if (rt.platform.isAndroid() && rt.input.backHeld) btnShowBackView();
}

void MatchController::resetGame() {
    hukamType = 0;
    userTeamDeclareHukam = false;
    show(hukamDisplayView, false);
    setLabelOn(hukamDeclareText, false);
    show(userSeatBGCircle, false);
    userHandCount = 0;
    opponentHandCount = 0;
    setText(userHandCountText, "0");
    setText(opponentHandCountText, "0");
    rt.scene.setLayoutEnabled(userCardHolderPanel, true);
    GameState = 0;
    trumpCallerPosition = -1;
    gameStartSecondRemain = countdownSeconds();
    countdownShown = -1;
    show(selectRungViewContainer, false);
    humanTrumpChoicePending = false;
    rt.tweens.move(RundSelectPopupView, {W() + 200, 0, 0}, 2.0f);
    user1ThrowSequenceCardArr.clear();
    user2ThrowSequenceCardArr.clear();
    user3ThrowSequenceCardArr.clear();
    resetHeldPile();
    hidealerIcon();
    turnPendingSeat = -1;
    turnShown = -2;
    handsShown[0] = handsShown[1] = -1;
    showTurnMarks();
    showHandCounts();
    showTrumpCaller(rt.scene, *this, -1);
}

void MatchController::btnQuiGame() {
    rt.platform.adsShow("video");
    rt.loadScreen(0);
}

void MatchController::btnPlayAgain() {
    show(GameResultPopupViewcontainer, false);
    resetGame();
    GameState = 1;
    countdownFrom = rt.now();
}

void MatchController::btnShowBackView() { show(backPopupViewcontainer, true); }
void MatchController::btnHideBackView() { show(backPopupViewcontainer, false); }

void MatchController::invokeTurn(int seat, double delay) {
    switch (seat) {
        case 0:
            invoke<&MatchController::setUserTurn>("setUserTurn", delay);
            break;
        case 1:
            invoke<&MatchController::user1Turn>("user1Turn", delay);
            break;
        case 2:
            invoke<&MatchController::user2Turn>("user2Turn", delay);
            break;
        case 3:
            invoke<&MatchController::user3Turn>("user3Turn", delay);
            break;
        default:
            break;  // no such seat: nobody's turn
    }
    turnPendingSeat = seat;
    showTurnMarks();
}

void MatchController::showTurnMarks() {
    // The human's ripple means his turn; a computer seat's turn shows while its step is
    // pending and the hand has room for its card.
    int seat = -1;
    if (rt.scene.at(userSeatBGCircle).active)
        seat = 0;
    else if (turnPendingSeat > 0 && currentHandCardArr.size() < 4)
        seat = turnPendingSeat;
    showTurn(rt.scene, *this, turnShown, seat);
    turnShown = seat;
}

void MatchController::showHandCounts() {
    showSideHands(rt.scene, *this, true, handsShown[0], userHandCount);
    showSideHands(rt.scene, *this, false, handsShown[1], opponentHandCount);
    handsShown[0] = userHandCount;
    handsShown[1] = opponentHandCount;
}

ObjectHandle MatchController::seatPanel(int seat) const {
    const ObjectHandle panels[4] = {userSeat, user1Seat, user2Seat, user3Seat};
    return seat >= 0 && seat < 4 ? panels[seat] : ObjectHandle{};
}

std::array<CardList*, 4> MatchController::seatLists() {
    return {&userCardArr, &user1CardArr, &user2CardArr, &user3CardArr};
}

std::array<const CardList*, 4> MatchController::seatLists() const {
    return {&userCardArr, &user1CardArr, &user2CardArr, &user3CardArr};
}

const PairList& MatchController::leadPlan(int seat) const {
    static const PairList none;
    switch (seat) {
        case 1:
            return user1ThrowSequenceCardArr;
        case 2:
            return user2ThrowSequenceCardArr;
        case 3:
            return user3ThrowSequenceCardArr;
        default:
            return none;
    }
}

MatchController::CardViews MatchController::views(const CardList& cards) const {
    CardViews v;
    for (ObjectHandle c : cards) v.push(rt.scene.at(c).card);
    return v;
}

CardList MatchController::firstFiveUserCards() const {
    return CardList(userCardArr.begin(),
                    userCardArr.begin() + std::min<ptrdiff_t>(5, ptrdiff_t(userCardArr.size())));
}

namespace {
template <class Action>
void onLiveSingleSir(Action action) {
    if (auto live = SingleSir::instance.lock()) action(*live);
}
}  // namespace

void ButtonActionForPlayScreens::fourPlayerKatteResultQuit() {
    onLiveSingleSir([](SingleSir& s) { s.btnQuiGame(); });
}
void ButtonActionForPlayScreens::fourPlayerKatteResultPlayAgain() {
    onLiveSingleSir([](SingleSir& s) { s.btnPlayAgain(); });
}
void ButtonActionForPlayScreens::fourPlayerKatteRemoveBackView() {
    onLiveSingleSir([](SingleSir& s) { s.btnHideBackView(); });
}
void ButtonActionForPlayScreens::fourPlayerKatteShowBackView() {
    onLiveSingleSir([](SingleSir& s) { s.btnShowBackView(); });
}

}  // namespace pelvaro
