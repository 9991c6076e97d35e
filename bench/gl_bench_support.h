#pragma once
// Shared by the benchmarks that draw on the device beside the peer engine:
// the two 32 x 32 pictures both sides draw, and the device on a shown window.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/platform/system/toolkit_window.h"
#include "engine/render/dx9/dx9_graphics.h"

namespace glbench {

// The options every peer-compared benchmark takes: "--peer <folder>" writes
// the peer's data and stops, "--frames <n>" and "--folder <scratch>".
struct PeerArgs {
  std::string folder;
  std::string peer;
  int frames = 600;
};
inline PeerArgs ParsePeerArgs(int argc, char** argv, std::string folder) {
  PeerArgs args;
  args.folder = std::move(folder);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--peer") args.peer = argv[i + 1];
    if (key == "--frames") args.frames = std::max(1, std::atoi(argv[i + 1]));
    if (key == "--folder") args.folder = argv[i + 1];
  }
  return args;
}


constexpr uint32_t kSide = 32;

// The game's own window size, which the peer's windows match.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;

// A soft disc on clear ("disc.png") and a bordered square ("square.png").
inline bool WriteImages(const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::vector<uint32_t> disc(kSide * kSide), square(kSide * kSide);
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      const float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
      disc[y * kSide + x] = dx * dx + dy * dy < 225.0f ? 0xFFE04040u : 0x00000000u;
      const bool border = x < 3 || y < 3 || x >= kSide - 3 || y >= kSide - 3;
      square[y * kSide + x] = border ? 0xFF202060u : 0xFF40A0E0u;
    }
  }
  return gpu::SaveImageFile(folder + "/disc.png", gpu::eImageFileFormat::Png,
                            gpu::TexelView::Packed(disc.data(), kSide, kSide, true)) &&
         gpu::SaveImageFile(folder + "/square.png", gpu::eImageFileFormat::Png,
                            gpu::TexelView::Packed(square.data(), kSide, kSide, false));
}

// The program's device windowed (as the peer's is) at that size on a new shown window; null
// (with the reason on stderr) without a display or a device.
inline Dx9Graphics* StartDevice(const char* program, int width, int height, SDL_Window** window) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "%s: no display\n", program);
    return nullptr;
  }
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  *window = SDL_CreateWindow(program, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  auto* graphics = static_cast<Dx9Graphics*>(Graphics::CreateInstance("dx9"));
  graphics->SetWindow(platform::FromToolkitWindow(*window));
  if (!graphics->Init() || !graphics->InitWindow(width, height, false)) {
    std::fprintf(stderr, "%s: no device\n", program);
    return nullptr;
  }
  Graphics::SetScreenSize(width, height);
  return graphics;
}

// Thirty frames to warm up, then `frames` timed ones, each cleared, drawn and
// presented. Gives the seconds taken and the draw calls of one frame.
template <typename Draw>
double TimeFrames(Dx9Graphics* graphics, int frames, Draw draw, int32_t* calls) {
  auto frame = [&] {
    graphics->BeginScene();
    graphics->SetDefaultRenderStates();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    const int32_t before = graphics->GetDrawCallCount();
    draw();
    *calls = graphics->GetDrawCallCount() - before;
    graphics->EndScene();
    graphics->Present();
  };
  for (int i = 0; i < 30; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace glbench
