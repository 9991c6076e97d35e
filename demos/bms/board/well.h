#pragma once
// The game's board over the engine's: the floor tile grid under its blocks,
// the level's goals and limits, the game-state machine from the opening
// flight to the end, the rule of the match, turns, hints, refills and
// reshuffles, and the board events the objectives follow. The newest board
// is the current one the tiles and the game's pieces ask for. Every block on
// it is a KL3Block: the game's kinds replace the framework's plain token.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/tools_port.h"
#include "demos/bms/board/well_fx.h"
#include "engine/math/counter.h"
#include "engine/wx/wx_well.h"

class KL3Block;
class KL3Border;
class KL3Condition;
class KL3Debug;
class KL3Graph;
class KL3Hero;
class KL3Path;
class KL3Stencil;
class KL3TokenBundleGen;
class KL3VisProjectile;
class KL3Walker;
class KL3WalkerPlayer;
class KL3Water;
class KL3WellLogic;
class KL3WellDisplay;
class KL3WellSFX;
class KL3WellUIFX;
struct KL3LevelInfo;
namespace vfx {
class LightingScene;
}

struct eWellState {
  enum Val : int32_t { Intro = 0, Play = 1, Won = 2, Lost = 3, AutoFinish = 4 };
};

class KL3Well : public wx::WXWell {
 public:
  static constexpr float kSoundRepeatInterval = 0.3f;
  static constexpr int32_t kNoCell = 2147483647;
  static constexpr int32_t kNoTurnLimit = 2147483647;
  static constexpr int32_t kReshuffleAttempts = 3;
  static constexpr int32_t kNoteCannotShuffle = 28;
  static constexpr int32_t kPlayModeWords = 8;
  using PlayModeRecord = std::array<uint32_t, kPlayModeWords>;

  KL3Well();
  ~KL3Well() override;

  // Null while no game board exists.
  static KL3Well* GetCurrent() { return s_Current; }
  // Developer builds hand the board the framework's editor keys (F1 opens the
  // level editor); release builds leave them off.
  static void SetEditorKeys(bool on) { s_EditorKeys = on; }
  static bool HasEditorKeys() { return s_EditorKeys; }

  // ---- framework overrides ----
  bool Clear() override;
  bool IsCellEmpty(int32_t x, int32_t y) const override;
  void Resize(int32_t width, int32_t height) override;
  void Tick(float dt) override;
  void OnWellSettled() override;
  void Render(const math::Vec2& camera, float zoom) override;
  void KeyPressed(int32_t key) override;
  void RenderUnderBlocks(const math::Vec2& camera, float zoom) override;
  void RenderOverBlocks(const math::Vec2& camera, float zoom) override;
  void RenderOverlay(const math::Vec2& camera, float zoom) override;
  void OnEditorClosed() override { ResetLevel(); }
  void TickPaused(float dt) override;
  void SaveCustomData(script::WriteLua& writer) override;
  void LoadTileData(const LuaPlus::LuaObject& table) override;
  // The file's TileData (nil gives an empty grid) and the grid of its size;
  // false when the tiles refused their size.
  bool LoadTiles(const LuaPlus::LuaObject& tiles);
  void LoadCustomData(LuaPlus::LuaState* state) override;
  void OpenEditor() override;
  void CloseEditor() override;
  void TriggerHousekeeping() override;
  void CreateScroll() override;
  void SetupScroll() override;
  void UpdateCamera(float dt) override;
  wx::WXVFX* CreateVFX() override;
  wx::WXSFX* CreateSFX() override;
  void MouseMoveEx(int32_t pointerId, const math::Vec2& previous, const math::Vec2& position) override;
  void MouseButtonPressedEx(int32_t pointerId, int32_t button, const math::Vec2& position) override;
  void MouseButtonReleasedEx(int32_t pointerId, int32_t button, const math::Vec2& position) override;
  void MouseWheel(int32_t pointerId, int32_t delta, const math::Vec2& position) override;
  bool ShouldScroll(int32_t pointerId, const math::Vec2& position, bool* out) const override;
  void BeginBrush(const math::Vec2& position, int32_t pointerId) override;
  void ApplyInputLock(wx::WXBlock* block) override;
  void OnUIEvent(int32_t pointerId) override;

  // ---- the game board's own virtual operations ----
  virtual void RenderFront(const math::Vec2& camera, float zoom);
  virtual void OnMatch(KL3MatchSet& clearSet);
  virtual void OnWalkerArrive(wx::WXVisBase* walker, int32_t x, int32_t y);
  virtual void OnWalkerKilled(wx::WXVisBase* walker);
  virtual void NotifyPowers(int32_t n);
  virtual void OnTreasureFound(KL3Block* treasure);
  virtual void OnCageKeyCollected(KL3Block* key);
  virtual void OnCageOpened(KL3Block* cage);
  virtual void QueueAutoFinishCheck(wx::WXVisBase* object);
  virtual void EndTurn();

