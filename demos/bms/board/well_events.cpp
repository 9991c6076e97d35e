// The board's frame: its tick, its drawing passes over and under the
// framework's blocks, the events through which blocks and walkers tell the
// objectives what happened, and the support operations that end a level.

#include "demos/bms/base/coord.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/board/hero.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/board/well_tutorial.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/progress.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/mouse.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/util/logger.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_block.h"

// Drives the board once a frame and turns what happens on it into progress on the level's
// conditions. Tick moves the logic, effects, tiles and waters on and stores the camera in
// m_LightOrigin and m_LightZoom, from which Render builds the light map that RenderOverlay later
// lays over the picture. The event handlers work alike: they hand the event to the conditions
// through ForEachCondition, then call RefreshGoalTargets so that the targets follow the new state.
// ForceWin and ForceLose also work through the conditions and do not set m_GameState themselves.
void KL3Well::Tick(float dt) {
  UpdateCursor();
  WXWell::Tick(dt);
  m_OneStarTime += dt;
  if (m_Logic) m_Logic->Tick(dt);
  if (m_Debug) m_Debug.get_deleter().m_Port->TickDebug(*m_Debug, dt);
  m_FX.Tick(dt);
  TickHint(dt);
  TickMovesCheck(dt);
  // Comparing with the stored cell spares the refresh on frames where the player stays put.
  if (m_Player != nullptr && (m_Player->m_X != m_PlayerCellX || m_Player->m_Y != m_PlayerCellY)) {
    m_PlayerCellX = m_Player->m_X;
    m_PlayerCellY = m_Player->m_Y;
    RefreshGoalTargets();
  }

  s_Current = this;
  if (m_UIFX) m_UIFX->Tick(dt);
  m_Tiles.Tick(dt);
  // Runs from the back, so that an erase shifts only entries already looked at. A water that
  // finishes during its own tick below stays in the list until the next frame.
  for (size_t i = m_Waters.size(); i-- > 0;)
    if (m_Waters[i]->IsFinished()) m_Waters.erase(m_Waters.begin() + static_cast<std::ptrdiff_t>(i));
  for (auto& water : m_Waters) water->Tick(dt);

  // The flag gathers any number of moves into one pass a frame. Paths are dropped before the
  // objects hear of the move, so that an object asking for a route in OnMoved does not get one
  // planned on the old layout.
  if (m_Moved) {
    for (auto& graph : m_Graphs)
      if (graph) graph->InvalidatePaths();
    for (wx::WXVisBase* object : m_Objects.Items()) object->OnMoved();
    m_Moved = false;
  }

  // While an editor is open the conditions get no time, and the lights keep the last camera stored
  // here.
  if (!AnyEditorOpen()) {
    // The lights follow the board's camera; the light map is drawn with the frame.
    m_LightOrigin = GetScrollOffset();
    m_LightZoom = GetZoom();
    ForEachCondition([dt](KL3Condition& c) { c.OnTimeTick(dt); });
  }
  // The camera follows the player during AutoFinish too, but m_EndDelay runs only once the level
  // is won or lost.
  if (m_GameState == eWellState::Won || m_GameState == eWellState::Lost || m_GameState == eWellState::AutoFinish)
    FollowPlayer();
  if (m_GameState == eWellState::Won || m_GameState == eWellState::Lost) {
    m_EndDelay.Step(dt);
  } else if (m_GameState == eWellState::Play) {
    // The goals note of the level start does not stay over play.
    gameflow::UIPopupManager::Instance().HidePopup("goals", 0, 0, false);
    KL3WellTutorial::Instance().Tick(dt);
  }
}

void KL3Well::Render(const math::Vec2& camera, float zoom) {
  // The light map first: the overlay multiplies the drawn board by it.
  if (m_Lighting && m_Editor == nullptr && m_Background.GetEditor() == nullptr) {
    m_Lighting->RenderLights(m_LightOrigin, m_LightZoom);
  }
  // The shockwave shows this frame's board through its shader; without a
  // capture image the board is drawn as usual.
  if (m_FX.IsRunning() && m_FX.StartCache(0)) {
    // Between StartCache and EndCapture this draws into the capture image; the board reaches the
    // screen when m_FX.Render draws that image.
    WXWell::Render(camera, zoom);
    m_FX.EndCapture();
    m_FX.Render(camera, zoom);
  } else {
    WXWell::Render(camera, zoom);
  }
  // Drawn after the shockwave, so the debug picture is not distorted with the board.
  if (m_Debug) m_Debug.get_deleter().m_Port->RenderDebug(*m_Debug, camera, zoom);
}

