#include "demos/bms/board/well.h"

#include <algorithm>
#include <filesystem>

#include "demos/bms/base/event_tracker.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/board_video.h"
#include "demos/bms/board/border.h"
#include "demos/bms/board/camera_intro.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/graph.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/screens_port.h"
#include "demos/bms/board/stencil.h"
#include "demos/bms/board/token_bundle_gen.h"
#include "demos/bms/board/utils_board.h"
#include "demos/bms/board/walker.h"
#include "demos/bms/board/walker_makers.h"
#include "demos/bms/board/water.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/board/well_logic.h"
#include "demos/bms/board/well_sfx.h"
#include "demos/bms/board/well_tutorial.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/save/save.h"
#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/touch_scroll.h"
#include "engine/util/logger.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_game_brush.h"
#include "engine/wx/wx_scroll.h"
#include "engine/wx/wx_vfx.h"

namespace {

float ProfilePlayTime() {
  const KL3Save* save = KL3Save::GetCurrent();
  return save != nullptr ? save->PlayTime : 0.0f;
}

}  // namespace

KL3Well::KL3Well() {
  // The enemy and boss kinds and board videos are made by name from the level files.
  static const bool kWalkerKinds = [] {
    if (KL3WalkerMakers::Installed().m_RegisterKinds != nullptr) KL3WalkerMakers::Installed().m_RegisterKinds();
    KL3VisVideo::RegisterKind();
    return true;
  }();
  (void)kWalkerKinds;
  m_Tiles.m_Board = this;
  // The level's backdrop repeats around the board, so a board centred in a
  // wide window or zoomed out never shows the black beyond its edge.
  m_Background.m_Wrap = true;
  m_Waters.reserve(100);
  // The editor's backup is not touched here: it lives in the user folder and
  // only the developer's editor writes it.
  m_Patterns = std::make_unique<KL3PatternFinder>();
  m_Patterns->AddDefaultPatterns();
  m_UIFX = KL3WellDisplay::Create(this);
  m_TokenBundles = std::make_unique<KL3TokenBundleGen>(this);
  if (KL3WellToolsPort* tools = KL3WellToolsPort::Get()) m_Debug = decltype(m_Debug)(tools->MakeDebug(this), {tools});
  s_Current = this;
  m_PlayTimeAtStart = ProfilePlayTime();
}

KL3Well::~KL3Well() {
  // Tutorial steps hold connections to the board's events and paths of its graphs.
  KL3WellTutorial::Instance().OnWellDestroyed(this);
  // A brush may hold a path of the graphs that go next.
  DeleteBrushes();
  m_Border.reset();
  m_TokenBundles.reset();
  m_Debug.reset();
  for (auto& graph : m_Graphs) graph.reset();
  SetLightingEnabled(false);
  m_UIFX.reset();
  if (s_Current == this) s_Current = nullptr;
  m_Logic.reset();
  m_Stencils.clear();
  m_Goals.clear();
  m_LoseConditions.clear();
  m_Waters.clear();
  // The blocks go with the framework well; the game's blocks may still ask
  // their board for its tiles while they are deleted.
  WXWell::Clear();
}

bool KL3Well::Clear() {
  m_Tiles.Create(m_Tiles.m_Width, m_Tiles.m_Height, false);
  // Running spells point at the walkers and blocks that go now.
  if (KL3WellSFX* effects = GetWellSFX()) effects->Clear();
  m_Objects.Clear();
  m_Player = nullptr;
  m_StartBlock = nullptr;
  m_ExitBlock = nullptr;
  m_SpawnCells.clear();
  return WXWell::Clear();
}

bool KL3Well::IsCellEmpty(int32_t x, int32_t y) const {
  if (!WXWell::IsCellEmpty(x, y)) return false;
  const KL3Tile* tile = m_Tiles.GetTile(x, y);
  return tile == nullptr || !tile->IsHole();
}

void KL3Well::Resize(int32_t width, int32_t height) {
  WXWell::Resize(width, height);
  m_Tiles.Resize(width, height);
  SetupScroll();
  SetBorder(m_BorderName);
}

void KL3Well::KeyPressed(int32_t key) {
  // The framework's developer keys stay off on the game's board but in developer builds.
  if (s_EditorKeys) WXWell::KeyPressed(key);
}

void KL3Well::TickPaused(float dt) {
  if (m_GameState == eWellState::Play && m_Scroll != nullptr) m_Scroll->Update(dt);
}

KL3LevelInfo* KL3Well::GetLevelInfo() const { return KL3LevelData::Instance().FindByID(m_LevelID); }

