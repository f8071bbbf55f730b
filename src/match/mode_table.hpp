#pragma once
#include <memory>
#include <span>
#include <string_view>

#include "match/timings.hpp"
#include "rules/match_state.hpp"

namespace pelvaro {

class Runtime;
class MatchController;
struct GameTable;

enum class ModeId : uint8_t { SingleSir, DoubleSir, AceRule };

// Everything that names or tells apart a mode; every place that needs a mode reads this table.
struct ModeInfo {
    ModeId id;
    const char* name;     // "SingleSir": the trace, the summaries, the controller class
    const char* cliName;  // "single-sir": the command line
    const char* label;    // "Single Sir": what the player reads
    int screen;           // the game screen that hosts it
    ModeRules rules;      // how won hands are credited, how a sweep is worded
    const MatchTimings& timings;
    // Adds the mode's controller to the runtime's screen, over the table it is given.
    std::shared_ptr<MatchController> (*addController)(Runtime&, const GameTable&);

    const char* sweepWords() const { return rules.courtWording ? "52 Court" : "52 Coat"; }
};

std::span<const ModeInfo> allModes();
const ModeInfo& modeInfo(ModeId id);
const ModeInfo* modeOfScreen(int screen);              // nullptr for a screen that hosts no game
const ModeInfo* modeOfCliName(std::string_view name);  // nullptr for an unknown name
// "single-sir, double-sir or ace-rule", for messages that list the names.
const char* modeCliNames();

}  // namespace pelvaro
