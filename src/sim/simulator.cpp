/*
 * Plays a number of games per mode, on the bare rules or on a headless screen, and reports the
 * tallies with an optional trace. simulateMode cuts the games into numbered chunks; workers claim
 * them under one mutex and leave the results in a ring of slots, which the calling thread empties
 * in chunk order, adding up stats and writing trace lines. A stop request, an error or a failed
 * trace ends the run early. runSimulate takes the modes one by one and commits the trace file only
 * after the last is complete.
 */
#include "sim/simulator.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <thread>

#include "match/mode_table.hpp"
#include "rules/classic_game.hpp"
#include "sim/game_session.hpp"
#include "sim/output_file.hpp"
#include "sim/stop_signal.hpp"
#include "sim/trace.hpp"

namespace pelvaro {

namespace {

// One slot of the ring. A worker fills it and sets done, the writer empties it and clears done,
// both under the mutex.
struct Chunk {
    uint64_t count = 0;  // games played, fewer than asked when the run was stopped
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
    // A sweep counts besides the result: 13 to 0 raises both wins and sweepsFor.
    if (r.userHandCount == 13) ++s.sweepsFor;
    if (r.opponentHandCount == 13) ++s.sweepsAgainst;
    s.handsOwn += uint64_t(r.userHandCount);
    s.handsOpponent += uint64_t(r.opponentHandCount);
    s.handsHeld += uint64_t(r.unAssignHandCount);
    s.tableSeconds += r.tableSeconds;
}

// Leaves complete and seconds alone, which simulateMode sets on the total itself.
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

std::string clockText(double seconds) {
    // Rounds to the nearest second before splitting, so 59.6 gives 1:00 and not 0:60; 3725 gives
    // 1:02:05.
    const long long s = (long long)(seconds + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

void drawProgress(uint64_t done, uint64_t total, const char* mode, double seconds) {
    constexpr int kWidth = 30;
    // A run of zero games counts as finished, which avoids dividing by zero.
    const double part = total ? double(done) / double(total) : 1;
    const int filled = std::clamp(int(part * kWidth), 0, kWidth);
    const double rate = seconds > 0 ? double(done) / seconds : 0;
    const std::string left = rate > 0 ? clockText(double(total - done) / rate) : "?";
    // The carriage return redraws over the old line and the escape at the end clears what a longer
    // one left. The bar is a cut of the hash string padded with blanks: 500 of 2000 games gives 7
    // hashes, 23 blanks and 25%. The hash string must be at least kWidth long.
    std::fprintf(stderr, "\r%-10s [%.*s%*s] %3d%%  %llu of %llu games, %.0f games/s, %s left\033[K", mode,
                 filled, "##############################", kWidth - filled, "", int(part * 100),
                 (unsigned long long)done, (unsigned long long)total, rate, left.c_str());
    std::fflush(stderr);
}

}  // namespace

namespace {
// Plays games [first, first + count) on the match state alone, the classic players in every seat.
// Returns how many it played: fewer when a stop signal came.
uint64_t playOnRules(const ModeInfo& mode, uint64_t first, uint64_t count, uint64_t seed, bool traced,
                     ModeStats& stats, std::string& lines) {
    GameRecord record;
    TraceWriter writer;
    uint64_t i = first;
    for (; i < first + count && !stopRequested(); ++i) {
        // A new generator for each game, seeded by its number, so a deal does not depend on how
        // games are split among chunks or workers.
        Random random(gameSeed(seed, i));
        const Deal deal = shuffledDeal([&](int lo, int hi) { return random.range(lo, hi); });
        const MatchState end = playClassicGame(mode.rules, deal, traced ? &record : nullptr);
        // Table seconds stay 0 here, so printSummary leaves that row out for this engine.
        tally(stats, {end.userHandCount(), end.opponentHandCount(), end.heldHands(), end.resultText()});
        if (traced) writer.append(lines, record, mode.name, i, seed);
    }
    return i - first;
}
}  // namespace

ModeStats simulateMode(const ModeInfo& mode, Engine engine, GameSpeed speed, uint64_t games, uint64_t seed,
                       int jobs, std::ostream* trace, bool progress) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Never more workers than games, but one even for zero games, as the chunk size divides by it.
    const uint64_t workers = std::max<uint64_t>(1, std::min<uint64_t>(uint64_t(jobs), games));
    // Traced chunks stay small: finished ones wait in memory until the writer takes them.
    const uint64_t maxChunk = trace ? 250 : 2000;
    // About eight chunks per worker, so they finish close together. 10000 games on 4 workers
    // without a trace give chunks of 312: 32 full ones and a last one of 16. With a trace the cap
    // makes it 40 chunks of 250.
    const uint64_t chunkSize = std::clamp<uint64_t>(games / (workers * 8), 1, maxChunk);
    const uint64_t chunkCount = games / chunkSize + (games % chunkSize != 0);
    // Chunks are taken in order and written in order; a worker waits while the writer is this
    // many chunks behind, so memory stays flat however many games and however slow the reader.
    const size_t window = size_t(2 * workers + 2);
    // Chunk k uses slot k % window. A worker takes k only while k < written + window, so chunk k -
    // window has already left that slot.
    std::vector<Chunk> slots(window);
    // Both counters, quit and the slots are shared, and are touched under the mutex once the
    // workers run.
    uint64_t nextChunk = 0, written = 0;
    bool quit = false;
    std::mutex mutex;
    std::condition_variable chunkDone, roomFreed;

    // Plays chunks until none is left, or only the next one.
    auto work = [&](bool oneChunk) {
        keepStopSignalsFromThisThread();
        // Kept from chunk to chunk, so a worker builds its screen once and goes on through
        // play-again.
        std::unique_ptr<GameSession> session;
        std::unique_ptr<TraceRecorder> recorder;
        for (;;) {
            uint64_t k;
            {
                std::unique_lock lock(mutex);
                // Also wakes when the run is over or no chunk is left, or a worker waiting for
                // room would never return.
                roomFreed.wait(
                    lock, [&] { return quit || nextChunk >= chunkCount || nextChunk < written + window; });
                if (quit || nextChunk >= chunkCount) return;
                k = nextChunk++;
            }
            const uint64_t first = k * chunkSize, count = std::min(chunkSize, games - first);
            ModeStats stats;
            std::string lines, error;
            uint64_t played = 0;
            try {
                if (engine == Engine::Rules) {
                    played = playOnRules(mode, first, count, seed, trace != nullptr, stats, lines);
                } else {
                    if (!session) {
                        session = std::make_unique<GameSession>(mode.screen, seed, first, speed);
                        if (trace) recorder = std::make_unique<TraceRecorder>(session->match(), mode.name);
                    }
                    // The stop request is looked at between games only, so a game is either
                    // counted whole or not at all.
                    for (uint64_t i = first; i < first + count && !stopRequested(); ++i, ++played) {
                        if (recorder) recorder->begin(i, seed);
                        tally(stats, session->play(i, recorder.get()));
                        if (recorder) recorder->finish(lines);
                    }
                }
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program, so its text travels in the
                // slot and is thrown again after the join. The session goes too, since its screen
                // may be stuck in the middle of a game; a next chunk would build a new one.
                error = e.what();
                session.reset();
            }
            std::lock_guard lock(mutex);
            Chunk& c = slots[size_t(k % window)];
            c.count = played;
            c.stats = stats;
            c.trace = std::move(lines);
            c.error = std::move(error);
            c.done = true;
            chunkDone.notify_all();
            if (oneChunk) return;
        }
    };
    std::vector<std::thread> threads;
#ifndef __EMSCRIPTEN__
    for (uint64_t j = 0; j < workers; ++j) threads.emplace_back(work, false);
#endif

    ModeStats total;
    // From here to the join, total belongs to the calling thread alone, so maybeDraw can read it
    // without the lock.
    std::string firstError;
    auto lastDraw = start;
    bool drawn = false;
    auto maybeDraw = [&] {
        const auto now = Clock::now();
        // Runs shorter than a second show no progress line, and longer ones redraw at most ten
        // times a second.
        if (progress && now - start > std::chrono::seconds(1) &&
            now - lastDraw > std::chrono::milliseconds(100)) {
            drawProgress(total.games, games, mode.name, std::chrono::duration<double>(now - start).count());
            lastDraw = now;
            drawn = true;
        }
    };
    for (uint64_t k = 0; k < chunkCount && total.complete; ++k) {
        Chunk& c = slots[size_t(k % window)];
#ifdef __EMSCRIPTEN__
        work(true);  // the browser build has no threads: each chunk is played when it is due
#endif
        // The wait ends every 100 ms so the time left keeps moving while a long chunk is played. A
        // later chunk that is done first stays in its slot until its turn.
        std::unique_lock lock(mutex);
        while (!chunkDone.wait_for(lock, std::chrono::milliseconds(100), [&] { return c.done; })) maybeDraw();
        add(total, c.stats);
        if (!c.error.empty() && firstError.empty()) firstError = c.error;
        std::string lines = std::move(c.trace);
        c.trace = {};
        // Has to be read before written moves on, because a worker may then refill this slot with
        // chunk k + window.
        const bool partial = c.count < std::min(chunkSize, games - k * chunkSize);
        c.done = false;
        ++written;
        roomFreed.notify_all();
        lock.unlock();
        // Written with the lock released, so a slow reader of the trace does not hold up workers
        // storing their results.
        if (trace) *trace << lines;
        // Chunks after this one are not counted, so the total covers an unbroken run of games from
        // 0.
        if (partial || stopRequested() || (trace && !*trace) || !firstError.empty()) total.complete = false;
        maybeDraw();
    }
    {
        std::lock_guard lock(mutex);
        // Frees workers waiting for room, without which the join would hang. One in the middle of
        // a chunk still ends it first, or stops at the next game on a stop request.
        quit = true;
        roomFreed.notify_all();
    }
    for (auto& t : threads) t.join();
    // Every line out of the way before the summary, so a failed trace has none.
    if (trace && !trace->flush()) total.complete = false;
    // Drawn once more to show the final count, then the line is ended, as the progress line itself
    // has no newline.
    if (drawn) {
        drawProgress(total.games, games, mode.name,
                     std::chrono::duration<double>(Clock::now() - start).count());
        std::fputc('\n', stderr);
    }
    // Thrown only after the join: destroying a thread that is still joinable terminates the
    // program.
    if (!firstError.empty()) throw std::runtime_error(firstError);
    total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return total;
}

namespace {
void printSummary(std::ostream& out, const ModeInfo& info, const ModeStats& s) {
    const char* mode = info.name;
    const std::string sweep = info.sweepWords();
    // At least 1, so a run of zero games prints means of 0.00.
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

// Returns 0 when all modes are complete, 2 when the trace cannot be opened, 1 for a later failure
// and stoppedStatus() after a stop signal.
int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    std::unique_ptr<OutputFile> file;
    if (!o.trace.empty()) {
        std::string why;
        file = OutputFile::open(o.trace, why);
        if (!file) {
            err << "pelvaro simulate: cannot write trace file '" << o.trace << "': " << why << '\n';
            // Opening a FIFO can wait for a reader, and a stop signal breaks that wait, so a
            // failed open may really be a stop.
            return stopRequested() ? stoppedStatus() : 2;
        }
    }
    std::ostream* trace = file ? &file->stream() : nullptr;
    // The trace has standard output to itself; the summaries go to standard error then.
    std::ostream& report = file && file->isStandardOutput() ? err : out;
    // A drawn seed is shown before the first game, so even a run that never ends can be repeated.
    if (o.announceSeed) err << "pelvaro simulate: seed " << o.seed << '\n' << std::flush;
    std::vector<std::pair<const ModeInfo*, uint64_t>> done;  // games finished per mode
    try {
        for (const ModeInfo* mode : o.modes) {
            const ModeStats s =
                simulateMode(*mode, o.engine, o.speed, o.games, o.seed, o.jobs, trace, o.progress);
            // Noted before the check for completeness, so the stop message also counts the games
            // of the mode that was cut short.
            done.emplace_back(mode, s.games);
            if (!s.complete) break;
            printSummary(report, *mode, s);
        }
    } catch (const std::exception& e) {
        err << "pelvaro simulate: " << e.what() << '\n';
        // Returning without a commit destroys the file object, which removes the temporary and
        // leaves the old trace as it was.
        return 1;
    }
    // Has to come before the write error check: a stop makes pending trace writes fail with EINTR,
    // which would otherwise be reported as a broken trace file.
    if (stopRequested()) {
        uint64_t games = 0;
        std::string perMode;
        for (const auto& [mode, n] : done) {
            games += n;
            perMode += (perMode.empty() ? "" : ", ") + std::string(mode->name) + " " + std::to_string(n);
        }
        err << "pelvaro simulate: stopped by " << stopSignalName() << " after " << games << " games ("
            << perMode << "), seed " << o.seed
            << (file && !file->temporaryPath().empty() ? "; trace file not written" : "") << '\n';
        return stoppedStatus();
    }
    // With no stop and no exception, a mode is left incomplete only by a failed trace, and this
    // names the first write error.
    if (file && !file->writeError().empty()) {
        err << "pelvaro simulate: cannot write trace file '" << o.trace << "': " << file->writeError()
            << '\n';
        return 1;
    }
    if (file) {
        std::string why;
        if (!file->commit(why)) {
            err << "pelvaro simulate: cannot write trace file '" << o.trace << "': " << why << '\n';
            return 1;
        }
    }
    // Printed after the commit, so the seed line in the report means the trace is in place too.
    report << "seed " << o.seed << '\n';
    return 0;
}

}  // namespace pelvaro
