// The world map's editor over a small path (levels 1-5 with a gate between
// 3 and 4): the waypoint brush on key 1, clicks as the map hands them on
// (presses only), Ctrl and Shift held through the window layer, and the map
// file written with F9 and read back with F10.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/editor/map_editor.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/map/map_waypoint.h"
#include "engine/dd/manager.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/key_codes.h"
#include "tests/game/save/save_support.h"
#include "tests/platform/held_keys.h"

namespace {

const char* const kLevels = R"(LevelData = {
  { ID = 1, LevelFile = "a" }, { ID = 2, LevelFile = "a" }, { ID = 3, LevelFile = "a" },
  { ID = 4, LevelFile = "a" }, { ID = 5, LevelFile = "a" }, { ID = 6, LevelFile = "a" },
  { ID = 7, LevelFile = "a" },
})";
const char* const kPath = R"(Waypoints = {
  { Pos = { 0.2, 0.5 }, ID = 1, Type = "Level" },
  { Pos = { 0.4, 0.5 }, ID = 2, Type = "Level" },
  { Pos = { 0.6, 0.5 }, ID = -1, Type = "Gate" },
  { Pos = { 0.8, 0.5 }, ID = 3, Type = "Level" },
  { Pos = { 1.0, 0.5 }, ID = 4, Type = "Level" },
  { Pos = { 1.2, 0.5 }, ID = 5, Type = "Level" },
})";

std::string s_DialogPath;
std::string AnswerDialog(bool, const std::string&, const std::string&, const std::string&) { return s_DialogPath; }

class KL3MapEditorTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteFile("infos/leveldata.lua", kLevels);
    WriteFile("map/map.lua", kPath);
    // A region without a content pack: the fixture's needs one, and its levels
    // would then wait off the map for boards that these tests never write.
    WriteFile("infos/mapregions.lua", "MapRegions = { { Name = \"meadow\", RegionID = 1, FirstLevelID = 1, LastLevelID = 10 } }");
    KL3Utils::ReloadAllData();
    editor::EditorMain::SetFileDialog(&AnswerDialog);
    m_Map = std::make_unique<KL3Map>();
    m_Map->KeyPressed(KL3Map::kKeyEditor);
    ASSERT_NE(m_Map->GetEditor(), nullptr);
    m_Map->KeyPressed('1');
    ASSERT_NE(dynamic_cast<KL3WaypointBrush*>(m_Map->GetEditor()->GetBrush()), nullptr);
  }
  void TearDown() override {
    m_Keys.reset();
    m_Map.reset();
    dd::Manager::Instance().Clear();
    editor::EditorMain::SetFileDialog(nullptr);
    gameflow::UIPopupManager::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    SaveTest::TearDown();
  }
  // A click at a map position, as the map hands it on.
  void Click(int32_t button, const math::Vec2& at) {
    const math::Vec2 screen = (at - m_Map->GetScrollOffset()) * m_Map->GetZoom();
    // Where the map draws the editor from.
    m_Map->GetEditor()->m_RenderOrigin = m_Map->GetScrollOffset();
    m_Map->GetEditor()->m_RenderScale = m_Map->GetZoom();
    m_Map->GetEditor()->OnPointerMoved(screen);
    m_Map->MouseButtonPressed(button, screen);
    m_Map->Tick(1.0f / 60.0f);
  }
  // The path as kinds and ids: "L1 L2 G-1 ...".
  std::string Path() const {
    std::string path;
    for (const KL3MapWaypoint* w : m_Map->GetWaypoints().Items()) {
      if (!path.empty()) path += ' ';
      path += (w->GetKind() == KL3MapWaypoint::eKind::Gate ? "G" : "L") + std::to_string(w->GetId());
    }
    return path;
  }

  std::unique_ptr<testutil::HeldKeys> m_Keys = std::make_unique<testutil::HeldKeys>();
  std::unique_ptr<KL3Map> m_Map;
};

TEST_F(KL3MapEditorTest, ShiftClickInsertsAGateAndTheSaveRoundTrips) {
  ASSERT_EQ(Path(), "L1 L2 G-1 L3 L4 L5");
  m_Keys->Hold(SDLK_LSHIFT, true);
  Click(0, math::Vec2(1.1f, 0.52f));
  m_Keys->Hold(SDLK_LSHIFT, false);
  EXPECT_EQ(Path(), "L1 L2 G-1 L3 L4 G-2 L5");
  m_Keys->Hold(SDLK_LCTRL, true);
  Click(0, math::Vec2(0.3f, 0.48f));
  m_Keys->Hold(SDLK_LCTRL, false);
  EXPECT_EQ(Path(), "L1 L2 L3 G-1 L4 L5 G-2 L6") << "levels stay consecutive, gates count down in path order";
  Click(0, math::Vec2(1.4f, 0.5f));
  EXPECT_EQ(Path(), "L1 L2 L3 G-1 L4 L5 G-2 L6 L7");

  s_DialogPath = m_Dir / "edited_map.lua";
  m_Map->KeyPressed(input::kKeyF1 + 8);
  KL3Map copy(s_DialogPath);
  std::string copied;
  for (const KL3MapWaypoint* w : copy.GetWaypoints().Items())
    copied += (w->GetKind() == KL3MapWaypoint::eKind::Gate ? "G" : "L") + std::to_string(w->GetId()) + " ";
  EXPECT_EQ(copied, "L1 L2 L3 G-1 L4 L5 G-2 L6 L7 ");

  // F10 reads it back into the map being edited.
  WriteFile("map/other.lua", kPath);
  s_DialogPath = m_Dir / "map/other.lua";
  m_Map->KeyPressed(input::kKeyF10);
  EXPECT_EQ(Path(), "L1 L2 G-1 L3 L4 L5");
}

TEST_F(KL3MapEditorTest, RightClicksRemoveOnlyWhatTheyHit) {
  Click(1, math::Vec2(0.5f, 0.9f));
  EXPECT_EQ(Path(), "L1 L2 G-1 L3 L4 L5") << "empty map: nothing changes";
  Click(1, math::Vec2(0.6f, 0.5f));
  EXPECT_EQ(Path(), "L1 L2 L3 L4 L5") << "the gate goes and the levels after it close up";
}

TEST_F(KL3MapEditorTest, InsertingNeedsTwoWaypointsButRenumbersAnyway) {
  m_Map->GetWaypoints().Clear();
  auto* only = new KL3MapWaypointLevel(m_Map.get());
  only->SetPosition(math::Vec2(0.3f, 0.3f));
  only->SetId(9);
  m_Map->GetWaypoints().Add(only);
  m_Keys->Hold(SDLK_LCTRL, true);
  Click(0, math::Vec2(0.5f, 0.5f));
  EXPECT_EQ(Path(), "L1");
}

}  // namespace
