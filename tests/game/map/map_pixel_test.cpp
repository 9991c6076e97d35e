// The sample map's first screen on the GL device, from the packed archive:
// the path strip between the first nodes, the nodes as the save opens them,
// the stars of a two-star level and the avatar, each where the map places it
// and in the colours of its generated picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/save/save.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/save/save_support.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace {

using math::Vec2;

constexpr int32_t kW = 1366, kH = 768;

// Every sound ends at once.
class SilentAudio : public KL3MapAudio {
 public:
  uint32_t Play(const std::string&, float) override { return 0; }
  bool IsPlaying(uint32_t) override { return false; }
  void PlayMusic(const std::string&) override {}
};

class MapPixelTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    SaveTest::SetUp();
    device.StartScreen(kW, kH);
    if (HasFatalFailure()) return;
    // The sample data sets, not the fixture's copies.
    std::filesystem::remove_all(m_Dir / "infos");
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    KL3Utils::ReloadAllData();
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/map_sprites.lua", false));
  }
  void TearDown() override {
    m_Map.reset();
    ui::SpriteSet::Instance().Clear();
    if (device.graphics) {
      res::ResMan::Instance().DeleteAll();
      device.Stop();
    }
    KL3LevelData::Instance().GetRecords().Clear();
    KL3GateData::Instance().GetRecords().Clear();
    KL3MapRegionData::Instance().GetRecords().Clear();
    SaveTest::TearDown();
  }

  static uint32_t Texel(const std::string& path, uint32_t x, uint32_t y) { return gametest::ArchiveTexel(path, x, y); }
  std::vector<uint32_t> Draw() {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    m_Map->Tick(0.0f);
    m_Map->Render(m_Map->GetScrollOffset(), m_Map->GetZoom());
    device.graphics->EndScene();
    return device.ReadBack();
  }
  // The pixel under a map point, moved by a number of screen pixels.
  uint32_t At(const std::vector<uint32_t>& pixels, const Vec2& point, float dx = 0.0f, float dy = 0.0f) const {
    const Vec2 s = (point - m_Map->GetScrollOffset()) * m_Map->GetZoom();
    const int32_t x = static_cast<int32_t>(s.x * kW + dx), y = static_cast<int32_t>(s.y * kH + dy);
    EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << x << ", " << y;
    if (x < 0 || x >= kW || y < 0 || y >= kH) return 0;
    return pixels[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
  }
  // The stars' soft centres blend a little with what lies under them.
  static void ExpectNear(uint32_t got, uint32_t want, const char* where, int tolerance = 16) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((got >> shift) & 0xFFu), b = static_cast<int>((want >> shift) & 0xFFu);
      EXPECT_NEAR(a, b, tolerance) << where << std::hex << " got " << got << " want " << want;
    }
  }
  Vec2 Pos(int32_t id) const { return m_Map->FindWaypoint(id)->GetPosition(); }

  rendertest::ProgramDevice device;
  SilentAudio m_Audio;
  std::unique_ptr<KL3Map> m_Map;
};

