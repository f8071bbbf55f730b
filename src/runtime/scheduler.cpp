/*
 * Keeps timed steps in a heap ordered by due time, then by order of scheduling. schedule pushes a
 * step, pop takes the front one, and pending lists the queue without changing it. The three share
 * runsLater, which keeps the earliest step at the front.
 */
#include "runtime/scheduler.hpp"

#include <algorithm>

namespace pelvaro {

namespace {
// std::push_heap builds a max-heap, so "less" means "runs later".
bool runsLater(const Scheduler::Entry& a, const Scheduler::Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::schedule(const char* name, double due, std::function<void()> run, size_t screenLoad) {
    heap_.push_back(Entry{due, seq_++, name, std::move(run), screenLoad});
    std::push_heap(heap_.begin(), heap_.end(), runsLater);
}

Scheduler::Entry Scheduler::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), runsLater);
    Entry e = std::move(heap_.back());
    heap_.pop_back();
    return e;
}

std::vector<Scheduler::Pending> Scheduler::pending() const {
    std::vector<Entry const*> order;
    for (const Entry& e : heap_) order.push_back(&e);
    // The arguments are swapped, so the earliest step sorts first.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return runsLater(*b, *a); });
    std::vector<Pending> out;
    for (const Entry* e : order) out.push_back({e->name, e->due});
    return out;
}

}  // namespace pelvaro
