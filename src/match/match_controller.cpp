#include "match/match_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "cards/card_notation.hpp"

#include "presentation/screen_numbers.hpp"

namespace pelvaro {

MatchController::MatchController(Runtime& runtime, const GameTable& t, const ModeInfo& mode)
    : Component(runtime),
      GameTable(t),
      mode_(mode),
      timings_(scaledTimings(mode.timings, runtime.settings.speed)) {}

const char* seatName(int seat) {
    static const char* const kNames[4] = {"You", "East", "Partner", "West"};
    return seat >= 0 && seat < 4 ? kNames[seat] : "";
}

void MatchController::onCreate() {
    registerInstance();
    addOneCardToDeckForGetPosition();
    setText(textGameStart, "Searching for players.....");
    updateUserImagesForSearchAnimation();
    rt.tweens.scaleBy(userSeatBGCircle, {1.2f, 1.2f, 0}, float(timings_.searchRingPulse),
                      {.loop = LoopMode::Loop});
    resetGame();

    auto bind = [this](ObjectHandle button, auto action) { rt.scene.at(button).listeners.push_back(action); };
    bind(spadeRungButtonSelectRung, [this] { chooseTrump(CardType::Spades); });
    bind(heartRungButtonSelectRung, [this] { chooseTrump(CardType::Hearts); });
    bind(clubRungButtonSelectRung, [this] { chooseTrump(CardType::Clubs); });
    bind(diamondRungButtonSelectRung, [this] { chooseTrump(CardType::Diamonds); });
    bind(btnQuit, [this] { quit(); });
    bind(btnQuit1, [this] { quit(); });
    bind(btnBack, [this] { showBackView(); });
    bind(btnCloseBackView, [this] { hideBackView(); });
    bind(btnPlayAgain1, [this] { playAgain(); });
    if (btnLastHand) bind(btnLastHand, [this] { showLastHand(); });
    if (btnCloseLastHand) bind(btnCloseLastHand, [this] { hideLastHand(); });
    if (rt.settings.skipIntro) {  // straight to the draw: no search, no countdown
        rt.steps.clear();
        GameState = 1;
        gameStartSecondRemain = 0;
    }
}

void MatchController::updateUserImagesForSearchAnimation() {
    if (updateUserImageFunctionCallTime < 100) {
        invoke<&MatchController::updateUserImagesForSearchAnimation>("updateUserImagesForSearchAnimation",
                                                                     timings_.searchTick);
        for (ObjectHandle seat : {user1Seat, user2Seat, user3Seat}) {
            if (rt.platform.randomRange(0, 2) == 1)
                rt.scene.at(seat).sprite = avatarName(rt.platform.randomRange(0, 67) + 1);
        }
        ++updateUserImageFunctionCallTime;
    } else {
        GameState = 1;
        updateUserImageFunctionCallTime = 0;
    }
}

void MatchController::onFrame(float elapsed) {
    if (GameState == 1) {
        if (gameStartSecondRemain > 0) {
            setLabelOn(textGameStart, true);
            gameStartSecondRemain -= elapsed;
            // A long frame can overshoot zero; the countdown never shows a negative number.
            const int seconds = std::max(0, int(std::trunc(gameStartSecondRemain)));
            if (seconds != countdownShown) {  // the text changes once a second, not every frame
                if (countdownShown >= 0) cue(Sound::CountdownTick);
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
    state_ = {};
    hukamType = 0;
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
    gameStartSecondRemain = float(timings_.countdown);
    countdownShown = -1;
    show(selectRungViewContainer, false);
    humanTrumpChoicePending = false;
    rt.tweens.move(RundSelectPopupView, {W() + 200, 0, 0}, float(timings_.trumpPopupSlide));
    user1ThrowSequenceCardArr.clear();
    user2ThrowSequenceCardArr.clear();
    user3ThrowSequenceCardArr.clear();
    resetHeldPile();
    hidealerIcon();
    handsSoFar_.clear();
    if (handsSoFarText) setText(handsSoFarText, "");
    if (handWinnerText) setLabelOn(handWinnerText, false);
    if (btnLastHand) show(btnLastHand, false);
    if (lastHandView) show(lastHandView, false);
}

// --- Commands -------------------------------------------------------------------------------

bool MatchController::selectCard(int index) {
    if (!isUserturn || index < 0 || index >= int(userCardArr.size()) || !state_.mayPlay(0, index))
        return false;
    setUserSelectedCard(userCardArr[size_t(index)]);
    return true;
}

bool MatchController::playSelectedCard() {
    if (!isUserturn || !rt.scene.alive(userSelectedCard)) return false;
    setUserSelectedCard(userSelectedCard);
    return true;
}

bool MatchController::playCard(int index) {
    if (!isUserturn || index < 0 || index >= int(userCardArr.size()) || !state_.mayPlay(0, index))
        return false;
    const ObjectHandle c = userCardArr[size_t(index)];
    if (userSelectedCard != c) setUserSelectedCard(c);  // raised first, as by a press
    setUserSelectedCard(c);
    return true;
}

bool MatchController::chooseTrump(int32_t suit) {
    if (!humanTrumpChoicePending || suit < 1 || suit > 4) return false;
    onUserSelectRung(suit);
    return true;
}

bool MatchController::showBackView() {
    btnShowBackView();
    return true;
}

bool MatchController::hideBackView() {
    if (!rt.scene.at(backPopupViewcontainer).active) return false;
    btnHideBackView();
    return true;
}

bool MatchController::playAgain() {
    if (!rt.scene.at(GameResultPopupViewcontainer).active) return false;
    btnPlayAgain();
    return true;
}

bool MatchController::quit() {
    btnQuiGame();
    return true;
}

void MatchController::btnQuiGame() {
    rt.platform.adsShow("video");
    rt.loadScreen(kStartScreen);
}

void MatchController::btnPlayAgain() {
    show(GameResultPopupViewcontainer, false);
    resetGame();
    GameState = 1;
    if (rt.settings.skipIntro) gameStartSecondRemain = 0;
}

bool MatchController::waitsForHuman() const {
    auto shown = [this](ObjectHandle h) { return h && rt.scene.at(h).active; };
    return isUserturn || humanTrumpChoicePending || shown(GameResultPopupViewcontainer) ||
           shown(backPopupViewcontainer) || shown(lastHandView);
}

bool MatchController::skip() {
    if (waitsForHuman()) return false;
    rt.requestFastForward([this] { return waitsForHuman(); });
    return true;
}

bool MatchController::showLastHand() {
    if (!lastHandView || state_.lastWinner() < 0 || rt.scene.at(lastHandView).active) return false;
    show(lastHandView, true);
    return true;
}

bool MatchController::hideLastHand() {
    if (!lastHandView || !rt.scene.at(lastHandView).active) return false;
    show(lastHandView, false);
    return true;
}

void MatchController::applySettings() { timings_ = scaledTimings(mode_.timings, rt.settings.speed); }

void MatchController::seedDeals(uint64_t seed, uint64_t firstGame) {
    seeded_ = true;
    dealSeed_ = seed;
    nextSeededGame_ = firstGame;
}

int MatchController::dealRandom(int lo, int hi) {
    return seeded_ ? gameRandom_.range(lo, hi) : rt.platform.randomRange(lo, hi);
}

bool MatchController::onKey(const KeyPress& key) {
    if (humanTrumpChoicePending && key.key == Key::Char) {
        // S, H, C, D or 1-4 in that order.
        static const char kLetters[] = "shcd";
        static const int32_t kSuits[] = {CardType::Spades, CardType::Hearts, CardType::Clubs,
                                         CardType::Diamonds};
        for (int i = 0; i < 4; ++i)
            if (key.ch == kLetters[i] || key.ch == '1' + i) return chooseTrump(kSuits[i]);
    }
    if (key.key == Key::Char && key.ch == 'l') return showLastHand() || hideLastHand();
    if (isUserturn) {
        const int n = int(userCardArr.size());
        const auto raised = std::find(userCardArr.begin(), userCardArr.end(), userSelectedCard);
        const int at = raised == userCardArr.end() ? -1 : int(raised - userCardArr.begin());
        if (key.key == Key::Left || key.key == Key::Right) {
            // The next playable card that way, wrapping; from outside the row on the first press.
            const int step = key.key == Key::Right ? 1 : -1;
            int i = at < 0 ? (step > 0 ? -1 : n) : at;
            for (int k = 0; k < n; ++k) {
                i = (i + step + n) % n;
                if (state_.mayPlay(0, i)) return i == at || selectCard(i);
            }
            return false;
        }
        if (key.key == Key::Enter || key.key == Key::Space) return playSelectedCard();
        if (key.key == Key::Char && key.ch >= '0' && key.ch <= '9') {
            const int place = key.ch == '0' ? 9 : key.ch - '1';  // 1 is the first card, 0 the tenth
            return selectCard(place);
        }
    }
    if (key.key == Key::Space) return skip();
    return false;
}

void MatchController::btnShowBackView() { show(backPopupViewcontainer, true); }
void MatchController::btnHideBackView() { show(backPopupViewcontainer, false); }

// --- Seats ----------------------------------------------------------------------------------

void MatchController::takeTurn(int seat) {
    switch (seat) {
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
            break;  // no such seat: nobody's turn
    }
}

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
            break;
    }
}

ObjectHandle MatchController::playFromSeat(int seat, int index) {
    CardList& own = *seatLists()[size_t(seat)];
    const ObjectHandle c = own[size_t(index)];
    state_.play(seat, index);
    cue(Sound::CardPlayed);
    own.erase(own.begin() + index);
    currentHandCardArr.push_back(c);
    return c;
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

PairList* MatchController::planOf(int seat) {
    switch (seat) {
        case 1:
            return &user1ThrowSequenceCardArr;
        case 2:
            return &user2ThrowSequenceCardArr;
        case 3:
            return &user3ThrowSequenceCardArr;
        default:
            return nullptr;
    }
}

const PairList& MatchController::leadPlan(int seat) const {
    static const PairList none;
    const PairList* plan = const_cast<MatchController*>(this)->planOf(seat);
    return plan ? *plan : none;
}

CardList MatchController::firstFiveUserCards() const {
    return CardList(userCardArr.begin(),
                    userCardArr.begin() + std::min<ptrdiff_t>(5, ptrdiff_t(userCardArr.size())));
}

void MatchController::cue(Sound sound) {
    if (rt.settings.sound && rt.settings.volume > 0) rt.platform.playSound(sound, rt.settings.volume);
}

void MatchController::noteHandWon(std::span<const CardView> hand, const CardView& winner) {
    static const char* const kSuitSymbols[5] = {"", "\u2660", "\u2666", "\u2663", "\u2665"};
    const std::string rank = cardText(winner).substr(0, cardText(winner).size() - 1);
    handsSoFar_ += std::to_string(state_.handsPlayed() + 1) + ". " + seatName(winner.userPosition) + " with " + rank +
                   kSuitSymbols[winner.CardType >= 1 && winner.CardType <= 4 ? winner.CardType : 0] + "\n";
    if (handsSoFarText) setText(handsSoFarText, "Hands won so far\n" + handsSoFar_);
    if (!lastHandView) return;
    for (size_t i = 0; i < 4 && i < hand.size(); ++i) {
        rt.scene.at(lastHandCards[i]).sprite = cardFaceName(hand[i].CardType, hand[i].CardValue);
        rt.scene.at(lastHandCards[i]).tint = hand[i].CardType == hukamType ? GlobalVariable::HUKUM_CARD_COLOR
                                                                           : GlobalVariable::WHITE_CARD_COLOR;
        setText(lastHandSeats[i], std::string(seatName(hand[i].userPosition)) +
                                      (hand[i].userPosition == winner.userPosition ? " \u2605" : ""));
    }
    setText(lastHandTitle,
            "Hand " + std::to_string(state_.handsPlayed() + 1) + ": " +
                (winner.userPosition == 0 ? std::string("you win it")
                                          : std::string(seatName(winner.userPosition)) + " wins it"));
    if (rt.settings.tableAids) {
        setText(handWinnerText, winner.userPosition == 0
                                    ? std::string("You win the hand")
                                    : std::string(seatName(winner.userPosition)) + " wins the hand");
        setLabelOn(handWinnerText, true);
        show(btnLastHand, true);
    }
}

void MatchController::showCounts() {
    userHandCount = state_.userHandCount();
    opponentHandCount = state_.opponentHandCount();
    setText(userHandCountText, std::to_string(userHandCount));
    setText(opponentHandCountText, std::to_string(opponentHandCount));
}

bool MatchController::mirrorsState() const {
    auto same = [this](const CardList& handles, std::span<const CardView> cards) {
        if (handles.size() != cards.size()) return false;
        for (size_t i = 0; i < cards.size(); ++i) {
            const CardView& c = cardOf(handles[i]);
            if (c.CardType != cards[i].CardType || c.CardValue != cards[i].CardValue) return false;
        }
        return true;
    };
    for (int seat = 0; seat < 4; ++seat)
        if (!same(seatCards(seat), state_.cards(seat))) return false;
    // The hand's cards stay in the centre until its clean-up, as they do in the state.
    const bool handShown = state_.phase() == Phase::Play || state_.phase() == Phase::HandComplete ||
                           state_.phase() == Phase::HandResolved;
    if (handShown && !same(currentHandCardArr, state_.hand())) return false;
    return userHandCount == state_.userHandCount() && opponentHandCount == state_.opponentHandCount() &&
           heldHands() == state_.heldHands() && hukamType == state_.trump();
}

}  // namespace pelvaro
