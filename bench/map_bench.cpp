// One frame of the sample world map at the default zoom: the map's tick and
// its drawing into the recording device, and apart from it the strip along
// the path that the frame builds. The sample content comes from the packed
// archive (KL3_ARCHIVE, by default demos/bms/content/kl3.arc under the
// current folder, so run it from the build folder).
//   map_bench [benchmark options]

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_common.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "engine/render/graphics.h"
#include "engine/render/null/null_graphics.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class SilentAudio : public KL3MapAudio {
 public:
  uint32_t Play(const std::string&, float) override { return 0; }
  bool IsPlaying(uint32_t) override { return false; }
  void PlayMusic(const std::string&) override {}
};

struct SampleMap {
  SampleMap() {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    Graphics::SetScreenSize(1366, 768);
    const char* archive = std::getenv("KL3_ARCHIVE");
    ok = graphics && vfs::VFS::Instance().AddArchive(archive ? archive : "demos/bms/content/kl3.arc") != nullptr;
    if (!ok) return;
    KL3Utils::ReloadAllData();
    ui::SpriteSet::Instance().AddSet("ui_img/map_sprites.lua", false);
    map = std::make_unique<KL3Map>(KL3Map::kFile, &audio);
    map->Activate();
    map->PlaceAvatar(true);
  }

  NullGraphics* graphics = nullptr;
  bool ok = false;
  SilentAudio audio;
  std::unique_ptr<KL3Map> map;
};

SampleMap& Sample() {
  static SampleMap sample;
  return sample;
}

void BM_MapFrame(benchmark::State& state) {
  SampleMap& s = Sample();
  if (!s.ok) {
    state.SkipWithError("the sample archive did not mount");
    return;
  }
  for (auto _ : state) {
    s.graphics->m_Calls.clear();
    s.map->Tick(kStep);
    s.graphics->BeginScene();
    s.map->Render(s.map->GetScrollOffset(), s.map->GetZoom());
    s.graphics->EndScene();
  }
  state.counters["draws"] = static_cast<double>(s.graphics->m_Calls.size());
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

// The vertices of every path segment, as the frame builds them.
void BM_MapPathStrip(benchmark::State& state) {
  SampleMap& s = Sample();
  if (!s.ok) {
    state.SkipWithError("the sample archive did not mount");
    return;
  }
  const math::SplineCache2D& spline = s.map->GetSpline();
  uint32_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (const KL3Map::PathSegment& segment : s.map->GetPathSegments()) {
      const Surface* surface = segment.m_Image->m_Sprite.GetSurface();
      float finalV = 0.0f;
      const int32_t last = std::min(segment.m_Last + 1, spline.GetPointCount() - 1);
      vertices += Graphics::BuildSplineStrip(s.map->GetScrollOffset(), s.map->GetZoom(), &spline, 0.0f, surface,
                                             Graphics::GetVertexBuffer2D(), Graphics::kScratchVertices,
                                             segment.m_First, last, &finalV);
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_MapPathStrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  kl3bench::QuietLog();
  return kl3bench::RunAndRemove(argc, argv, kl3bench::ScratchFolder("map_bench_"));
}
