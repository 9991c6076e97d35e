// A busy 12 x 12 level on null graphics and a test clock: the hero, six imps,
// a pool of water rising and draining, a spell cast with a delay kept
// running, two spell projectiles kept in flight, twenty spark streams and
// block rings kept alive, and a player's move cascading whenever the board
// settles. What is measured is the board's tick of each frame (the game
// logic, drawing left out) over one minute at 60 frames a second: its median
// and 99th percentile. The data comes from the packed archive (KL3_ARCHIVE,
// by default demos/bms/content/kl3.arc under the current folder, so run it
// from the build folder).
//   busy_level_bench [benchmark options]

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/board_moves.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/walkers/projectile.h"
#include "demos/bms/walkers/spell.h"
#include "engine/num/random.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/vfs/vfs.h"
#include "engine/wx/wx_block_data.h"

namespace {

constexpr int32_t kSide = 12;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 60 * 60;
constexpr int kEnemies = 6;
constexpr size_t kEffects = 20;
constexpr int kProjectiles = 2;
constexpr int32_t kWaterColour = 2;
// A spell with a delay, so one is always waiting or triggering.
constexpr const char* kDelayedSpell = "moss_snare";
// A spell whose record throws a projectile, cast where it lands.
constexpr const char* kThrownSpell = "ember_burst";

using Clock = std::chrono::steady_clock;

struct BusyLevel {
  BusyLevel() {
    Graphics::CreateInstance("null");
    Graphics::SetScreenSize(1366, 768);
    const char* archive = std::getenv("KL3_ARCHIVE");
    ok = vfs::VFS::Instance().AddArchive(archive ? archive : "demos/bms/content/kl3.arc") != nullptr;
    if (!ok) return;
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "effects/sprites.lua"})
      ui::SpriteSet::Instance().AddSet(set, true);
    wx::WXBlockData::Instance().LoadData();
    KL3WalkerData::Instance().LoadData();
    KL3SpellData::Instance().LoadData();
    KL3ProjectileData::Instance().LoadData();
    num::Random::Instance().Seed(2026);

    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(kSide, kSide, false);
    for (KL3Tile& tile : board->m_Tiles.m_Tiles) tile.SetLayer(1, false);
    board->CreateEmpty(kSide, kSide, 0, board->m_Tiles.m_CellSize);
    board->BuildSpawnCells();
    board->FillEmptyCells();

    hero = dynamic_cast<KL3Walker*>(AddWalker("PLAYER", "player", 0, kSide - 1));
    board->m_Player = hero;
    for (int i = 0; i < kEnemies; ++i) AddWalker("IMP", "imp", 2 * i, i % 2 == 0 ? 2 : 6);
    auto water = std::make_unique<KL3Water>(board.get());
    water->SetArea(3, 7, 8, kSide - 1, kWaterColour);
    pool = water.get();
    board->m_Waters.push_back(std::move(water));
    board->SetGameState(eWellState::Play);
    holder = board->GetWellSFX();
    // Without the game's ports the board has no in-level display to tick.
    ok = hero != nullptr && holder != nullptr && board->GetUIFX() != nullptr;
  }
  ~BusyLevel() {
    board.reset();
    part2d::Part2DCache::Instance().Clear();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
  }

  wx::WXVisBase* AddWalker(const char* kind, const char* record, int32_t x, int32_t y) {
    wx::WXVisBase* walker = wx::WXVisBase::CreateFromName(kind, board.get());
    if (walker == nullptr) return nullptr;
    walker->SetData(record);
    walker->SetCell(x, y);
    board->m_Objects.Add(walker);
    return walker;
  }

  KL3Block* RandomBlock() const {
    auto& random = num::Random::Instance();
    for (int tries = 0; tries < 8; ++tries) {
      const int32_t x = random.RangeInt(0, kSide - 1), y = random.RangeInt(0, kSide - 1);
      auto* block = dynamic_cast<KL3Block*>(board->GetBlock(x, y));
      if (block != nullptr) return block;
    }
    return nullptr;
  }

  int32_t InFlight() const {
    int32_t n = 0;
    for (const wx::WXVisBase* object : board->m_Objects.Items())
      n += dynamic_cast<const KL3VisProjectile*>(object) != nullptr && !object->IsFinished() ? 1 : 0;
    return n;
  }

  // What the player and the level keep doing between two frames, outside the measured tick.
  void KeepBusy() {
    if (board->IsSettled() && board->m_Brushes.empty() && !kl3bench::StartFirstMatchingMove(*board, kSide)) {
      board->RemoveTokens();
      board->FillEmptyCells();
    }
    if (!pool->m_Active) pool->Trigger(kWaterColour);
    auto& random = num::Random::Instance();
    if (holder->m_Spells.empty())
      if (const KL3SpellInfo* spell = KL3SpellData::Instance().FindByName(num::HashedName(kDelayedSpell)))
        KL3Spell::CastAtCell(*spell, hero, random.RangeInt(1, kSide - 2), random.RangeInt(1, kSide - 2));
    for (int32_t n = InFlight(); n < kProjectiles; ++n, ++launched) {
      const math::Vec2 to = board->GetCellPosition(random.RangeInt(0, kSide - 1), random.RangeInt(0, kSide - 1)) +
                            board->m_CellSize * 0.5f;
      board->TriggerProjectile(hero, hero->GetWandHotspot(), to, kThrownSpell);
    }
    while (holder->m_Streams.size() + holder->m_Rings.size() < kEffects) {
      KL3Block* block = RandomBlock();
      if (block == nullptr) break;
      if (holder->m_Streams.size() <= holder->m_Rings.size())
        holder->AddSparkToPoint(block, board->GetCellPosition(kSide - 1, 0));
      else
        holder->AddBlockRing(block);
    }
  }

  // One frame's game logic, in microseconds.
  double Frame() {
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    const auto start = Clock::now();
    board->Tick(kFrame);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }

  bool ok = false;
  int32_t launched = 0;
  std::unique_ptr<KL3Well> board;
  KL3Walker* hero = nullptr;
  KL3Water* pool = nullptr;
  KL3WellSFX* holder = nullptr;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

void BM_BusyLevelFrame(benchmark::State& state) {
  for (auto _ : state) {
    BusyLevel level;
    if (!level.ok) {
      state.SkipWithError("the sample archive did not mount, or the level or its display did not build");
      return;
    }
    std::vector<double> frames;
    frames.reserve(kFrames);
    size_t effects = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      level.KeepBusy();
      effects += level.holder->m_Streams.size() + level.holder->m_Rings.size() + level.holder->m_Spells.size();
      frames.push_back(level.Frame());
    }
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["worst_us"] = Percentile(frames, 1.0);
    state.counters["mean_effects"] = static_cast<double>(effects) / kFrames;
    state.counters["moves"] = level.board->m_MovesMade;
    state.counters["projectiles"] = level.launched;
    int32_t walkers = 0;
    for (const wx::WXVisBase* object : level.board->m_Objects.Items()) walkers += object->IsWalker() ? 1 : 0;
    state.counters["walkers"] = walkers;
  }
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  kl3bench::QuietLog();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