float KL3Well::GetLevelPlayTime() const { return ProfilePlayTime() - m_PlayTimeAtStart; }

KL3Graph* KL3Well::GetGraph(uint32_t kind) const {
  return kind < m_Graphs.size() ? m_Graphs[kind].get() : nullptr;
}

KL3Path* KL3Well::GetGraphPath(int32_t kind) const { return kind == 0 ? m_PlayerPath : nullptr; }

void KL3Well::GetPlayerPosition(math::Vec2& out) const {
  out = m_Player != nullptr ? m_Player->GetWorldPosition() : math::Vec2(0.0f, 0.0f);
}

void KL3Well::SetPlayModeRecord(const PlayModeRecord& record) { m_PlayMode = record; }

void KL3Well::SetBorder(const std::string& name) {
  m_BorderName = name;
  m_Border = std::make_unique<KL3Border>(this, name);
  m_Border->Rebuild();
}

void KL3Well::ResizeLevel(int32_t width, int32_t height) {
  m_Tiles.Create(width, height, true);
  CreateFromTiles();
  SetupScroll();
  ResetLevel();
}

bool KL3Well::AnyEditorOpen() const {
  return m_Editor != nullptr || m_Background.GetEditor() != nullptr || m_Parallax.GetEditor() != nullptr;
}

bool KL3Well::IsFullBoardSequenceRunning() const { return m_Logic && m_Logic->IsFullBoardSequence(); }

void KL3Well::RestoreColorWeights() { KL3Utils::GenColorProbs(m_ColorWeights, nullptr, 0); }

void KL3Well::CreateConditions(const KL3LevelInfo& info) {
  m_Goals.clear();
  m_LoseConditions.clear();
  const auto add = [this](const util::NameValueList& entries, std::vector<std::unique_ptr<KL3Condition>>& list) {
    for (const util::NameValueEntry& entry : entries.m_Entries) {
      KL3Condition* condition = KL3Condition::CreateFromName(entry, this);
      if (condition == nullptr) continue;
      list.emplace_back(condition);
      if (m_UIFX) m_UIFX->AddCondition(condition);
    }
  };
  add(info.m_WinCon, m_Goals);
  add(info.m_LoseCon, m_LoseConditions);
}

bool KL3Well::InitLevel(int32_t levelID) {
  KL3LevelInfo* info = KL3LevelData::Instance().FindByID(levelID);
  m_OneStarNotified = false;
  m_AutoFinishDelay.m_Remaining = m_AutoFinishDelay.m_Duration;
  m_PlayerCellX = kNoCell;
  m_PlayerCellY = kNoCell;
  if (info == nullptr) {
    KL3_LOG(MSG_ERROR, "Unable to load level info for level # ", levelID);
    m_LevelID = -1;
    return false;
  }
  m_LevelID = levelID;
  KL3_LOG(MSG_COMMENT, "Loading level ", info->m_LevelName.m_Name);

  RestoreColorWeights();
  if (!Load(info->m_LevelFile)) {
    KL3_LOG(MSG_ERROR, "Unable to load level file ", info->m_LevelName.m_Name, " for level # ", levelID);
    return false;
  }
  // An empty file, or one without a usable grid, gives no board to play on.
  if (!HasGrid()) {
    if (!m_BoardRefused) {
      KL3_LOG(MSG_BADDATA, "Level file ", info->m_LevelFile, " holds no board (", m_Tiles.m_Width, " x ",
              m_Tiles.m_Height, ")");
    }
    KL3_LOG(MSG_ERROR, "Unable to load level file ", info->m_LevelName.m_Name, " for level # ", levelID);
    return false;
  }
  if (!info->m_Border.empty() && m_Border) {
    // The border draws the record's set; the board keeps its file's name.
    m_Border->m_SetName = info->m_Border;
    m_Border->LoadPieces();
  }
  if (!info->m_TileSet.empty()) m_Tiles.SetTileSet(info->m_TileSet);

  SetupScroll();
  // The old display goes first: both share the screen's panel, and the old
  // one's destructor clears the panel's button handlers the new one set.
  m_UIFX.reset();
  m_UIFX = KL3WellDisplay::Create(this);
  UpdateScrollRange();
  CreateConditions(*info);

  if (KL3EventTracker* tracker = KL3Utils::GetEventTracker()) tracker->ReportLevelStart(info);
  RestartHints();

  m_Logic.reset(KL3WellLogic::CreateFromName(info->m_Logic.m_Name, this));
  if (m_Logic) {
    m_Logic->Start();
    return true;
  }
  delete m_CameraCutscene;
  m_CameraCutscene = new KL3CameraIntro(this);
  m_CameraCutscene->Start(1.0f, 0.0f);
  return true;
}

