/*
 * Keeps settings and finished or abandoned games in an SQLite file. Store::open finds or makes the
 * file, and openFile checks it, upgrades its schema and sets mode_, which decides whether writing
 * is possible. New settings and games first join pending lists in memory, and writePending moves
 * them to the file in one transaction, so a failed write leaves them for the next call. Reads add
 * the pending entries to what the file holds. Faults don't throw: fail() turns them into a notice
 * that takeNotice hands out.
 */
#include "store/store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace pelvaro {

namespace fs = std::filesystem;

namespace {

// A prepared statement that finalizes itself; values are only ever bound, never pasted.
class Statement {
  public:
    // With no database s_ stays null and rc_ an error, so binding does nothing and step() finds no
    // row. Reads on a closed store therefore come back empty.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (db) rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // After a failure the later binds and steps do nothing, so code() still gives the first error
    // at the end of a chain.
    bool ok() const { return s_ != nullptr && (rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE); }
    int code() const { return rc_; }
    Statement& bind(int i, int64_t v) {
        if (ok()) rc_ = sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be a temporary.
        if (ok()) rc_ = sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int i, const std::string& v) {
        if (ok()) rc_ = sqlite3_bind_blob(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        if (!ok()) return false;
        rc_ = sqlite3_step(s_);
        return rc_ == SQLITE_ROW;
    }
    bool run() {
        step();
        return rc_ == SQLITE_DONE || rc_ == SQLITE_ROW;
    }
    int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    std::string text(int col) const {
        // The text is fetched before its length, since converting the value can change the number
        // of bytes. NULL becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(s_, col))) : std::string();
    }
    std::string blob(int col) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(s_, col))) : std::string();
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is SQLite's own allocation: copied here, then released with sqlite3_free, which
    // accepts null.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// One step per version: steps[v] takes a file from version v to v + 1.
constexpr const char* kSteps[kSchemaVersion] = {
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE games(id INTEGER PRIMARY KEY, mode TEXT NOT NULL, seed INTEGER NOT NULL,"
    " started_at INTEGER NOT NULL, ended_at INTEGER NOT NULL, trump_caller INTEGER NOT NULL,"
    " trump INTEGER NOT NULL, hands BLOB NOT NULL, own_hands INTEGER NOT NULL,"
    " opponent_hands INTEGER NOT NULL, held_hands INTEGER NOT NULL, result TEXT NOT NULL,"
    " abandoned INTEGER NOT NULL);",
    "ALTER TABLE games ADD COLUMN speed TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE games ADD COLUMN difficulty TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX games_by_end ON games(ended_at, id);",
};

// Gives -1 when the version can't be read, with the cause in code. After a successful read code is
// SQLITE_ROW, not SQLITE_OK.
int userVersion(sqlite3* db, int& code) {
    Statement s(db, "PRAGMA user_version");
    const bool row = s.step();
    code = s.code();
    return row ? int(s.integer(0)) : -1;
}

bool unreadable(int code) {
    // The low byte of an extended code is the primary one: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What went wrong, in the player's words.
std::string reason(sqlite3* db, int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the database is locked by another program";
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return "the data folder is read-only";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened (is the folder writable?)";
        default:
            return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

std::string stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the file (and its journal files) to a free name beside it; empty on failure.
fs::path moveAside(const fs::path& file) {
    std::error_code ec;
    fs::path target;
    // The stamp only goes down to the second, so a second file in the same second gets "-2".
    // Renaming onto an existing file would replace it.
    for (int n = 1; n < 1000; ++n) {
        target = file;
        target += ".corrupt-" + stamp() + (n > 1 ? "-" + std::to_string(n) : "");
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    // A journal left under the old name would be taken for that of the fresh database. Only the
    // main file's rename decides success.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path from = file, to = target;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    return target;
}

}  // namespace

fs::path databasePath(const fs::path& dataDir) {
    // A given folder wins, then XDG_DATA_HOME if it is an absolute path, then HOME. An empty
    // result is reported by Store::open.
    if (!dataDir.empty()) return dataDir / "pelvaro.db";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "pelvaro" / "pelvaro.db";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "pelvaro" / "pelvaro.db";
    return {};
}

// Going from 1 to 2 runs kSteps[1] alone and then writes the new version number. It opens no
// transaction itself; openFile wraps it in one, so that a failed step leaves neither half a schema
// nor a wrong version.
bool migrateSchema(sqlite3* db, int from, int to, std::string& error) {
    for (int v = from; v < to && v < kSchemaVersion; ++v)
        if (!exec(db, kSteps[v], error)) return false;
    return exec(db, ("PRAGMA user_version = " + std::to_string(to)).c_str(), error);
}

// The result is never null: whatever goes wrong shows in the mode and the notice.
std::unique_ptr<Store> Store::open(const fs::path& file, const Options& options) {
    std::unique_ptr<Store> s(new Store);
    s->file_ = file;
    if (file.empty()) {
        s->fail("no data folder (neither XDG_DATA_HOME nor HOME is set); use --data-dir");
        return s;
    }
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (!options.create) return s;  // nothing stored yet: nothing to read
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            s->fail("cannot make the folder " + file.parent_path().string() + " (" + ec.message() + ")");
            return s;
        }
    }
    // Kept for writePending, which may have to open the file again later.
    s->options_ = options;
    if (!s->openFile(options) && !s->movedAside_.empty() && options.create) {
        // The unreadable file is safe beside it; start a fresh one and keep saying what happened.
        const std::string notice = s->notice_;
        // openFile may overwrite the notice, which is why the first one was copied. If the second
        // try can't write either, its fault is added to the text.
        s->openFile(options);
        s->notice_ = notice + (s->mode_ == Mode::ReadWrite ? ", a fresh one started" : "; " + s->lastFault_);
    }
    return s;
}

// The result doesn't say that writing works: true also comes with a read-only store or one that is
// off. Callers have to look at mode_.
bool Store::openFile(const Options& options) {
    // writePending may call this again while a handle from an earlier try is still open.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    mode_ = Mode::Off;
    const int flags = options.create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails; its message is read first, then
        // the handle is closed.
        fail(reason(db_, rc));
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);

    int code = SQLITE_OK;
    // SQLite reads the file only when a statement needs it, so a file that is no database shows up
    // here and not at the open above.
    int version = userVersion(db_, code);
    // Being locked passes, so writePending is told to try again.
    retryOpen_ = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    std::string error;
    auto looksCorrupt = [&] {
        if (unreadable(code)) return true;
        // The check stops at the first problem and answers "ok" if there is none. If it can't run,
        // only a corruption code counts against the file; a lock does not.
        Statement check(db_, "PRAGMA quick_check(1)");
        if (!check.step()) return unreadable(check.code());
        return check.text(0) != "ok";
    };
    // Without a version the code alone decides, so that a file which is merely locked is not moved
    // away.
    if (version < 0 ? unreadable(code) : looksCorrupt()) {
        sqlite3_close(db_);
        db_ = nullptr;
        // Set means this is already the second try, so a fresh file that fails too is not moved as
        // well.
        if (!movedAside_.empty()) {
            fail("the fresh statistics file is unreadable too");
            return false;
        }
        movedAside_ = moveAside(file_);
        if (movedAside_.empty()) {
            fail(file_.filename().string() + " is unreadable and could not be moved aside");
            return false;
        }
        notice_ = "Statistics file unreadable: moved to " + movedAside_.filename().string();
        return false;
    }
    if (version < 0) {
        fail(reason(db_, code));
        return false;
    }
    // A newer schema is never written to: the file is opened again read-only and no step is run.
    if (version > kSchemaVersion) {
        sqlite3_close(db_);
        db_ = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, options.busyTimeoutMs);
            mode_ = Mode::ReadOnly;
        }
        fail(file_.filename().string() + " was written by a newer Pelvaro (schema " +
             std::to_string(version) + "); it is opened read-only");
        return mode_ == Mode::ReadOnly;
    }

    // WAL lets two running games write the same file; NORMAL sync is safe under WAL.
    // Changing the journal mode wants the file to itself, and SQLite answers busy at once rather
    // than wait while another program holds it (two games starting together), so ask again.
    for (int attempt = 0;; ++attempt) {
        Statement wal(db_, "PRAGMA journal_mode = WAL");
        const bool row = wal.step();
        // Ten milliseconds a turn until the busy timeout is used up: a timeout of 50 allows five
        // waits, and the sixth busy answer is taken as final.
        if (!row && (wal.code() & 0xff) == SQLITE_BUSY && attempt * 10 < options.busyTimeoutMs) {
            sqlite3_sleep(10);
            continue;
        }
        if (row && wal.text(0) == "wal") break;
        const int why = row ? SQLITE_READONLY : wal.code();
        retryOpen_ = (why & 0xff) == SQLITE_BUSY;
        // Version 0 has no tables yet, so there is nothing to read. A busy file stays off so that
        // writePending opens it again.
        mode_ = version > 0 && !retryOpen_ ? Mode::ReadOnly : Mode::Off;
        fail(reason(db_, why));
        return true;
    }
    exec(db_, "PRAGMA synchronous = NORMAL", error);
    if (version < kSchemaVersion) {
        // Another program may be upgrading the same file: read the version again under the lock.
        bool ok = exec(db_, "BEGIN IMMEDIATE", error);
        if (ok) {
            version = userVersion(db_, code);
            // If another program finished the upgrade while this one waited for the lock, the
            // steps are skipped and only the commit is left.
            ok = version >= 0 &&
                 (version >= kSchemaVersion || migrateSchema(db_, version, kSchemaVersion, error)) &&
                 exec(db_, "COMMIT", error);
            if (!ok) {
                // Read before the rollback, which would replace the error code with its own.
                code = sqlite3_extended_errcode(db_);
                exec(db_, "ROLLBACK", error);
            }
        } else {
            code = sqlite3_extended_errcode(db_);
        }
        if (!ok) {
            mode_ = version > 0 ? Mode::ReadOnly : Mode::Off;
            retryOpen_ = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
            fail(reason(db_, code));
            return true;
        }
    }
    if (options.maxPages > 0)
        exec(db_, ("PRAGMA max_page_count = " + std::to_string(options.maxPages)).c_str(), error);
    // Reached only with WAL on and the schema up to date, so writePending can rely on both.
    mode_ = Mode::ReadWrite;
    return true;
}

