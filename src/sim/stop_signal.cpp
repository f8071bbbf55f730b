#include "sim/stop_signal.hpp"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace pelvaro {

namespace {
std::atomic<int> g_signal{0};
// Written only while no signal can look at it in a half-written state: the first signal only
// sets g_signal, and the path is read by the second.
char g_cleanup[4096] = {0};

extern "C" void onStopSignal(int sig) {
    int none = 0;
    if (g_signal.compare_exchange_strong(none, sig)) return;
    if (g_cleanup[0]) unlink(g_cleanup);
    _exit(128 + sig);
}
}  // namespace

void installStopHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write or open returns, so the run can stop
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return g_signal.load(std::memory_order_relaxed) != 0; }

int stopSignal() { return g_signal.load(); }

const char* stopSignalName() {
    switch (g_signal.load()) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

int stoppedStatus() { return 128 + (g_signal.load() ? g_signal.load() : SIGINT); }

void setStopCleanupPath(const std::string& path) {
    g_cleanup[0] = 0;
    if (path.empty() || path.size() >= sizeof g_cleanup) return;
    // The first byte last, so a signal sees either no path or the whole of it.
    std::memcpy(g_cleanup + 1, path.c_str() + 1, path.size() - 1);
    g_cleanup[path.size()] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_cleanup[0] = path[0];
}

void keepStopSignalsFromThisThread() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void clearStopRequest() { g_signal.store(0); }

}  // namespace pelvaro
