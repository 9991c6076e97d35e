// The world map over a small map of its own: which waypoints open for a save,
// node images and stars, walking the avatar on a test clock, revealing
// regions, the map file and renumbering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demos/bms/app/map_state.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "demos/bms/map/playconfirm_ui.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/download_manager.h"
#include "demos/bms/social/download_manager_ui.h"
#include "demos/bms/social/utils_social.h"
#include "engine/background/bg_element.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/math/screen_metrics.h"
#include "engine/ui/ui_manager.h"
#include "engine/web/social_connection.h"
#include "tests/game/map/downloads_host.h"
#include "tests/game/save/save_support.h"
#include "tests/lang/lang_fixture.h"

namespace {

using kl3test::SaveTest;

const char* const kLevels = R"(LevelData = {
  { ID = 1, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p_fern" },
  { ID = 2, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p_fern" },
  { ID = 3, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p_fern" },
  { ID = 4, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p_ash" },
  { ID = 5, LevelFile = "a", MoveLimit = 5, NodeOpen = "n_open", NodeClosed = "n_closed", NodeCurrent = "n_current", PathTexture = "p_ash" },
})";
const char* const kGates = R"(Gates = {
  { ID = 1, PathTexture = "p_gate", GateLocked = "g_locked", GateUnlocked = "g_open", PreviousRegion = "fern", NextRegion = "ash" },
})";
const char* const kRegions = R"(MapRegions = {
  { Name = "fern", RegionID = 1, CloudsPrefix = "fern_cloud_", MapMusicTheme = "map_fern", FirstLevelID = 1, LastLevelID = 3 },
  { Name = "ash", RegionID = 2, CloudsPrefix = "ash_cloud_", MapMusicTheme = "map_ash", FirstLevelID = 4, LastLevelID = 5 },
})";
// Two clouds over the second region, the second written with two digits.
const char* const kScene = R"(BG = { Info = { UseSizeFromFile = 0 }, Background = {
  { Type = "decal", SpriteImg = "cloud.png", Pos = { 1, 0.2 }, Size = { 0.2, 0.2 }, ID = "ash_cloud_0" },
  { Type = "decal", SpriteImg = "cloud.png", Pos = { 1.2, 0.2 }, Size = { 0.2, 0.2 }, ID = "ash_cloud_01" },
} }
)";
const char* const kPath = R"(Waypoints = {
  { Pos = { 0.2, 0.5 }, ID = 1 },
  { Pos = { 0.4, 0.5 }, ID = 2, Type = "Level" },
  { Pos = { 0.6, 0.5 }, ID = 3, Type = "Level" },
  { Pos = { 0.8, 0.5 }, ID = -1, Type = "Gate" },
  { Pos = { 1.0, 0.5 }, ID = 4, Type = "Level" },
  { Pos = { 1.2, 0.5 }, ID = 5, Type = "Level" },
})";

const char* const kStartScreen = R"(Panel = { Name = "playconfirm", Children = {
  { Name = "playbutton" }, { Name = "closebutton" }, { Name = "levelcount" },
} })";

// Channels play until the test stops them; every start and every music change is kept.
class RecordingAudio : public KL3MapAudio {
 public:
  uint32_t Play(const std::string& name, float) override {
    m_Sounds.push_back(name);
    m_Playing.insert(++m_Last);
    return m_Last;
  }
  bool IsPlaying(uint32_t channel) override { return m_Playing.count(channel) != 0; }
  void PlayMusic(const std::string& theme) override { m_Music.push_back(theme); }
  void StopAll() { m_Playing.clear(); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& s : m_Sounds) n += s == name;
    return n;
  }

  uint32_t m_Last = 0;
  std::set<uint32_t> m_Playing;
  std::vector<std::string> m_Sounds;
  std::vector<std::string> m_Music;
};

class MapTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteFile("infos/leveldata.lua", kLevels);
    WriteFile("infos/gates.lua", kGates);
    WriteFile("infos/mapregions.lua", kRegions);
    WriteFile("map/map.lua", std::string(kScene) + kPath);
    WriteFile("ui/playconfirm.ui", kStartScreen);
    KL3Utils::ReloadAllData();
  }
  void TearDown() override {
    m_Map.reset();
    gameflow::UIPopupManager::Instance().Clear();
    KL3LevelData::Instance().GetRecords().Clear();
    KL3MapRegionData::Instance().GetRecords().Clear();
    KL3GateData::Instance().GetRecords().Clear();
    SaveTest::TearDown();
  }

  void SetState(int32_t level, int32_t state) { Current().SetLevelState(Current().GetOrCreateLevelData(level), state); }
  KL3Map& Make(const std::string& file = KL3Map::kFile) {
    m_Map = std::make_unique<KL3Map>(file, &m_Audio);
    return *m_Map;
  }
  // The first entry of the map screen.
  KL3Map& Enter() {
    KL3Map& map = Make();
    map.Activate();
    map.PlaceAvatar(true);
    return map;
  }
  // Where a waypoint appears on the screen now.
  math::Vec2 ScreenOf(int32_t id) const {
    return (m_Map->FindWaypoint(id)->GetPosition() - m_Map->GetScrollOffset()) * m_Map->GetZoom();
  }
  void Tap(const math::Vec2& point) {
    m_Map->MouseButtonPressed(0, point);
    m_Map->MouseButtonReleased(0, point);
  }
  void TapWaypoint(int32_t id) { Tap(ScreenOf(id)); }
  // Back on the map from winning level 3, the first region's last, which
  // opens the gate after it.
  KL3Map& BackFromTheRegionsLastLevel() {
    SetState(1, 2);
    SetState(2, 2);
    Current().UpdateProgressLevel();
    KL3Map& map = Enter();
    map.ResetForExit();
    SetState(3, 2);  // won in the level
    Current().UpdateProgressLevel();
    map.Activate();
    map.PlaceAvatar(false);
    return map;
  }
  std::string OpenFlags() const {
    std::string flags;
    for (const KL3MapWaypoint* w : m_Map->GetWaypoints().Items()) flags += w->IsOpen() ? 'o' : '-';
    return flags;
  }
  bool StartScreenOpenAt(int32_t id) const {
    // The popup shows with the popup manager's next frame.
    const bool opening = m_Map->GetPlayconfirm()->IsShown() ||
                         gameflow::UIPopupManager::Instance().IsShowQueued(KL3PlayconfirmUI::kPopupName);
    return opening && m_Map->GetPlayconfirm()->GetLevelID() == id;
  }

  RecordingAudio m_Audio;
  std::unique_ptr<KL3Map> m_Map;
};

