// 200 instances of one 20-object vector animation, each ticked with
// interpolation and drawn every frame on the device, each frame presented.
// Prints the frame rate and the draw calls of a frame. With --peer <folder>
// it only writes the two pictures and the animation's vertices as a Lua
// table, so that a peer program can draw the very same triangles.
//   vanim_bench [--peer <folder>] [--frames N] [--folder <folder>]
// Needs a display (run under xvfb-run); bench/vanim_vs_love.sh runs it
// beside the peer.

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_instance.h"
#include "bench/gl_bench_support.h"
#include "engine/res/res_man.h"

namespace {

using glbench::kHeight;
using glbench::kWidth;
constexpr int kInstances = 200;
constexpr int kObjects = 20;
constexpr int kFrames = 30;
using glbench::kSide;
using glbench::WriteImages;
constexpr float kStep = 1.0f / 60.0f;

// Object o's quad corner c (0..3: top left, top right, bottom left, bottom
// right) in frame f, in pixels from the origin: a fan of petals that sway.
void Corner(int o, int f, int c, float* x, float* y) {
  const float angle = 6.2831853f * float(o) / kObjects + 0.4f * std::sin(6.2831853f * float(f) / kFrames + 0.3f * o);
  const float along = (c >= 2 ? 30.0f : 6.0f), across = (c % 2 ? 5.0f : -5.0f);
  *x = std::cos(angle) * along - std::sin(angle) * across;
  *y = std::sin(angle) * along + std::cos(angle) * across;
}

const char* Picture(int o) { return o % 2 ? "square.png" : "disc.png"; }

const float kU[4] = {0, 1, 0, 1};
const float kV[4] = {0, 0, 1, 1};

// The animation as our source format, the pictures named from the folder.
bool WriteSource(const std::string& path, const std::string& folder) {
  std::ofstream out(path);
  out << "VA1Objects = {\n";
  for (int o = 0; o < kObjects; ++o) {
    out << "{ Name = \"petal" << o << "\", IndexC = 6, VertC = 4, Indices = { 1, 2, 3, 3, 2, 4 }, Frames = {\n";
    for (int f = 0; f < kFrames; ++f) {
      out << "{ Tex = \"" << folder << "/" << Picture(o) << "\", Sort = " << o << ", Vertices = {";
      for (int c = 0; c < 4; ++c) {
        float x, y;
        Corner(o, f, c, &x, &y);
        out << "{ Pos = {" << x << "," << y << "}, UV = {" << kU[c] << "," << kV[c] << "} },";
      }
      out << "} },\n";
    }
    out << "} },\n";
  }
  out << "}\n";
  return bool(out);
}

// The same vertices for the peer: objects[o] = { tex = ..., frames[f] = {x, y, u, v, ...} }.
bool WritePeerData(const std::string& path) {
  std::ofstream out(path);
  out << "return { frames = " << kFrames << ", objects = {\n";
  for (int o = 0; o < kObjects; ++o) {
    out << "{ tex = \"" << Picture(o) << "\", frames = {\n";
    for (int f = 0; f < kFrames; ++f) {
      out << "{";
      for (int c = 0; c < 4; ++c) {
        float x, y;
        Corner(o, f, c, &x, &y);
        out << x << "," << y << "," << kU[c] << "," << kV[c] << ",";
      }
      out << "},\n";
    }
    out << "} },\n";
  }
  out << "} }\n";
  return bool(out);
}

// Instance i's place in pixels: a 20 x 10 grid, the same as the peer's.
void Place(int i, float* x, float* y) {
  *x = 32.0f + float(i % 20) * 50.0f;
  *y = 40.0f + float(i / 20) * 72.0f;
}

}  // namespace

int main(int argc, char** argv) {
  const glbench::PeerArgs args = glbench::ParsePeerArgs(argc, argv, "/tmp/kl3_vanim_bench");
  const std::string& folder = args.folder;
  const std::string& peer = args.peer;
  const int frames = args.frames;
  if (!peer.empty()) return WriteImages(peer) && WritePeerData(peer + "/anim.lua") ? 0 : 1;
  if (!WriteImages(folder) || !WriteSource(folder + "/petals.va1", folder)) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("vanim_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  {
    // The process's cache would build its default pack from the working
    // folder; it goes below the bench's own folder instead.
    bones::VAnimCache::SetBuildFolder(folder + "/");
    bones::VAnimFile pack;
    if (!pack.AddLua(folder + "/petals.va1") || !pack.Save(folder + "/petals.p2k") ||
        !bones::VAnimCache::Instance().LoadMegaPak(folder + "/petals.p2k", false)) {
      std::fprintf(stderr, "vanim_bench: the animation did not compile\n");
      return 1;
    }
    std::vector<std::unique_ptr<bones::VAnimInstance>> instances;
    for (int i = 0; i < kInstances; ++i) {
      auto anim = std::make_unique<bones::VAnimInstance>();
      anim->SetAnimation("petals");
      anim->m_Interpolate = true;
      float x, y;
      Place(i, &x, &y);
      anim->m_Position = math::Vec2(x / kWidth, y / kHeight);
      anim->SetTime(float(i % kFrames) * 0.013f);
      instances.push_back(std::move(anim));
    }
    int32_t calls = 0;
    const double seconds = glbench::TimeFrames(graphics, frames, [&] {
      for (auto& anim : instances) {
        anim->Tick(kStep);
        anim->Render(math::Vec2(0.0f, 0.0f), 1.0f);
      }
    }, &calls);
    std::printf("ours: %.1f frames per second, %d draw calls per frame, %d instances of %d objects\n",
                frames / seconds, calls, kInstances, kObjects);
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
