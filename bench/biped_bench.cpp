// 1,000 bipeds of one 12-bone animation, each ticked and drawn every frame on
// the device (every bone one rotated quad), each frame presented. Prints the
// frame rate and the draw calls of a frame. With --peer <folder> it only
// writes the picture and the key frames as a Lua table, so that a peer
// program can draw the very same bones.
//   biped_bench [--peer <folder>] [--frames N] [--folder <folder>]
// Needs a display (run under xvfb-run); bench/biped_vs_love.sh runs it
// beside the peer.

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "engine/bones/anim_build_folder.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/biped_instance.h"
#include "engine/res/res_man.h"

namespace {

using glbench::kHeight;
using glbench::kWidth;
constexpr int kInstances = 1000;
constexpr int kBones = 12;
constexpr int kFrames = 30;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kScale = 0.5f;  // the 32-pixel picture drawn 16 pixels long

// Bone b's key in frame f, in pixels from the instance and degrees: a fan of
// limbs that sway.
void Key(int b, int f, float* x, float* y, float* rot) {
  const float phase = 6.2831853f * float(f) / kFrames + 0.5f * float(b);
  *x = 6.0f * std::sin(phase) + float(b % 4) * 3.0f - 4.5f;
  *y = -2.0f * float(b) + 2.0f * std::cos(phase);
  *rot = std::fmod(30.0f * float(b) + 25.0f * std::sin(phase) + 360.0f, 360.0f);
}

bool WriteSource(const std::string& path, const std::string& folder) {
  std::ofstream out(path);
  out << "AnimationData = {\n";
  for (int b = 0; b < kBones; ++b) {
    out << "{ Name = \"bone" << b << "\", Height = 16, DefaultImg = \"" << folder << "/square.png\", DefaultsortL = "
        << b << ", Frames = {\n";
    for (int f = 0; f < kFrames; ++f) {
      float x, y, rot;
      Key(b, f, &x, &y, &rot);
      out << "{ Pos = {" << x << "," << y << "}, Rot = " << rot << " },\n";
    }
    out << "} },\n";
  }
  out << "}\n";
  return bool(out);
}

// bones[b][f] = {x, y, rot} for the peer.
bool WritePeerData(const std::string& path) {
  std::ofstream out(path);
  out << "return { frames = " << kFrames << ", bones = {\n";
  for (int b = 0; b < kBones; ++b) {
    out << "{";
    for (int f = 0; f < kFrames; ++f) {
      float x, y, rot;
      Key(b, f, &x, &y, &rot);
      out << "{" << x << "," << y << "," << rot << "},";
    }
    out << "},\n";
  }
  out << "} }\n";
  return bool(out);
}

// Instance i's place in pixels: a 40 x 25 grid, the same as the peer's.
void Place(int i, float* x, float* y) {
  *x = 16.0f + float(i % 40) * 25.0f;
  *y = 40.0f + float(i / 40) * 29.0f;
}

}  // namespace

int main(int argc, char** argv) {
  const glbench::PeerArgs args = glbench::ParsePeerArgs(argc, argv, "/tmp/kl3_biped_bench");
  const std::string& folder = args.folder;
  const std::string& peer = args.peer;
  const int frames = args.frames;
  if (!peer.empty()) return glbench::WriteImages(peer) && WritePeerData(peer + "/keys.lua") ? 0 : 1;
  if (!glbench::WriteImages(folder) || !WriteSource(folder + "/limbs.sbp", folder)) return 1;
  SDL_Window* window = nullptr;
  Dx9Graphics* graphics = glbench::StartDevice("biped_bench", kWidth, kHeight, &window);
  if (!graphics) return 1;
  {
    // The set would build its pack from the working folder's sources; a pack
    // goes below the bench's own folder instead.
    bones::SetAnimationBuildFolder(folder + "/");
    if (!bones::BipedAnimationSet::Instance().AddAnimationLua(folder + "/limbs.sbp")) {
      std::fprintf(stderr, "biped_bench: the animation did not compile\n");
      return 1;
    }
    std::vector<std::unique_ptr<bones::BipedInstance>> instances;
    for (int i = 0; i < kInstances; ++i) {
      auto biped = std::make_unique<bones::BipedInstance>();
      float x, y;
      Place(i, &x, &y);
      biped->m_Position = math::Vec2(x / kWidth, y / kHeight);
      biped->m_Scale = kScale;
      if (!biped->SetAnimation("limbs") || !biped->ReloadSprites()) {
        std::fprintf(stderr, "biped_bench: the bones have no pictures\n");
        return 1;
      }
      biped->SetTime(float(i % kFrames) * 0.39f);
      instances.push_back(std::move(biped));
    }
    int32_t calls = 0;
    const double seconds = glbench::TimeFrames(graphics, frames, [&] {
      for (auto& biped : instances) {
        biped->Tick(kStep);
        biped->Render(math::Vec2(0.0f, 0.0f));
      }
    }, &calls);
    std::printf("ours: %.1f frames per second, %d draw calls per frame, %d bipeds of %d bones\n", frames / seconds,
                calls, kInstances, kBones);
  }
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  SDL_DestroyWindow(window);
  return 0;
}