TEST_F(MapTest, OpenRuleFollowsTheSavedLevelStates) {
  // Waypoints in path order: 1 2 3 gate 4 5.
  const struct {
    std::vector<std::pair<int32_t, int32_t>> states;
    const char* open;
  } cases[] = {
      {{}, "o-----"},                                   // the first level is open
      {{{1, 2}}, "oo----"},                             // after a completed level
      {{{1, 4}, {2, 3}}, "ooo---"},                     // any passed state counts
      {{{1, 2}, {2, 2}, {3, 1}}, "ooo---"},             // played, not passed: the gate stays shut
      {{{1, 2}, {2, 2}, {3, 2}}, "ooooo-"},             // the gate after level 3, level 4 behind it
      {{{4, 2}}, "o---oo"},                             // behind the gate only the gate's reach counts
  };
  for (const auto& c : cases) {
    Current().Levels.clear();
    for (const auto& [id, state] : c.states) SetState(id, state);
    Current().UpdateProgressLevel();
    Make();
    EXPECT_EQ(OpenFlags(), c.open) << c.states.size();
  }
}

// A region that needs a content pack: its levels whose boards are not there
// yet stay off the map, and a map saved meanwhile keeps them in its file.
TEST_F(MapTest, LevelsWaitingForTheirPackStayOffTheMapAndInItsFile) {
  WriteFile("infos/mapregions.lua", std::string(kRegions).substr(0, std::string(kRegions).rfind('}')) +
                                        R"(  { Name = "salt", RegionID = 3, RequiredContentPak = "Salt", FirstLevelID = 8, LastLevelID = 9 },
})");
  WriteFile("infos/leveldata.lua", std::string(kLevels).substr(0, std::string(kLevels).rfind('}')) + R"(
  { ID = 8, LevelFile = "levels/salt_8.lua", MoveLimit = 5 },
  { ID = 9, LevelFile = "levels/salt_9.lua", MoveLimit = 5 },
})");
  WriteFile("levels/salt_9.lua", "wx = {}\n");
  WriteFile("map/map.lua", std::string(kScene) + std::string(kPath).substr(0, std::string(kPath).rfind('}')) +
                               R"(  { Pos = { 1.4, 0.5 }, ID = 8, Type = "Level" },
  { Pos = { 1.6, 0.5 }, ID = 9, Type = "Level" },
})");
  KL3Utils::ReloadAllData();
  const auto ids = [](KL3Map& map) {
    std::vector<int32_t> out;
    for (const KL3MapWaypoint* w : map.GetWaypoints().Items()) out.push_back(w->GetId());
    return out;
  };
  // Level 8's board is missing and its region needs a pack; the road's levels
  // keep their waypoints though their boards ("a") are missing too.
  KL3Map& map = Make();
  EXPECT_EQ(ids(map), (std::vector<int32_t>{1, 2, 3, -1, 4, 5, 9}));
  ASSERT_TRUE(map.SaveToFile("map/saved.lua"));
  WriteFile("levels/salt_8.lua", "wx = {}\n");
  EXPECT_EQ(ids(Make("map/saved.lua")), (std::vector<int32_t>{1, 2, 3, -1, 4, 5, 9, 8}));
}

TEST_F(MapTest, NodeImagesAndStarsFollowTheStates) {
  SetState(1, 3);
  SetState(2, 2);
  KL3Map& map = Make();
  map.Tick(0.0f);
  const auto* one = static_cast<KL3MapWaypointLevel*>(map.FindWaypoint(1));
  auto* three = static_cast<KL3MapWaypointLevel*>(map.FindWaypoint(3));
  EXPECT_EQ(one->GetNodeImage(), "n_open");
  EXPECT_EQ(three->GetNodeImage(), "n_current");  // the progress level
  EXPECT_EQ(map.FindWaypoint(4)->GetNodeImage(), "n_closed");
  EXPECT_EQ(map.FindWaypoint(-1)->GetNodeImage(), "g_locked");

  // State 3: bronze and silver earned, the third still a container.
  const_cast<KL3MapWaypointLevel*>(one)->UpdateStars(math::Vec2(0.5f, 0.5f), 1.0f);
  EXPECT_EQ(one->GetStarShown(0), "star_bronze");
  EXPECT_EQ(one->GetStarShown(1), "star_silver");
  EXPECT_EQ(one->GetStarShown(2), "star_container_03");
  const struct {
    int32_t state;
    const char* stars[3];
  } cases[] = {{0, {"star_container_01", "star_container_02", "star_container_03"}},
               {2, {"star_bronze", "star_container_02", "star_container_03"}},
               {4, {"star_bronze", "star_silver", "star_gold"}}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(KL3MapWaypointLevel::GetStarImage(i, c.state), c.stars[i]) << c.state;
  }

  // The gate opens its image as soon as its previous region's last level is passed.
  SetState(3, 2);
  map.Tick(0.0f);
  EXPECT_EQ(map.FindWaypoint(-1)->GetNodeImage(), "g_open");
}