Store::~Store() {
    if (db_) sqlite3_close(db_);
}

void Store::fail(const std::string& what) {
    const std::string line = "Statistics can't be saved: " + what;
    // lastFault_ outlives takeNotice, so a fault already shown stays quiet until a different one
    // comes between.
    if (line == lastFault_) return;  // one word per fault, not one per game
    lastFault_ = line;
    notice_ = line;
}

std::string Store::takeNotice() { return std::exchange(notice_, {}); }

std::optional<std::string> Store::setting(const std::string& key) const {
    // A value not yet written wins over the stored one, so a caller reads back what it has just
    // set.
    if (auto it = pendingSettings_.find(key); it != pendingSettings_.end()) return it->second;
    Statement s(db_, "SELECT value FROM settings WHERE key = ?1");
    s.bind(1, key);
    if (s.step()) return s.text(0);
    return std::nullopt;
}

std::map<std::string, std::string> Store::settings() const {
    std::map<std::string, std::string> out;
    Statement s(db_, "SELECT key, value FROM settings");
    while (s.step()) out[s.text(0)] = s.text(1);
    for (const auto& [k, v] : pendingSettings_) out[k] = v;
    return out;
}

bool Store::setSetting(const std::string& key, const std::string& value) {
    // Queued before the write, so false means that the value is still held in memory and goes out
    // with the next successful write. A second value for the same key replaces the first.
    pendingSettings_[key] = value;
    return writePending();
}

