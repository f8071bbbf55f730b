#pragma once
#include <array>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cards/card_view.hpp"
#include "cards/global_variable.hpp"
#include "match/expert_thinking.hpp"
#include "match/game_table.hpp"
#include "match/mode_table.hpp"
#include "match/timings.hpp"
#include "rules/deal.hpp"
#include "rules/match_state.hpp"
#include "runtime/runtime.hpp"

namespace pelvaro {

using CardList = std::vector<ObjectHandle>;

// What a watcher (the simulator's trace, the store, tests) learns of a game as it happens.
class MatchObserver {
  public:
    virtual ~MatchObserver() = default;
    virtual void onDraw(std::span<const CardView> /*drawCards*/) {}
    virtual void onTrumpCaller(int /*seat*/) {}
    virtual void onDeal() {}  // the four seat lists are filled
    virtual void onTrump(int /*hukamType*/) {}
    virtual void onDealEnded() {}  // the human's row is sorted and laid out
    virtual void onHandResolved(std::span<const CardView> /*cards*/, const CardView& /*winner*/) {}
    virtual void onHandsCredited(int /*seat*/, int /*hands*/) {}
    virtual void onGameEnd(const char* /*resultText*/) {}
};

// The table of one game screen, as presenter of a match state: it applies commands to the
// state and turns what the state reports into card objects, tweens and named timed steps. Its
// card lists hold the objects of the state's cards, in the state's order. The mode classes
// differ only in what their mode's row of the mode table says and in how a won hand travels.
class MatchController : public Component, protected GameTable {
  public:
    MatchController(Runtime& rt, const GameTable& table, const ModeInfo& mode);

    void onCreate() override;
    void onFrame(float elapsed) override;
    void onPointerDown(ObjectHandle pressed) override;
    bool needsFrames() const override { return GameState == 1; }

    // --- Commands ----------------------------------------------------------------------------
    // Every driver (pointer, keyboard, autoplay, tests, the storm) goes through these. Each
    // answers whether it was taken; one that is not allowed now changes nothing.
    bool selectCard(int index);  // raise card `index` of the human's row; the raised card again plays it
    bool playSelectedCard();
    bool playCard(int index);  // select and play in one
    bool chooseTrump(int32_t suit);
    bool showBackView();
    bool hideBackView();
    bool playAgain();
    bool quit();
    // Finishes what is moving and runs the game on to the next moment that waits for the
    // human; refused while something already waits for him.
    bool skip();
    bool showLastHand();
    bool hideLastHand();
    // The expert's advice for the human, from his view only: the card it would play is raised
    // (never played), or the suit it would call is named.
    bool hint();
    // The look back at a finished game: each of the human's cards judged on the open deal.
    bool showReview();
    bool hideReview();
    // The settings changed: the timings follow the speed from the next step on.
    void applySettings();
    bool onKey(const KeyPress& key) override;

    // The buttons' operations.
    void resetGame();
    void btnQuiGame();
    void btnPlayAgain();
    void btnShowBackView();
    void btnHideBackView();
    void onUserSelectRung(int type);
    ObjectHandle UserSelectedCard() const { return userSelectedCard; }

    // The deals of the next games, in turn, instead of shuffled ones (tests, a replayed deal).
    void queueDeal(const Deal& deal) { queuedDeals_.push_back(deal); }
    // Game k from now on draws its deal from its own stream, gameSeed(seed, firstGame + k),
    // as the simulator's game firstGame + k does, so a seed names a deal.
    void seedDeals(uint64_t seed, uint64_t firstGame);
    // Whether the table waits for the human: his card, his trump choice, a popup or a view.
    bool waitsForHuman() const;