TEST_F(MapTest, TappingANeighbourWalksForASecondThenOpensItsStartScreen) {
  SetState(1, 2);
  SetState(2, 2);
  KL3Map& map = Enter();
  ASSERT_EQ(map.m_Current, 2);  // level 1 completed: the avatar stands on 2
  map.Tick(0.0f);
  EXPECT_FALSE(map.GetPlayconfirm()->IsShown());

  TapWaypoint(3);
  EXPECT_EQ(map.m_Target, 3);
  map.Tick(0.6f);
  EXPECT_EQ(map.m_Current, 2);
  EXPECT_FALSE(map.GetPlayconfirm()->IsShown());
  EXPECT_GE(m_Audio.Count("map_avatar_move"), 1);
  map.Tick(0.5f);
  EXPECT_EQ(map.m_Current, 3);
  EXPECT_TRUE(StartScreenOpenAt(3));
  EXPECT_EQ(map.m_Pending, KL3Map::kNone);
}

TEST_F(MapTest, AFarTapSnapsAndAClosedWaypointIgnoresTheTap) {
  SetState(1, 2);
  SetState(2, 2);
  SetState(3, 2);
  KL3Map& map = Enter();
  ASSERT_EQ(map.m_Current, 2);
  TapWaypoint(5);  // closed: level 4 is not passed
  EXPECT_EQ(map.m_Target, 2);
  EXPECT_EQ(map.m_Pending, KL3Map::kNone);

  TapWaypoint(4);
  EXPECT_EQ(map.m_Current, 4);
  EXPECT_TRUE(StartScreenOpenAt(4));
}

TEST_F(MapTest, AnEmptyTapEndsTheWalkUnlessTheLevelCompleteSoundPlays) {
  SetState(1, 2);
  KL3Map& map = Enter();
  ASSERT_EQ(map.m_Current, 2);
  const math::Vec2 empty(0.9f, 0.1f);

  // While the level-complete sound plays the avatar waits and an empty tap changes nothing.
  map.OnLevelCompleted(1);
  map.Tick(0.0f);
  ASSERT_EQ(map.GetSoundEvent(), KL3Map::eSound::LevelComplete);
  map.MouseButtonPressed(0, ScreenOf(1));  // pressed only: a release would count as a tap during the walk
  map.Tick(2.0f);
  EXPECT_EQ(map.m_Current, 2);
  Tap(empty);
  EXPECT_EQ(map.m_Target, 1);
  EXPECT_TRUE(map.IsWalking());

  // Once it has ended, an empty tap finishes the walk at once and opens nothing.
  m_Audio.StopAll();
  map.Tick(0.3f);
  ASSERT_EQ(map.GetSoundEvent(), KL3Map::eSound::None);
  Tap(empty);
  EXPECT_FALSE(map.IsWalking());
  EXPECT_EQ(map.m_Current, 1);
  map.Tick(0.1f);
  EXPECT_FALSE(map.GetPlayconfirm()->IsShown());
}

TEST_F(MapTest, ReturningAfterAWinPlacesTheAvatarOnTheNextLevelAndOpensIt) {
  SetState(1, 2);
  KL3Map& map = Enter();
  map.ResetForExit();
  SetState(2, 3);  // won in the level
  map.Activate();
  map.PlaceAvatar(false);
  EXPECT_EQ(map.m_Current, 3);
  EXPECT_EQ(Current().GetLastVisitedLevel(), 3);
  map.Tick(0.0f);
  EXPECT_TRUE(StartScreenOpenAt(3));
  // The completion came first, the unlock waits behind it.
  EXPECT_EQ(m_Audio.Count("map_level_complete"), 1);
  EXPECT_EQ(m_Audio.Count("map_level_unlock"), 0);
  m_Audio.StopAll();
  map.Tick(0.0f);
  map.Tick(0.0f);
  EXPECT_EQ(m_Audio.Count("map_level_unlock"), 1);
}

// The region's last level won opens the gate: the avatar walks from that
// level to the gate, whose scene opens on arrival instead of the next level's
// start screen; back from the scene, the map opens the next level. A later
// entry, with the gate open before it, goes straight to the level.
TEST_F(MapTest, TheGateALevelOpensIsWalkedToBeforeTheNextLevel) {
  KL3Map& map = BackFromTheRegionsLastLevel();
  map.m_OpenOnArrival = true;
  EXPECT_EQ(map.m_Current, 3);
  EXPECT_EQ(map.m_Target, -1);
  m_Audio.StopAll();
  for (int i = 0; i < 4 && map.m_Current != -1; ++i) {
    map.Tick(0.6f);
    m_Audio.StopAll();
  }
  EXPECT_EQ(map.m_Current, -1);
  EXPECT_EQ(map.m_Pending, KL3Map::kNone) << "the gate was opened on arrival";
  map.Tick(0.0f);
  EXPECT_FALSE(StartScreenOpenAt(4));

  for (int entry = 0; entry < 2; ++entry) {
    map.ResetForExit();
    map.Activate();
    map.PlaceAvatar(false);
    EXPECT_EQ(map.m_Current, 4) << "entry " << entry;
    map.Tick(0.0f);
    EXPECT_TRUE(StartScreenOpenAt(4)) << "entry " << entry;
    gameflow::UIPopupManager::Instance().Clear();
  }
}

// A player who taps the next level while the avatar walks to the gate the
// last level opened still meets the gate: the walk ends there and opens it.
TEST_F(MapTest, ATapOnTheNextLevelDuringTheWalkToANewGateStillStopsAtTheGate) {
  KL3Map& map = BackFromTheRegionsLastLevel();
  ASSERT_EQ(map.m_Target, -1);
  m_Audio.StopAll();
  TapWaypoint(4);
  EXPECT_EQ(map.m_Target, -1) << "the gate is still the stop";
  for (int i = 0; i < 6 && map.m_Current != -1; ++i) {
    map.Tick(0.6f);
    m_Audio.StopAll();
  }
  EXPECT_EQ(map.m_Current, -1) << "the walk ended at the gate";
  EXPECT_EQ(map.m_Pending, KL3Map::kNone) << "the gate was opened on arrival";
  map.Tick(0.0f);
  EXPECT_FALSE(StartScreenOpenAt(4)) << "the level waits for the gate's scene";
}

