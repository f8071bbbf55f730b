/*
 * Takes a card table from the mock player search through the countdown and play to the look back
 * at a finished game. GameState holds the stage: 0 before the countdown, 1 while onFrame counts
 * down, 2 once the trump caller's draw has begun. Buttons and keys end in the same bool commands,
 * which test flags such as isUserturn before they act. The rules live in state_, and the card
 * lists hold scene objects in the same order, so one index serves both. Waiting is done by named
 * steps that reschedule themselves, and resetGame has to run before GameState is set to 1 for
 * another game.
 */
#include "match/match_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "cards/card_notation.hpp"
#include "match/table_marks.hpp"
#include "presentation/screen_numbers.hpp"

namespace pelvaro {

namespace {
// A card as the table's texts show it: its value and its suit's symbol, as in "K♥".
std::string cardFace(const CardView& c) {
    // Indexed by CardType: 1 spades, 2 diamonds, 3 clubs, 4 hearts. Slot 0 is the blank used for a
    // type outside that range.
    static const char* const kSuitSymbols[5] = {"", "\u2660", "\u2666", "\u2663", "\u2665"};
    const std::string t = cardText(c);
    // Drops the last byte of the card's text and puts the symbol there, so a three-byte text keeps
    // its first two bytes before the suit.
    return t.substr(0, t.size() - 1) + kSuitSymbols[c.CardType >= 1 && c.CardType <= 4 ? c.CardType : 0];
}
}  // namespace

// mode_ is kept as a reference, so the ModeInfo has to outlive the controller; timings_ is an own,
// scaled copy that applySettings can replace.
MatchController::MatchController(Runtime& runtime, const GameTable& t, const ModeInfo& mode)
    : Component(runtime),
      GameTable(t),
      mode_(mode),
      timings_(scaledTimings(mode.timings, runtime.settings.speed)) {}

void MatchController::onCreate() {
    registerInstance();
    // Runs before any deal and belongs to the set-up of a screen, not of a game: resetGame does
    // not repeat it.
    addOneCardToDeckForGetPosition();
    setText(textGameStart, "Searching for players.....");
    updateUserImagesForSearchAnimation();
    rt.tweens.scaleBy(userSeatBGCircle, {1.2f, 1.2f, 0}, float(timings_.searchRingPulse),
                      {.loop = LoopMode::Loop});
    // Sets GameState to 0, so the countdown stays shut until the search steps started above have
    // run out and set it to 1.
    resetGame();

    // The commands' bool answers are dropped here, so a press that is refused simply does nothing.
    // The listeners capture this, so they must not be fired after the controller is gone.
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
    // The table aids are optional on a screen: a null handle means there is no such button to
    // bind.
    if (btnLastHand) bind(btnLastHand, [this] { showLastHand(); });
    if (btnCloseLastHand) bind(btnCloseLastHand, [this] { hideLastHand(); });
    if (btnHint) bind(btnHint, [this] { hint(); });
    if (btnReview) bind(btnReview, [this] { showReview(); });
    if (btnCloseReview) bind(btnCloseReview, [this] { hideReview(); });
    if (rt.settings.skipIntro) {  // straight to the draw: no search, no countdown
        // Drops the pending search step. Left in place, the search would run to its end and set
        // GameState back to 1 in the middle of the game.
        rt.steps.clear();
        GameState = 1;
        // With nothing left to count, the first onFrame that passes its test goes straight to the
        // draw.
        gameStartSecondRemain = 0;
    }
}

void MatchController::updateUserImagesForSearchAnimation() {
    // Calls 0 to 99 each schedule the next one and call 100 ends the search, so it lasts about 100
    // times searchTick.
    if (updateUserImageFunctionCallTime < 100) {
        invoke<&MatchController::updateUserImagesForSearchAnimation>("updateUserImagesForSearchAnimation",
                                                                     timings_.searchTick);
        for (ObjectHandle seat : {user1Seat, user2Seat, user3Seat}) {
            // The upper bound is exclusive: a seat changes its picture on about half the ticks, to
            // one of avatars 1 to 67. The platform's generator is used rather than dealRandom, so
            // the pictures take nothing from a seeded deal.
            if (rt.platform.randomRange(0, 2) == 1)
                rt.scene.at(seat).sprite = avatarName(rt.platform.randomRange(0, 67) + 1);
        }
        ++updateUserImageFunctionCallTime;
    } else {
        GameState = 1;
        // onFrame compares this with the frame's start, so time that passed before the search
        // ended is not taken off the countdown.
        countdownFrom = rt.now();
        updateUserImageFunctionCallTime = 0;
    }
}

void MatchController::onFrame(float elapsed) {
    if (thinking_) thinking_->think();  // between frames, the experts' slice
    // A step that started the countdown inside this frame ran before this callback; the
    // countdown starts on the next frame, as it does after play again.
    if (GameState == 1 && countdownFrom <= rt.frameStart()) {
        // The branch is chosen before the subtraction, so the frame that reaches zero still shows
        // 0 and the draw starts on the following one.
        if (gameStartSecondRemain > 0) {
            setLabelOn(textGameStart, true);
            gameStartSecondRemain -= elapsed;
            // A long frame can overshoot zero; the countdown never shows a negative number.
            const int seconds = std::max(0, int(std::trunc(gameStartSecondRemain)));
            // The fraction is cut off: with 3.0 seconds left, a frame of 0.1 leaves 2.9 and the
            // text reads 2.
            if (seconds != countdownShown) {  // the text changes once a second, not every frame
                // countdownShown is -1 after a reset, so the first number appears without a tick.
                if (countdownShown >= 0) cue(Sound::CountdownTick);
                countdownShown = seconds;
                setText(textGameStart, "New Game starts in " + std::to_string(seconds) + " Seconds");
            }
        } else {
            setLabelOn(textGameStart, false);
            decideTrumpCaller();
            // Closes the countdown branch, so the draw is started once a game. needsFrames turns
            // false with it.
            GameState = 2;
        }
    }
    // This holds on every frame while the key is down; btnShowBackView copes with being called
    // again when the popup is already open.
    if (rt.platform.isAndroid() && rt.input.backHeld) btnShowBackView();
}

// Brings state, texts and marks back to the start of a game but starts nothing: GameState is left
// at 0 and the caller opens the countdown.
void MatchController::resetGame() {
    state_ = {};
    hukamType = 0;
    show(hukamDisplayView, false);
    setLabelOn(hukamDeclareText, false);
    // Must come before showTurnMarks below, which takes an active ring to mean that it is the
    // human's turn.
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
    // A suit press that arrives after the reset is refused by chooseTrump.
    humanTrumpChoicePending = false;
    // Parks the popup beyond the right edge: on a screen 1000 wide, at x = 1200.
    rt.tweens.move(RundSelectPopupView, {W() + 200, 0, 0}, float(timings_.trumpPopupSlide));
    user1ThrowSequenceCardArr.clear();
    user2ThrowSequenceCardArr.clear();
    user3ThrowSequenceCardArr.clear();
    resetHeldPile();
    hidealerIcon();
    // Zeroed before showHandsSoFar, which then writes an empty text instead of the last game's
    // winners.
    handsWon_ = 0;
    showHandsSoFar();
    if (handWinnerText) setLabelOn(handWinnerText, false);
    if (btnLastHand) show(btnLastHand, false);
    if (lastHandView) show(lastHandView, false);
    if (hintText) setLabelOn(hintText, false);
    if (btnHint) show(btnHint, rt.settings.tableAids);
    if (btnReview) show(btnReview, rt.settings.tableAids);
    if (reviewView) show(reviewView, false);
    turnPendingSeat = -1;
    // -2 and the -1 counts below match nothing that can be on show, so the marks are told that
    // their previous value is unknown.
    turnShown = -2;
    handsShown[0] = handsShown[1] = -1;
    showTurnMarks();
    showHandCounts();
    showTrumpCaller(rt.scene, *this, -1);
}

// --- Commands -------------------------------------------------------------------------------

bool MatchController::selectCard(int index) {
    // The bounds are tested before mayPlay sees the index. mayPlay then applies the rules for seat
    // 0, the human.
    if (!isUserturn || index < 0 || index >= int(userCardArr.size()) || !state_.mayPlay(0, index))
        return false;
    // Raises the card, or plays it if it is the one already raised. Callers that only want it
    // raised must check that first, as showHintWhenReady does.
    setUserSelectedCard(userCardArr[size_t(index)]);
    return true;
}

bool MatchController::playSelectedCard() {
    // The handle can outlast its card object, so it is tested for life before use.
    if (!isUserturn || !rt.scene.alive(userSelectedCard)) return false;
    setUserSelectedCard(userSelectedCard);
    return true;
}

bool MatchController::playCard(int index) {
    if (!isUserturn || index < 0 || index >= int(userCardArr.size()) || !state_.mayPlay(0, index))
        return false;
    // The handle is copied out first, because playing the card removes it from userCardArr and
    // shifts the indices after it.
    const ObjectHandle c = userCardArr[size_t(index)];
    if (userSelectedCard != c) setUserSelectedCard(c);  // raised first, as by a press
    setUserSelectedCard(c);
    return true;
}

bool MatchController::chooseTrump(int32_t suit) {
    // Suits run from 1 to 4; 0 means no trump yet and is not accepted as a choice.
    if (!humanTrumpChoicePending || suit < 1 || suit > 4) return false;
    onUserSelectRung(suit);
    return true;
}

bool MatchController::showBackView() {
    btnShowBackView();
    return true;
}

bool MatchController::hideBackView() {
    // Answers false when the popup is already closed, unlike showBackView, which is taken even
    // when it is open.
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
    // resetGame sets GameState to 0 and refills the countdown, so the three assignments after it
    // would be lost if they came first.
    resetGame();
    GameState = 1;
    countdownFrom = rt.now();
    if (rt.settings.skipIntro) gameStartSecondRemain = 0;
}

bool MatchController::waitsForHuman() const {
    // A null handle counts as not shown, so screens without the last hand or review views work
    // too.
    auto shown = [this](ObjectHandle h) { return h && rt.scene.at(h).active; };
    return isUserturn || humanTrumpChoicePending || shown(GameResultPopupViewcontainer) ||
           shown(backPopupViewcontainer) || shown(lastHandView) || shown(reviewView);
}

bool MatchController::skip() {
    if (waitsForHuman()) return false;
    // The same test that refused the call above also ends the fast forward, so the run stops at
    // the human's next decision.
    rt.requestFastForward([this] { return waitsForHuman(); });
    return true;
}

bool MatchController::hint() {
    if (humanTrumpChoicePending) {
        static const char* const kSuits[5] = {"", "spades", "diamonds", "clubs", "hearts"};
        // The suit is answered at once, whereas a card hint further down is started here and
        // collected later by polling.
        const int32_t suit = thinking().hintTrump(state_);
        if (hintText) {
            setText(hintText, std::string("Hint: call ") + kSuits[suit >= 1 && suit <= 4 ? suit : 0]);
            setLabelOn(hintText, true);
        }
        return true;
    }
    if (!isUserturn) return false;
    // The expert gets the record of play along with the state.
    thinking().startHint(state_, record_);
    showHintWhenReady();
    return true;
}

void MatchController::showHintWhenReady() {
    if (!isUserturn) return;  // he played before the hint came
    // Empty while the expert is still thinking; the step then asks again every 0.05 seconds until
    // there is a card or the turn is over.
    const std::optional<int> index = thinking().card(state_, 0);
    if (!index) {
        invoke<&MatchController::showHintWhenReady>("showHintWhenReady", 0.05);
        return;
    }
    // Selecting a raised card would play it, so a card that is already up is left alone. This also
    // covers a second hint request for the same card.
    if (userSelectedCard != userCardArr[size_t(*index)]) selectCard(*index);
    if (hintText) {
        setText(hintText, "Hint: play " + cardFace(state_.cards(0)[size_t(*index)]));
        setLabelOn(hintText, true);
    }
}

bool MatchController::showReview() {
    if (!reviewView || state_.phase() != Phase::GameOver || rt.scene.at(reviewView).active) return false;
    setText(reviewText, "Reviewing the game\u2026");
    // Has to be active before showReviewWhenReady runs, as that method gives up when it finds the
    // view closed.
    show(reviewView, true);
    thinking().startReview(mode_.rules, record_);
    showReviewWhenReady();
    return true;
}

void MatchController::showReviewWhenReady() {
    // Closing the view ends the polling; otherwise it repeats every 0.1 seconds until the review
    // is there.
    if (!rt.scene.at(reviewView).active) return;
    const std::optional<expert::Review> review = thinking().review();
    if (!review) {
        invoke<&MatchController::showReviewWhenReady>("showReviewWhenReady", 0.1);
        return;
    }
    // One line a hand: who won it, and the verdict on the human's card there.
    const bool everyHand = !mode_.rules.held();
    // Without held hands a value is turned into a number of hands. With them it stays a signed
    // difference: 3 reads "+3", 0 reads "0" and -2 reads "-2".
    auto worth = [everyHand](int value) {
        return everyHand ? std::to_string(expert::ownHandsOf(value)) + " hands"
                         : std::string(value > 0 ? "+" : "") + std::to_string(value);
    };
    std::string text;
    int turningPoints = 0;
    bool estimated = false;
    for (size_t h = 0; h < review->hands.size(); ++h) {
        const expert::ReviewHand& hand = review->hands[h];
        text += std::to_string(h + 1) + ". " + seatName(hand.winner) + (hand.winner == 0 ? " win" : " wins");
        // A negative index means that the hand has no verdict on a card of the human's; its line
        // then names the winner only.
        if (hand.verdict >= 0) {
            const expert::CardVerdict& v = review->verdicts[size_t(hand.verdict)];
            text += "  \u00B7  you played " + cardFace(v.played);
            if (v.turningPoint()) {
                ++turningPoints;
                text += ": best was " + cardFace(v.bestCard) + " (" + worth(v.best) + "), yours kept " + worth(v.kept) +
                        "  \u25C0 turning point";
            } else {
                text += ", as good as any (" + worth(v.kept) + ")";
            }
            if (!v.exact) text += " ~";
            // One estimated verdict is enough to add the footnote that explains the "~" marks.
            estimated |= !v.exact;
        }
        text += "\n";
    }
    text += everyHand ? "\nHands: what your side ends with when everyone plays perfectly from there."
                      : "\nFigures: your side's hands minus the opponents' at the end, everyone playing perfectly.";
    if (estimated) text += "\n~ estimated: the deal was still too large to solve to the end.";
    text += "\n" + (turningPoints ? std::to_string(turningPoints) + (turningPoints == 1 ? " turning point." : " turning points.")
                                   : std::string("No card of yours gave anything away."));
    setText(reviewText, text);
}

bool MatchController::hideReview() {
    if (!reviewView || !rt.scene.at(reviewView).active) return false;
    show(reviewView, false);
    return true;
}

bool MatchController::showLastHand() {
    // Refusing while the view is open is what lets onKey use one key as a toggle: show answers
    // false, then hide is tried.
    if (!lastHandView || handsWon_ == 0 || rt.scene.at(lastHandView).active) return false;
    showLastHandCards();
    show(lastHandView, true);
    return true;
}

bool MatchController::hideLastHand() {
    if (!lastHandView || !rt.scene.at(lastHandView).active) return false;
    show(lastHandView, false);
    return true;
}

void MatchController::applySettings() {
    // Scaled from the mode's own timings and not from timings_, so repeated speed changes do not
    // multiply up.
    timings_ = scaledTimings(mode_.timings, rt.settings.speed);
    if (btnHint) show(btnHint, rt.settings.tableAids);
    if (btnReview) show(btnReview, rt.settings.tableAids);
}

void MatchController::seedDeals(uint64_t seed, uint64_t firstGame) {
    seeded_ = true;
    dealSeed_ = seed;
    nextSeededGame_ = firstGame;
}

int MatchController::dealRandom(int lo, int hi) {
    // Both sources leave out hi, so dealRandom(0, 4) gives 0 to 3.
    return seeded_ ? gameRandom_.range(lo, hi) : rt.platform.randomRange(lo, hi);
}

bool MatchController::onKey(const KeyPress& key) {
    if (humanTrumpChoicePending && key.key == Key::Char) {
        // S, H, C, D or 1-4 in that order.
        static const char kLetters[] = "shcd";
        // Key order, not CardType order: '2' calls hearts although 2 is diamonds in the suit
        // tables. While the choice is open, the digits 1 to 4 never reach the card row.
        static const int32_t kSuits[] = {CardType::Spades, CardType::Hearts, CardType::Clubs,
                                         CardType::Diamonds};
        for (int i = 0; i < 4; ++i)
            if (key.ch == kLetters[i] || key.ch == '1' + i) return chooseTrump(kSuits[i]);
    }
    // If neither command is taken, as before the first hand is won, the key is reported as unused.
    if (key.key == Key::Char && key.ch == 'l') return showLastHand() || hideLastHand();
    if (key.key == Key::Char && key.ch == '?') return hint();
    if (key.key == Key::Char && key.ch == 'r') return showReview() || hideReview();
    if (isUserturn) {
        const int n = int(userCardArr.size());
        const auto raised = std::find(userCardArr.begin(), userCardArr.end(), userSelectedCard);
        // -1 when no card of the row is raised.
        const int at = raised == userCardArr.end() ? -1 : int(raised - userCardArr.begin());
        if (key.key == Key::Left || key.key == Key::Right) {
            // The next playable card that way, wrapping; from outside the row on the first press.
            const int step = key.key == Key::Right ? 1 : -1;
            // Starts just outside the row: with five cards, Right goes from -1 to 0 and Left from
            // 5 to 4.
            int i = at < 0 ? (step > 0 ? -1 : n) : at;
            for (int k = 0; k < n; ++k) {
                // Adding n keeps the sum from going negative: Left from card 0 of five gives (0 -
                // 1 + 5) % 5 = 4. An empty row never enters the loop, so there is no division by
                // zero.
                i = (i + step + n) % n;
                // Coming back round to the raised card means no other is playable. It is left
                // raised, since selecting it again would play it.
                if (state_.mayPlay(0, i)) return i == at || selectCard(i);
            }
            return false;
        }
        if (key.key == Key::Enter || key.key == Key::Space) return playSelectedCard();
        if (key.key == Key::Char && key.ch >= '0' && key.ch <= '9') {
            const int place = key.ch == '0' ? 9 : key.ch - '1';  // 1 is the first card, 0 the tenth
            // A digit beyond the row's end is refused by selectCard's range test; the digit of the
            // raised card plays it.
            return selectCard(place);
        }
    }
    // Reached only outside the human's turn, where Space plays the raised card instead.
    if (key.key == Key::Space) return skip();
    return false;
}

void MatchController::btnShowBackView() {
    // The text is written on opening only; while the popup stays open, noteHandWon keeps it up to
    // date.
    if (!rt.scene.at(backPopupViewcontainer).active) showHandsSoFar();
    show(backPopupViewcontainer, true);
}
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

bool MatchController::expertAt(int seat) const {
    // Seat 2 is the human's partner, 1 and 3 are the opponents. Seat 0 and numbers off the table
    // are never experts.
    return seat == 2 ? rt.settings.expertPartner : (seat == 1 || seat == 3) && rt.settings.expertOpponents;
}

ExpertThinking& MatchController::thinking() {
    // Made on first use with the seed values of that moment; seedDeals does not alter one that
    // already exists.
    if (!thinking_)
        thinking_ = std::make_unique<ExpertThinking>(rt.thinking, gameSeed(dealSeed_, nextSeededGame_));
    return *thinking_;
}

void MatchController::invokeTurn(int seat, double delay) {
    // An expert seat thinks while the table waits out the turn's delay.
    if (expertAt(seat) && state_.phase() == Phase::Play && state_.toPlay() == seat)
        thinking().startCard(state_, record_, seat);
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
    // Recorded for seat 0 as well, but showTurnMarks ignores 0 here and goes by the ring for the
    // human.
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
    // Receives the old and the new seat, so turnShown may be updated only after the call.
    showTurn(rt.scene, *this, turnShown, seat);
    turnShown = seat;
}

void MatchController::showHandCounts() {
    showSideHands(rt.scene, *this, true, handsShown[0], userHandCount);
    showSideHands(rt.scene, *this, false, handsShown[1], opponentHandCount);
    handsShown[0] = userHandCount;
    handsShown[1] = opponentHandCount;
}

ObjectHandle MatchController::playFromSeat(int seat, int index) {
    CardList& own = *seatLists()[size_t(seat)];
    // Copied before the erase below, which would leave the index pointing at the next card. The
    // index must be in range and playable: nothing here tests it.
    const ObjectHandle c = own[size_t(index)];
    // State and table lists take the same index in the same call, which keeps the two in step for
    // mirrorsState.
    state_.play(seat, index);
    cue(Sound::CardPlayed);
    if (seat == 0 && hintText) setLabelOn(hintText, false);
    own.erase(own.begin() + index);
    currentHandCardArr.push_back(c);
    return c;
}

ObjectHandle MatchController::seatPanel(int seat) const {
    const ObjectHandle panels[4] = {userSeat, user1Seat, user2Seat, user3Seat};
    return seat >= 0 && seat < 4 ? panels[seat] : ObjectHandle{};
}

std::array<CardList*, 4> MatchController::seatLists() {
    // The position in the array is the seat number, as in seatPanel.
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
    // Gives seat 0, which has no plan, an empty list that outlives the call, so a reference can be
    // returned.
    static const PairList none;
    const PairList* plan = const_cast<MatchController*>(this)->planOf(seat);
    return plan ? *plan : none;
}

CardList MatchController::firstFiveUserCards() const {
    // The smaller of 5 and the size is used, so a row of three gives three cards rather than
    // running past its end.
    return CardList(userCardArr.begin(),
                    userCardArr.begin() + std::min<ptrdiff_t>(5, ptrdiff_t(userCardArr.size())));
}

void MatchController::cue(Sound sound) {
    if (rt.settings.sound && rt.settings.volume > 0) rt.platform.playSound(sound, rt.settings.volume);
}

void MatchController::noteHandWon(std::span<const CardView> hand, const CardView& winner) {
    // Only kept here; the texts are written when they are shown, as a simulation never looks.
    for (size_t i = 0; i < 4 && i < hand.size(); ++i) lastHand_[i] = hand[i];
    // The third hand's winner goes into slot 2 and handsWon_ becomes 3, so the latest winner is at
    // handsWon_ - 1. The bound keeps writes inside the array.
    if (handsWon_ < kCardsPerSeat) handWinners_[size_t(handsWon_++)] = winner;
    if (rt.settings.tableAids && handWinnerText) {
        setText(handWinnerText, winner.userPosition == 0
                                    ? std::string("You win the hand")
                                    : std::string(seatName(winner.userPosition)) + " wins the hand");
        setLabelOn(handWinnerText, true);
        show(btnLastHand, true);
    }
    // Views that are already open are rewritten here, after the new hand has been stored.
    if (lastHandView && rt.scene.at(lastHandView).active) showLastHandCards();
    if (rt.scene.at(backPopupViewcontainer).active) showHandsSoFar();
}

void MatchController::showLastHandCards() {
    // Without a won hand the index below would be -1.
    if (handsWon_ == 0) return;
    const CardView& winner = handWinners_[size_t(handsWon_ - 1)];
    for (size_t i = 0; i < 4; ++i) {
        const CardView& c = lastHand_[i];
        rt.scene.at(lastHandCards[i]).sprite = cardFaceName(c.CardType, c.CardValue);
        // Trump cards are tinted. Before trump is declared hukamType is 0, which none of the four
        // suits equals.
        rt.scene.at(lastHandCards[i]).tint =
            c.CardType == hukamType ? GlobalVariable::HUKUM_CARD_COLOR : GlobalVariable::WHITE_CARD_COLOR;
        // The star is matched by seat, which is enough because each seat plays one card to a hand.
        setText(lastHandSeats[i], std::string(seatName(c.userPosition)) +
                                      (c.userPosition == winner.userPosition ? " \u2605" : ""));
    }
    setText(lastHandTitle,
            "Hand " + std::to_string(handsWon_) + ": " +
                (winner.userPosition == 0 ? std::string("you win it")
                                          : std::string(seatName(winner.userPosition)) + " wins it"));
}

void MatchController::showHandsSoFar() {
    if (!handsSoFarText) return;
    std::string text = handsWon_ ? "Hands won so far\n" : "";
    for (int k = 0; k < handsWon_; ++k) {
        const CardView& w = handWinners_[size_t(k)];
        text += std::to_string(k + 1) + ". " + seatName(w.userPosition) + " with " + cardFace(w) + "\n";
    }
    setText(handsSoFarText, text);
}

void MatchController::showCounts() {
    // Copied from the state rather than counted up here, so a repeated call cannot add a hand
    // twice.
    userHandCount = state_.userHandCount();
    opponentHandCount = state_.opponentHandCount();
    setText(userHandCountText, std::to_string(userHandCount));
    setText(opponentHandCountText, std::to_string(opponentHandCount));
    showHandCounts();
}

bool MatchController::mirrorsState() const {
    // Compares suit and value place by place, so the same cards in another order do not match.
    // Sizes are compared first, so neither list is read past its end.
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
    // heldHands() is 0 unless the mode's class overrides it, so a mode without a held pile needs a
    // 0 in the state as well.
    return userHandCount == state_.userHandCount() && opponentHandCount == state_.opponentHandCount() &&
           heldHands() == state_.heldHands() && hukamType == state_.trump();
}

}  // namespace pelvaro