bool Store::recordGame(const StoredGame& game) {
    pending_.push_back(game);
    return writePending();
}

// Writes everything pending or nothing. False leaves both lists as they were.
bool Store::writePending() {
    // A file that was locked at the start gets another chance at each write.
    if (mode_ == Mode::Off && retryOpen_) openFile(options_);
    if (mode_ != Mode::ReadWrite) return false;
    std::string error;
    // IMMEDIATE takes the write lock at once, so another writer is noticed here and not halfway
    // through the inserts.
    if (!exec(db_, "BEGIN IMMEDIATE", error)) {
        fail(reason(db_, sqlite3_extended_errcode(db_)));
        return false;
    }
    bool ok = true;
    int code = SQLITE_OK;
    for (const auto& [key, value] : pendingSettings_) {
        Statement s(db_,
                    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        if (!s.bind(1, key).bind(2, value).run()) {
            ok = false;
            code = s.code();
            break;
        }
    }
    for (const StoredGame& g : pending_) {
        // After a failed setting or game the rest is skipped, since the transaction will be rolled
        // back anyway.
        if (!ok) break;
        // The id is left out, so SQLite assigns it. A seed above the signed range is stored as a
        // negative number, and games() casts it back to the same bits.
        Statement s(
            db_,
            "INSERT INTO games(mode, seed, started_at, ended_at, trump_caller, trump, hands, own_hands,"
            " opponent_hands, held_hands, result, abandoned, speed, difficulty)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
        s.bind(1, g.mode)
            .bind(2, int64_t(g.seed))  // the bits of the seed; read back as unsigned
            .bind(3, g.startedAt)
            .bind(4, g.endedAt)
            .bind(5, g.trumpCaller)
            .bind(6, g.trump)
            .bindBlob(7, encodeHands(g.hands))
            .bind(8, g.ownHands)
            .bind(9, g.opponentHands)
            .bind(10, g.heldHands)
            .bind(11, g.result)
            .bind(12, g.abandoned ? 1 : 0)
            .bind(13, g.speed)
            .bind(14, g.difficulty);
        if (!s.run()) {
            ok = false;
            code = s.code();
        }
    }
    if (ok && !exec(db_, "COMMIT", error)) {
        ok = false;
        code = sqlite3_extended_errcode(db_);
    }
    if (!ok) {
        exec(db_, "ROLLBACK", error);
        fail(reason(db_, code));
        return false;
    }
    // Cleared only after the commit; earlier would lose entries on a failure, and not at all would
    // write them twice.
    pending_.clear();
    pendingSettings_.clear();
    return true;
}

std::vector<StoredGame> Store::games() const {
    std::vector<StoredGame> out;
    // Oldest end first, the order computeStatistics expects; the id settles equal times.
    Statement s(db_,
                "SELECT id, mode, seed, started_at, ended_at, trump_caller, trump, hands, own_hands,"
                " opponent_hands, held_hands, result, abandoned, speed, difficulty FROM games"
                " ORDER BY ended_at, id");
    while (s.step()) {
        StoredGame g;
        g.id = s.integer(0);
        g.mode = s.text(1);
        g.seed = uint64_t(s.integer(2));
        g.startedAt = s.integer(3);
        g.endedAt = s.integer(4);
        g.trumpCaller = int(s.integer(5));
        g.trump = int(s.integer(6));
        // Hands that can't be decoded leave an empty list, but the game stays with its stored
        // counts and still enters the statistics.
        g.hands = decodeHands(s.blob(7)).value_or(std::vector<HandRecord>{});
        g.ownHands = int(s.integer(8));
        g.opponentHands = int(s.integer(9));
        g.heldHands = int(s.integer(10));
        g.result = s.text(11);
        g.abandoned = s.integer(12) != 0;
        g.speed = s.text(13);
        g.difficulty = s.text(14);
        out.push_back(std::move(g));
    }
    // Games still waiting to be written are included, so the figures are complete even when
    // nothing can be saved.
    out.insert(out.end(), pending_.begin(), pending_.end());
    return out;
}

}  // namespace pelvaro