TEST_F(MapTest, AReachedGateRevealsTheNextRegionOnlyAfterThePreviousRegionsLastLevel) {
  // Only the levels before the gate, so no level of the next region reveals it.
  WriteFile("map/gate_only.lua", std::string(kScene) + R"(Waypoints = {
    { Pos = { 0.2, 0.5 }, ID = 1 }, { Pos = { 0.4, 0.5 }, ID = 2 }, { Pos = { 0.6, 0.5 }, ID = 3 },
    { Pos = { 0.8, 0.5 }, ID = -1, Type = "Gate" } })");
  SetState(4, 2);  // the gate is reached, yet level 3 is not completed
  KL3Map& map = Make("map/gate_only.lua");
  map.Activate();
  background::BGElement* cloud0 = map.GetScene().FindElement("ash_cloud_0");
  background::BGElement* cloud1 = map.GetScene().FindElement("ash_cloud_01");
  ASSERT_NE(cloud0, nullptr);
  ASSERT_NE(cloud1, nullptr);
  EXPECT_TRUE(cloud0->m_Visible);
  EXPECT_TRUE(Current().IsRegionUnlocked(1));
  map.Tick(0.1f);
  EXPECT_EQ(map.m_RevealingRegion, -1);
  EXPECT_FALSE(Current().IsRegionUnlocked(2));

  SetState(3, 2);
  map.Tick(0.0f);
  EXPECT_EQ(map.m_RevealingRegion, 2);
  EXPECT_TRUE(Current().IsRegionUnlocked(2));
  const float duration = KL3Utils::GetConstant(&KL3GameConstants::CLOUD_ANIMATION_DURATION);
  map.Tick(duration * 0.5f);
  EXPECT_NEAR(cloud0->GetAlpha(), 0.5f, 0.02f);
  EXPECT_NEAR(cloud1->GetAlpha(), 0.5f, 0.02f);
  map.Tick(duration * 0.6f);
  EXPECT_EQ(map.m_RevealingRegion, -1);
  EXPECT_FALSE(cloud0->m_Visible);
  EXPECT_FALSE(cloud1->m_Visible);
}

TEST_F(MapTest, TheRegionsMusicStartsOnEveryEntry) {
  KL3Map& map = Enter();
  map.Tick(0.0f);
  map.Tick(0.0f);
  EXPECT_EQ(m_Audio.m_Music, std::vector<std::string>{"map_fern"});
  // Back with a save that names no level yet: the avatar still lands on the path.
  map.ResetForExit();
  map.Activate();
  map.PlaceAvatar(false);
  EXPECT_EQ(map.m_Current, 1);
  map.Tick(0.0f);
  EXPECT_EQ(m_Audio.m_Music, (std::vector<std::string>{"map_fern", "map_fern"}));
}

// The glow shows on the waypoint where the avatar rests and goes while it
// walks; a level raised in the save starts the opening effect of the next.
TEST_F(MapTest, TheRestingWaypointGlowsAndAWinLightsTheNextLevel) {
  SetState(1, 2);
  KL3Map& map = Enter();
  map.Tick(0.0f);
  ASSERT_EQ(map.m_Current, 2);
  for (const KL3MapWaypoint* w : map.GetWaypoints().Items())
    EXPECT_EQ(w->GetIdleEffect() != nullptr, w->GetId() == 2) << w->GetId();
  TapWaypoint(1);
  ASSERT_TRUE(map.IsWalking());
  map.Tick(0.1f);
  EXPECT_EQ(map.FindWaypoint(2)->GetIdleEffect(), nullptr);

  EXPECT_EQ(map.FindWaypoint(4)->GetCompletionEffect(), nullptr);
  SetState(3, 3);
  EXPECT_NE(map.FindWaypoint(4)->GetCompletionEffect(), nullptr);
  EXPECT_EQ(map.FindWaypoint(3)->GetCompletionEffect(), nullptr);
}