TEST_F(MapPixelTest, TheFirstScreenShowsPathNodesStarsAndAvatar) {
  Current().SetLevelState(Current().GetOrCreateLevelData(1), eLevelState::TwoStars);
  Current().SetLevelState(Current().GetOrCreateLevelData(2), eLevelState::OneStar);
  m_Map = std::make_unique<KL3Map>(KL3Map::kFile, &m_Audio);
  ASSERT_EQ(m_Map->GetWaypoints().Count(), 14);
  m_Map->Activate();
  m_Map->PlaceAvatar(true);
  ASSERT_EQ(m_Map->m_Current, 2);
  const std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t{kW} * kH);
  const float zoom = m_Map->GetZoom();

  // Nodes: 1 open, 3 the progress level, 4 closed behind the shut gate.
  ExpectNear(At(pixels, Pos(1)), Texel("map/node_open.png", 32, 32), "node 1");
  ExpectNear(At(pixels, Pos(3)), Texel("map/node_current.png", 32, 32), "node 3");
  ExpectNear(At(pixels, Pos(4)), Texel("map/node_closed.png", 32, 32), "node 4");
  // The gate's locked bar.
  ExpectNear(At(pixels, Pos(-1), 0.0f, 5.0f * zoom), Texel("map/gate_locked.png", 36, 41), "gate");

  // Level 1's stars: bronze and silver, their centres clear of the node.
  const Vec2 star0(-20.0f * zoom, -29.6f * zoom), star1((24.0f * 0.65f - 20.0f) * zoom, -48.8f * zoom);
  ExpectNear(At(pixels, Pos(1), star0.x, star0.y), Texel("map/star_bronze.png", 12, 12), "bronze star", 28);
  ExpectNear(At(pixels, Pos(1), star1.x, star1.y), Texel("map/star_silver.png", 12, 12), "silver star", 28);

  // The avatar stands up and left of node 2.
  const float lift = -0.36f * 104.0f * zoom;
  ExpectNear(At(pixels, Pos(2), lift, lift), Texel("map/map_avatar.png", 24, 24), "avatar");

  // Halfway between nodes 1 and 2 lies the path, brighter in red than any ground tile.
  const uint32_t path = At(pixels, (Pos(1) + Pos(2)) * 0.5f);
  EXPECT_GT((path >> 16) & 0xFFu, 140u) << std::hex << path;
  const uint32_t ground = At(pixels, Pos(1), 0.0f, 80.0f * zoom);
  EXPECT_LT((ground >> 16) & 0xFFu, 120u) << std::hex << ground;
}

// Where two floor tiles of the green regions meet, the ground runs on: across
// every tile edge on the first screen the colour steps no more than between
// two columns (rows) just inside a tile. The median over the edge's length
// passes over the path, nodes and clouds; the edge to the ash tiles is the
// region's border and is left out.
TEST_F(MapPixelTest, TheFloorTilesMeetWithoutASeam) {
  m_Map = std::make_unique<KL3Map>(KL3Map::kFile, &m_Audio);
  m_Map->Activate();
  m_Map->PlaceAvatar(true);
  const std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t{kW} * kH);
  const Vec2 tile(0.374817f, 0.666667f);  // map/map.lua's TileSize
  const auto difference = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const uint32_t a = pixels[size_t(y0) * kW + size_t(x0)], b = pixels[size_t(y1) * kW + size_t(x1)];
    int32_t sum = 0;
    for (int shift : {0, 8, 16}) sum += std::abs(int32_t((a >> shift) & 0xFFu) - int32_t((b >> shift) & 0xFFu));
    return sum;
  };
  const auto median = [](std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
  };
  const Vec2 scroll = m_Map->GetScrollOffset();
  const float zoom = m_Map->GetZoom();
  const int32_t ashEdge = static_cast<int32_t>((3.0f * tile.x - scroll.x) * zoom * kW);
  int32_t edges = 0;
  for (int32_t i = 1; i < 3; ++i) {  // between tile columns 0, 1 and 2
    const int32_t x = static_cast<int32_t>(std::lround((float(i) * tile.x - scroll.x) * zoom * kW));
    if (x < 8 || x > kW - 8) continue;
    std::vector<int32_t> across, inside;
    for (int32_t y = 0; y < kH; y += 2) {
      across.push_back(difference(x - 2, y, x + 1, y));
      inside.push_back(difference(x - 7, y, x - 4, y));
    }
    EXPECT_LE(median(across), median(inside) + 4) << "the edge at column " << x;
    ++edges;
  }
  for (int32_t i = 1; i < 3; ++i) {  // between tile rows
    const int32_t y = static_cast<int32_t>(std::lround((float(i) * tile.y - scroll.y) * zoom * kH));
    if (y < 8 || y > kH - 8) continue;
    std::vector<int32_t> across, inside;
    for (int32_t x = 0; x < std::min(ashEdge - 4, kW); x += 2) {
      across.push_back(difference(x, y - 2, x, y + 1));
      inside.push_back(difference(x, y - 7, x, y - 4));
    }
    EXPECT_LE(median(across), median(inside) + 4) << "the edge at row " << y;
    ++edges;
  }
  EXPECT_GE(edges, 3) << "the first screen shows tile edges both ways";
}

}  // namespace
