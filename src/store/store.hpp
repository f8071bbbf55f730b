#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/records.hpp"

struct sqlite3;

namespace pelvaro {

// The newest schema this program writes (PRAGMA user_version).
inline constexpr int kSchemaVersion = 2;

// The database file in `dataDir`, or in the XDG data folder when it is empty:
// $XDG_DATA_HOME/pelvaro/pelvaro.db, else ~/.local/share/pelvaro/pelvaro.db. Empty when neither
// variable is set.
std::filesystem::path databasePath(const std::filesystem::path& dataDir = {});

// Settings, games played and their statistics in one SQLite file. Every failure leaves the game
// running: the store says so once (notice()) and keeps what it could not write in memory, so a
// later write that works saves it; nothing it could not read is ever deleted or overwritten.
class Store {
  public:
    enum class Mode { ReadWrite, ReadOnly, Off };
    struct Options {
        bool create = true;  // a missing file is made (with its folder); otherwise left missing
        int busyTimeoutMs = 5000;
        int maxPages = 0;  // > 0: the file may grow to this many pages (stands in for a full disk)
    };

    static std::unique_ptr<Store> open(const std::filesystem::path& file, const Options& options);
    static std::unique_ptr<Store> open(const std::filesystem::path& file) { return open(file, Options{}); }
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Mode mode() const { return mode_; }
    const std::filesystem::path& file() const { return file_; }
    // The one line for the player when something went wrong ("" when all is well); each new
    // fault replaces it. takeNotice() hands it out once.
    const std::string& notice() const { return notice_; }
    std::string takeNotice();
    // Where an unreadable file was moved, if it was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // Settings as text under a key; a key no schema knows is kept all the same.
    std::optional<std::string> setting(const std::string& key) const;
    bool setSetting(const std::string& key, const std::string& value);
    std::map<std::string, std::string> settings() const;

    // Saves the game (with any kept from earlier failures); false when it is only held in memory.
    bool recordGame(const StoredGame& game);
    // Every game, stored and held, oldest first by end time.
    std::vector<StoredGame> games() const;
    size_t unsaved() const { return pending_.size(); }

  private:
    Store() = default;
    bool openFile(const Options& options);
    bool writePending();
    void fail(const std::string& what);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    Mode mode_ = Mode::Off;
    std::string notice_, lastFault_;
    std::filesystem::path movedAside_;
    Options options_;
    bool retryOpen_ = false;  // the file was busy when opened: try again at the next write
    std::vector<StoredGame> pending_;
    std::map<std::string, std::string> pendingSettings_;
};

// The schema steps from version `from` (0 = an empty file) up to `to`; for tests of upgrades.
bool migrateSchema(sqlite3* db, int from, int to, std::string& error);

}  // namespace pelvaro