TEST_F(MapTest, MapFileLoadsSavesAndRenumbers) {
  // No Waypoints table: the scene loads, the path is empty.
  WriteFile("map/bare.lua", kScene);
  KL3Map& bare = Make("map/bare.lua");
  EXPECT_EQ(bare.GetWaypoints().Count(), 0);
  EXPECT_NE(bare.GetScene().FindElement("ash_cloud_0"), nullptr);
  // The default tile constants: 12 x 5 tiles of 1024 px.
  const math::ScreenMetrics& screen = math::GetScreenMetrics();
  const math::Vec2 extent = bare.GetScroll()->m_BoundsMax;
  EXPECT_NEAR(extent.x * static_cast<float>(screen.m_Width), 12288.0f, 0.5f);
  EXPECT_NEAR(extent.y * static_cast<float>(screen.m_Height), 5120.0f, 0.5f);

  // A file that does not run leaves the map as it was, and a save writes
  // what the map holds: its own grid and path, not the default grid.
  WriteFile("map/broken.lua", "Waypoints = {");
  WriteFile("map/grid.lua", R"(BG = { Info = { Width = 5, Height = 3, TileSize = { 0.2, 0.4 }, UseSizeFromFile = 1 } }
)" + std::string(kPath));
  KL3Map& held = Make("map/grid.lua");
  const int32_t waypoints = held.GetWaypoints().Count();
  ASSERT_GT(waypoints, 0);
  EXPECT_FALSE(held.Load("map/broken.lua"));
  EXPECT_EQ(Logged(util::MSG_ERROR, "\t Error loading map map/broken.lua"), 1);
  EXPECT_EQ(held.GetWaypoints().Count(), waypoints);
  ASSERT_TRUE(held.SaveToFile("map/held.lua"));
  {
    KL3Map saved("map/held.lua", &m_Audio);
    EXPECT_EQ(saved.GetColumns(), 5);
    EXPECT_EQ(saved.GetRows(), 3);
    EXPECT_EQ(saved.GetWaypoints().Count(), waypoints);
  }

  // Unknown types are skipped; saved and loaded again, the path is the same.
  WriteFile("map/odd.lua", std::string(kScene) + R"(Waypoints = {
    { Pos = { 0.1, 0.2 }, ID = 7 }, { Pos = { 0.3, 0.4 }, ID = -5, Type = "Gate" }, { Pos = { 0.5, 0.6 }, ID = 9, Type = "Bridge" },
    { Pos = { 0.7, 0.8 }, ID = 9 }, { Pos = { 0.9, 1.0 }, ID = -9, Type = "Gate" }, { Pos = { 1.1, 1.2 }, ID = 3 } })");
  KL3Map& odd = Make("map/odd.lua");
  ASSERT_EQ(odd.GetWaypoints().Count(), 5);
  ASSERT_TRUE(odd.SaveToFile("map/copy.lua"));
  KL3Map copy("map/copy.lua", &m_Audio);
  ASSERT_EQ(copy.GetWaypoints().Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const KL3MapWaypoint* a = odd.GetWaypoints().At(i);
    const KL3MapWaypoint* b = copy.GetWaypoints().At(i);
    EXPECT_EQ(a->GetId(), b->GetId()) << i;
    EXPECT_EQ(a->GetKind(), b->GetKind()) << i;
    EXPECT_NEAR(a->GetPosition().x, b->GetPosition().x, 1e-5f) << i;
    EXPECT_NEAR(a->GetPosition().y, b->GetPosition().y, 1e-5f) << i;
  }
  EXPECT_NE(copy.GetScene().FindElement("ash_cloud_01"), nullptr);

  odd.RenumberWaypoints();
  std::vector<int32_t> ids;
  for (const KL3MapWaypoint* w : odd.GetWaypoints().Items()) ids.push_back(w->GetId());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, -1, 2, -2, 3}));
}

// A map whose first file does not run holds nothing: its save writes no file
// (not the scene's built-in grid over the map it names) and says so.
TEST_F(MapTest, AMapThatNeverLoadedWritesNothing) {
  WriteFile("map/cut.lua", "(");
  KL3Map& map = Make("map/cut.lua");
  EXPECT_EQ(map.GetColumns(), 0);
  EXPECT_FALSE(map.SaveToFile("map/cut_copy.lua"));
  EXPECT_FALSE(std::filesystem::exists(m_Dir / "map/cut_copy.lua"));
  EXPECT_EQ(Logged(util::MSG_ERROR, "The map holds no loaded file; not written: map/cut_copy.lua"), 1);
  // Once a file loads, the map saves again.
  ASSERT_TRUE(map.Load(KL3Map::kFile));
  ASSERT_TRUE(map.SaveToFile("map/cut_copy.lua"));
  EXPECT_EQ(KL3Map("map/cut_copy.lua", &m_Audio).GetWaypoints().Count(), map.GetWaypoints().Count());
}

TEST_F(MapTest, ASavedMapKeepsItsOwnGrid) {
  WriteFile("map/grid.lua", R"(BG = { Info = { Width = 5, Height = 3, TileSize = { 0.2, 0.4 }, UseSizeFromFile = 1 } }
)" + std::string(kPath));
  KL3Map& map = Make("map/grid.lua");
  ASSERT_EQ(map.GetColumns(), 5);
  ASSERT_EQ(map.GetRows(), 3);
  ASSERT_TRUE(map.SaveToFile("map/grid_copy.lua"));
  KL3Map copy("map/grid_copy.lua", &m_Audio);
  EXPECT_EQ(copy.GetColumns(), 5);
  EXPECT_EQ(copy.GetRows(), 3);
  EXPECT_NEAR(copy.GetScene().m_TileSize.x, map.GetScene().m_TileSize.x, 1e-5f);
  EXPECT_NEAR(copy.GetScene().m_TileSize.y, map.GetScene().m_TileSize.y, 1e-5f);
}

TEST_F(MapTest, ADamagedMapFileIsToldInOneLineNamingItAndARefusedGridKeepsTheRoad) {
  const struct {
    const char* what;
    std::string text;
    const char* line;  // of the MSG_BADDATA lines, the one naming the file
    int32_t waypoints;
  } cases[] = {
      {"empty", "", "map/damaged.lua: Waypoints holds no level", 0},
      {"tiles a string", R"(BG = { Info = { UseSizeFromFile = 0 }, BackgroundTiles = "tiles" }
)" + std::string(kPath), "map/damaged.lua: BackgroundTiles is a string", 6},
      {"a grid of 100000 x 100000", R"(BG = { Info = { Width = 100000, Height = 100000, UseSizeFromFile = 1 } }
)" + std::string(kPath), "map/damaged.lua: its grid of 100000 x 100000 is refused", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("map/damaged.lua", c.text);
    log.Clear();
    KL3Map& map = Make("map/damaged.lua");
    EXPECT_EQ(map.GetWaypoints().Count(), c.waypoints);
    const std::vector<std::string> lines = log.At(util::MSG_BADDATA);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines.front());
    EXPECT_NE(lines.front().find(c.line), std::string::npos) << lines.front();
    // The road lies on a grid the player can scroll over: the default one
    // where the file's is refused.
    EXPECT_GT(map.GetColumns(), 0);
    EXPECT_GT(map.GetRows(), 0);
    EXPECT_GT(map.GetScroll()->m_BoundsMax.x, 0.0f);
  }
}

