/*
 * Moves a runtime's virtual clock by whichever is needed next, a fixed-length frame or a jump to
 * the next due step.
 */
#include "runtime/headless.hpp"

#include <cmath>

namespace pelvaro {

bool HeadlessDriver::tick(double limitTime) {
    if (rt_.needsFrames()) {
        rt_.frame(frameTime_);
        return true;
    }
    if (rt_.steps.empty()) return false;
    const double due = rt_.steps.nextDue();
    // A step due after the limit stays queued and the clock does not move.
    if (due > limitTime) return false;
    rt_.runStepsUntil(due);
    return true;
}

bool HeadlessDriver::runUntil(const std::function<bool()>& stop, double limit) {
    const double end = rt_.now() + limit;
    while (!stop()) {
        if (rt_.now() >= end || rt_.quitRequested()) return false;
        if (!tick(end)) return stop();
    }
    return true;
}

void HeadlessDriver::advance(double seconds) {
    const double end = rt_.now() + seconds;
    while (rt_.now() < end && !rt_.quitRequested()) {
        if (rt_.needsFrames()) {
            // The last frame is cut short so that the clock does not pass the end.
            rt_.frame(float(std::min<double>(frameTime_, end - rt_.now())));
            continue;
        }
        if (rt_.steps.nextDue() > end) break;
        rt_.runStepsUntil(rt_.steps.nextDue());
    }
    if (rt_.now() < end) rt_.runStepsUntil(end);
}

}  // namespace pelvaro
