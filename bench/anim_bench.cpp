// Per-call costs on animation paths: a float range draw against the standard engine and
// distribution, easing curves against one sine call, and a position by distance on a
// 100-point spline with its lengths cached.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/math/ease.h"
#include "engine/math/spline2d.h"
#include "engine/num/random.h"

namespace {

// Parameters spread over 0..1 so every branch of a curve is taken, read without a
// dependency from one call to the next.
struct Params {
  float t[256];
  Params() {
    for (int i = 0; i < 256; ++i) t[i] = std::fmod(i * 0.3819660f, 1.0f);
  }
};
const Params kParams;

void BM_RangeFloat(benchmark::State& state) {
  num::Random r;
  r.Seed(4357);
  for (auto _ : state) benchmark::DoNotOptimize(r.RangeFloat(-2.0f, 3.0f));
}
BENCHMARK(BM_RangeFloat);

void BM_StdUniformFloat(benchmark::State& state) {
  std::mt19937 engine(4357);
  std::uniform_real_distribution<float> dist(-2.0f, 3.0f);
  for (auto _ : state) benchmark::DoNotOptimize(dist(engine));
}
BENCHMARK(BM_StdUniformFloat);

void BM_EvaluateEase(benchmark::State& state) {
  const uint32_t type = static_cast<uint32_t>(state.range(0));
  const uint32_t ease = type | math::EaseMode::InOut;
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(math::EvaluateEase(ease, kParams.t[i++ & 255], 1.70158f, 0.0f));
  state.SetLabel(math::GetEaseName(type));
}
BENCHMARK(BM_EvaluateEase)->DenseRange(0, 10);

void BM_StdSin(benchmark::State& state) {
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::sin(kParams.t[i++ & 255] * 1.5707964f));
}
BENCHMARK(BM_StdSin);

void FillSpline(math::SplineCache2D& spline) {
  for (int i = 0; i < 100; ++i) spline.AddPoint(math::Vec2(i * 0.05f, 0.3f * std::sin(i * 0.7f)));
  spline.GetLength();
}

// Distances spread over the whole curve: the walk over the cached lengths averages half
// the segments.
void BM_SplinePointAtDistance(benchmark::State& state) {
  math::SplineCache2D spline(0.001f, 500);
  FillSpline(spline);
  const float length = spline.GetLength();
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(spline.GetPointAtDistance(kParams.t[i++ & 255] * length));
}
BENCHMARK(BM_SplinePointAtDistance);

// Near the far end, where every cached length is visited.
void BM_SplinePointAtDistanceLastSegment(benchmark::State& state) {
  math::SplineCache2D spline(0.001f, 500);
  FillSpline(spline);
  const float d = spline.GetLength() * 0.999f;
  for (auto _ : state) benchmark::DoNotOptimize(spline.GetPointAtDistance(d));
}
BENCHMARK(BM_SplinePointAtDistanceLastSegment);

}  // namespace

BENCHMARK_MAIN();