void KL3Well::DeleteBrushes() {
  for (wx::WXGameBrush* brush : m_Brushes) delete brush;
  m_Brushes.clear();
}

void KL3Well::RebuildStencils() {
  m_Stencils.clear();
  KL3Stencil::MakeDefaultSet(this, m_Stencils);
}

void KL3Well::ResetConditions() {
  ForEachCondition([](KL3Condition& c) {
    c.m_Progress = 0;
    c.Init(c.m_Data);
  });
}

void KL3Well::ResetLevel() {
  DeleteBrushes();
  SetLightingEnabled(false);
  RebuildStencils();
  for (wx::WXVisBase* object : m_Objects.Items()) object->OnSettled();

  for (uint32_t kind = 0; kind < m_Graphs.size(); ++kind) m_Graphs[kind] = std::make_unique<KL3Graph>(this, kind);
  m_PlayerPath = m_Graphs[0]->CreatePath();
  m_Moved = true;

  SetBorder(m_BorderName);
  m_Player = nullptr;

  // Once per block, however many cells it covers.
  for (int32_t i = 0; i < static_cast<int32_t>(m_Blocks.size()); ++i) {
    wx::WXBlock* block = m_Blocks[static_cast<size_t>(i)];
    if (block != nullptr && block->m_TargetCell[0] + block->m_TargetCell[1] * m_Width == i) block->OnCreated();
  }

  FillEmptyCells();
  BuildSpawnCells();

  m_StartBlock = static_cast<KL3Block*>(FindBlockOfType("start"));
  m_ExitBlock = static_cast<KL3Block*>(FindBlockOfType("exit"));
  if (m_StartBlock != nullptr) {
    wx::WXVisBase* player = wx::WXVisBase::CreateFromName("PLAYER", this);
    if (player != nullptr) {
      player->SetData("");
      player->SetCell(m_StartBlock->m_TargetCell[0], m_StartBlock->m_TargetCell[1] + 1);
      m_Objects.Add(player);
      m_Player = player;
      if (m_PlayEnter) {
        m_PlayEnter = false;
        if (auto* hero = dynamic_cast<KL3Walker*>(player)) hero->PlayAnimation("enter", true);
      }
    }
  }

  if (m_Scroll != nullptr) {
    // The limits first: a closing editor leaves its own wide ones behind,
    // which would fit the board to the whole window at the smallest zoom;
    // a loaded file's backdrop takes the board's area again.
    SetupScroll();
    m_Scroll->ZoomTo(GetStartZoom(), true, false);
    // On the hero, or else kept within the limits (a loaded file brings a
    // new scroller at the board's corner), which centre a board that fits.
    math::Vec2 target = m_Scroll->m_Position;
    if (m_Player != nullptr && m_Editor == nullptr) {
      const float half = 0.5f / m_Scroll->m_Zoom;
      target = m_Player->GetWorldPosition() - math::Vec2(half, half);
    }
    m_Scroll->SetScrollPos(target, true);
  }

  ResetConditions();
  if (const KL3LevelInfo* info = GetLevelInfo(); info != nullptr && info->m_IsDark) SetLightingEnabled(true);
  if (m_UIFX) m_UIFX->RebuildGoals();
  KL3Save* save = KL3Save::GetCurrent();
  if (save != nullptr && m_LevelID != -1) save->SetLastVisitedLevel(m_LevelID, false);
}

void KL3Well::StartPlay() {
  if (m_GameState != eWellState::Intro) return;
  SetGameState(eWellState::Play);
  if (!KL3WellTutorial::Instance().HasObjectiveNotifyStep()) NotifyObjectives();
  if (KL3Utils::GetConstant(&KL3GameConstants::AUTO_REWARDS) > 0.0f)
    if (KL3Iap* store = KL3Utils::GetIap())
      if (KL3WellScreensPort* screens = KL3WellScreensPort::Get()) screens->GrantAutoRewards(*store);
}

void KL3Well::NotifyObjectives() {
  ForEachCondition([](KL3Condition& c) { c.ShowNote(); });
}

void KL3Well::SetGameState(int32_t state) {
  if (state == m_GameState) return;
  if (m_WellSettled) {
    KL3_LOG(MSG_COMMENT, "Switch game state from ", m_GameState, " to ", state);
    m_GameState = state;
  }
  m_PendingGameState = state;
}

