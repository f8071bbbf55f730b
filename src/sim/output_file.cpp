#include "sim/output_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sim/stop_signal.hpp"

namespace pelvaro {

namespace fs = std::filesystem;

FdStreamBuf::FdStreamBuf(int fd, size_t bufferSize) : fd_(fd), buffer_(std::max<size_t>(1, bufferSize)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    struct stat st;
    mayBlock_ = fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
}

FdStreamBuf::~FdStreamBuf() = default;

bool FdStreamBuf::writeAll(const char* p, size_t n) {
    while (n > 0 && !error_) {
        if (stopRequested()) {
            error_ = EINTR;
            break;
        }
        size_t most = n;
        if (mayBlock_) {
            // A pipe or terminal with a slow reader could hold a write forever, deaf to a stop
            // request that came just before it: wait for room in short polls, then write no
            // more than a pipe takes at once.
            pollfd want{fd_, POLLOUT, 0};
            const int ready = ::poll(&want, 1, 100);
            if (ready < 0 && errno != EINTR) error_ = errno;
            if (ready <= 0) continue;
            most = std::min<size_t>(n, PIPE_BUF);
        }
        const ssize_t w = ::write(fd_, p, most);
        if (w < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        p += w;
        n -= size_t(w);
    }
    return error_ == 0;
}

bool FdStreamBuf::drain() {
    const size_t n = size_t(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return n == 0 || writeAll(buffer_.data(), n);
}

int FdStreamBuf::overflow(int c) {
    if (!drain()) return traits_type::eof();
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    *pptr() = char(c);
    pbump(1);
    return c;
}

int FdStreamBuf::sync() { return drain() ? 0 : -1; }

std::streamsize FdStreamBuf::xsputn(const char* s, std::streamsize n) {
    if (error_) return 0;
    const size_t room = size_t(epptr() - pptr());
    if (size_t(n) <= room) {
        std::memcpy(pptr(), s, size_t(n));
        pbump(int(n));
        return n;
    }
    // Too big for what is left: send the buffer, then the rest straight through.
    if (!drain() || !writeAll(s, size_t(n))) return 0;
    return n;
}

namespace {

std::string errorText(int err) { return std::strerror(err); }

// Follows a chain of symbolic links to the path they end at (which need not exist). Sets
// `special` when the chain passes through /proc, as /dev/stdout and /dev/fd/N do: those name
// an open file of the process, whatever kind of file it is.
fs::path followLinks(fs::path p, bool& special) {
    auto isSpecial = [](const fs::path& q) {
        return fs::absolute(q).lexically_normal().string().rfind("/proc/", 0) == 0;
    };
    special = isSpecial(p);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
        special = special || isSpecial(p);
    }
    return p;
}

bool sameFile(int fd, int other) {
    struct stat a, b;
    return fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

OutputFile::OutputFile(int fd, bool owned) : fd_(fd), owned_(owned), buffer_(fd), stream_(&buffer_) {}

OutputFile::~OutputFile() { discard(); }

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::string& error) {
    if (path == "-") {
        std::unique_ptr<OutputFile> f(new OutputFile(STDOUT_FILENO, false));
        f->sharesStdout_ = true;
        return f;
    }
    bool special = false;
    const fs::path target = followLinks(path, special);
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = "is a directory";
        return nullptr;
    }
    if (special || (exists && !S_ISREG(st.st_mode))) {
        // The original path, so /dev/stdout reaches this process's own standard output.
        int fd;
        do fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR && !stopRequested());
        if (fd < 0) {
            error = errorText(errno);
            return nullptr;
        }
        if (sameFile(fd, STDOUT_FILENO)) {
            // Standard output itself, at its own offset (it may be a file opened to append).
            ::close(fd);
            std::unique_ptr<OutputFile> f(new OutputFile(STDOUT_FILENO, false));
            f->sharesStdout_ = true;
            return f;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(fd, true));
    }

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = errorText(errno);
        return nullptr;
    }
    // mkstemp makes the file private; give it what the file it replaces had, or what a newly
    // created file gets.
    if (exists) {
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only the owner is lost where we may not give it; the mode stays.
        }
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    std::unique_ptr<OutputFile> f(new OutputFile(fd, true));
    f->target_ = target.string();
    f->temporary_ = name;
    setStopCleanupPath(name);
    return f;
}

std::string OutputFile::writeError() const { return buffer_.error() ? errorText(buffer_.error()) : ""; }

bool OutputFile::commit(std::string& error) {
    bool ok = stream_.flush().good() && buffer_.error() == 0;
    int err = buffer_.error();
    if (ok && !temporary_.empty() && fsync(fd_) != 0) ok = false, err = errno;
    if (owned_) {
        if (::close(fd_) != 0 && ok) ok = false, err = errno;
        owned_ = false;
    }
    fd_ = -1;
    if (ok && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        ok = false, err = errno;
    if (!ok) {
        error = errorText(err ? err : EIO);
        discard();
        return false;
    }
    temporary_.clear();
    setStopCleanupPath("");
    return true;
}

void OutputFile::discard() {
    if (owned_ && fd_ >= 0) ::close(fd_);
    owned_ = false;
    fd_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        setStopCleanupPath("");
    }
}

}  // namespace pelvaro