TEST_F(MapTest, PathSegmentsFollowTheTextures) {
  KL3Map& map = Make();
  // fern over 1..3 (three waypoints at most), the gate's own, then ash over 4..5.
  const auto& segments = map.GetPathSegments();
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].m_Image->m_Texture, "p_fern");
  EXPECT_EQ(segments[0].m_First, 0);
  EXPECT_EQ(segments[0].m_Last, 2);
  EXPECT_EQ(segments[1].m_Image->m_Texture, "p_gate");
  EXPECT_EQ(segments[1].m_First, 3);
  EXPECT_EQ(segments[1].m_Last, 3);
  EXPECT_EQ(segments[2].m_Image->m_Texture, "p_ash");
  EXPECT_EQ(segments[2].m_First, 4);
  EXPECT_EQ(segments[2].m_Last, 5);
  EXPECT_EQ(map.GetSpline().GetPointCount(), 6);
}

TEST_F(MapTest, NewGateWaypointsTakeFreeNegativeIds) {
  WriteFile("map/bare.lua", kScene);
  KL3Map& map = Make("map/bare.lua");
  for (int i = 0; i < 2; ++i) {
    auto* gate = new KL3MapWaypointGate(&map);
    gate->AssignNewId();
    map.GetWaypoints().Add(gate);
  }
  EXPECT_EQ(map.GetWaypoints().At(0)->GetId(), -1);
  EXPECT_EQ(map.GetWaypoints().At(1)->GetId(), -2);
}

}  // namespace

namespace {

class MapStateTest : public MapTest {
 protected:
  void TearDown() override {
    m_State.reset();
    MapTest::TearDown();
  }
  std::unique_ptr<KL3MapState> m_State = std::make_unique<KL3MapState>(nullptr);
};

TEST_F(MapStateTest, TheFirstEntrySnapsAndAnEntryAfterTheMenuWalks) {
  SetState(1, 2);
  m_State->SetMapAudio(&m_Audio);
  ASSERT_TRUE(m_State->OnEnter());
  ASSERT_NE(m_State->GetMap(), nullptr);
  EXPECT_EQ(m_State->GetMap()->m_Current, 2);  // snapped onto the level after the completed one
  EXPECT_FALSE(m_State->GetMap()->IsWalking());
  EXPECT_FALSE(m_State->GetMap()->m_OpenOnArrival);
  m_State->OnExit();

  // When the main menu has counted an entry first, the avatar walks there and opens it on arrival.
  m_State = std::make_unique<KL3MapState>(nullptr);
  m_State->SetMapAudio(&m_Audio);
  m_State->CountEntry();
  ASSERT_TRUE(m_State->OnEnter());
  KL3Map* map = m_State->GetMap();
  EXPECT_EQ(map->m_Current, 1);
  EXPECT_EQ(map->m_Target, 2);
  EXPECT_TRUE(map->m_OpenOnArrival);
  m_State->Tick(1.1f);
  EXPECT_EQ(map->m_Current, 2);
  m_State->OnExit();
}

// The lives box: the count of lives the profile has, and beside it the
// recharge time, or the looked-up text while the lives are full (the timer
// shows its text as given).
TEST_F(MapStateTest, TheLivesBoxShowsTheLivesAndTheirTimer) {
  WriteFile("ui/map_ui.ui", R"(Panel = { Name = "map_ui", Children = {
    { Name = "lifecounter", Text = "1", Localize = false }, { Name = "Timer", Text = "LIVES_FULL", Localize = false },
  } })");
  WriteFile("lives.bin", langtest::Table({{u"LIVES_FULL", u"Lives full"}}));
  lang::StrMan& strings = lang::StrMan::Instance();
  strings.Reset();
  ASSERT_TRUE(strings.AddLangBin("lives.bin"));
  Current().MaxLives = 5;
  Current().SetCurrentLives(5);
  m_State->SetMapAudio(&m_Audio);
  ASSERT_TRUE(m_State->OnEnter());
  m_State->Tick(0.0f);
  ui::UIWidget* root = ui::UIManager::Instance().FindPanel("map_ui");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FindChild("lifecounter")->GetText(), "5");
  EXPECT_EQ(root->FindChild("Timer")->GetText(), "Lives full");

  Current().GetOrCreateLevelData(1)->SetFailedAttempts(1);
  m_State->Tick(0.0f);
  EXPECT_EQ(root->FindChild("lifecounter")->GetText(), "4");
  EXPECT_NE(root->FindChild("Timer")->GetText(), "Lives full");
  m_State->OnExit();
  strings.Reset();
  ui::UIManager::Instance().RemoveAllPanels();
}

