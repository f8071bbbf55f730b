#pragma once
#include <iosfwd>
#include <string>

namespace pelvaro {

// `pelvaro solve`: one position as JSON on `in`, the exact value of each legal card of the seat
// to play as JSON on `out`. Bad input gets one line on `err` and status 2.
int runSolveCommand(const std::string& mode, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace pelvaro