void KL3Well::SaveCustomData(script::WriteLua& writer) {
  m_Tiles.Save(writer);
  writer.BeginTable("CustomData");
  writer.WriteString("BaseBorder", m_BorderName);
  KL3Water::SaveList(writer, m_Waters);
  writer.EndTable(true);
}

void KL3Well::CreateFromTiles() { CreateEmpty(m_Tiles.m_Width, m_Tiles.m_Height, 0, m_Tiles.m_CellSize); }

bool KL3Well::LoadTiles(const LuaPlus::LuaObject& tiles) {
  m_BoardRefused = false;
  if (tiles.IsBound() && tiles.IsTable() && !m_Tiles.Load(tiles, m_FileName)) {
    m_BoardRefused = true;
    m_Tiles.Create(0, 0, false);
  }
  CreateFromTiles();
  return !m_BoardRefused;
}

void KL3Well::LoadTileData(const LuaPlus::LuaObject& table) {
  using namespace script::ScriptHelper;
  LoadTiles(GetTableObject(table, "TileData"));
  const LuaPlus::LuaObject custom = GetTableObject(table, "CustomData");
  if (custom.IsBound() && custom.IsTable()) {
    m_BorderName = GetTableString(custom, "BaseBorder", m_BorderName);
    m_Waters.clear();
    KL3Water::LoadList(this, GetTableObject(custom, KL3Water::kListKey), m_Waters);
  }
}

void KL3Well::LoadCustomData(LuaPlus::LuaState* state) {
  using namespace script::ScriptHelper;
  const LuaPlus::LuaObject custom = GetGlobalTable(state, "CustomData");
  if (custom.IsBound() && custom.IsTable()) {
    m_BorderName = GetTableString(custom, "BaseBorder", "");
    m_Waters.clear();
    KL3Water::LoadList(this, GetTableObject(custom, KL3Water::kListKey), m_Waters);
  }
  if (!LoadTiles(GetGlobalTable(state, "TileData"))) return;
  ForEachEntryTable(GetGlobalTable(state, "Blocks"), [this](const LuaPlus::LuaObject& entry) {
    wx::WXBlock* block = wx::WXBlock::CreateFromData(GetTableString(entry, "Type", "normal"), this);
    if (block == nullptr) return;
    block->Load(entry);
    // Color, Width and Height are in these files too; the block data decides them.
    QueuePlacement(block, GetTableInt(entry, "X", 0), GetTableInt(entry, "Y", 0), -1.0f);
  });
}

void KL3Well::OpenEditor() {
  // The editor's own work is the developer tools' business; the board only
  // clears what must not run under it.
  KL3WellToolsPort* tools = KL3WellToolsPort::Get();
  if (!KL3WellToolsPort::IsInstalled() || !HasGrid() || m_Background.GetEditor() != nullptr || m_Parallax.GetEditor() != nullptr) return;
  WXWell::CloseEditor();
  delete m_CameraCutscene;
  m_CameraCutscene = nullptr;
  const std::string& folder = GetEditorBackupFolder();
  const std::string backup = folder.empty() ? std::string() : folder + "/" + kEditorBackupFile;
  if (!backup.empty() && std::filesystem::exists(backup)) {
    Clear();
    Load(backup);
  }
  for (wx::WXBlock* block : m_Blocks)
    if (block != nullptr && block->m_IsFiller) block->Kill();
  RemoveDyingBlocks();
  DeleteBrushes();
  if (m_Player != nullptr) m_Player->m_Finished = true;
  m_Player = nullptr;
  // A tutorial would keep locking the blocks being edited and look for cells
  // the editor moves: the level's tutorial ends, and every block is free.
  KL3WellTutorial& tutorial = KL3WellTutorial::Instance();
  if (tutorial.HoldsBlocks()) KL3_LOG(MSG_COMMENT, "The level editor ends the level's tutorial");
  tutorial.Clear();
  tutorial.LockAllBlocks(*this, false);
  m_Editor = tools->MakeEditor(this);
  // Saves start in the user folder (developer builds), never the working folder.
  m_Editor->m_FileFolder = folder;
  m_Editor->Activate();
}

void KL3Well::CloseEditor() {
  m_PlayEnter = true;
  WXWell::CloseEditor();
}

