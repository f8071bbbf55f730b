// Runs the real program in a child process, for the tests of its command line.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace program {

namespace fs = std::filesystem;

// The sanitizers slow the program several times and hold freed memory in quarantine.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
// Under the sanitizers freed memory sits in quarantine, so a process's size says little.
constexpr bool kMemoryMeasurable = !kSanitized;

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the child's standard output goes.
enum class Stdout { File, Full, ClosedPipe };

// Starts the program with `args` and the environment changed by `env` ("NAME=value" sets,
// "NAME" unsets); standard error goes to dir/stderr, standard output to dir/stdout unless
// `to` says otherwise.
inline pid_t start(const std::vector<std::string>& args, const fs::path& dir,
                   const std::vector<std::string>& env = {}, Stdout to = Stdout::File) {
    const fs::path outPath = dir / "stdout", errPath = dir / "stderr";
    int pipeFds[2] = {-1, -1};
    if (to == Stdout::ClosedPipe && pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        int out = -1;
        if (to == Stdout::File) out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (to == Stdout::Full) out = open("/dev/full", O_WRONLY);
        if (to == Stdout::ClosedPipe) {
            close(pipeFds[0]);  // nobody will ever read
            out = pipeFds[1];
            signal(SIGPIPE, SIG_IGN);  // survives exec: writes fail with EPIPE instead
        }
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const std::string& e : env) {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(const_cast<char*>(e.c_str()));
        }
        std::vector<char*> argv{const_cast<char*>(PELVARO_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(60);  // a program that hangs fails the test instead of stalling it
        execv(PELVARO_BINARY, argv.data());
        _exit(127);
    }
    if (to == Stdout::ClosedPipe) {
        close(pipeFds[0]);
        close(pipeFds[1]);
    }
    return pid;
}

inline Outcome finish(pid_t pid, const fs::path& dir) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    return {WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(dir / "stdout"), slurp(dir / "stderr")};
}

inline Outcome run(const std::vector<std::string>& args, const fs::path& dir,
                   const std::vector<std::string>& env = {}, Stdout to = Stdout::File) {
    return finish(start(args, dir, env, to), dir);
}

// A fresh empty folder for one test.
inline fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("pelvaro-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace program
