/*
 * Keeps the modes in one constant table and finds them by id, screen or command-line name. Each
 * row also holds a pointer to an add function for its controller class, so callers can create a
 * controller from the row alone. Lookups return references or pointers into the table, which lives
 * as long as the program.
 */
#include "match/mode_table.hpp"

#include "match/held_modes.hpp"
#include "match/single_sir.hpp"

namespace pelvaro {

namespace {
template <class C>
std::shared_ptr<MatchController> add(Runtime& rt, const GameTable& table) {
    return rt.addComponent<C>(table);
}

const ModeInfo kModes[] = {
    {ModeId::SingleSir,
     "SingleSir",
     "single-sir",
     "Single Sir",
     1,
     {Crediting::EveryHand, false},
     kSingleSirTimings,
     &add<SingleSir>},
    {ModeId::DoubleSir,
     "DoubleSir",
     "double-sir",
     "Double Sir",
     2,
     {Crediting::HeldPile, true},
     kHeldModeTimings,
     &add<DoubleSir>},
    {ModeId::AceRule,
     "AceRule",
     "ace-rule",
     "Ace Rule",
     3,
     {Crediting::HeldPileAces, false},
     kHeldModeTimings,
     &add<AceRule>},
};
}  // namespace

std::span<const ModeInfo> allModes() { return kModes; }

// The id is the index, so the rows must keep the order of the enumerators: AceRule is 2 and must
// stay third.
const ModeInfo& modeInfo(ModeId id) { return kModes[static_cast<std::size_t>(id)]; }

const ModeInfo* modeOfScreen(int screen) {
    for (const ModeInfo& m : kModes)
        if (m.screen == screen) return &m;
    return nullptr;
}

const ModeInfo* modeOfCliName(std::string_view name) {
    for (const ModeInfo& m : kModes)
        if (name == m.cliName) return &m;
    return nullptr;
}

const char* modeCliNames() { return "single-sir, double-sir or ace-rule"; }

}  // namespace pelvaro
