// A background scene of 3x3 512-pixel tiles and 2,000 decals of the six
// kinds (plain, spinning, bobbing, scrolling, glowing, panning), loaded from
// a scene file, ticked and drawn every frame on the device, each frame
// presented. Prints the frame rate and the draw calls of a frame.
// bench/bg_scene_vs_love.sh runs it beside the peer, which draws the same
// pictures as rotated, tinted quads with the same motion.
//   bg_scene_bench [--images <folder>] [--frames N] [--folder <folder>]
// With --images it only writes the pictures, for the peer to draw.
// Needs a display (run under xvfb-run).

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "engine/background/bg_scene.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/num/random.h"
#include "engine/res/res_man.h"

namespace {

using glbench::kHeight;
using glbench::kWidth;
constexpr int kDecals = 2000;
constexpr float kStep = 1.0f / 60.0f;

// A 512 x 512 tile of soft bands ("tile.png").
bool WriteTile(const std::string& folder) {
  std::vector<uint32_t> texels(512 * 512);
  for (uint32_t y = 0; y < 512; ++y) {
    for (uint32_t x = 0; x < 512; ++x) {
      const uint32_t g = 120 + ((x + y) / 16 % 2) * 40;
      texels[y * 512 + x] = 0xFF000000u | (60u << 16) | (g << 8) | 50u;
    }
  }
  return gpu::SaveImageFile(folder + "/tile.png", gpu::eImageFileFormat::Png,
                            gpu::TexelView::Packed(texels.data(), 512, 512, false));
}

// Decal i: kind i % 6, placed as on the peer's side, 32 pixels square.
const char* const kKinds[6] = {"decal", "rotdecal", "bobdecal", "uvdecal", "glowdecal", "pandecal"};
const char* const kImages[6] = {"disc.png", "disc.png", "disc.png", "square.png", "disc.png", "square.png"};

bool WriteScene(const std::string& path, const std::string& folder) {
  std::ofstream out(path);
  const double w = kWidth, h = kHeight;
  out << "BGScene = { Info = { Width = 3, Height = 3, TileSize = { " << 512 / w << ", " << 512 / h
      << " }, OrigWidth = " << kWidth << ", OrigHeight = " << kHeight << " },\n BackgroundTiles = {";
  for (int t = 0; t < 9; ++t) out << " { Img = \"" << folder << "/tile.png\" },";
  out << " },\n Background = {\n";
  for (int i = 0; i < kDecals; ++i) {
    const int k = i % 6;
    const double x = (i * 37) % (kWidth - 32), y = (i * 11) % (kHeight - 32);
    // Speeds in screens per second: spin 30 degrees/s, bob, scroll and pan.
    const char* dir = k == 1 ? "{ 0.1, 0 }" : k == 2 ? "{ 0, 0.05 }" : k == 3 ? "{ 0.1, 0 }" : k == 5 ? "{ 0.05, 0 }"
                                                                                                : "{ 0, 0 }";
    out << "  { Type = \"" << kKinds[k] << "\", SpriteImg = \"" << folder << "/" << kImages[k] << "\", Pos = { "
        << x / w << ", " << y / h << " }, Size = { " << 32 / w << ", " << 32 / h << " }, Dir = " << dir
        << ", Alpha = 0.9 },\n";
  }
  out << " } }\n";
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "/tmp/kl3_bg_scene_bench";
  std::string images;
  int frames = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--folder") folder = argv[i + 1];
    if (key == "--images") images = argv[i + 1];
  }
  if (!images.empty()) return glbench::WriteImages(images) && WriteTile(images) ? 0 : 1;
  if (!glbench::WriteImages(folder) || !WriteTile(folder) || !WriteScene(folder + "/scene.lua", folder)) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("bg_scene_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  gameflow::ScreenScale::Instance().SetReferenceSize(kWidth, kHeight);
  {
    num::Random::Instance().Seed(5);
    background::BGScene scene;
    if (!scene.Load(folder + "/scene.lua") ||
        scene.GetFrontElements().size() + scene.GetBackElements().size() != size_t{kDecals}) {
      std::fprintf(stderr, "bg_scene_bench: the scene file did not load\n");
      return 1;
    }
    int32_t calls = 0;
    auto frame = [&] {
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      const int32_t before = graphics->GetDrawCallCount();
      scene.Tick(kStep);
      scene.Render(1.0f);
      scene.RenderFront(1.0f);
      calls = graphics->GetDrawCallCount() - before;
      graphics->EndScene();
      graphics->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ours: %.1f frames per second, %d draw calls per frame, 9 tiles and %d decals\n", frames / seconds,
                calls, kDecals);
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