  // ---- life cycle (well.cpp) ----
  // False, logged, for an unknown ID (m_LevelID -1) or a board file that does not load.
  bool InitLevel(int32_t levelID);
  // The level start, after every load and when the board editor closes.
  void ResetLevel();
  // Ends the intro, only from the intro; the opening flight calls it when it ends.
  virtual void StartPlay();
  void SetGameState(int32_t state);
  // Every objective shows its note: at the level start, or when a tutorial step asks.
  void NotifyObjectives();
  int32_t GetGameState() const { return m_GameState; }
  int32_t GetPendingGameState() const { return m_PendingGameState; }
  bool IsSettled() const { return m_WellSettled; }
  bool IsNotPlaying() const { return m_GameState != eWellState::Play; }
  KL3LevelInfo* GetLevelInfo() const;
  float GetLevelPlayTime() const;
  KL3Graph* GetGraph(uint32_t kind) const;
  KL3Path* GetGraphPath(int32_t kind) const;
  void GetPlayerPosition(math::Vec2& out) const;
  const PlayModeRecord& GetPlayModeRecord() const { return m_PlayMode; }
  void SetPlayModeRecord(const PlayModeRecord& record);
  bool IsChallengeMode() const { return m_PlayMode[0] == 0; }
  void SetBorder(const std::string& name);
  void ResizeLevel(int32_t width, int32_t height);
  // The camera's limits: the board and a small margin, shown in the screen's
  // free area while the level screen is up (the whole screen in the editors).
  void UpdateScrollRange();
  // The player walker's planned route, null while it has none.
  KL3Path* GetPlayerWalkPath() const;
  // That route, and the developer's path and pointer texts where switched on.
  void RenderPlayerPath(const math::Vec2& camera, float zoom);
  // The zoom a level starts at: the default one, or less where the board
  // would not fit the free area.
  float GetStartZoom() const;
  // The zoom at which the whole board fits the free area; 0 without one.
  float GetFitZoom() const;
  // The in-level display, as the board's own parts reach it.
  KL3WellDisplay* GetDisplay() const { return m_UIFX.get(); }
  // The display itself, for the screens above the board (defined with it).
  KL3WellUIFX* GetUIFX() const;
  KL3Border* GetBorder() const { return m_Border.get(); }
  KL3TokenBundleGen* GetTokenBundleGen() const { return m_TokenBundles.get(); }
  const std::vector<std::unique_ptr<KL3Condition>>& GetGoals() const { return m_Goals; }
  const std::vector<std::unique_ptr<KL3Condition>>& GetLoseConditions() const { return m_LoseConditions; }
  int32_t GetLevelID() const { return m_LevelID; }

  // ---- housekeeping, win and loss (well_housekeeping.cpp) ----
  // False below the first star, which queues the one-star notice once.
  bool AreGoalsComplete();
  // A complete lose condition counts once the board has rested without a match for a while.
  bool IsLost();
  bool HasMatchOnBoard() const;
  bool HasIncompleteExtraGoals() const;
  bool TryAutoFinish();
  bool InitLevelAutoFinish();
  // Logs why the level cannot finish by walking, once for as long as the reason stays the same.
  void NoteAutoFinishRefused(const std::string& reason);
  void Win();
  void Lose();
  // Whether the hero could walk to the cell now.
  bool CanPlayerReach(int32_t x, int32_t y);
  // The automatic finish keeps its targets across frames: a block the board
  // deletes meanwhile (a key the hero collected) leaves its target empty.
  void OnBlockDeleted(wx::WXBlock* block) override;
  bool IsKeyTargeted(int32_t id, bool onlyDone) const;
  // The index of the open target fewest steps from the tile; -1 for none.
  int32_t NearestTarget(KL3Tile* from);
  void OrderAutoFinishTargets();
  // Sends the hero toward the nearest cage or the exit; kNoCell when there is nothing to walk to.
  int32_t AutoPathPlayer();

  // ---- moves and matches (well_match.cpp) ----
  int32_t CountRun(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour) const;
  bool IsMatchable(const KL3Block* block) const;
  bool CollectRuns(int32_t x, int32_t y, uint32_t colour, KL3MatchSet& clearSet) const;
  void CollectMatchesAt(KL3MatchSet& clearSet, KL3Block* block);
  void ClearMatches(KL3MatchSet& clearSet, int32_t bySpecial);
  void ApplyStencils(KL3MatchSet& clearSet);
  void OnClearTiles(int32_t count);
  void TriggerFX(int32_t x, int32_t y, float radius, int32_t kind);
  // The radius of the shockwave a set of that many blocks starts; 0 for none.
  static float ShockwaveRadius(size_t setSize);

