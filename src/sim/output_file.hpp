#pragma once
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace pelvaro {

// A stream buffer over a file descriptor that checks every write and keeps the first error.
class FdStreamBuf : public std::streambuf {
  public:
    explicit FdStreamBuf(int fd, size_t bufferSize = 1 << 16);
    ~FdStreamBuf() override;
    FdStreamBuf(const FdStreamBuf&) = delete;
    FdStreamBuf& operator=(const FdStreamBuf&) = delete;
    // errno of the first failed write, 0 while none failed.
    int error() const { return error_; }

  protected:
    int overflow(int c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

  private:
    bool drain();
    bool writeAll(const char* p, size_t n);
    int fd_;
    int error_ = 0;
    bool mayBlock_ = false;  // not a regular file: a write can wait on a reader
    std::vector<char> buffer_;
};

// Where a command's output file goes, without ever destroying what the path named before:
//   "-"                       standard output;
//   a device, a FIFO, a socket, or a path through /proc (/dev/stdout, /dev/fd/N)
//                             written directly, as any Unix tool would;
//   a regular file, or none   written to a temporary file beside it (symlinks followed) and
//                             renamed over it only once every byte is written and synced; the
//                             replaced file's mode, and owner where allowed, carry over.
class OutputFile {
  public:
    // Empty, with `error` saying why, when it cannot be opened.
    static std::unique_ptr<OutputFile> open(const std::string& path, std::string& error);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream() { return stream_; }
    // Whether it is the same file as standard output (then nothing else should go there).
    bool isStandardOutput() const { return sharesStdout_; }
    // The temporary file, empty when writing directly.
    const std::string& temporaryPath() const { return temporary_; }
    // Flushes, syncs and closes, then renames a temporary over the target. False with `error`
    // when any step failed; the temporary is gone then and the target is as it was.
    bool commit(std::string& error);
    // Removes a temporary, leaving the target as it was.
    void discard();
    // The error of the first failed write, "" while none failed.
    std::string writeError() const;

  private:
    OutputFile(int fd, bool owned);
    int fd_;
    bool owned_;
    bool sharesStdout_ = false;
    std::string target_, temporary_;
    FdStreamBuf buffer_;
    std::ostream stream_;
};

}  // namespace pelvaro