// The map panel's download holder, store button and mail light, over four
// regions: the third needs the pack the server lists, the fourth one it does not.
class MapPanelTest : public MapStateTest {
 protected:
  void SetUp() override {
    MapStateTest::SetUp();
    WriteFile("ui/map_ui.ui", R"(Panel = { Name = "map_ui", Children = {
      { Name = "DL_holder" }, { Name = "Shop" }, { Name = "mail_fx" }, { Name = "spellbook" },
    } })");
    WriteFile("infos/mapregions.lua", R"(MapRegions = {
      { Name = "fern", RegionID = 1, FirstLevelID = 1, LastLevelID = 3 },
      { Name = "ash", RegionID = 2, FirstLevelID = 4, LastLevelID = 7 },
      { Name = "salt", RegionID = 3, FirstLevelID = 8, LastLevelID = 9, RequiredContentPak = "Saltmarsh" },
      { Name = "later", RegionID = 4, FirstLevelID = 10, LastLevelID = 11, RequiredContentPak = "Later" },
    })");
    KL3Utils::ReloadAllData();
    WriteFile("Saves/install/local_content.lua", "Paks = {}\n");
    WriteFile("Saves/install/server_content.lua", R"(Paks = {
      { ID = "Saltmarsh", Type = "MapRegion", Archives = { { Path = "saltmarsh.arc", Crc32 = 7, Size = 2097152 } } },
    })");
    m_Downloads = std::make_unique<KL3DownloadManager>(m_Host.m_Folder, m_Client);
    m_Downloads->Init();
    m_State->SetMapAudio(&m_Audio);
  }
  void TearDown() override {
    m_Panel.m_Downloads = nullptr;
    m_State.reset();
    m_Downloads.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    MapStateTest::TearDown();
  }
  // Levels 1 .. passed won, then the map entered and ticked twice.
  void EnterHavingPassed(int32_t passed) {
    for (int32_t id = 1; id <= passed; ++id) SetState(id, eLevelState::OneStar);
    ASSERT_TRUE(m_State->OnEnter());
    m_State->Tick(0.0f);
    m_State->Tick(0.0f);
  }
  bool Shown(const char* name) const {
    ui::UIWidget* root = ui::UIManager::Instance().FindPanel("map_ui");
    const ui::UIWidget* widget = root ? root->FindChild(name) : nullptr;
    return widget && widget->IsVisible();
  }
  std::vector<int32_t> Notices() const { return m_Panel.m_Notices.GetQueued(); }
  // The pack in the local list as an install records it.
  void InstallSaltmarsh() {
    KL3ContentList& local = m_Downloads->GetLocalList();
    local.AddPak(*m_Downloads->GetServerList().FindPak("Saltmarsh"));
    local.SetArchiveInfo("saltmarsh.arc", 7, 2097152);
  }

  maptest::DownloadsHost m_Panel{m_Clock};
  web::SocialConnection m_Client;
  std::unique_ptr<KL3DownloadManager> m_Downloads;
};

TEST_F(MapPanelTest, OnlyRegionsWhosePackTheServerListsCountAsOffered) {
  EXPECT_EQ(KL3Utils::GetMaxOfferedRegionId(), 4) << "without a download manager every region counts";
  m_Panel.m_Downloads = m_Downloads.get();
  EXPECT_EQ(KL3Utils::GetMaxOfferedRegionId(), 3);
}

TEST_F(MapPanelTest, HalfWayThroughARegionTheNextRegionsPackIsOfferedOncePerEntry) {
  m_Panel.m_Downloads = m_Downloads.get();
  // Half way through the first region: its successor needs no pack.
  EnterHavingPassed(3);
  EXPECT_TRUE(Notices().empty());
  m_State->OnExit();
  // Level 4 passed, level 5 of 4..7 is not yet half way.
  EnterHavingPassed(4);
  EXPECT_FALSE(Shown("DL_holder"));
  EXPECT_TRUE(Notices().empty());
  m_State->OnExit();

  EnterHavingPassed(5);
  EXPECT_TRUE(Shown("DL_holder"));
  EXPECT_EQ(m_Panel.m_Screen.GetChosenPaks(), (std::set<std::string>{"Saltmarsh"}));
  EXPECT_FLOAT_EQ(m_Panel.m_Screen.GetSize(), 2.0f);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{6})) << "once, however many ticks";
  m_State->OnExit();
  EnterHavingPassed(5);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{6, 6})) << "and once again after the next entry";
  m_State->OnExit();

  // Installed, it is not offered again.
  InstallSaltmarsh();
  m_Panel.m_Notices.Reset();
  EnterHavingPassed(5);
  EXPECT_TRUE(Notices().empty());
  m_State->OnExit();
}

TEST_F(MapPanelTest, TheLastOfferedRegionOffersWhatIsMissingElseAnnouncesMoreOncePerRun) {
  m_Panel.m_Downloads = m_Downloads.get();
  m_Panel.m_Screen.AddPak("Later");
  EnterHavingPassed(8);
  EXPECT_TRUE(Shown("DL_holder"));
  EXPECT_TRUE(m_Panel.m_Screen.GetChosenPaks().empty()) << "the selection starts afresh";
  EXPECT_EQ(Notices(), (std::vector<int32_t>{6}));
  m_State->OnExit();

  InstallSaltmarsh();
  m_Panel.m_Notices.Reset();
  EnterHavingPassed(8);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{7}));
  EXPECT_FALSE(Current().IsComingSoonDue());
  m_State->OnExit();
  EnterHavingPassed(8);
  EXPECT_EQ(Notices(), (std::vector<int32_t>{7})) << "the announcement's timer is not restarted in a run";
  m_State->OnExit();
}

TEST_F(MapPanelTest, TheStoreShowsFromItsUnlockLevelAndTheMailLightWithMailNotices) {
  m_Clock.m_Constants.UNLOCK_SHOP_LEVEL.SetFloat(3.0f);
  EnterHavingPassed(1);
  EXPECT_FALSE(Shown("Shop"));
  EXPECT_FALSE(Shown("mail_fx"));
  SetState(2, eLevelState::OneStar);
  m_State->Tick(0.0f);
  EXPECT_TRUE(Shown("Shop"));

  for (const int32_t kind : {30, 34}) {
    KL3NotificationDesc mail(kind);
    m_Panel.m_Notices.m_OnShown.Invoke(&mail);
    EXPECT_TRUE(Shown("mail_fx")) << kind;
    KL3NotificationDesc other(6);
    m_Panel.m_Notices.m_OnHidden.Invoke(&other);
    EXPECT_TRUE(Shown("mail_fx")) << "another notice leaves it lit";
    m_Panel.m_Notices.m_OnHidden.Invoke(&mail);
    EXPECT_FALSE(Shown("mail_fx")) << kind;
  }
  KL3NotificationDesc other(6);
  m_Panel.m_Notices.m_OnShown.Invoke(&other);
  EXPECT_FALSE(Shown("mail_fx"));
  m_State->OnExit();
}

}  // namespace