void KL3Well::SetupScroll() {
  if (m_Scroll == nullptr) return;
  // The backdrop scenes take the board's area: their camera bounds and, for
  // the parallax editor, its extent.
  const math::Vec2 size(static_cast<float>(m_Width) * m_CellSize.x, static_cast<float>(m_Height) * m_CellSize.y);
  m_Background.m_Min = math::Vec2(0.0f, 0.0f);
  m_Background.m_Max = size;
  UpdateScrollRange();
  m_Parallax.SetExtent(math::Vec2(0.0f, 0.0f), size);
}

void KL3Well::UpdateCamera(float dt) {
  // The window's size and the editors change the limits while the level runs.
  const GraphicsScreen& screen = Graphics::Screen();
  if (CameraKey{screen.m_Width, screen.m_Height, AnyEditorOpen()} != m_CameraKey) UpdateScrollRange();
  WXWell::UpdateCamera(dt);
}

void KL3Well::UpdateScrollRange() {
  if (m_Scroll == nullptr) return;
  const bool editing = AnyEditorOpen();
  const GraphicsScreen& screen = Graphics::Screen();
  m_CameraKey = CameraKey{screen.m_Width, screen.m_Height, editing};
  const math::Vec2 margin = editing ? math::Vec2(2.0f, 2.0f) : math::Vec2(10.0f * screen.m_InvWidth, 10.0f * screen.m_InvHeight);
  const math::Vec2 size(static_cast<float>(m_Width) * m_CellSize.x, static_cast<float>(m_Height) * m_CellSize.y);
  m_Scroll->SetViewRect(m_Origin - margin, m_Origin + size + margin);
  math::Vec2 areaMin(0.0f, 0.0f), areaMax(1.0f, 1.0f);
  if (!editing && m_UIFX && m_UIFX->GetFreeArea(&areaMin, &areaMax)) {
    // A layout scaled past the window's edges leaves only the window's part.
    areaMin = math::Vec2(std::clamp(areaMin.x, 0.0f, 1.0f), std::clamp(areaMin.y, 0.0f, 1.0f));
    areaMax = math::Vec2(std::clamp(areaMax.x, areaMin.x, 1.0f), std::clamp(areaMax.y, areaMin.y, 1.0f));
  }
  m_Scroll->SetViewArea(areaMin, areaMax);
  // A board too tall or wide for the free area even at the smallest zoom
  // may still be seen whole: the range reaches down to the zoom that fits it.
  const float smallest = KL3Utils::GetConstant(&KL3GameConstants::MIN_SCALE);
  const float fit = GetFitZoom();
  m_Scroll->SetZoomRange(fit > 0.0f ? std::min(smallest, fit) : smallest,
                         KL3Utils::GetConstant(&KL3GameConstants::MAX_SCALE));
}

float KL3Well::GetFitZoom() const {
  math::Vec2 freeMin, freeMax;
  if (m_Scroll == nullptr || !m_UIFX || !m_UIFX->GetFreeArea(&freeMin, &freeMax)) return 0.0f;
  const math::Vec2 content = m_Scroll->m_BoundsMax - m_Scroll->m_BoundsMin;
  const math::Vec2 area = m_Scroll->m_ViewAreaMax - m_Scroll->m_ViewAreaMin;
  float zoom = 0.0f;
  if (content.x > 0.0f && area.x > 0.0f) zoom = area.x / content.x;
  if (content.y > 0.0f && area.y > 0.0f) zoom = zoom > 0.0f ? std::min(zoom, area.y / content.y) : area.y / content.y;
  return zoom;
}

float KL3Well::GetStartZoom() const {
  // Scrolling or not, a level starts with every cell in sight: a player who
  // has not found out that the board scrolls still reaches its far rows.
  const float zoom = KL3Utils::GetConstant(&KL3GameConstants::DEFAULT_SCALE);
  const float fit = GetFitZoom();
  return fit > 0.0f ? std::min(zoom, fit) : zoom;
}

void KL3Well::CreateScroll() {
  delete m_Scroll;
  auto* scroll = new wx::WXScroll(this);
  scroll->SetZoomRange(KL3Utils::GetConstant(&KL3GameConstants::MIN_SCALE),
                       KL3Utils::GetConstant(&KL3GameConstants::MAX_SCALE));
  m_Scroll = scroll;
}

wx::WXVFX* KL3Well::CreateVFX() { return new KL3WellSFX(this); }

KL3WellSFX* KL3Well::GetWellSFX() const { return dynamic_cast<KL3WellSFX*>(m_VFX); }

wx::WXSFX* KL3Well::CreateSFX() {
  auto* sfx = new wx::WXSFX(this);
  sfx->m_RepeatInterval = kSoundRepeatInterval;
  sfx->m_PlayAnywhere = false;
  return sfx;
}
