// 20 particle systems of 500 particles each, all alive from the start and
// kept near full: every frame each system emits what its rate gives, moves
// its particles under a pull, ages their sizes and colours and draws them
// on the device, and the frame is presented. Prints the frame rate, the
// draw calls of a frame and the average live count. bench/particle_vs_love.sh
// runs it beside the peer, which draws the same counts with the same picture.
//   particle_bench [--images <folder>] [--frames N] [--folder <folder>]
// With --images it only writes the picture, for the peer to draw.
// Needs a display (run under xvfb-run).

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "engine/res/res_man.h"

namespace {

using glbench::kHeight;
using glbench::kWidth;
constexpr int kSystems = 20;
constexpr int kPerSystem = 500;
constexpr float kStep = 1.0f / 60.0f;

// The peer's settings in pixels, here as fractions of the screen: lives of
// 1.5..2.5 s at 333 births a second keep a pool of 500 full; 8 x 8-pixel
// discs shrinking to 3.2 (a particle is drawn along its heading with its
// length in screen fractions, which the screen's two scales stretch by
// heading: a length of 8 / sqrt(w h) gives 6..10.7 pixels, 8 around the
// mean, as the peer's turned picture is), births within 40 pixels of the centre, speeds up to
// 56 px/s on each axis and a downward pull of 40 px/s^2; gold fading to a
// clear red.
bool WriteSystem(const std::string& path, const std::string& image) {
  std::ofstream out(path);
  const double w = kWidth, h = kHeight, l = std::sqrt(w * h);
  out << "Part2D = { { Image = \"" << image << "\", MaxC = " << kPerSystem << ", GenRate = " << 1.0 / 333.0
      << ", Lifespan = { 1.5, 2.5 }, LockRect = 0,"
      << " FuzzyBirth = { " << 40 / w << ", " << 40 / h << " },"
      << " SizeFromMin = { " << 8 / w << ", " << 8 / l << " }, SizeFromMax = { " << 8 / w << ", " << 8 / l << " },"
      << " SizeToMin = { " << 3.2 / w << ", " << 3.2 / l << " }, SizeToMax = { " << 3.2 / w << ", " << 3.2 / l
      << " }, MinSpeed = { " << -56 / w << ", " << -56 / h << " }, MaxSpeed = { " << 56 / w << ", " << 56 / h
      << " }, Color = { { 1, 0.8, 0.3, 1 }, { 1, 0.3, 0.1, 0 } },"
      << " Forces = { { Type = \"linear\", Force = { 0, " << 40 / h << " } } } } }\n";
  return bool(out);
}

// System s's centre in pixels: five across, four down, as on the peer's side.
void Place(int s, float* x, float* y) {
  *x = 143.0f + float(s % 5) * 270.0f;
  *y = 96.0f + float(s / 5) * 192.0f;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "/tmp/kl3_particle_bench";
  std::string images;
  int frames = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--folder") folder = argv[i + 1];
    if (key == "--images") images = argv[i + 1];
  }
  if (!images.empty()) return glbench::WriteImages(images) ? 0 : 1;
  if (!glbench::WriteImages(folder) || !WriteSystem(folder + "/sparks.p2d", folder + "/disc.png")) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("particle_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  {
    num::Random::Instance().Seed(11);
    std::vector<std::unique_ptr<part2d::Part2D>> systems;
    for (int s = 0; s < kSystems; ++s) {
      auto sys = std::make_unique<part2d::Part2D>();
      if (!sys->Load(folder + "/sparks.p2d") || sys->GroupCount() != 1 || sys->GetGroup(0)->m_MaxC != kPerSystem) {
        std::fprintf(stderr, "particle_bench: the particle file did not load\n");
        return 1;
      }
      float x, y;
      Place(s, &x, &y);
      sys->m_Origin = math::Vec2(x / kWidth, y / kHeight);
      // Full from the start, as the peer's first burst fills its pool.
      for (int n = 0; n < kPerSystem; ++n) sys->SpawnFirst(sys->m_Origin);
      systems.push_back(std::move(sys));
    }
    int32_t calls = 0;
    double live = 0.0;
    auto frame = [&] {
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      const int32_t before = graphics->GetDrawCallCount();
      for (auto& sys : systems) {
        sys->Emit(kStep, sys->m_Origin, math::Vec2(), true);
        sys->Update(kStep);
        sys->Render(math::Vec2(0.0f, 0.0f), 1.0f);
        live += sys->GetGroup(0)->m_Live;
      }
      calls = graphics->GetDrawCallCount() - before;
      graphics->EndScene();
      graphics->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up
    live = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ours: %.1f frames per second, %d draw calls per frame, %.0f live particles on average in %d systems\n",
                frames / seconds, calls, live / frames, kSystems);
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
