// The store on temporary folders: what is written is read back whole, every fault leaves the
// game able to go on with one clear word, and nothing unreadable is ever lost.
#include "store/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "store/statistics.hpp"

namespace pelvaro {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() /
               ("pelvaro-store-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    fs::path db() const { return path / "pelvaro.db"; }
};

StoredGame sampleGame(int own, int opponents, int held = 0, const char* mode = "double-sir") {
    StoredGame g;
    g.mode = mode;
    g.seed = 0xfedcba9876543210ULL;  // above the signed range: the bits must survive
    g.startedAt = 1766545200000;
    g.endedAt = g.startedAt + 80000;
    g.trumpCaller = 1;
    g.trump = 3;
    g.hands = {{{{{1, 1, 14}, {2, 1, 2}, {3, 3, 9}, {0, 1, 13}}}, 1},
               {{{{1, 4, 10}, {2, 4, 11}, {3, 3, 2}, {0, 4, 12}}}, 3}};
    g.ownHands = own;
    g.opponentHands = opponents;
    g.heldHands = held;
    g.result = "Game Drawn.";
    g.speed = "normal";
    g.difficulty = "classic";
    return g;
}

std::vector<char> bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Store, GamesAndSettingsComeBackWholeAfterReopening) {
    TempDir dir;
    const fs::path file = dir.path / "new" / "deeper" / "pelvaro.db";  // the folder is made
    StoredGame a = sampleGame(7, 6), b = sampleGame(0, 0, 0, "ace-rule");
    b.abandoned = true;
    b.result.clear();
    b.hands.clear();
    {
        auto s = Store::open(file);
        ASSERT_EQ(s->mode(), Store::Mode::ReadWrite) << s->notice();
        EXPECT_EQ(s->notice(), "");
        EXPECT_TRUE(s->recordGame(a));
        EXPECT_TRUE(s->recordGame(b));
        EXPECT_TRUE(s->setSetting("speed", "fast"));
        EXPECT_TRUE(s->setSetting("a key no schema knows", "kept all the same"));
        EXPECT_TRUE(s->setSetting("speed", "slow"));  // replaced, not added
    }
    auto s = Store::open(file);
    const auto games = s->games();
    ASSERT_EQ(games.size(), 2u);
    a.id = games[0].id;
    b.id = games[1].id;
    EXPECT_EQ(games[0], a);
    EXPECT_EQ(games[1], b);
    EXPECT_EQ(s->setting("speed"), "slow");
    EXPECT_EQ(s->setting("missing"), std::nullopt);
    EXPECT_EQ(s->settings().size(), 2u);
    // Text that looks like SQL is only ever data.
    EXPECT_TRUE(s->setSetting("x'); DROP TABLE games; --", "'"));
    EXPECT_EQ(s->games().size(), 2u);
    EXPECT_EQ(s->setting("x'); DROP TABLE games; --"), "'");
}

TEST(Store, HandsPackIntoSixBytesEachAndRejectNonsense) {
    const auto hands = sampleGame(0, 0).hands;
    const std::string packed = encodeHands(hands);
    EXPECT_EQ(packed.size(), 12u);
    EXPECT_EQ(decodeHands(packed), hands);
    EXPECT_EQ(decodeHands(packed.substr(0, 7)), std::nullopt);       // not whole hands
    EXPECT_EQ(decodeHands(std::string(6, char(60))), std::nullopt);  // no such seat or card
}

TEST(Store, AFileOfTheFirstSchemaIsUpgradedWithItsGamesKept) {
    TempDir dir;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.db().c_str(), &db), SQLITE_OK);
        std::string error;
        ASSERT_TRUE(migrateSchema(db, 0, 1, error)) << error;
        ASSERT_EQ(
            sqlite3_exec(db,
                         "INSERT INTO games(mode, seed, started_at, ended_at, trump_caller, trump, hands,"
                         " own_hands, opponent_hands, held_hands, result, abandoned)"
                         " VALUES('single-sir', 5, 10, 20, 2, 4, x'', 13, 0, 0, 'won', 0)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    auto s = Store::open(dir.db());
    ASSERT_EQ(s->mode(), Store::Mode::ReadWrite) << s->notice();
    const auto games = s->games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].mode, "single-sir");
    EXPECT_EQ(games[0].ownHands, 13);
    EXPECT_EQ(games[0].speed, "");  // a column the first schema did not have
    EXPECT_TRUE(s->recordGame(sampleGame(7, 6)));
    EXPECT_EQ(s->games().size(), 2u);
}

