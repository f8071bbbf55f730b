#pragma once
#include <memory>

#include "match/match_controller.hpp"

namespace pelvaro {

// Every hand is credited at once to the side that won it.
class SingleSir : public MatchController {
  public:
    SingleSir(Runtime& runtime, const GameTable& table)
        : MatchController(runtime, table, modeInfo(ModeId::SingleSir)) {}
    static thread_local std::weak_ptr<SingleSir> instance;

  protected:
    void registerInstance() override;
    void scheduleTrumpChoice() override;
    void decideTrump() override;
    void calculateHandWinner() override;
    void removeCurrentHandCardAfterAnimationComplete() override;
};

}  // namespace pelvaro
