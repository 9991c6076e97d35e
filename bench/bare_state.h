#pragma once
// What the data-file benchmarks share: a log that writes nothing, and the
// yardstick of running a file in a bare state of the patched interpreter.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_common.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"

namespace kl3bench {

// Neither side logs (QuietLog): the bare state has nothing to log with.
inline void RunInBareStates(benchmark::State& state, const std::string& path) {
  QuietLog();
  for (auto _ : state) {
    LuaPlus::LuaState::SetDefaultAllocator(nullptr, nullptr);
    LuaPlus::LuaState* L = LuaPlus::LuaState::Create(false);
    if (L->DoFile(path.c_str(), LuaPlus::eChunkSource::Game) != 0) state.SkipWithError("the file did not run");
    LuaPlus::LuaState::Destroy(L);
  }
}

}  // namespace kl3bench
