#pragma once
#include <iosfwd>
#include <string>

namespace pelvaro {

// `pelvaro stats`: the figures of the games kept in the data folder (`dataDir` empty: the XDG
// one), as a table or as JSON. Exit status 1 when the file could not be read (an unreadable one
// is moved aside first).
int runStatsCommand(const std::string& dataDir, bool json, std::ostream& out, std::ostream& err);

}  // namespace pelvaro
