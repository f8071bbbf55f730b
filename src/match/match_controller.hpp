#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "cards/card_buffer.hpp"
#include "cards/card_view.hpp"
#include "cards/global_variable.hpp"
#include "runtime/runtime.hpp"
#include "screens/game_screen_design.hpp"

namespace pelvaro {

using CardList = std::vector<ObjectHandle>;

// What a watcher (the simulator's trace, tests) learns of a game as it happens.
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

// The table of one game screen: every field and operation the three modes share. The mode
// classes override only crediting, timings and wording.
class MatchController : public Component, protected GameTable {
  public:
    static constexpr int maxPlayer = kMaxPlayer;

    MatchController(Runtime& rt, const GameTable& table);

    void onCreate() override;
    void onFrame(float elapsed) override;
    void onPointerDown(ObjectHandle pressed) override;
    bool needsFrames() const override { return GameState == 1; }

    // Buttons.
    void resetGame();
    void btnQuiGame();
    void btnPlayAgain();
    void btnShowBackView();
    void btnHideBackView();
    ObjectHandle UserSelectedCard() const { return userSelectedCard; }

    // The trump choice's suit buttons call this.
    void onUserSelectRung(int type);

    // Read access for tests, the simulator and the storm.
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
    virtual bool heldMode() const { return false; }
    const CardView& cardOf(ObjectHandle h) const { return rt.scene.at(h).card; }

    MatchObserver* observer = nullptr;

  protected:
    // Mode differences.
    virtual void registerInstance() = 0;
    virtual float countdownSeconds() const = 0;
    virtual void resetHeldPile() {}
    virtual void scheduleTrumpChoice() = 0;
    virtual void calculateHandWinner() = 0;
    virtual void removeCurrentHandCardAfterAnimationComplete() = 0;
    virtual bool courtWording() const { return false; }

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
        float moveTime, gap, seat3Gap;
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
    // The turn step of a seat: setUserTurn for 0, user1Turn..user3Turn for 1..3.
    void invokeTurn(int seat, double delay);
    CardList firstFiveUserCards() const;
    ObjectHandle seatPanel(int seat) const;
    std::array<CardList*, 4> seatLists();
    std::array<const CardList*, 4> seatLists() const;

    using CardViews = CardBuffer<kCardsPerSeat>;  // a seat's cards, a hand or the draw
    CardViews views(const CardList& cards) const;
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
    bool userTeamDeclareHukam = false;
    int decideWhoThrowCardFirst = -1;

    // Ours: the human's trump choice is open; only one suit press may answer it.
    bool humanTrumpChoicePending = false;
    // Ours: the number the countdown text shows, so the text is rebuilt only when it changes.
    int countdownShown = -1;

    // Ours: what the table shows of whose turn it is and of the counts (screens/table_marks).
    int turnPendingSeat = -1;  // the seat whose turn step is scheduled and has not run
    double countdownFrom = 0;  // when GameState last became 1
    int turnShown = -2;        // the seat the turn marks show (-1 nobody, -2 not known)
    int handsShown[2] = {-1, -1};  // the counts the side panels' marks show
    void showTurnMarks();
    void showHandCounts();
};

// The component the play screen's buttons may be bound to; it forwards to the live SingleSir.
class ButtonActionForPlayScreens : public Component {
  public:
    using Component::Component;
    void fourPlayerKatteResultQuit();
    void fourPlayerKatteResultPlayAgain();
    void fourPlayerKatteRemoveBackView();
    void fourPlayerKatteShowBackView();
};

}  // namespace pelvaro