// Garbage, a truncated file and an empty one: the first two are moved aside whole, byte for byte,
// and a fresh file takes their place; an empty file is simply a new database.
TEST(Store, AnUnreadableFileIsMovedAsideAndAFreshOneStarted) {
    for (const char* kind : {"garbage", "truncated", "empty"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        std::vector<char> original;
        if (std::string(kind) == "truncated") {
            {
                auto s = Store::open(dir.db());
                for (int i = 0; i < 200; ++i) s->recordGame(sampleGame(7, 6));
            }
            fs::resize_file(dir.db(), fs::file_size(dir.db()) / 3);
            original = bytes(dir.db());
        } else {
            std::ofstream out(dir.db(), std::ios::binary);
            if (std::string(kind) == "garbage")
                for (int i = 0; i < 5000; ++i) out.put(char(i * 7 + 3));
            out.close();
            original = bytes(dir.db());
        }
        auto s = Store::open(dir.db());
        EXPECT_EQ(s->mode(), Store::Mode::ReadWrite) << s->notice();
        if (std::string(kind) == "empty") {
            EXPECT_EQ(s->notice(), "");
            EXPECT_TRUE(s->movedAside().empty());
            continue;
        }
        ASSERT_FALSE(s->movedAside().empty()) << s->notice();
        EXPECT_EQ(s->movedAside().parent_path(), dir.path);
        EXPECT_NE(s->movedAside().filename().string().find("pelvaro.db.corrupt-"), std::string::npos);
        EXPECT_EQ(bytes(s->movedAside()), original);
        EXPECT_NE(s->notice().find(s->movedAside().filename().string()), std::string::npos) << s->notice();
        EXPECT_TRUE(s->games().empty());
        EXPECT_TRUE(s->recordGame(sampleGame(7, 6)));
    }
}

TEST(Store, ReadingAMissingFileWithoutCreatingLeavesNothingBehind) {
    TempDir dir;
    auto s = Store::open(dir.db(), {.create = false});
    EXPECT_TRUE(s->games().empty());
    EXPECT_EQ(s->notice(), "");
    EXPECT_FALSE(fs::exists(dir.db()));
}

TEST(Store, AFileFromANewerVersionIsOpenedReadOnlyAndNeverChanged) {
    TempDir dir;
    {
        auto s = Store::open(dir.db());
        s->recordGame(sampleGame(9, 4));
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const auto before = bytes(dir.db());
    auto s = Store::open(dir.db());
    EXPECT_EQ(s->mode(), Store::Mode::ReadOnly);
    EXPECT_NE(s->notice().find("newer"), std::string::npos) << s->notice();
    EXPECT_EQ(s->games().size(), 1u);  // still shown
    EXPECT_FALSE(s->recordGame(sampleGame(7, 6)));
    EXPECT_EQ(s->games().size(), 2u);  // held for this run
    s.reset();
    EXPECT_EQ(bytes(dir.db()), before);
}

// A store that cannot write keeps the game in memory and says why, once.
TEST(Store, FaultsOnWritingKeepTheGameAndSayWhyOnce) {
    {
        SCOPED_TRACE("locked by another program");
        TempDir dir;
        auto other = Store::open(dir.db());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto s = Store::open(dir.db(), {.busyTimeoutMs = 50});
        EXPECT_FALSE(s->recordGame(sampleGame(7, 6)));
        EXPECT_EQ(s->takeNotice(), "Statistics can't be saved: the database is locked by another program");
        EXPECT_FALSE(s->recordGame(sampleGame(8, 5)));
        EXPECT_EQ(s->notice(), "");  // the same fault again is not news
        EXPECT_EQ(s->games().size(), 2u);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_TRUE(s->recordGame(sampleGame(9, 4)));  // the lock is gone: all three are saved
        EXPECT_EQ(s->unsaved(), 0u);
        EXPECT_EQ(other->games().size(), 3u);
    }
    {
        SCOPED_TRACE("full disk");
        TempDir dir;
        auto s = Store::open(dir.db(), {.maxPages = 6});
        ASSERT_EQ(s->mode(), Store::Mode::ReadWrite) << s->notice();
        bool failed = false;
        for (int i = 0; i < 200 && !failed; ++i) failed = !s->recordGame(sampleGame(7, 6));
        ASSERT_TRUE(failed);
        EXPECT_EQ(s->notice(), "Statistics can't be saved: the disk is full");
        EXPECT_GT(s->unsaved(), 0u);
        s.reset();
        auto again = Store::open(dir.db());  // what was saved is intact
        EXPECT_FALSE(again->games().empty());
        EXPECT_EQ(again->notice(), "");
    }
    {
        SCOPED_TRACE("read-only folder");
        TempDir dir;
        // Root passes every permission check, so there a folder on a read-only file system stands in.
        fs::path folder = dir.path / "ro";
        if (geteuid() == 0) {
            folder = "/proc/self/pelvaro";
        } else {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        auto s = Store::open(folder / "deeper" / "pelvaro.db");
        EXPECT_EQ(s->mode(), Store::Mode::Off);
        EXPECT_EQ(s->notice().rfind("Statistics can't be saved: ", 0), 0u) << s->notice();
        EXPECT_FALSE(s->recordGame(sampleGame(7, 6)));
        EXPECT_EQ(s->games().size(), 1u);
    }
}

TEST(Store, TwoProgramsWritingAtOnceLoseNothing) {
    TempDir dir;
    constexpr int kEach = 60;
    // Two processes, as two windows are: each exits 0 only if every game of its own was saved.
    auto writer = [&](const char* mode) {
        const pid_t pid = fork();
        if (pid == 0) {
            auto s = Store::open(dir.db());
            bool all = s->mode() == Store::Mode::ReadWrite;
            for (int i = 0; i < kEach; ++i)
                all = s->recordGame(sampleGame(i % 14, 13 - i % 14, 0, mode)) && all;
            _exit(all && s->notice().empty() ? 0 : 1);
        }
        return pid;
    };
    for (const pid_t pid : {writer("single-sir"), writer("ace-rule")}) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Statistics st = computeStatistics(Store::open(dir.db())->games());
    EXPECT_EQ(st.of("single-sir").games, kEach);
    EXPECT_EQ(st.of("ace-rule").games, kEach);
}

// A program killed without a word keeps every game it had finished.
TEST(Store, AKilledProgramLosesNoFinishedGame) {
    TempDir dir;
    const pid_t pid = fork();
    if (pid == 0) {
        auto s = Store::open(dir.db());
        s->recordGame(sampleGame(7, 6));
        s->recordGame(sampleGame(8, 5));
        raise(SIGKILL);  // no destructor, no close
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto s = Store::open(dir.db());
    EXPECT_EQ(s->notice(), "");
    EXPECT_EQ(s->games().size(), 2u);
}

TEST(Statistics, FiguresFromATableOfGames) {
    // own, opponents, mode, abandoned; oldest first.
    struct Row {
        int own, opp;
        const char* mode;
        bool abandoned = false;
    };
    const Row rows[] = {
        {7, 6, "single-sir"},        // win
        {13, 0, "single-sir"},       // win, 52 for
        {3, 2, "single-sir", true},  // left: neither a loss nor the end of the streak
        {8, 5, "single-sir"},        // win: streak 3
        {0, 13, "single-sir"},       // loss, 52 against
        {9, 4, "single-sir"},        // win: current 1, best 3
        {6, 6, "double-sir"},        // draw (one held)
        {12, 0, "double-sir"},       // win, not all thirteen
        {6, 7, "ace-rule"},          // loss
    };
    std::vector<StoredGame> games;
    for (const Row& r : rows) {
        StoredGame g = sampleGame(r.own, r.opp, 0, r.mode);
        g.abandoned = r.abandoned;
        games.push_back(g);
    }
    const Statistics s = computeStatistics(games);
    const PlayedStats& single = s.of("single-sir");
    EXPECT_EQ(single.games, 5);
    EXPECT_EQ(single.wins, 4);
    EXPECT_EQ(single.losses, 1);
    EXPECT_EQ(single.draws, 0);
    EXPECT_EQ(single.abandoned, 1);
    EXPECT_EQ(single.currentStreak, 1);
    EXPECT_EQ(single.bestStreak, 3);
    EXPECT_EQ(single.coatFor, 1);
    EXPECT_EQ(single.coatAgainst, 1);
    EXPECT_DOUBLE_EQ(single.winRate(), 0.8);
    EXPECT_DOUBLE_EQ(single.meanHandsWon(), (7 + 13 + 8 + 0 + 9) / 5.0);
    EXPECT_EQ(s.of("double-sir").draws, 1);
    EXPECT_EQ(s.of("double-sir").currentStreak, 1);
    EXPECT_EQ(s.of("double-sir").coatFor, 0);
    EXPECT_EQ(s.of("ace-rule").losses, 1);
    EXPECT_EQ(s.of("no such mode").games, 0);
    EXPECT_EQ(s.all.games, 8);
    EXPECT_EQ(s.all.currentStreak, 0);  // the last game of all was lost
    EXPECT_EQ(s.all.bestStreak, 3);

    // The rolling rate over windows of 3, for the last 4 finished games of all modes:
    // results W W W L W D W L -> windows ending at games 5..8.
    const std::vector<double> rate = rollingWinRate(games, "", 3, 4);
    ASSERT_EQ(rate.size(), 4u);
    EXPECT_DOUBLE_EQ(rate[0], 2.0 / 3);
    EXPECT_DOUBLE_EQ(rate[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(rate[2], 2.0 / 3);
    EXPECT_DOUBLE_EQ(rate[3], 1.0 / 3);
    EXPECT_EQ(rollingWinRate(games, "ace-rule", 10, 30), std::vector<double>{0.0});
}

}  // namespace
}  // namespace pelvaro