  // ---- projectiles (walkers/well_projectile.cpp) ----
  // The spell's projectile from the source to a walker, or along a path of
  // world points; null, logged, for a spell the data does not hold.
  KL3VisProjectile* TriggerProjectile(KL3Walker* source, KL3Walker* target, const std::string& spellName);
  KL3VisProjectile* TriggerProjectile(KL3Walker* source, const math::Vec2& from, const math::Vec2& to,
                                      const std::string& spellName);

  // ---- turns, hints, refill and reshuffle (well_turns.cpp) ----
  bool HasTurnLimit() const;
  int32_t GetTurnsLimit() const;
  int32_t GetTurnsLeft() const;
  int32_t GetTurnsUsed() const;
  void AddTurns(int32_t n);
  void SetTurnsLeft(int32_t n);
  void RestartHints();
  void ShowHint(bool on);
  void TickHint(float dt);
  void BuildSpawnCells();
  void RefillSpawnCells();
  void FillEmptyCells();
  void RemoveTokens();
  void TickMovesCheck(float dt);
  bool IsSpawnCell(int32_t x, int32_t y) const;
  const std::vector<int32_t>& GetSpawnCells() const { return m_SpawnCells; }
  bool HasHint() const { return m_Hint.IsValid(); }
  const KL3PatternHit& GetHint() const { return m_Hint; }

  // ---- input and locks (well_input.cpp) ----
  // Only the developer panel sets the locks.
  void SetBlocksLock(bool lock);
  void SetPlayerControlLock(bool lock);
  // The pointer's name over the board this frame.
  std::string ChooseCursor() const;
  void UpdateCursor();
  // A tap or a drag sends the hero to a cell; nothing while player control is locked or out of play.
  void MovePlayerTo(int32_t x, int32_t y);
  // A double click on the board: the hero goes to the floor cell under the
  // point once setting its path is unlocked; a point over the user interface,
  // a hole or a point off the board sends it nowhere.
  void SendPlayerToPoint(const math::Vec2& screen);
  // Arms the named spell for the hero on that pointer; false without a hero,
  // outside play, or while a spell is already being aimed.
  bool BeginSpellBrush(const std::string& spellName, int32_t pointerId = 0);
  // A flight through the points that keeps the view's zoom.
  void FlyCamera(const std::vector<math::Vec2>& points);
  void LightUpColor(int32_t colour);
  // The view centred on the hero.
  void FollowPlayer();
  // The world point at the middle of the view.
  math::Vec2 ViewCentre() const;

  // ---- events and support (well_events.cpp) ----
  void ForceWin();
  void ForceLose();
  void KillAllEnemies();
  KL3Condition* FindOpenBossGoal() const;
  void TriggerWaters(int32_t colour);
  void SetLightingEnabled(bool on);
  // Takes a board object made during the level; on a dark level it gets the
  // light layer the level's own objects got when the lights went out.
  void AddObject(wx::WXVisBase* object);
  // Null while the level is lit.
  vfx::LightingScene* GetLightScene() const { return m_Lighting.get(); }
  // Null unless the board made the game's effect holder.
  KL3WellSFX* GetWellSFX() const;
  // The cells the open goals point at, nearest the hero by path first.
  struct GoalTarget {
    const KL3Tile* m_Tile = nullptr;
    int32_t m_PathLength = 0;
    bool m_Visible = true;
  };
  void RefreshGoalTargets();
  // The first goal target the display does not show, marking each one's
  // visibility on the way; null when all are on screen.
  const KL3Tile* FirstHiddenTarget();
  const std::vector<GoalTarget>& GetGoalTargets() const { return m_GoalTargets; }
  // The hero; null without one. Defined with the hero's class (walkers/player.cpp).
  KL3WalkerPlayer* GetPlayer() const;
  // The same hero as the board asks it.
  KL3Hero* GetHero() const;
  // The first exit the display does not show; null when all are in view.
  KL3Block* FindOffscreenExit() const;
  KL3WellLogic* GetLogic() const { return m_Logic.get(); }
  // The level's logic is in one of its board-wide stages.
  bool IsFullBoardSequenceRunning() const;
  // The board's debug menu; its list stays hidden.
  KL3Debug* GetDebug() const { return m_Debug.get(); }

  // A block the automatic finish walks the hero to, in order.
  struct AutoFinishTarget {
    KL3Block* m_Block = nullptr;
    bool m_Done = false;
  };

