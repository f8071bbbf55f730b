#pragma once
#include <functional>

#include "runtime/runtime.hpp"

namespace pelvaro {

// Drives a runtime without a window: the clock jumps straight to the next timed step, and
// 60 Hz frames run only while a frame callback has work.
class HeadlessDriver {
  public:
    explicit HeadlessDriver(Runtime& runtime, float frameTime = 1.0f / 60.0f)
        : rt_(runtime), frameTime_(frameTime) {}

    // Advances until `stop` holds (checked after every step or frame) or `limit` seconds of
    // virtual time have passed, or nothing is left to run. Returns whether `stop` held.
    bool runUntil(const std::function<bool()>& stop, double limit);
    // Advances exactly `seconds` of virtual time.
    void advance(double seconds);
    // One step or one frame; false when nothing is left to run.
    bool tick(double limitTime);

  private:
    Runtime& rt_;
    float frameTime_;
};

}  // namespace pelvaro
