#include "sdl/window.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "match/match_controller.hpp"
#include "match/mode_table.hpp"
#include "sdl/game_over_line.hpp"
#include "sdl/game_records.hpp"
#include "sdl/session.hpp"
#include "sim/autoplay.hpp"
#include "sim/stop_signal.hpp"

namespace pelvaro {

namespace {
using Clock = std::chrono::steady_clock;
// Taken while the program loads, before main(): start-up is measured from here.
const Clock::time_point kProcessStart = Clock::now();

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double cpuMs() { return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }

// Draws the busiest table many times and reports start-up and per-frame CPU time.
int runBenchmark(const WindowOptions& o) {
    preferOffscreenDriver();
    SessionOptions so;
    so.width = o.width;
    so.height = o.height;
    so.seed = o.seed.value_or(7);
    so.software = true;
    so.hidden = true;
    so.smoothTurns = false;
    std::string error;
    auto session = Session::open(so, error);
    if (!session) {
        std::fprintf(stderr, "pelvaro: %s\n", error.c_str());
        return 1;
    }
    session->advance(0);
    session->draw();
    session->present();
    const double startup = msSince(kProcessStart);
    const auto warmStart = Clock::now();
    session->art().prewarm();
    const double prewarm = msSince(warmStart);

    // The second deal in flight: 52 face-down copies on the table (20 of them already gone
    // past the seats), with the human's whole hand in his row.
    Runtime& rt = session->runtime();
    rt.loadScreen(modeOfScreen(o.startScreen) ? o.startScreen : modeInfo(ModeId::DoubleSir).screen);
    auto* match = rt.find<MatchController>();
    Autoplay autoplay(*match);
    double dealt = -1;
    for (int i = 0; i < 60 * 600 && (dealt < 0 || rt.now() < dealt + 0.6) && !stopRequested(); ++i) {
        autoplay.act();
        session->advance(1.0f / 60);
        if (dealt < 0 && match->dealingCards().size() >= 52) dealt = rt.now();
    }
    for (ObjectHandle c : match->seatCards(0))
        if (rt.scene.at(c).parent != match->table().userCardHolderPanel)
            rt.scene.setParent(c, match->table().userCardHolderPanel, false);

    // One frame first paints the table's texts and plates; the rest show the steady cost.
    const double w0 = cpuMs();
    session->draw();
    session->present();
    const double firstTable = cpuMs() - w0;
    std::vector<double> cpu;
    cpu.reserve(size_t(o.benchFrames));
    for (int i = 0; i < o.benchFrames && !stopRequested(); ++i) {
        const double t0 = cpuMs();
        session->advance(0);  // time stands still, so every frame draws the same busy table
        session->draw();
        session->present();
        cpu.push_back(cpuMs() - t0);
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("start-up to first frame: %.1f ms (then %.1f ms to paint the rest of the art)\n", startup,
                prewarm);
    if (!cpu.empty())
        std::printf(
            "busiest table, %zu frames (%zu cards in flight, %zu in the row, software renderer): "
            "CPU per frame median %.2f ms, max %.2f ms (its first frame, painting the table: %.2f ms)\n",
            cpu.size(), match->dealingCards().size(), match->seatCards(0).size(), cpu[cpu.size() / 2],
            cpu.back(), firstTable);
    if (stopRequested()) {
        std::fprintf(stderr, "pelvaro: stopped by %s after %zu of %d frames\n", stopSignalName(), cpu.size(),
                     o.benchFrames);
        return stoppedStatus();
    }
    return 0;
}
}  // namespace

bool FrameLoop::frame(bool paced) {
    Session& s = session_;
    Runtime& rt = s.runtime();
    const auto frameStart = Clock::now();
    const bool busy = s.moving() || !warm_;
    double waited = 0;
    bool stepDue = false, events = false, running = true;
    SDL_Event e;
    if (!busy && paced) {
        // Nothing moves: sleep until an event or the next timed step.
        const double wait = std::min(s.nextStepIn(), 0.5);
        stepDue = s.nextStepIn() <= wait;
        if (wait > 0.002 && SDL_WaitEventTimeout(&e, int(wait * 1000)) == 1) {
            running = s.handle(e);
            events = true;
        }
        waited = wait;
    }
    while (running && SDL_PollEvent(&e)) {
        running = s.handle(e);
        events = true;
    }
    if (!running) return false;
    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (!paced) stepDue = s.nextStepIn() <= real;
    // A stall does not jump the game; an idle sleep does count, up to the step it waited for.
    s.advance(float(std::clamp(real, 0.0, waited + 0.1)));
    if (afterAdvance) afterAdvance(rt);
    if (rt.quitRequested()) return false;
    // An idle wake-up with no event and no step changed nothing on screen.
    if (busy || events || stepDue || first_) {
        s.draw();
        s.present();
        first_ = false;
        ++drawn_;
    }
    // Paint the rest of the art a little each frame once the first is up, so no later
    // frame waits for a whole pack of cards.
    if (!warm_) warm_ = s.art().prewarm(4);
    // Vsync paces the loop where it works; where it does not (or is absent), hold to 60 Hz.
    const double spent = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    if (paced && busy && spent < 15.0) SDL_Delay(Uint32(16.0 - spent));
    return true;
}

int runWindow(const WindowOptions& o) {
    if (o.benchFrames > 0) return runBenchmark(o);
    SessionOptions so;
    so.width = o.width;
    so.height = o.height;
    so.seed = o.seed;
    so.startScreen = o.startScreen;
    so.smoothTurns = false;  // matters only if the software renderer is all there is
    so.needDisplay = true;
    WindowRecords records(o.dataDir, o.save, o.seed);
    so.screens = records.screens();
    std::string error;
    auto session = Session::open(so, error);
    if (!session) {
        std::fprintf(stderr, "pelvaro: %s\n", error.c_str());
        return 1;
    }
    records.connect(session->platform());
    GameOverLine gameOver;
    FrameLoop loop(*session);
    loop.afterAdvance = [&](Runtime& rt) {
        gameOver.check(rt);
        records.archive->keepSettings(rt.settings);
    };
    while (loop.frame(true)) {
    }
    return 0;
}

}  // namespace pelvaro
