#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pelvaro {

// Named timed steps. Due steps run in due-time order, ties in the order they were scheduled;
// a step is never cancelled, but clear() drops every step of a screen that ends.
class Scheduler {
  public:
    struct Entry {
        double due;
        uint64_t seq;
        const char* name;
        std::function<void()> run;
        size_t screenLoad = 0;  // the screen load it was scheduled on (Runtime::screenLoads)
    };
    struct Pending {
        std::string name;
        double due;
    };

    void schedule(const char* name, double due, std::function<void()> run, size_t screenLoad = 0);
    bool empty() const { return heap_.empty(); }
    double nextDue() const {
        return heap_.empty() ? std::numeric_limits<double>::infinity() : heap_.front().due;
    }
    // Removes and returns the earliest step; call only when not empty.
    Entry pop();
    void clear() { heap_.clear(); }
    // The queue in running order, for tests and failure messages.
    std::vector<Pending> pending() const;
    size_t size() const { return heap_.size(); }

  private:
    std::vector<Entry> heap_;
    uint64_t seq_ = 0;
};

}  // namespace pelvaro
