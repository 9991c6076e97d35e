// The fixed cost of a frame and the fill of full-screen layers, each frame
// presented on the device in the game's window:
//   --mode empty     one 4 x 4 sprite a frame
//   --mode parallax  three 2048 x 1024 layers drawn over the whole screen,
//                    each scrolled at its own speed every frame
// Prints the frame rate and the draw calls of a frame. With --images <folder>
// it only writes the pictures, for the peer to draw (bench/frame_cost_vs_love.sh).
//   frame_cost_bench [--mode empty|parallax] [--images <folder>] [--frames N] [--folder <folder>]
// Needs a display (run under xvfb-run).

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr uint32_t kLayerWidth = 2048, kLayerHeight = 1024;
constexpr int kLayers = 3;

// A 4 x 4 white "dot.png" and three layers "layer<n>.png": bands of their own
// colour over clear, so each layer shows through the gaps of the one above.
bool WritePictures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::vector<uint32_t> dot(16, 0xFFFFFFFFu);
  if (!gpu::SaveImageFile(folder + "/dot.png", gpu::eImageFileFormat::Png, gpu::TexelView::Packed(dot.data(), 4, 4, true)))
    return false;
  const uint32_t colours[kLayers] = {0xFF305080u, 0xFF50A040u, 0xFFC08030u};
  std::vector<uint32_t> texels(size_t{kLayerWidth} * kLayerHeight);
  for (int l = 0; l < kLayers; ++l) {
    for (uint32_t y = 0; y < kLayerHeight; ++y) {
      for (uint32_t x = 0; x < kLayerWidth; ++x) {
        const bool solid = l == 0 || ((x / 64 + y / 48 + uint32_t(l)) % 3) != 0;
        texels[size_t{y} * kLayerWidth + x] = solid ? colours[l] : 0x00000000u;
      }
    }
    if (!gpu::SaveImageFile(folder + "/layer" + std::to_string(l) + ".png", gpu::eImageFileFormat::Png,
                            gpu::TexelView::Packed(texels.data(), kLayerWidth, kLayerHeight, true)))
      return false;
  }
  return true;
}

// Layer l's left edge in pixels in frame f: drawn at the screen's height
// (1536 pixels wide), it scrolls left at l + 1 pixels a frame and wraps.
float LayerLeft(int l, int f) {
  const int span = int(kLayerWidth) * kHeight / int(kLayerHeight) - kWidth;
  return -float((f * (l + 1)) % span);
}

}  // namespace

int main(int argc, char** argv) {
  const glbench::PeerArgs args = glbench::ParsePeerArgs(argc, argv, "/tmp/kl3_frame_cost_bench");
  std::string mode = "empty";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--mode") mode = argv[i + 1];
  }
  if (!args.peer.empty()) return WritePictures(args.peer) ? 0 : 1;
  const std::string& folder = args.folder;
  const int frames = args.frames;
  const bool parallax = mode == "parallax";
  if (!parallax && mode != "empty") {
    std::fprintf(stderr, "frame_cost_bench: --mode is empty or parallax\n");
    return 1;
  }
  if (!WritePictures(folder)) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("frame_cost_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  {
    std::vector<std::unique_ptr<ui::UISprite>> sprites;
    if (parallax) {
      const float w = float(kLayerWidth) * float(kHeight) / float(kLayerHeight);
      for (int l = 0; l < kLayers; ++l) {
        auto s = std::make_unique<ui::UISprite>();
        s->SetImage(folder + "/layer" + std::to_string(l) + ".png");
        s->Setup(math::Vec2(0, 0), math::Vec2(w / kWidth, 1.0f), 0.0f, 0xFFFFFFFFu);
        sprites.push_back(std::move(s));
      }
    } else {
      auto s = std::make_unique<ui::UISprite>();
      s->SetImage(folder + "/dot.png");
      s->Setup(math::Vec2(10.0f / kWidth, 10.0f / kHeight), math::Vec2(4.0f / kWidth, 4.0f / kHeight), 0.0f,
               0xFFFFFFFFu);
      sprites.push_back(std::move(s));
    }
    ui::SpriteBatchSet batch(1);
    int f = 0;
    int32_t calls = 0;  // TimeFrames counts them
    const double seconds = glbench::TimeFrames(graphics, frames, [&] {
      for (int l = 0; l < int(sprites.size()); ++l) {
        // Back to front, in order: one batch per layer keeps them so.
        if (parallax) sprites[size_t(l)]->m_Position.x = LayerLeft(l, f) / kWidth;
        batch.Add(sprites[size_t(l)].get(), 0.0f);
        batch.Flush(math::Vec2(0, 0), 1.0f, false);
      }
      ++f;
    }, &calls);
    std::printf("ours: %.1f frames per second, %d draw calls per frame, %s\n", frames / seconds, calls,
                parallax ? "3 layers of 2048 x 1024" : "one 4 x 4 sprite");
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
