#pragma once
// The game's board over the engine's: the floor tile grid under its blocks,
// the level file's tile and custom data, and the sound holder's game tuning.
// The newest board is the current one the tiles and the game's pieces ask for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/kl3_tiles.h"
#include "engine/vfx/vfx_lighting.h"
#include "engine/wx/wx_well.h"

class KL3WellSFX;

class KL3Well : public wx::WXWell {
 public:
  static constexpr float kSoundRepeatInterval = 0.3f;

  KL3Well();
  ~KL3Well() override;

  // Null while no game board exists.
  static KL3Well* GetCurrent() { return s_Current; }

  bool Clear() override;
  bool IsCellEmpty(int32_t x, int32_t y) const override;
  void Resize(int32_t width, int32_t height) override;
  void Tick(float dt) override;
  void RenderUnderBlocks(const math::Vec2& camera, float zoom) override;
  void RenderOverBlocks(const math::Vec2& camera, float zoom) override;
  void SaveCustomData(script::WriteLua& writer) override;
  void LoadTileData(const LuaPlus::LuaObject& table) override;
  void LoadCustomData(LuaPlus::LuaState* state) override;
  void CreateScroll() override;
  wx::WXSFX* CreateSFX() override;

  KL3Tiles m_Tiles;
  std::string m_BorderName;

  // ---- hooks of the opening flight and the colour weights ----
  // Ends the intro; the opening flight calls it when it ends.
  virtual void StartPlay() {}
  // The loaded level's ID in the level data set; -1 without one.
  int32_t m_LevelID = -1;
  // ---- what the game's blocks ask of their board ----
  wx::WXVFX* CreateVFX() override;
  // Null unless the board made the game's effect holder.
  KL3WellSFX* GetWellSFX() const;
  // Null while the level is lit.
  vfx::LightingScene* GetLightScene() const { return m_Lighting.get(); }
  // Whether new tokens drop into the cell.
  bool IsSpawnCell(int32_t x, int32_t y) const;

  // Cells that receive new tokens, as x + y * width.
  std::vector<int32_t> m_SpawnCells;
  std::unique_ptr<vfx::LightingScene> m_Lighting;

 private:
  // The tile grid's size and cell become the board's.
  void CreateFromTiles();

  static inline KL3Well* s_Current = nullptr;
};
