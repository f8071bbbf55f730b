#include "sdl/url_opener.hpp"

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;
#else
#include <SDL.h>
#endif

namespace pelvaro {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// Openers that had not finished when we stopped waiting; reaped on a later call.
std::vector<pid_t> g_pending;

void reapPending() {
    for (size_t i = 0; i < g_pending.size();) {
        int status = 0;
        if (waitpid(g_pending[i], &status, WNOHANG) != 0) {
            g_pending[i] = g_pending.back();
            g_pending.pop_back();
        } else {
            ++i;
        }
    }
}
}  // namespace

bool openUrlDirectly(const std::string& uri) {
    reapPending();
    if (geteuid() == 0 || uri.empty() || uri[0] == '-') return false;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Its own complaints would only clutter our terminal; its exit status says enough.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "gio", verb = "open", address = uri;
    char* argv[] = {program.data(), verb.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gio", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    // It returns as soon as the handler has the address; a slow start is not a failure.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_pending.push_back(pid);
    return true;
}
#else
bool openUrlDirectly(const std::string& uri) { return SDL_OpenURL(uri.c_str()) == 0; }
#endif

}  // namespace pelvaro