  // What the camera's limits were last set for.
  struct CameraKey {
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Editing = false;
    bool operator==(const CameraKey&) const = default;
  };
  CameraKey m_CameraKey;
  KL3Tiles m_Tiles;
  std::vector<std::unique_ptr<KL3Water>> m_Waters;
  KL3DelegateList0 m_OnTurnEnded;
  KL3DelegateList0 m_OnBoardPressed;
  // The player dragged the board's camera.
  KL3DelegateList0 m_OnUIEvent;
  // A spell was cast, by its name.
  KL3DelegateList1<const std::string&> m_OnSpellCast;
  bool m_Moved = false;
  int32_t m_PointsValue = 0;
  std::vector<int32_t> m_SpawnCells;
  KL3Block* m_StartBlock = nullptr;
  KL3Block* m_ExitBlock = nullptr;
  wx::WXVisBase* m_Player = nullptr;
  std::string m_BorderName = "wall1";
  bool m_OozeBurst = false;
  bool m_PlayEnter = false;
  bool m_ShowCoords = false;
  bool m_ShowPathInfo = false;
  bool m_WellSettled = true;
  // The framework reported rest while cells still waited to fill: housekeeping reports it once they have.
  bool m_SettleOwed = false;
  math::Counter m_EndDelay{0.0f};
  math::Counter m_AutoFinishDelay{0.5f};
  math::Counter m_HintTimer{0.0f};
  math::Counter m_MovesCheckTimer{0.0f};
  float m_OneStarTime = 0.0f;
  KL3WellFX m_FX;
  KL3PatternHit m_Hint;
  bool m_LockBlocks = false;
  bool m_LockPlayerControl = false;
  bool m_ResolvingMove = false;
  bool m_TileClearMode = false;
  bool m_OneStarNotified = false;
  bool m_CheckMoves = false;
  bool m_AutoFinishQueued = false;
  // The last reason the walk to the end was refused; empty once it was taken.
  std::string m_AutoFinishRefusal;
  int32_t m_PlayerCellX = kNoCell;
  int32_t m_PlayerCellY = kNoCell;
  int32_t m_MovesMade = 0;
  float m_PlayTimeAtStart = 0.0f;
  // How many reshuffles the last out-of-moves check made.
  int32_t m_LastReshuffles = 0;
  std::vector<AutoFinishTarget> m_AutoFinishTargets;
  int32_t m_AutoFinishIndex = 0;
  // The loaded level's ID in the level data set; -1 without one.
  int32_t m_LevelID = -1;
  // The last load's tiles refused their size (and said so).
  bool m_BoardRefused = false;

 private:
  // The tile grid's size and cell become the board's.
  void CreateFromTiles();
  void DeleteBrushes();
  void RebuildStencils();
  void ResetConditions();
  void CreateConditions(const KL3LevelInfo& info);
  void RestoreColorWeights();
  bool AnyEditorOpen() const;
  // Every goal, then every lose condition.
  template <typename F>
  void ForEachCondition(F&& f) {
    for (auto& c : m_Goals) f(*c);
    for (auto& c : m_LoseConditions) f(*c);
  }
  KL3Condition* FindTurnLimit() const;
  bool IsHintVisible() const;
  template <typename Visit>
  void ForEachHintBlock(Visit visit) const;
  bool HasPlayableTile(int32_t x, int32_t y) const;
  // One pass of the automatic finish: the hero walks to the next target.
  void StepAutoFinish();

  std::array<std::unique_ptr<KL3Graph>, 4> m_Graphs;
  KL3Path* m_PlayerPath = nullptr;
  std::vector<GoalTarget> m_GoalTargets;
  std::unique_ptr<KL3TokenBundleGen> m_TokenBundles;
  std::unique_ptr<KL3WellLogic> m_Logic;
  std::unique_ptr<KL3Debug, KL3WellToolsPort::DebugDeleter> m_Debug;
  std::unique_ptr<KL3WellDisplay> m_UIFX;
  std::unique_ptr<KL3Border> m_Border;
  std::unique_ptr<vfx::LightingScene> m_Lighting;
  // Where the light map was last told the board stands: its scroll and zoom.
  math::Vec2 m_LightOrigin{0.0f, 0.0f};
  float m_LightZoom = 1.0f;
  std::vector<std::unique_ptr<KL3Condition>> m_Goals;
  std::vector<std::unique_ptr<KL3Condition>> m_LoseConditions;
  std::vector<std::unique_ptr<KL3Stencil>> m_Stencils;
  std::unique_ptr<KL3PatternFinder> m_Patterns;
  // The clear set handed to the display's scoring, reused.
  std::vector<wx::WXBlock*> m_Scratch;
  int32_t m_GameState = eWellState::Intro;
  int32_t m_PendingGameState = eWellState::Intro;
  PlayModeRecord m_PlayMode{4, 0, 0, 0, 0, 0, 0, 13};

  static inline KL3Well* s_Current = nullptr;
  static inline bool s_EditorKeys = false;
};
