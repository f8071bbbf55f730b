#include "sim/simulator.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <thread>

#include "match/mode_table.hpp"
#include "rules/classic_game.hpp"
#include "sim/game_session.hpp"
#include "sim/trace.hpp"

namespace pelvaro {

namespace {

struct Chunk {
    uint64_t first = 0, count = 0;
    ModeStats stats;
    std::string trace;
    std::string error;
    bool done = false;
};

void tally(ModeStats& s, const GameSession::Result& r) {
    ++s.games;
    if (r.userHandCount > r.opponentHandCount)
        ++s.wins;
    else if (r.opponentHandCount > r.userHandCount)
        ++s.losses;
    else
        ++s.draws;
    if (r.userHandCount == 13) ++s.sweepsFor;
    if (r.opponentHandCount == 13) ++s.sweepsAgainst;
    s.handsOwn += uint64_t(r.userHandCount);
    s.handsOpponent += uint64_t(r.opponentHandCount);
    s.handsHeld += uint64_t(r.unAssignHandCount);
    s.tableSeconds += r.tableSeconds;
}

void add(ModeStats& into, const ModeStats& s) {
    into.games += s.games;
    into.wins += s.wins;
    into.losses += s.losses;
    into.draws += s.draws;
    into.sweepsFor += s.sweepsFor;
    into.sweepsAgainst += s.sweepsAgainst;
    into.handsOwn += s.handsOwn;
    into.handsOpponent += s.handsOpponent;
    into.handsHeld += s.handsHeld;
    into.tableSeconds += s.tableSeconds;
}

void drawProgress(uint64_t done, uint64_t total, const char* mode) {
    constexpr int kWidth = 30;
    const int filled = total ? int(double(done) / double(total) * kWidth) : kWidth;
    std::fprintf(stderr, "\r%-10s [%.*s%*s] %3d%%", mode, filled, "##############################",
                 kWidth - filled, "", total ? int(100 * done / total) : 100);
    std::fflush(stderr);
}

}  // namespace

namespace {
// Plays games [first, first + count) on the match state alone, the classic players in every seat.
void playOnRules(const ModeInfo& mode, uint64_t first, uint64_t count, uint64_t seed, bool traced,
                 ModeStats& stats, std::string& lines) {
    GameRecord record;
    for (uint64_t i = first; i < first + count; ++i) {
        Random random(gameSeed(seed, i));
        const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
        const MatchState end = playClassicGame(mode.rules, deal, traced ? &record : nullptr);
        tally(stats, {end.userHandCount(), end.opponentHandCount(), end.heldHands(), end.resultText()});
        if (traced) appendTraceLine(lines, record, mode.name, i, seed);
    }
}
}  // namespace

ModeStats simulateMode(const ModeInfo& mode, Engine engine, GameSpeed speed, uint64_t games, uint64_t seed,
                       int jobs, std::ostream* trace, bool progress) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t workers = std::max<uint64_t>(1, std::min<uint64_t>(uint64_t(jobs), games));
    const uint64_t chunkSize = std::clamp<uint64_t>(games / (workers * 8), 1, 2000);
    std::vector<Chunk> chunks((games + chunkSize - 1) / chunkSize);
    for (size_t k = 0; k < chunks.size(); ++k) {
        chunks[k].first = k * chunkSize;
        chunks[k].count = std::min(chunkSize, games - chunks[k].first);
    }
    std::atomic<size_t> nextChunk{0};
    std::mutex mutex;
    std::condition_variable chunkDone;

