#pragma once
// The in-level display on a loaded board with a hero in play: the screen's
// spell slots and goals panel in the test's own layout, three spells for the
// level (green, red and a blue one whose cost is bad data), a save to hold
// the spell charges, sounds noted instead of played and clicks sent through
// the interface as the pointer would.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/effects_manager.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "demos/bms/walkers/brush_spell.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "tests/app/rms_support.h"
#include "tests/game/level/level_sound_recording.h"
#include "tests/game/walkers/player_fixture.h"

namespace displaytest {

inline int PlayedCount(const std::string& name) { return kl3test::LevelSoundRecording::Count(name); }

inline const char* kSpells = R"(Power = {
  { Name = "sprout", Icon = "spell_sprout", Logic = "ClearTile", Target = "TILE", Color = "green",
    ActivationCost = 10, IsDefault = true },
  { Name = "blaze", Icon = "spell_blaze", Logic = "Damage[2]", Target = "TILE", Color = "red",
    ActivationCost = 100, IsDefault = true },
  { Name = "drizzle", Icon = "spell_drizzle", Logic = "SwapBlocks", Target = "TILE", Color = "blue",
    ActivationCost = 0, IsDefault = true },
  { Name = "cinder", Icon = "spell_blaze", Logic = "Damage[3]", Target = "TILE", Color = "red", ActivationCost = 100 },
  { Name = "glare", Icon = "spell_blaze", Logic = "Damage[1]", Target = "TILE", Color = "yellow", ActivationCost = 50 },
})";

// Six slots along the bottom, each with its frame, meter and two glows, and
// three goals across the top, on a 1000 x 500 screen.
inline std::string ScreenLayout() {
  std::string slots;
  for (int i = 1; i <= 6; ++i) {
    char row[1024];
    const double x = 0.1 * i;
    std::snprintf(row, sizeof(row),
                  "{ Name = \"empty_slot_%02d\", Pos = { %.1f, 0.85 }, Size = { 0.08, 0.1 }, ClickThru = true },\n"
                  "{ Name = \"slot_%02d\", Type = \"progress\", Pos = { %.1f, 0.85 }, Size = { 0.08, 0.1 } },\n"
                  "{ Name = \"Slot_%02d_Icon\", Pos = { %.1f, 0.85 }, Size = { 0.08, 0.1 }, ClickThru = true },\n"
                  "{ Name = \"Slot_%02d_charge\", Type = \"video\", Pos = { %.1f, 0.85 }, Size = { 0.08, 0.1 },"
                  " ClickThru = true },\n"
                  "{ Name = \"Slot_%02d_full\", Type = \"video\", Pos = { %.1f, 0.85 }, Size = { 0.08, 0.1 },"
                  " ClickThru = true },\n",
                  i, x, i, x, i, x, i, x, i, x);
    slots += row;
  }
  std::string goals;
  for (int i = 0; i < 3; ++i) {
    char row[1024];
    const double x = 0.3 + 0.1 * i;
    std::snprintf(row, sizeof(row),
                  "{ Name = \"goal_arrow_%d\", Pos = { %.1f, 0.0 }, Size = { 0.05, 0.04 } },\n"
                  "{ Name = \"goal_%d\", Pos = { %.1f, 0.05 }, Size = { 0.08, 0.08 } },\n"
                  "{ Name = \"goal_%d_completed\", Type = \"video\", Pos = { %.1f, 0.05 }, Size = { 0.08, 0.08 },"
                  " ClickThru = true },\n"
                  "{ Name = \"goal_counter_%d\", Pos = { %.1f, 0.14 }, Size = { 0.08, 0.04 }, Localize = false },\n",
                  i, x, i, x, i, x, i, x);
    goals += row;
  }
  return "Panel = { Name = \"game_screen\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n" + slots + goals +
         "} }\n";
}

class DisplayTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    if (HasFatalFailure()) return;
    ui::RegisterVideoWidget();
    m_Dir.Write("infos/power.lua", kSpells);
    KL3SpellData::Instance().LoadData();
    // The pictures the slots and goals name, so that the widgets keep their names.
    Solid("img/plain.png", 4, 4);
    std::string sprites;
    for (const char* icon : {"spell_sprout", "spell_blaze", "spell_drizzle"})
      for (const char* kind : {"_full", "_empty", "_charging"}) sprites += SpriteEntry(std::string(icon) + kind);
    for (const char* name : {"spell_selected", "spell_slot_01", "goal_icon_tiles_01", "goal_icon_key_01",
                             "goal_icon_cage_01", "goal_icon_score_01", "goal_icon_match_red", "goal_icon_match_purple"})
      sprites += SpriteEntry(name);
    Script("display_sprites.lua", sprites);
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("display_sprites.lua", false));
    std::filesystem::create_directories(m_Dir / "ui");
    m_Dir.Write("ui/game_screen.ui", ScreenLayout());
    m_Saves.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(m_Saves.m_Folder);
    m_Saves.m_FileName = "Player.Save";
    m_Saves.m_Store = &m_Store;
    m_Store.Load();
    m_Sounds = std::make_unique<kl3test::LevelSoundRecording>();
    // The board makes its display, with the slots of the level's spells, as the level loads.
    LoadGround(6, 6);
    board->SetGameState(eWellState::Play);
    hero = Hero(2, 2);
    // The display shows its screen from its first frame on.
    Display().Tick(0.0f);
  }
  void TearDown() override {
    board.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    m_Sounds.reset();
    m_Saves.m_Store = nullptr;
    // The fixture's spells are its own: the next test's levels have none of them.
    KL3SpellData::Instance().GetRecords().Clear();
    PlayerTest::TearDown();
  }

  static std::string SpriteEntry(const std::string& name) {
    return "{ Name = \"" + name + "\", ImageFile = \"img/plain.png\", SpriteC = 1 },\n";
  }
  KL3WellUIFX& Display() { return *board->GetUIFX(); }
  KL3Save& Save() { return *KL3Save::GetCurrent(); }
  // A press and a release at the widget's centre, through the interface.
  static void Click(const ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const math::Vec2 at = widget->GetPos(true, true) + widget->GetSize() * 0.5f;
    ui::UIManager& manager = ui::UIManager::Instance();
    manager.MouseMove(at, at);
    manager.MouseButtonPressed(at, 0);
    manager.MouseButtonReleased(at, 0);
  }
  void ClickSlot(int32_t slot) { Click(Display().GetSpellSlot(slot).m_Button); }
  void Frames(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) Display().Tick(1.0f / 60.0f);
  }
  bool HasSpellBrush() const { return board->FindBrushByKind(KL3BrushSpell::kKind) != nullptr; }

  std::unique_ptr<kl3test::LevelSoundRecording> m_Sounds;
  rmstest::TestHost m_Saves;
  KL3GameRMS m_Store;
  playertest::TestHero* hero = nullptr;
};

}  // namespace displaytest
