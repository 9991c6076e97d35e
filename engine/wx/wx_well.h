#pragma once
// The engine's generic board: a grid of cells holding blocks, the objects
// standing on it, the brushes of the pointers, a camera scroller, background
// and parallax scenes, and effect and sound holders. It owns gravity, delayed
// placement, the housekeeping period, the drawing order and input routing; it
// knows nothing of matching, which the game's board adds through the hooks.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/background/bg_scene.h"
#include "engine/background/bgp_scene.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/prob_set.h"
#include "engine/script/lua_object.h"
#include "engine/wx/wx_vis_base.h"

class TouchScroll;

namespace LuaPlus {
class LuaState;
}
namespace script {
class WriteLua;
}

namespace wx {

class WXBlock;
class WXGameBrush;
class WXCameraCutscene;
class WXVFX;
class WXSFX;

class WXWell : public editor::GameBase {
 public:
  struct PendingPlacement {
    WXBlock* m_Block;
    float m_Due;
    int32_t m_X;
    int32_t m_Y;
  };
  struct CellRange {
    int32_t m_FirstColumn, m_FirstRow, m_EndColumn, m_EndRow;
  };

  static constexpr float kSettlePeriod = 0.2f;
  static constexpr const char* kEditorBackupFile = "editor_backup.lua";

  WXWell();
  WXWell(const WXWell&) = delete;
  WXWell& operator=(const WXWell&) = delete;

