#include "engine/util/clock.h"

#include <chrono>
#include <cstdint>

namespace util {
namespace {

using Counter = std::chrono::steady_clock;

// The counter's tick length is a property of the type here, so unlike a queried
// hardware frequency it is right from the first reading on.
constexpr double kSecondsPerTick =
    static_cast<double>(Counter::period::num) / static_cast<double>(Counter::period::den);

int64_t ReadCounter() { return static_cast<int64_t>(Counter::now().time_since_epoch().count()); }

}  // namespace

double ClockSeconds() {
  // The first reading becomes the base; the counter is monotonic, so a reading
  // never falls below it.
  static const int64_t base = ReadCounter();
  return static_cast<double>(ReadCounter() - base) * kSecondsPerTick;
}

float GetTimeSeconds() { return static_cast<float>(ClockSeconds()); }

}  // namespace util
