#pragma once

namespace pelvaro {

// The screens that host no game; each game screen's number is in the mode table.
inline constexpr int kStartScreen = 0;
inline constexpr int kRulesScreen = 4;

}  // namespace pelvaro