void KL3Well::RenderUnderBlocks(const math::Vec2& camera, float zoom) {
  m_Tiles.RenderUnderBlocks(camera, zoom);
  if (m_Border) m_Border->Render(camera, zoom);
  const CellRange range = GetVisibleCellRange();
  // The end column and row are excluded: first 2 and end 5 draw columns 2, 3 and 4. Empty cells
  // are skipped.
  for (int32_t x = range.m_FirstColumn; x < range.m_EndColumn; ++x)
    for (int32_t y = range.m_FirstRow; y < range.m_EndRow; ++y)
      if (auto* block = static_cast<KL3Block*>(CellAt(x, y))) block->RenderUnder(camera, zoom);
}

void KL3Well::RenderOverBlocks(const math::Vec2& camera, float zoom) {
  m_Tiles.RenderOverBlocks(camera, zoom);
  for (auto& water : m_Waters) water->Render(camera, zoom);
  RenderPlayerPath(camera, zoom);
  if (m_Logic) m_Logic->Render(camera, zoom);
}

// Gives null when there is no player, when it is not a KL3Walker, or when its path is missing or
// has no cells, so callers need only one test. The pointer is the walker's own, not a copy.
KL3Path* KL3Well::GetPlayerWalkPath() const {
  const auto* walker = dynamic_cast<const KL3Walker*>(m_Player);
  return walker != nullptr && walker->m_Path != nullptr && !walker->m_Path->GetCells().empty() ? walker->m_Path
                                                                                                : nullptr;
}

void KL3Well::RenderPlayerPath(const math::Vec2& camera, float zoom) {
  constexpr uint32_t kPathColour = 0x96FFFFFFu;
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  KL3Path* path = GetPlayerWalkPath();
  // A running tutorial step guides the player its own way; the planned route
  // would only confuse it. The cell under the hero stays clear.
  if (path != nullptr && !KL3WellTutorial::Instance().IsAnyStepActive())
    path->Draw(camera, zoom, kPathColour, true, 1.0f);

  FontManager& fonts = FontManager::Instance();
  // The length counts steps between cells, so a path of 5 cells prints 4. It is printed even while
  // a tutorial step hides the drawn route.
  if (m_ShowPathInfo && path != nullptr)
    fonts.PrintColor(math::Vec2(0.01f, 0.48f), kWhite, "Path length = %d\n Match estimate = %d",
                     static_cast<int32_t>(path->GetCells().size()) - 1, path->ClearingCost());
  // The zoom test guards the division below.
  if (!m_ShowCoords || zoom <= 0.0f) return;
  const math::Vec2 screen = input::Mouse::Instance().m_Mice[0].m_Position;
  // Undoes the camera: with the camera at 3, zoom 2 and the mouse at 0.5, the world position is 3
  // + 0.25 = 3.25.
  const math::Vec2 world = camera + screen / zoom;
  fonts.PrintColor(math::Vec2(0.01f, 0.52f), kWhite, "Screen coords: [x = %.4f] [y = %.4f]", screen.x, screen.y);
  fonts.PrintColor(math::Vec2(0.01f, 0.54f), kWhite, "World coords: [x = %.4f] [y = %.4f]", world.x, world.y);
  if (const wx::WXBlock* block = HasGrid() ? GetBlockAtPos(world) : nullptr)
    fonts.PrintColor(math::Vec2(0.01f, 0.5f), kWhite, "Block info: [x = %d] [y = %d]", block->m_TargetCell[0],
                     block->m_TargetCell[1]);
  if (const KL3Tile* tile = m_Tiles.GetTileAtPos(world))
    fonts.PrintColor(math::Vec2(0.01f, 0.56f), kWhite, "Tile info: [layer = %d] [subtype = %d] [x = %d] [y = %d]",
                     static_cast<int32_t>(tile->m_Layer), static_cast<int32_t>(tile->m_SubType), tile->m_X, tile->m_Y);
}