    auto work = [&] {
        std::unique_ptr<GameSession> session;
        std::unique_ptr<TraceRecorder> recorder;
        for (size_t k; (k = nextChunk.fetch_add(1)) < chunks.size();) {
            Chunk& c = chunks[k];
            ModeStats stats;
            std::string lines, error;
            try {
                if (engine == Engine::Rules) {
                    playOnRules(mode, c.first, c.count, seed, trace != nullptr, stats, lines);
                } else {
                    if (!session) {
                        session = std::make_unique<GameSession>(mode.screen, seed, c.first, speed);
                        if (trace) recorder = std::make_unique<TraceRecorder>(session->match(), mode.name);
                    }
                    for (uint64_t i = c.first; i < c.first + c.count; ++i) {
                        if (recorder) recorder->begin(i, seed);
                        tally(stats, session->play(i, recorder.get()));
                        if (recorder) recorder->finish(lines);
                    }
                }
            } catch (const std::exception& e) {
                error = e.what();
                session.reset();
            }
            std::lock_guard lock(mutex);
            c.stats = stats;
            c.trace = std::move(lines);
            c.error = std::move(error);
            c.done = true;
            chunkDone.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (uint64_t j = 0; j < workers; ++j) threads.emplace_back(work);

    ModeStats total;
    std::string firstError;
    uint64_t finished = 0;
    auto lastDraw = start;
    bool drawn = false;
    for (Chunk& c : chunks) {
        std::unique_lock lock(mutex);
        while (!chunkDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return c.done; })) {
            const auto now = std::chrono::steady_clock::now();
            if (progress && now - start > std::chrono::seconds(1) &&
                now - lastDraw > std::chrono::milliseconds(100)) {
                drawProgress(finished, games, mode.name);
                lastDraw = now;
                drawn = true;
            }
        }
        add(total, c.stats);
        finished += c.count;
        if (!c.error.empty() && firstError.empty()) firstError = c.error;
        std::string lines = std::move(c.trace);
        lock.unlock();
        if (trace) *trace << lines;
    }
    for (auto& t : threads) t.join();
    if (drawn) {
        drawProgress(games, games, mode.name);
        std::fputc('\n', stderr);
    }
    if (!firstError.empty()) throw std::runtime_error(firstError);
    total.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return total;
}

namespace {
void printSummary(std::ostream& out, const ModeInfo& info, const ModeStats& s) {
    const char* mode = info.name;
    const std::string sweep = info.sweepWords();
    const double n = double(std::max<uint64_t>(1, s.games));
    out << mode << '\n' << std::fixed;
    auto row = [&](const char* label, auto value) {
        out << "  " << std::left << std::setw(22) << label << std::right << std::setw(10) << value << '\n';
    };
    row("games", s.games);
    row("own-side wins", s.wins);
    row("losses", s.losses);
    row("draws", s.draws);
    row((sweep + " for").c_str(), s.sweepsFor);
    row((sweep + " against").c_str(), s.sweepsAgainst);
    out << std::setprecision(2);
    row("mean hands, own side", double(s.handsOwn) / n);
    row("mean hands, opponents", double(s.handsOpponent) / n);
    if (info.rules.held()) row("mean hands left held", double(s.handsHeld) / n);
    if (s.tableSeconds > 0) row("mean game, table s", s.tableSeconds / n);
    out << std::setprecision(3) << mode << ": " << s.games << " games in " << s.seconds << " s, "
        << std::setprecision(0) << (s.seconds > 0 ? double(s.games) / s.seconds : 0.0) << " games/s\n";
    out.unsetf(std::ios::floatfield);
}
}  // namespace

int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::ofstream file;
    std::ostream* trace = nullptr;
    fs::path partial;
    if (o.trace == "-") {
        trace = &out;
    } else if (!o.trace.empty()) {
        // Written beside the target and renamed at the end, so a failed run leaves no trace
        // that looks whole.
        partial = fs::path(o.trace + ".partial");
        file.open(partial, std::ios::trunc);
        if (!file) {
            err << "pelvaro simulate: cannot write trace file '" << o.trace << "'\n";
            return 2;
        }
        trace = &file;
    }
    std::ostream& report = o.trace == "-" ? err : out;
    try {
        for (const ModeInfo* mode : o.modes) {
            const ModeStats s =
                simulateMode(*mode, o.engine, o.speed, o.games, o.seed, o.jobs, trace, o.progress);
            printSummary(report, *mode, s);
        }
    } catch (const std::exception& e) {
        err << "pelvaro simulate: " << e.what() << '\n';
        if (file.is_open()) {
            file.close();
            fs::remove(partial);
        }
        return 1;
    }
    if (file.is_open()) {
        file.close();
        std::error_code ec;
        fs::rename(partial, o.trace, ec);
        if (!file.good() || ec) {
            err << "pelvaro simulate: cannot write trace file '" << o.trace << "'\n";
            fs::remove(partial, ec);
            return 2;
        }
    }
    report << "seed " << o.seed << '\n';
    return 0;
}

}  // namespace pelvaro