    // --- Reading, for tests, the simulator and the storm -------------------------------------
    const MatchState& state() const { return state_; }
    const GameRecord& record() const { return record_; }  // the game so far, or the last one
    const ModeInfo& mode() const { return mode_; }
    const MatchTimings& timings() const { return timings_; }
    const GameTable& table() const { return *this; }
    int gameState() const { return GameState; }
    int trump() const { return hukamType; }
    int trumpCaller() const { return trumpCallerPosition; }
    bool userTurn() const { return isUserturn; }
    bool awaitingTrumpChoice() const { return humanTrumpChoicePending; }
    int ownSideHands() const { return userHandCount; }
    int opponentHands() const { return opponentHandCount; }
    float rowY() const { return cardYPositionForUserDeck; }
    float countdownRemaining() const { return gameStartSecondRemain; }
    const CardList& seatCards(int seat) const { return *seatLists()[size_t(seat)]; }
    const CardList& currentHand() const { return currentHandCardArr; }
    const CardList& dealingCards() const { return dealingCardArr; }
    const CardList& drawCards() const { return trumpCardDeciderCardArr; }
    const PairList& leadPlan(int seat) const;
    virtual int heldHands() const { return 0; }
    virtual const CardList* heldCards() const { return nullptr; }
    virtual const PairList* winnerRecord() const { return nullptr; }
    bool heldMode() const { return mode_.rules.held(); }
    const CardView& cardOf(ObjectHandle h) const { return rt.scene.at(h).card; }
    // Whether the card lists and counters show exactly the state's cards and counts.
    bool mirrorsState() const;

    MatchObserver* observer = nullptr;

  protected:
    // Mode differences.
    virtual void registerInstance() = 0;
    virtual void resetHeldPile() {}
    virtual void scheduleTrumpChoice() = 0;
    virtual void calculateHandWinner() = 0;
    virtual void removeCurrentHandCardAfterAnimationComplete() = 0;

    // Timed steps and the operations they are built from.
    void updateUserImagesForSearchAnimation();
    void decideTrumpCaller();
    void highLightHighTrumpCallerSCard();
    void setPositionForDealer(int pos);
    void hidealerIcon();
    void removeTrumpCallerDecideCard();
    void generateAllCardAndDivideToUser();
    // Face-down copies flying from the centre to the seats, from the trump caller on.
    struct DealPattern {
        int copies, perSeat;
        double moveTime, gap, seat3Gap;
    };
    void dealFaceDownCopies(const DealPattern& pattern);
    Vec3 dealLanding(int seat) const;  // where seat's face-down copies come to rest
    void add5CardsToUserDeck();
    void addCardToUserDeck(const CardList& cards);
    virtual void decideTrump();
    void hukamDeclareAnimation();
    void resetHukamDeclateAnimation();
    void distributeRemainingCard();
    void buildLeadPlans();
    void RemoveDealingCard();
    void decideRandomUserTurn();
    void addOneCardToDeckForGetPosition();
    void setUserDeckCard();
    void resetDeckCardPosition();
    void setUserTurn();
    void setUserSelectedCard(ObjectHandle card);
    void user1Turn() { computerTurn(1); }
    void user2Turn() { computerTurn(2); }
    void user3Turn() { computerTurn(3); }
    void computerTurn(int seat);
    void checkGameEnd();