namespace {

TEST_F(MapTest, F1OpensTheEditorAndClosingItRenumbersThePath) {
  WriteFile("map/odd.lua", std::string(kScene) + R"(Waypoints = {
    { Pos = { 0.2, 0.5 }, ID = 4 }, { Pos = { 0.4, 0.5 }, ID = -3, Type = "Gate" }, { Pos = { 0.6, 0.5 }, ID = 8 } })");
  KL3Map& map = Make("map/odd.lua");
  map.KeyPressed(KL3Map::kKeyTileGrid);
  EXPECT_TRUE(map.m_ShowTileGrid);
  map.KeyPressed(KL3Map::kKeyEditor);
  ASSERT_NE(map.GetEditor(), nullptr);
  EXPECT_EQ(map.GetWaypoints().At(0)->GetId(), 4);
  map.KeyPressed(KL3Map::kKeyEditor);
  EXPECT_EQ(map.GetEditor(), nullptr);
  std::vector<int32_t> ids;
  for (const KL3MapWaypoint* w : map.GetWaypoints().Items()) ids.push_back(w->GetId());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, -1, 2}));
}

}  // namespace

namespace {

std::string SampleFile(const std::string& name) {
  std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample's own road: every sample level in order behind its gates, the
// final level (record 8) last, each opening only once the one before is won,
// and the avatar sent on along the road, not to the next record.
TEST_F(MapTest, TheSampleRoadOpensEveryLevelInOrderThroughItsGatesToTheFinalLevel) {
  for (const char* file : {"infos/leveldata.lua", "infos/gates.lua", "infos/mapregions.lua", "map/map.lua"})
    WriteFile(file, SampleFile(file));
  KL3Utils::ReloadAllData();
  KL3Map& map = Make();
  std::vector<int32_t> road;
  for (const KL3MapWaypoint* w : map.GetWaypoints().Items()) road.push_back(w->GetId());
  EXPECT_EQ(road, (std::vector<int32_t>{1, 2, 3, -1, 4, 5, 6, 7, -2, 9, 10, 11, -3, 8}));
  const std::vector<int32_t> levels = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8};
  for (const int32_t id : levels) {
    const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(info, nullptr) << id;
    const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(id);
    ASSERT_NE(region, nullptr) << id;
    EXPECT_TRUE(region->m_FirstLevelID <= id && id <= region->m_LastLevelID) << id;
  }
  EXPECT_EQ(KL3LevelData::Instance().FindByID(8)->m_Logic.m_Name, "ending");

  for (size_t won = 0; won <= levels.size(); ++won) {
    Current().Levels.clear();
    for (size_t i = 0; i < won; ++i) SetState(levels[i], 2);
    Current().UpdateProgressLevel();
    Make();
    // The won levels, the gates after them, and the next level are open; nothing beyond.
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(m_Map->FindWaypoint(levels[i])->IsOpen(), i <= won) << "won " << won << ", level " << levels[i];
    }
    for (const int32_t gate : {-1, -2, -3}) {
      const int32_t after = road[static_cast<size_t>(m_Map->IndexOfWaypoint(gate) + 1)];
      EXPECT_EQ(m_Map->FindWaypoint(gate)->IsOpen(), m_Map->FindWaypoint(after)->IsOpen()) << "gate " << -gate;
    }
  }
  EXPECT_EQ(m_Map->NextLevelAfter(7), 9);
  EXPECT_EQ(m_Map->NextLevelAfter(11), 8);
  EXPECT_EQ(m_Map->NextLevelAfter(8), 8) << "the end of the road";
}

TEST_F(MapTest, TheAvatarWalksToTheRoadsNextStopAcrossAGateAndIsPutFartherStopsAtOnce) {
  for (const char* file : {"infos/leveldata.lua", "infos/gates.lua", "infos/mapregions.lua", "map/map.lua"})
    WriteFile(file, SampleFile(file));
  KL3Utils::ReloadAllData();
  for (const int32_t id : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8}) SetState(id, 2);
  Current().UpdateProgressLevel();
  struct Case {
    int32_t from, to;
    bool walks;
  };
  // Record numbers are not the road's order: 9 and 8 are far apart on it,
  // 7 and 9 next to each other across the second gate.
  for (const Case& c : {Case{7, 9, true}, Case{11, 8, true}, Case{3, 4, true}, Case{5, 4, true},
                        Case{9, 8, false}, Case{8, 9, false}, Case{2, 4, false}}) {
    KL3Map& map = Enter();
    map.m_Current = map.m_Target = c.from;
    TapWaypoint(c.to);
    EXPECT_EQ(map.m_Target, c.to) << c.from << " -> " << c.to;
    EXPECT_EQ(map.m_Current, c.walks ? c.from : c.to) << c.from << " -> " << c.to;
    EXPECT_EQ(map.m_OpenOnArrival, c.walks) << c.from << " -> " << c.to;
    gameflow::UIPopupManager::Instance().Clear();
  }
}

// Escape answers the popup over the map as its back key, as it does in a level.
TEST_F(MapStateTest, EscapeClosesThePopupOverTheMap) {
  WriteFile("ui/box.ui", R"(Panel = { Name = "box", Children = { { Name = "closebutton" } } })");
  m_State->SetMapAudio(&m_Audio);
  ASSERT_TRUE(m_State->OnEnter());
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  ASSERT_NE(popups.ShowPopup("box", 0, 0, true, true), nullptr);
  popups.Tick(0.05f);
  ASSERT_TRUE(popups.IsPopupActive(true, nullptr, false));
  input::KeyState escape;
  escape.m_Code = 27;
  escape.m_Down = true;
  m_State->KeyDown(escape);
  for (int i = 0; i < 40; ++i) popups.Tick(0.05f);
  EXPECT_FALSE(popups.IsPopupActive(true, nullptr, false));
  m_State->OnExit();
}

}  // namespace
