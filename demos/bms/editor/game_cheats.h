#pragma once
// The game's cheat board: the engine's command board filled with the game's
// commands in twelve groups (game_cheat_commands.cpp), plus a scrolling
// list of every level whose file is present, from which a level starts at
// once. A developer build makes it when loading ends; the application ticks
// it every frame and "reload scripts" refills its level list.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/gameflow/cheat_panel.h"
#include "engine/num/named_set.h"
#include "engine/ui/ui_code_panel.h"

struct KL3LevelInfo;

class KL3GameCheatUI : public gameflow::GameCheatUI {
 public:
  std::string GetButtonImage() override { return "framework/dark.png"; }
  std::string GetFontName() override { return "SmallFont"; }
  int32_t GetRowCount() override { return 10; }
  std::pair<float, float> GetPanelSize() override { return {0.9f, 0.75f}; }
};

class KL3LevelSelect : public ui::UICodeScrollPanel {
 public:
  static constexpr int32_t kRows = 12;

  KL3LevelSelect();
  ~KL3LevelSelect() override;

  std::string GetFontName() override { return "SmallFont"; }
  int32_t GetScrollStep() override { return kRows; }
  void OnRowSelected(const Row& row) override { OnItemSelected(row.m_Text); }

  // The level data set's levels whose file, or its ".luac" form, exists.
  void Fill();
  // Starts the named level: now without a board, else on the game state's next tick.
  void OnItemSelected(const std::string& name);
  // Shown in front, unless it already shows.
  void Show();

  // Names to the level data set's records, which it never deletes.
  num::NamedSet<KL3LevelInfo*> m_Levels;
};

class KL3GameCheats : public gameflow::GameCheatManager {
 public:
  KL3GameCheats() = default;

  // The panel, the commands in their groups, the level list; starts closed.
  void Build();
  void Tick(float dt);
  void RefreshLevelList() { m_LevelSelect.Fill(); }
  KL3LevelSelect& GetLevelSelect() { return m_LevelSelect; }

 private:
  // Every command of the board, group by group (game_cheat_commands.cpp).
  void RegisterCommands();

  KL3LevelSelect m_LevelSelect;
};