void KL3Well::RenderOverlay(const math::Vec2& camera, float zoom) {
  KL3WellTutorial& tutorial = KL3WellTutorial::Instance();
  // Read once, so that both arrow tests below agree and the arrows are drawn once a frame, even if
  // the tutorial's state changes in between.
  const bool tutorialRuns = tutorial.IsAnyStepActive();
  // During a tutorial step the arrows go in before the light map and are darkened with the board;
  // otherwise they come after it and keep their full brightness.
  if (tutorialRuns && m_UIFX) m_UIFX->RenderArrows(camera, zoom);
  if (m_GameState == eWellState::Play) tutorial.Render(camera, zoom);
  if (m_Lighting && m_Editor == nullptr && m_Background.GetEditor() == nullptr) m_Lighting->Composite();
  if (!tutorialRuns && m_UIFX) m_UIFX->RenderArrows(camera, zoom);
}

void KL3Well::RenderFront(const math::Vec2& camera, float zoom) {
  for (wx::WXVisBase* object : m_Objects.Items()) object->RenderFront(camera, zoom);
  for (auto& water : m_Waters) water->RenderFront(camera, zoom);
}

// ---- board events ----

void KL3Well::OnWalkerArrive(wx::WXVisBase* walker, int32_t x, int32_t y) {
  if (AnyEditorOpen()) return;
  // A decided level counts nothing more.
  if (m_GameState == eWellState::Won || m_GameState == eWellState::Lost) return;
  // The goals hear every end of a cycle (the hero waiting on the exit for the
  // other goals); the log only a walker that came to a new cell.
  const bool moved = walker == nullptr || !walker->IsWalker() || static_cast<KL3Walker*>(walker)->TakeArrival(x, y);
  if (moved)
    KL3_LOG(MSG_COMMENT, "OnWalkerArrive type ", walker != nullptr ? walker->m_MoveClass : -1, ", x = ", x,
            ", y = ", y);
  ForEachCondition([walker, x, y](KL3Condition& c) { c.OnWalkerArrive(walker, x, y); });
  RefreshGoalTargets();
}

// Unlike an arrival, a kill still reaches the conditions after the level is decided. The auto
// finish check is only flagged here, not run inside the call.
void KL3Well::OnWalkerKilled(wx::WXVisBase* walker) {
  if (AnyEditorOpen()) return;
  KL3_LOG(MSG_COMMENT, "OnWalkerKilled type ", walker != nullptr ? walker->m_MoveClass : -1);
  ForEachCondition([walker](KL3Condition& c) { c.OnWalkerKilled(walker); });
  RefreshGoalTargets();
  m_AutoFinishQueued = true;
}

void KL3Well::NotifyPowers(int32_t n) {
  if (AnyEditorOpen()) return;
  ForEachCondition([n](KL3Condition& c) { c.OnPowersNotified(n); });
  RefreshGoalTargets();
}

void KL3Well::OnTreasureFound(KL3Block* treasure) {
  KL3_LOG(MSG_COMMENT, "OnTreasureFound");
  ForEachCondition([treasure](KL3Condition& c) { c.OnTreasureFound(treasure); });
  RefreshGoalTargets();
}

void KL3Well::OnCageKeyCollected(KL3Block* key) {
  const int32_t id = key != nullptr ? key->GetCageKeyID() : -1;
  KL3_LOG(MSG_COMMENT, "OnCageKeyCollected id = ", id);
  // The hero gets the key before the conditions are told, so a condition that looks at his keys
  // already finds it. A null key is logged as id -1 and adds nothing to him.
  if (KL3Hero* player = GetHero(); player != nullptr && key != nullptr) player->AddKey(id);
  ForEachCondition([key](KL3Condition& c) { c.OnCageKeyCollected(key); });
  RefreshGoalTargets();
}

void KL3Well::OnCageOpened(KL3Block* cage) {
  KL3_LOG(MSG_COMMENT, "OnCageOpened id = ", cage != nullptr ? cage->GetCageKeyID() : -1);
  ForEachCondition([cage](KL3Condition& c) { c.OnCageOpened(cage); });
  if (auto* achievements = KL3Achievements::Get()) achievements->CountCritterCaught();
  RefreshGoalTargets();
}

