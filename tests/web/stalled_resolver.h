#pragma once
// A name server that never answers, for names under kStalledDomain: this
// suite's own getaddrinfo takes their lookups and holds each until Release()
// or until kStallSeconds have passed, then fails it. Every other name goes to
// the system's resolver.

#include <chrono>

namespace testweb {

inline constexpr const char* kStalledDomain = ".stalled.test";
inline constexpr std::chrono::seconds kStallSeconds{5};

struct StalledResolver {
  // Lookups of stalled names begun since the process started.
  static int Started();
  // Lets every held lookup fail at once.
  static void Release();
};

}  // namespace testweb
