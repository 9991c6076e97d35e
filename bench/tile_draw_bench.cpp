// The floor of a 12 x 12 board with four layers, ice and ooze, built into
// draw batches on the recording device, against a plain loop writing the
// same number of quads into the same array. The counters give the draw calls
// of one floor and the quads written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "demos/bms/board/well.h"
#include "engine/platform/gpu/image_codec.h"
#include "engine/render/graphics.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"

namespace {

constexpr int32_t kSide = 12;

void WriteSheet(const std::string& path) {
  std::vector<uint32_t> texels(360u * 216u, 0xFF808080u);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  gpu::SaveImageFile(path, gpu::eImageFileFormat::Png, gpu::TexelView::Packed(texels.data(), 360, 216, true));
}

struct Floor {
  Floor() {
    const std::string& folder = kl3bench::ScratchFolder("kl3_tile_draw_bench");
    std::filesystem::current_path(folder);
    for (int32_t i = 1; i <= 4; ++i) WriteSheet("tiles/tile_default_layer_" + std::to_string(i) + ".png");
    WriteSheet("tiles/tile_default_player.png");
    WriteSheet("tiles/tileset_ice.png");
    WriteSheet("tiles/tileset_ooze.png");
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    Graphics::SetScreenSize(1366, 768);
    board = std::make_unique<KL3Well>();
    KL3Tiles& tiles = board->m_Tiles;
    tiles.Create(kSide, kSide, false);
    for (KL3Tile& tile : tiles.m_Tiles) {
      tile.SetLayer(1 + (tile.m_X + tile.m_Y) % 4, false);
      if ((tile.m_X + 2 * tile.m_Y) % 5 == 0) tile.SetIce(true);
      if ((2 * tile.m_X + tile.m_Y) % 7 == 0) tile.SetOoze(true);
    }
    board->CreateEmpty(kSide, kSide, 0, tiles.m_CellSize);
    // The camera sees the whole board.
    zoom = 1.0f / (tiles.m_CellSize.x * kSide + tiles.m_CellSize.x);
  }
  ~Floor() {
    board.reset();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }
  // The quads the sheets draw: nine a tile a sheet it is drawn on.
  int64_t Quads() const {
    int64_t quads = 0;
    for (const KL3Tile& tile : board->m_Tiles.m_Tiles) quads += 9 * (tile.m_Layer + tile.HasIce() + tile.HasOoze());
    return quads;
  }

  NullGraphics* graphics = nullptr;
  std::unique_ptr<KL3Well> board;
  float zoom = 1.0f;
};

Floor& TheFloor() {
  static Floor floor;
  return floor;
}

void BM_TileSheets(benchmark::State& state) {
  Floor& f = TheFloor();
  const math::Vec2 camera(0.0f, 0.0f);
  for (auto _ : state) {
    f.graphics->m_Calls.clear();
    f.board->m_Tiles.RenderUnderBlocks(camera, f.zoom);
    f.board->m_Tiles.RenderOverBlocks(camera, f.zoom);
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = static_cast<double>(f.graphics->m_Calls.size());
  state.counters["quads"] = static_cast<double>(f.Quads());
}
BENCHMARK(BM_TileSheets);

// The yardstick: the same number of quads written in one loop, drawn as often as the floor draws.
void BM_PlainQuads(benchmark::State& state) {
  Floor& f = TheFloor();
  const int64_t quads = f.Quads();
  const math::Vec2 piece = f.board->m_Tiles.m_CellSize * (f.zoom / 3.0f);
  Image* image = f.board->m_Tiles.GetSheet(1).m_Sprite.GetImage();
  for (auto _ : state) {
    f.graphics->m_Calls.clear();
    Vertex2D* out = Graphics::GetVertexBuffer2D();
    uint32_t used = 0;
    for (int64_t i = 0; i < quads; ++i) {
      const math::Vec2 at(static_cast<float>(i % 36) * piece.x, static_cast<float>(i / 36 % 36) * piece.y);
      used += Graphics::BuildQuad(out + used, at, piece, math::Vec2(0.1f, 0.1f), math::Vec2(0.2f, 0.2f), 0xFFFFFFFFu);
      if (used > KL3Tiles::kBatchVertices) {
        ui::DrawScratchVertices(image, false, false, used);
        used = 0;
      }
    }
    if (used > 0) ui::DrawScratchVertices(image, false, false, used);
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_PlainQuads);

}  // namespace

int main(int argc, char** argv) {
  kl3bench::QuietLog();
  const std::string folder = kl3bench::ScratchFolder("kl3_tile_draw_bench");
  TheFloor();
  return kl3bench::RunAndRemove(argc, argv, folder);
}