void KL3Well::QueueAutoFinishCheck(wx::WXVisBase* /*object*/) { m_AutoFinishQueued = true; }

// ---- support operations ----

void KL3Well::ForceWin() {
  KL3Utils::UnlockLevel(m_LevelID);
  // The score goes in before the goals are completed, so it is there when the win is judged. A
  // one-star score of 5000 passes 5100 to AddScore.
  if (const KL3LevelInfo* info = GetLevelInfo(); info != nullptr && m_UIFX)
    m_UIFX->AddScore(info->m_Score1Star + 100, false);
  for (auto& goal : m_Goals) goal->ForceComplete();
}

void KL3Well::ForceLose() {
  for (auto& condition : m_LoseConditions) condition->ForceComplete();
}

// Every walker except the player counts as an enemy here; objects that are not walkers are left
// alone.
void KL3Well::KillAllEnemies() {
  for (wx::WXVisBase* object : m_Objects.Items()) {
    if (object == m_Player || !object->IsWalker()) continue;
    object->Kill();
  }
  RefreshGoalTargets();
}

// Takes the first match in the order of m_Goals, or null when no boss goal is open. The goal stays
// owned by m_Goals, so the caller must not delete it.
KL3Condition* KL3Well::FindOpenBossGoal() const {
  for (const auto& goal : m_Goals)
    if (goal->TargetsBoss() && !goal->IsComplete()) return goal.get();
  return nullptr;
}

void KL3Well::TriggerWaters(int32_t colour) {
  for (auto& water : m_Waters) water->Trigger(colour);
}

// An object added while lighting is off gets its light layer later, when SetLightingEnabled goes
// through m_Objects.
void KL3Well::AddObject(wx::WXVisBase* object) {
  if (object == nullptr) return;
  m_Objects.Add(object);
  if (m_Lighting) object->SetLightLayer(m_Lighting.get());
}

// Asking for the state already in force changes nothing, so the scene is never built twice.
void KL3Well::SetLightingEnabled(bool on) {
  if (on) {
    if (m_Lighting) return;
    m_Lighting = std::make_unique<vfx::LightingScene>();
    // Keeps the low eight bits so that a constant cannot spill into the neighbouring colour
    // channel. It wraps rather than clamps: 300 becomes 44.
    const auto byte = [](KL3GameConstant KL3GameConstants::*constant) {
      return static_cast<uint32_t>(KL3Utils::GetConstantInt(constant)) & 0xFFu;
    };
    const uint32_t level = byte(&KL3GameConstants::LIGHT_SCENE_WELL_INTENSITY);
    const uint32_t alpha = byte(&KL3GameConstants::LIGHT_SCENE_WELL_ALPHA);
    // The same level in red, green and blue gives a grey: alpha 255 and level 64 make 0xFF404040.
    m_Lighting->m_Ambient = alpha << 24 | level << 16 | level << 8 | level;
    // The board is laid out on the design screen; its lights are measured there too.
    m_Lighting->m_SizeReference = math::Vec2(KL3Coord::kReferenceWidth, KL3Coord::kReferenceHeight);
    const GraphicsScreen& screen = Graphics::Screen();
    m_Lighting->Init(static_cast<int32_t>(screen.m_Width), static_cast<int32_t>(screen.m_Height), 32);
    // Blocks and objects already on the board are joined to the new scene here, once Init has set
    // it up.
    for (wx::WXBlock* block : m_Blocks)
      if (block != nullptr) static_cast<KL3Block*>(block)->AttachLight(m_Lighting.get());
    for (wx::WXVisBase* object : m_Objects.Items()) object->SetLightLayer(m_Lighting.get());
    return;
  }
  if (!m_Lighting) return;
  // Blocks and objects must let go of the scene before it is destroyed, or they would keep
  // pointers to freed memory.
  for (wx::WXBlock* block : m_Blocks)
    if (block != nullptr) static_cast<KL3Block*>(block)->ReleaseLight();
  for (wx::WXVisBase* object : m_Objects.Items()) object->SetLightLayer(nullptr);
  m_Lighting->Clear();
  m_Lighting.reset();
}
