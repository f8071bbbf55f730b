#pragma once
#include <memory>

#include "match/match_controller.hpp"

namespace pelvaro {

// The two modes that hold won hands on a pile until one player wins twice in a row.
class HeldModeController : public MatchController {
  public:
    using MatchController::MatchController;

    void onFirstFrame() override;
    int heldHands() const override { return unAssignHandCount; }
    const CardList* heldCards() const override { return &unAssignHandCardArr; }
    const PairList* winnerRecord() const override { return &state_.winnerRecord(); }

  protected:
    void resetHeldPile() override;
    void scheduleTrumpChoice() override;
    void calculateHandWinner() override;
    void removeCurrentHandCardAfterAnimationComplete() override;
    void collectHeldHands(int receiver, int hands);
    void removeUnassignCards();
    void setCrownToCenterAndHide();

    int unAssignHandCount = 0;
    CardList unAssignHandCardArr;
    size_t collectedCards = 0;  // ours: how many cards at its front are collected, waiting to go
    int lastHandWinnerPosition = 0;
};

class DoubleSir : public HeldModeController {
  public:
    DoubleSir(Runtime& runtime, const GameTable& table)
        : HeldModeController(runtime, table, modeInfo(ModeId::DoubleSir)) {}
    static thread_local std::weak_ptr<DoubleSir> instance;

  protected:
    void registerInstance() override;
};

class AceRule : public HeldModeController {
  public:
    AceRule(Runtime& runtime, const GameTable& table)
        : HeldModeController(runtime, table, modeInfo(ModeId::AceRule)) {}
    static thread_local std::weak_ptr<AceRule> instance;

  protected:
    void registerInstance() override;
};

}  // namespace pelvaro
