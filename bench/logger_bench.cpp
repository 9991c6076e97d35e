// The cost of a log call at a disabled level, and of an enabled line to the file
// against an fprintf of the same line to a FILE*.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/util/logger.h"

namespace {

const std::string kText(100 - 20, 'x');  // with the location prefix and the tag, about 100 characters

void BM_LogDisabledLevel(benchmark::State& state) {
  util::Logger& l = util::Logger::Instance();
  const int32_t old = l.GetLevelMask(util::MSG_COMMENT);
  l.SetLevelMask(util::MSG_COMMENT, 1);
  for (auto _ : state) KL3_LOG(MSG_COMMENT, kText, 42);
  l.SetLevelMask(util::MSG_COMMENT, old);
}
BENCHMARK(BM_LogDisabledLevel);

std::string TempLog(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_LogEnabledToFile(benchmark::State& state) {
  util::Logger& l = util::Logger::Instance();
  l.Init(TempLog("kl3_bench.log"), false);
  for (auto _ : state) KL3_LOG(MSG_COMMENT, kText);
  l.Close();
  std::filesystem::remove(TempLog("kl3_bench.log"));
}
BENCHMARK(BM_LogEnabledToFile);

void BM_FprintfSameLine(benchmark::State& state) {
  std::FILE* f = std::fopen(TempLog("kl3_bench_fprintf.log").c_str(), "w");
  for (auto _ : state) std::fprintf(f, "%s(%i)> %s  [%s]\n", "logger_bench.cpp", 40, kText.c_str(), "MSG_COMMENT");
  std::fclose(f);
  std::filesystem::remove(TempLog("kl3_bench_fprintf.log"));
}
BENCHMARK(BM_FprintfSameLine);

}  // namespace

BENCHMARK_MAIN();
