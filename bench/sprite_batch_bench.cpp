// 10,000 sprites from two textures a frame, each moved and turned every
// frame, drawn through a sprite batch set on the device, each frame presented. Prints the frame rate and the draw
// calls of a frame. With --images <folder> it only writes the two pictures,
// so that a peer program can draw the very same ones.
//   sprite_batch_bench [--images <folder>] [--frames N] [--folder <folder>]
// Needs a display (run under xvfb-run); bench/sprite_batch_vs_love.sh runs
// it beside the peer.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_batch.h"
#include "engine/ui/ui_sprite.h"

namespace {

using glbench::kHeight;
using glbench::kWidth;
constexpr int kSprites = 10000;
using glbench::kSide;
using glbench::WriteImages;

// Sprite i's centre in pixels and its turn in degrees in frame f: the same
// sequence as the peer's script. Never near zero, so every sprite takes the
// turned path on both sides.
void Place(int i, int f, float* x, float* y, float* degrees) {
  *x = float((i * 37 + f * 2) % (kWidth - 32) + 16);
  *y = float((i * 11 + f) % (kHeight - 32) + 16);
  *degrees = float(1 + (i * 7 + f * 3) % 358);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "/tmp/kl3_sprite_batch_bench";
  std::string imagesOnly;
  int frames = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--images") imagesOnly = argv[i + 1];
    if (key == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--folder") folder = argv[i + 1];
  }
  if (!imagesOnly.empty()) return WriteImages(imagesOnly) ? 0 : 1;
  if (!WriteImages(folder)) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("sprite_batch_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  {
    std::vector<std::unique_ptr<ui::UISprite>> sprites;
    sprites.reserve(kSprites);
    const math::Vec2 size(float(kSide) / kWidth, float(kSide) / kHeight);
    for (int i = 0; i < kSprites; ++i) {
      auto s = std::make_unique<ui::UISprite>();
      s->SetImage(folder + (i % 2 ? "/square.png" : "/disc.png"));
      s->Setup(math::Vec2(0.5f, 0.5f), size, 0.0f, 0xFFFFFFFFu);
      sprites.push_back(std::move(s));
    }
    ui::SpriteBatchSet batches(16);
    uint32_t calls = 0;
    int f = 0;
    auto frame = [&] {
      graphics->BeginScene();
      graphics->SetDefaultRenderStates();
      graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
      calls = 0;
      for (int i = 0; i < kSprites; ++i) {
        ui::UISprite* s = sprites[size_t(i)].get();
        float x, y, degrees;
        Place(i, f, &x, &y, &degrees);
        s->m_Position = math::Vec2(x / kWidth, y / kHeight);
        if (batches.Add(s, degrees)) continue;
        // A full batch goes out and the sprite starts the next one.
        calls += batches.Flush(math::Vec2(0, 0), 1.0f, true);
        batches.Add(s, degrees);
      }
      ++f;
      calls += batches.Flush(math::Vec2(0, 0), 1.0f, true);
      graphics->EndScene();
      graphics->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("ours: %.1f frames per second, %u draw calls per frame, %d sprites\n", frames / seconds, calls,
                kSprites);
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
