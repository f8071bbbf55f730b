#pragma once
#include <memory>

#include "match/match_controller.hpp"
#include "scoring/crediting.hpp"

namespace pelvaro {

// The two modes that hold won hands on a pile until one player wins twice in a row.
class HeldModeController : public MatchController {
  public:
    using MatchController::MatchController;

    void onFirstFrame() override;
    int heldHands() const override { return unAssignHandCount; }
    const CardList* heldCards() const override { return &unAssignHandCardArr; }
    const PairList* winnerRecord() const override { return &previousHandWinnerUserArr; }
    bool heldMode() const override { return true; }

  protected:
    virtual void recordWinner(int seat, int value, int cardsLeft) = 0;
    virtual CollectDecision decideCollection(int cardsLeft) const = 0;

    float countdownSeconds() const override { return 1.0f; }
    void resetHeldPile() override;
    void scheduleTrumpChoice() override;
    void calculateHandWinner() override;
    void removeCurrentHandCardAfterAnimationComplete() override;
    void collectHeldHands();
    void removeUnassignCards();
    void setCrownToCenterAndHide();

    int unAssignHandCount = 0;
    CardList unAssignHandCardArr;
    int lastHandWinnerPosition = 0;
    PairList previousHandWinnerUserArr;
};

class DoubleSir : public HeldModeController {
  public:
    using HeldModeController::HeldModeController;
    static thread_local std::weak_ptr<DoubleSir> instance;

  protected:
    void registerInstance() override;
    bool courtWording() const override { return true; }
    void recordWinner(int seat, int value, int cardsLeft) override;
    CollectDecision decideCollection(int cardsLeft) const override;
};

class AceRule : public HeldModeController {
  public:
    using HeldModeController::HeldModeController;
    static thread_local std::weak_ptr<AceRule> instance;

  protected:
    void registerInstance() override;
    void recordWinner(int seat, int value, int cardsLeft) override;
    CollectDecision decideCollection(int cardsLeft) const override;
};

}  // namespace pelvaro
