#pragma once
// The program's clock: seconds since its first reading, from the monotonic counter.

namespace util {

// Seconds since the first call; safe to call from any thread.
double ClockSeconds();
// The same reading, narrowed for callers that keep float times.
float GetTimeSeconds();

}  // namespace util