    template <class>
    struct StepOwner;
    template <class C>
    struct StepOwner<void (C::*)()> {
        using type = C;
    };
    // Schedules the named operation Op of this controller (of its own class or a mode's).
    template <auto Op>
    void invoke(const char* name, double delay) {
        using Self = typename StepOwner<decltype(Op)>::type;
        // One pointer captured: fits the step's small buffer, so scheduling allocates nothing.
        rt.invoke(name, delay, [self = static_cast<Self*>(this)] { (self->*Op)(); });
    }
    // A seat's turn now: setUserTurn for 0, user1Turn..user3Turn for 1..3.
    void takeTurn(int seat);
    // The same turn as a named step, `delay` seconds from now.
    void invokeTurn(int seat, double delay);
    // Plays card `index` of the seat's list, in the state and on the table's lists.
    ObjectHandle playFromSeat(int seat, int index);
    CardList firstFiveUserCards() const;
    ObjectHandle seatPanel(int seat) const;
    std::array<CardList*, 4> seatLists();
    std::array<const CardList*, 4> seatLists() const;
    PairList* planOf(int seat);
    // Shows the two sides' counts as the state has them.
    void showCounts();
    // A sound of the table, when the player has sound on.
    void cue(Sound sound);
    // Whether an expert plays this seat (the difficulty setting).
    bool expertAt(int seat) const;
    ExpertThinking& thinking();
    void showHintWhenReady();
    void showReviewWhenReady();
    // A random integer in [lo, hi) for the deal: from the seeded stream, else the platform's.
    int dealRandom(int lo, int hi);
    // The table aids after a hand is won: the winner's line, the last hand, the hands so far.
    void noteHandWon(std::span<const CardView> hand, const CardView& winner);
    // The four cards are in: the state finds the winner, the record, the sound and the table
    // aids note it. Returns the winning card.
    CardView resolveHand();
    void showLastHandCards();
    void showHandsSoFar();
    void playForcedCard();
    // The delay before the turn after a card: a finished hand is shown a moment at Instant.
    double turnDelay() const {
        return timings_.nextTurn + (state_.hand().size() == 4 ? timings_.handShow : 0);
    }

    CardView& card(ObjectHandle h) { return rt.scene.at(h).card; }
    void setText(ObjectHandle label, const std::string& text) { rt.scene.at(label).text = text; }
    void setLabelOn(ObjectHandle label, bool on) { rt.scene.at(label).labelEnabled = on; }
    void show(ObjectHandle h, bool on) { rt.scene.setActive(h, on); }
    void tint(ObjectHandle h, Color c) { rt.scene.at(h).tint = c; }
    void tintUserCardsForLead();
    float W() const { return float(rt.width); }
    float H() const { return float(rt.height); }
    float halfW() const { return float(rt.width / 2); }
    float halfH() const { return float(rt.height / 2); }

    const ModeInfo& mode_;
    MatchTimings timings_;
    MatchState state_;
    std::array<int32_t, 4> drawn_{};  // the spades of the current draw, seats 0..3
    std::deque<Deal> queuedDeals_;
    GameRecord record_;  // the game so far, as the expert seats and the review read it
    std::unique_ptr<ExpertThinking> thinking_;
    bool seeded_ = false;
    uint64_t dealSeed_ = 0, nextSeededGame_ = 0;
    Random gameRandom_{0};
    std::array<CardView, 4> lastHand_{};                 // the last hand won, in play order
    std::array<CardView, kCardsPerSeat> handWinners_{};  // each hand's winning card so far
    int handsWon_ = 0;

    // Fields in declaration order (the screen's objects come from GameTable).
    int GameState = 0;
    int updateUserImageFunctionCallTime = 0;
    float gameStartSecondRemain = 3.0f;
    CardList trumpCardDeciderCardArr;
    int trumpCallerPosition = -1;
    CardList dealingCardArr;
    CardList userCardArr, user1CardArr, user2CardArr, user3CardArr;
    PairList user1ThrowSequenceCardArr, user2ThrowSequenceCardArr, user3ThrowSequenceCardArr;
    CardList currentHandCardArr;
    ObjectHandle userSelectedCard;
    bool isUserturn = false;
    float cardYPositionForUserDeck = 0;
    int hukamType = 0;
    int userHandCount = 0, opponentHandCount = 0;

    // Ours: the human's trump choice is open; only one suit press may answer it.
    bool humanTrumpChoicePending = false;
    // Ours: the number the countdown text shows, so the text is rebuilt only when it changes.
    int countdownShown = -1;

    // Ours: what the table shows of whose turn it is and of the counts (screens/table_marks).
    int turnPendingSeat = -1;      // the seat whose turn step is scheduled and has not run
    double countdownFrom = 0;      // when GameState last became 1
    int turnShown = -2;            // the seat the turn marks show (-1 nobody, -2 not known)
    int handsShown[2] = {-1, -1};  // the counts the side panels' marks show
    void showTurnMarks();
    void showHandCounts();
};

}  // namespace pelvaro
