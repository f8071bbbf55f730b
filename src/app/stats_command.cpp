#include "app/stats_command.hpp"

#include <ostream>

#include "store/statistics.hpp"
#include "store/store.hpp"

namespace pelvaro {

int runStatsCommand(const std::string& dataDir, bool json, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = databasePath(dataDir);
    if (file.empty()) {
        err << "pelvaro: no data folder (neither XDG_DATA_HOME nor HOME is set); use --data-dir\n";
        return 1;
    }
    // Reading creates nothing: a folder with no games yet stays as it was.
    auto store = Store::open(file, {.create = false});
    const std::string notice = store->takeNotice();
    if (!notice.empty()) err << "pelvaro: " << notice << '\n';
    const bool exists = std::filesystem::exists(file);
    if (!store->movedAside().empty() || (exists && store->mode() == Store::Mode::Off)) return 1;
    const Statistics s = computeStatistics(store->games());
    if (json)
        out << statisticsJson(s, file.string());
    else
        out << "Games kept in " << file.string() << "\n\n" << statisticsText(s);
    return 0;
}

}  // namespace pelvaro