  virtual bool SaveToFile(const std::string& path);
  bool Load(const std::string& path) override;
  bool Clear() override;
  std::string GetTypeName() const override { return "gamebase"; }
  ~WXWell() override;
  virtual WXBlock* GetBlockAtPos(const math::Vec2& world) const;
  virtual WXBlock* GetBlock(int32_t x, int32_t y) const;
  virtual void CollectBlocksOfColor(uint32_t color, std::vector<WXBlock*>& list) const;
  virtual int32_t GetWidth() const { return m_Width; }
  virtual int32_t GetHeight() const { return m_Height; }
  virtual void OnWellSettled() {}
  virtual bool PlaceBlock(WXBlock* block, int32_t x, int32_t y, bool force);
  virtual void Render(const math::Vec2& camera, float zoom);
  virtual math::Vec2 GetScrollOffset() const;
  virtual float GetZoom() const;
  // Free to fall or slide into: no block, and no pending placement waiting for the cell.
  virtual bool IsCellEmpty(int32_t x, int32_t y) const;
  virtual WXBlock* CreateRandomToken();
  virtual void ResetBlockFrameFlags(float dt);
  virtual void Tick(float dt);
  virtual void RemoveDyingBlocks();
  // Told of every block the board deletes, just before it goes (and not while
  // the board itself is being destroyed).
  virtual void OnBlockDeleted(WXBlock* /*block*/) {}
  virtual void Resize(int32_t width, int32_t height);
  virtual void CreateEmpty(int32_t width, int32_t height, int32_t unused, const math::Vec2& cellSize);
  virtual bool SaveData(script::WriteLua& writer);
  virtual bool LoadData(LuaPlus::LuaState* state);
  virtual void KeyPressed(int32_t key);
  virtual void KeyReleased(int32_t key);
  virtual void MouseMoveEx(int32_t pointerId, const math::Vec2& previous, const math::Vec2& position);
  virtual void MouseButtonPressedEx(int32_t pointerId, int32_t button, const math::Vec2& position);
  virtual void MouseButtonReleasedEx(int32_t pointerId, int32_t button, const math::Vec2& position);
  virtual void OnInputEvent(int32_t a, int32_t b);
  virtual void ExtraInputHookA(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  virtual void ExtraInputHookB(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  virtual void MouseWheel(int32_t pointerId, int32_t delta, const math::Vec2& position);
  virtual void SetScrollState(int32_t state);
  virtual bool AllowsOverlap() const { return false; }
  virtual void RenderBackground(const math::Vec2& camera, float zoom);
  virtual void RenderUnderBlocks(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderOverBlocks(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderOverlay(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void ApplyInputLock(WXBlock* /*block*/) {}
  virtual void OnEditorClosed() {}
  virtual void OnUIEvent(int32_t /*pointerId*/) {}
  virtual void TickPaused(float /*dt*/) {}
  virtual void SaveCustomData(script::WriteLua& /*writer*/) {}
  virtual void LoadTileData(const LuaPlus::LuaObject& /*table*/) {}
  virtual void LoadCustomData(LuaPlus::LuaState* /*state*/) {}
  virtual void OpenEditor() {}
  virtual void CloseEditor();
  virtual bool IsPointOutsideUI(const math::Vec2& position) const;
  virtual void TickBlocks(float dt);
  virtual void SetupScroll();
  virtual void UpdateCamera(float dt);
  virtual void TickSettleTimer(float dt);
  virtual void DropBlocks();
  virtual void ProcessPendingPlacements();
  virtual void TriggerHousekeeping();
  // Once per block, however many cells it covers.
  virtual void CollectDyingBlocks(std::vector<WXBlock*>& list);
  virtual void BeginBrush(const math::Vec2& /*position*/, int32_t /*pointerId*/) {}
  // The override makes its scroller and stores it in m_Scroll itself.
  virtual void CreateScroll() = 0;
  virtual WXVFX* CreateVFX();
  virtual WXSFX* CreateSFX();
  virtual bool ShouldScroll(int32_t pointerId, const math::Vec2& position, bool* out) const;

  // editor::GameBase
  bool SaveFile(const std::string& path) override { return SaveToFile(path); }

  WXBlock* GetBlockByIndex(int32_t index) const;
  bool ContainsBlock(const WXBlock* block) const;
  bool IsRowSpanEmpty(int32_t x0, int32_t x1, int32_t y) const;
  void CollectBlocksOfType(uint32_t typeHash, std::vector<WXBlock*>& list) const;
  WXBlock* FindBlockOfType(const std::string& name) const;
  WXVisBase* FindObjectAt(int32_t x, int32_t y) const;
  // Inline: every block asks for it every tick.
  math::Vec2 GetCellPosition(int32_t x, int32_t y) const {
    return math::Vec2(static_cast<float>(x) * m_CellSize.x + m_Origin.x, static_cast<float>(y) * m_CellSize.y + m_Origin.y);
  }
  void WorldToCell(const math::Vec2& world, int32_t* x, int32_t* y) const;
  math::Vec2 ScreenToWorld(const math::Vec2& screen) const;
  void ScreenToCell(const math::Vec2& screen, int32_t* x, int32_t* y) const;
  math::Vec2 CellToScreen(int32_t x, int32_t y) const;
  math::Vec2 CellSpanToScreen(int32_t w, int32_t h) const;
  void RemoveBlock(WXBlock* block, bool deleteBlock);
  void SwapBlocks(WXBlock* a, WXBlock* b);
  // Places at once for a delay of 0 or less (null, block deleted, when that fails).
  WXBlock* QueuePlacement(WXBlock* block, int32_t x, int32_t y, float delay);
  WXBlock* SpawnRandomToken(int32_t x, int32_t y, float delay);
  WXGameBrush* FindBrushById(int32_t pointerId) const;
  WXGameBrush* FindBrushByKind(int32_t kind) const;
  bool RemoveBrushOfKind(int32_t kind);
  CellRange GetVisibleCellRange() const;

  // The grid as stored, without the look-around of GetBlock; null outside.
  bool HasGrid() const { return !m_Blocks.empty(); }
  bool RectInside(int32_t x, int32_t y, int32_t w, int32_t h) const;
  WXBlock* CellAt(int32_t x, int32_t y) const;
  // Cells of the block's rectangle at (x, y): emptied where they hold it, or made to hold it.
  void ReleaseCells(const WXBlock* block, int32_t x, int32_t y);
  void FillCells(WXBlock* block, int32_t x, int32_t y);
  const std::vector<WXBlock*>& GetGraveyard() const { return m_Graveyard; }
  const std::vector<PendingPlacement>& GetPendingPlacements() const { return m_PendingPlacements; }
  // A pending placement covers the cell: falling blocks leave it free, so the placement is not lost.
  bool IsCellHeld(int32_t x, int32_t y) const;
  // Nothing slides, is dying on the grid, waits for its placement, or may
  // wait to fall over a cell freed since the falling pass last ran.
  bool IsAtRest() const;
  bool IsEditorOpen() const { return m_Editor != nullptr; }

  static math::Vec2 DefaultCellSize();
  // Where "editor_backup.lua" goes when the editor is closed with "p": the
  // user folder, handed down by developer builds; empty writes nothing.
  static void SetEditorBackupFolder(const std::string& folder) { s_EditorBackupFolder = folder; }
  static const std::string& GetEditorBackupFolder() { return s_EditorBackupFolder; }

  WXVisList m_Objects;
  std::string m_FileName;
  std::vector<WXBlock*> m_Blocks;
  TouchScroll* m_Scroll = nullptr;  // the game's WXScroll
  editor::EditorMain* m_Editor = nullptr;
  std::vector<WXGameBrush*> m_Brushes;
  WXVFX* m_VFX = nullptr;
  WXSFX* m_SFX = nullptr;
  num::ProbSet m_ColorWeights{5};
  WXCameraCutscene* m_CameraCutscene = nullptr;
  bool m_DropBottomUp = true;
  bool m_Paused = false;
  bool m_InHousekeeping = false;
  int32_t m_Width = 10;
  int32_t m_Height = 10;
  math::Vec2 m_CellSize;
  math::Vec2 m_Origin{0.0f, 0.0f};
  float m_BlockSpeed = 1.0f;
  bool m_BlocksMoved = false;
  math::Counter m_SettleTimer{kSettlePeriod};
  int32_t m_ColorCount = 5;
  WXVisList m_RetiredObjects;
  std::vector<WXBlock*> m_Graveyard;
  std::vector<PendingPlacement> m_PendingPlacements;
  bool m_PendingUnsorted = true;
  // Cells were freed since DropBlocks last ran: blocks over them have not started to fall yet.
  bool m_DropDue = false;
  background::BGScene m_Background;
  background::BGPScene m_Parallax;

 protected:
  // Every block of the grid and the graveyard deleted once; the grid stays allocated.
  void EmptyGraveyardAndGrid();
  void FreeGrid();
  void DeleteBrush(size_t index);
  // A scratch list reused by every tick, so a warm board allocates nothing.
  std::vector<WXBlock*> m_Collected;

 private:
  bool AnySceneEditorOpen() const { return m_Background.GetEditor() != nullptr || m_Parallax.GetEditor() != nullptr; }
  void DeleteBlock(WXBlock* block);
  void DeleteOnce(std::vector<WXBlock*>& blocks);

  static inline std::string s_EditorBackupFolder;
};

}  // namespace wx
