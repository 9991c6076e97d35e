/*
 * Runs the world map: it reads a road of levels and gates from a script, works out from the save
 * which are open, and walks the avatar along it. The waypoint list is in road order, and the
 * unlock pass, the path and the walk rely on that. Three ids steer the avatar: m_Current is the
 * stop it stands at or leaves, m_Target the one it heads for, m_Pending the one to open. Input and
 * PlaceAvatar set them and TickWalk steps through them. Render works out the avatar's place on the
 * spline, which the next Tick scrolls to.
 */
#include "demos/bms/map/map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "demos/bms/base/app_services.h"
#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/cutscene_player.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/playconfirm_ui.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/progress.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/side_menu.h"
#include "engine/app/achievements.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/background/bg_element.h"
#include "engine/dd/manager.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/screen_metrics.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/surface.h"
#include "engine/script/lua_object.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"

namespace sh = script::ScriptHelper;

namespace {

// Indexed by eSound, so a new event needs its name at the matching place here.
constexpr const char* kSounds[KL3Map::eSound::Count] = {
    "", "map_level_complete", "map_level_unlock", "map_avatar_move", "map_avatar_stop", "map_gate_unlock"};
constexpr int32_t kCloudObjects = 60;
constexpr uint32_t kRed = 0xFFFF0000u;

// Next to each other in the road's order, where the avatar walks rather than
// being put at once; a gate between two levels is no stop of its own, so the
// levels on either side of it are neighbours too.
bool AreRoadNeighbours(KL3Map& map, int32_t a, int32_t b) {
  // With 4, 5, -1, 6 on the road, 5 and 6 are neighbours because just the gate lies between them;
  // 4 and 6 are not, as level 5 does. An id on the road compared with itself gives true, since the
  // loop has nothing to check.
  int32_t from = map.IndexOfWaypoint(a), to = map.IndexOfWaypoint(b);
  if (from < 0 || to < 0) return false;
  if (from > to) std::swap(from, to);
  const auto& items = map.GetWaypoints().Items();
  for (int32_t i = from + 1; i < to; ++i)
    if (items[static_cast<size_t>(i)]->GetKind() != KL3MapWaypoint::eKind::Gate) return false;
  return true;
}

}  // namespace

// ---- audio ----

uint32_t KL3MapAudio::Play(const std::string& name, float volume) {
  return audio::BassAudio::Instance().PlaySampleByName(name, volume, 0.0f);
}
bool KL3MapAudio::IsPlaying(uint32_t channel) { return audio::BassAudio::Instance().IsChannelPlaying(channel); }
void KL3MapAudio::PlayMusic(const std::string& theme) { audio::AudioManager::Instance().PlayMusic(theme, true); }

// ---- scroller ----

KL3MapScroll::KL3MapScroll(KL3Map* map) : m_Map(map) {
  SetZoomRange(KL3Utils::GetConstant(&KL3GameConstants::MAP_MIN_SCALE),
               KL3Utils::GetConstant(&KL3GameConstants::MAP_MAX_SCALE));
  ZoomTo(KL3Utils::GetConstant(&KL3GameConstants::MAP_DEFAULT_SCALE), true, false);
}

// ---- waypoint list ----

void KL3MapObjectList::Add(KL3MapWaypoint* waypoint) {
  // Growing the vector during a pass could move its storage under the loop, so the waypoint waits
  // for EndIterating.
  if (!waypoint) return;
  if (m_Iterating) m_PendingAdd.push_back(waypoint);
  else m_Items.push_back(waypoint);
}

void KL3MapObjectList::Insert(int32_t index, KL3MapWaypoint* waypoint) {
  if (!waypoint) return;
  // This changes the list at once, unlike Add and Remove, so call it outside a pass. An index
  // below 0 inserts at the front, one past the end appends.
  const int32_t at = std::clamp(index, 0, Count());
  m_Items.insert(m_Items.begin() + at, waypoint);
}

void KL3MapObjectList::Remove(KL3MapWaypoint* waypoint, bool destroy) {
  if (m_Iterating) {
    // The destroy flag travels with the entry, so the deletion too waits until the loop has
    // finished with the waypoint.
    m_PendingRemove.emplace_back(waypoint, destroy);
    return;
  }
  const auto found = std::find(m_Items.begin(), m_Items.end(), waypoint);
  // A waypoint that is not in the list is left alone even with destroy set, so a second queued
  // removal of the same one does not delete it twice.
  if (found == m_Items.end()) return;
  m_Items.erase(found);
  if (destroy) delete waypoint;
}

void KL3MapObjectList::Clear() {
  for (KL3MapWaypoint* waypoint : m_Items) delete waypoint;
  // Waypoints still queued by Add are not in m_Items yet and would leak without this loop.
  for (KL3MapWaypoint* waypoint : m_PendingAdd) delete waypoint;
  m_Items.clear();
  m_PendingAdd.clear();
  m_PendingRemove.clear();
}

void KL3MapObjectList::EndIterating() {
  // The flag drops first, or Add and Remove would put the entries straight back into the queues.
  // Additions go before removals, so a waypoint added and removed within one pass ends up removed.
  m_Iterating = false;
  std::vector<KL3MapWaypoint*> added;
  added.swap(m_PendingAdd);
  for (KL3MapWaypoint* waypoint : added) Add(waypoint);
  std::vector<std::pair<KL3MapWaypoint*, bool>> removed;
  removed.swap(m_PendingRemove);
  for (const auto& [waypoint, destroy] : removed) Remove(waypoint, destroy);
}

void KL3MapObjectList::Tick(float dt) {
  BeginIterating();
  for (size_t i = m_Items.size(); i-- > 0;) m_Items[i]->Tick(dt);
  EndIterating();
}

void KL3MapObjectList::Render(const math::Vec2& offset, float zoom) {
  BeginIterating();
  for (KL3MapWaypoint* waypoint : m_Items) {
    if (waypoint->IsOnScreen(offset, zoom, 1.0f)) waypoint->Render(offset, zoom);
  }
  EndIterating();
}

void KL3MapObjectList::Purge() {
  BeginIterating();
  for (KL3MapWaypoint* waypoint : m_Items) {
    // Erasing here would invalidate the loop's iterator; EndIterating takes the entry out and
    // deletes the waypoint.
    if (waypoint->m_Dead) m_PendingRemove.emplace_back(waypoint, true);
  }
  EndIterating();
}

// ---- map ----

KL3Map::KL3Map(const std::string& file, KL3MapAudio* audio)
    : m_CloudTimer(KL3Utils::GetConstant(&KL3GameConstants::CLOUD_ANIMATION_DURATION)), m_Audio(audio) {
  // An audio object passed in is borrowed and must outlive the map; without one the map makes and
  // owns its own.
  if (!m_Audio) {
    m_OwnAudio = std::make_unique<KL3MapAudio>();
    m_Audio = m_OwnAudio.get();
  }
  m_SideMenu = std::make_unique<KL3SideMenu>();
  m_Playconfirm = std::make_unique<KL3PlayconfirmUI>();
  // The scroller has to exist before Load, which gives it its view rectangle.
  m_Scroll = std::make_unique<KL3MapScroll>(this);
  m_Avatar.Set("map_avatar", math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
  m_PlayerBadge.SetPlayer(true);
  Load(file);
  // Silent, because what the save already opened must neither sound nor change the last visited
  // level when the map is made.
  UpdateWaypointStates(true);
}

KL3Map::~KL3Map() = default;

const char* KL3Map::GetSoundName(int32_t event) {
  return event >= 0 && event < eSound::Count ? kSounds[event] : "";
}

bool KL3Map::Load(const std::string& path) {
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, path)) {
    // The map keeps what it holds, so that the editor's next save writes that
    // and not an empty grid of the default size.
    KL3_LOG(MSG_ERROR, "\t Error loading map ", path);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  // The old content goes only after the script has run without error. Pointers to earlier
  // waypoints are invalid from here on.
  m_Scene.ClearContent();
  m_Waypoints.Clear();
  m_AwaitingLevels.clear();
  m_Columns = KL3Utils::GetConstantInt(&KL3GameConstants::MAP_NUM_TILES_X);
  m_Rows = KL3Utils::GetConstantInt(&KL3GameConstants::MAP_NUM_TILES_Y);
  const float tile = KL3Utils::GetConstant(&KL3GameConstants::MAP_TILE_SIZE);
  {
    // Scoped: no handle may outlive its state.
    const LuaPlus::LuaObject bg = sh::GetGlobalTable(state, "BG");
    int32_t fromFile = 0;
    if (bg.IsTable()) {
      const LuaPlus::LuaObject info = sh::GetTableObject(bg, "Info");
      if (info.IsTable()) fromFile = sh::GetTableInt(info, "UseSizeFromFile", 0);
    }
    // With UseSizeFromFile at 0 or absent, the grid takes its size from the game's constants and
    // the scene is told not to read tile geometry from the file.
    if (fromFile == 0) {
      m_Scene.ResizeTileGrid(m_Columns, m_Rows, KL3MapPixels(tile, tile), 0, 0);
      m_Scene.SetReadTileGeometry(false);
    } else {
      m_Scene.SetReadTileGeometry(true);
    }
    if (bg.IsTable()) {
      const LuaPlus::LuaObject tiles = sh::GetTableObject(bg, "BackgroundTiles");
      if (!tiles.IsNil() && !tiles.IsTable()) sh::ReportWrongType(bg, "BackgroundTiles", tiles, "table");
    }
    m_Scene.LoadData(bg, true);
    // The file's size counts when both dimensions are positive. Columns and rows then follow the
    // scene, so the extent below fits the grid really in use.
    if (fromFile != 0 && m_Scene.GetColumns() > 0 && m_Scene.GetRows() > 0) {
      m_Columns = m_Scene.GetColumns();
      m_Rows = m_Scene.GetRows();
    } else if (fromFile != 0) {
      // The file's grid was refused: the road is laid over the default one.
      m_Scene.ResizeTileGrid(m_Columns, m_Rows, KL3MapPixels(tile, tile), 0, 0);
    }
    // Tile size times tile count, in map units. The scroller and the scene get the same rectangle.
    const math::Vec2 extent(m_Scene.m_TileSize.x * static_cast<float>(m_Columns),
                            m_Scene.m_TileSize.y * static_cast<float>(m_Rows));
    m_Scroll->SetViewRect(math::Vec2(0.0f, 0.0f), extent);
    m_Scene.m_Min = math::Vec2(0.0f, 0.0f);
    m_Scene.m_Max = extent;

    const LuaPlus::LuaObject list = sh::GetGlobalTable(state, "Waypoints");
    const int32_t count = list.IsTable() ? list.GetN() : 0;
    // Lua lists count from 1. The order of the entries becomes the order of the road.
    for (int32_t i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject entry = list.GetByIndex(i);
      if (!entry.IsTable()) continue;
      // An entry without a type counts as a level; a type other than "Level" or "Gate" is skipped
      // further down.
      const std::string type = sh::GetTableString(entry, "Type", "Level");
      const int32_t id = sh::GetTableInt(entry, "ID", 0);
      if (type == "Level" && KL3Utils::IsLevelAwaitingContent(id)) {
        // Kept with its position so that SaveToFile can write it back. It gets no waypoint, so the
        // road joins the stops on either side of it directly.
        m_AwaitingLevels.push_back({id, sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f))});
        continue;
      }
      KL3MapWaypoint* waypoint = nullptr;
      if (type == "Level") waypoint = new KL3MapWaypointLevel(this);
      else if (type == "Gate") waypoint = new KL3MapWaypointGate(this);
      else continue;
      waypoint->SetPosition(sh::GetTableVec2(entry, "Pos", math::Vec2(0.0f, 0.0f)));
      waypoint->SetId(id);
      m_Waypoints.Add(waypoint);
    }
  }
  LuaPlus::LuaState::Destroy(state);
  m_Loaded = true;
  RebuildPath();
  if (m_Waypoints.Count() == 0) KL3_LOG(MSG_BADDATA, path, ": Waypoints holds no level; the map cannot be played");
  return true;
}

bool KL3Map::SaveToFile(const std::string& path) {
  // Before any file loaded the map holds no grid of its own, only the scene's
  // built-in one: writing that would put an empty map over the file it names.
  if (!m_Loaded) {
    KL3_LOG(MSG_ERROR, "The map holds no loaded file; not written: ", path);
    return false;
  }
  script::WriteLua writer;
  if (!writer.Open(path)) return false;
  writer.BeginTable("BG");
  m_Scene.Save(writer);
  writer.EndTable(false);
  writer.BeginTable("Waypoints");
  // Both lists go through this one writer, so levels kept off the map get the same fields as the
  // others and Load can read them back.
  const auto write = [&writer](const math::Vec2& position, int32_t id, const char* type) {
    writer.BeginTable(nullptr);
    writer.WriteVec2("Pos", position);
    writer.WriteInt("ID", id);
    writer.WriteString("Type", type);
    writer.EndTable(true);
  };
  for (const KL3MapWaypoint* waypoint : m_Waypoints.Items())
    write(waypoint->GetPosition(), waypoint->GetId(), waypoint->GetKind() == KL3MapWaypoint::eKind::Gate ? "Gate" : "Level");
  // The levels left off the map stay in its file.
  for (const AwaitingLevel& level : m_AwaitingLevels) write(level.m_Position, level.m_ID, "Level");
  writer.EndTable(false);
  writer.Close();
  return true;
}

// ---- look-ups ----

KL3MapWaypoint* KL3Map::FindWaypoint(int32_t id) const {
  // Levels and gates share one range of ids, where RenumberWaypoints gives levels positive and
  // gates negative ones. The first match wins; an id not on the road gives null, which callers
  // have to check.
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    if (waypoint->GetId() == id) return waypoint;
  }
  return nullptr;
}

int32_t KL3Map::NextLevelAfter(int32_t id) const {
  // The road's order, not the records': the final level's record is not the last.
  const auto& items = m_Waypoints.Items();
  // On the road 1, 2, -1, 3 the search after 2 starts at index 2, passes over the gate and returns
  // 3. An unknown id has index -1, so i starts at 0 and the test i > 0 ends the loop at once.
  // Then, as after the last level, the id passed in comes back.
  for (int32_t i = IndexOfWaypoint(id) + 1; i > 0 && i < static_cast<int32_t>(items.size()); ++i) {
    if (items[static_cast<size_t>(i)]->GetKind() == KL3MapWaypoint::eKind::Level) return items[static_cast<size_t>(i)]->GetId();
  }
  return id;
}

int32_t KL3Map::IndexOfWaypoint(int32_t id) const {
  const auto& items = m_Waypoints.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->GetId() == id) return static_cast<int32_t>(i);
  }
  return -1;
}

KL3MapWaypoint* KL3Map::HitTestWaypoints(const math::Vec2& point, int32_t direction) const {
  if (!m_Waypoints.m_Enabled) return nullptr;
  const auto& items = m_Waypoints.Items();
  // The direction decides which waypoint wins where hit areas overlap: 0 or more takes the
  // earliest on the road, a negative value the latest, which is also drawn on top.
  if (direction >= 0) {
    for (KL3MapWaypoint* waypoint : items) {
      if (waypoint->HitTest(point)) return waypoint;
    }
  } else {
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i]->HitTest(point)) return items[i];
    }
  }
  return nullptr;
}

// Undoes the (map - offset) * zoom used for drawing: at zoom 2 and offset 0.5, screen 0.5 becomes
// 0.5 / 2 + 0.5 = 0.75.
math::Vec2 KL3Map::ScreenToMap(const math::Vec2& point) const { return point / GetZoom() + GetScrollOffset(); }

// ---- progress ----

void KL3Map::QueueSound(int32_t event) {
  // A muted event is dropped, not kept for later.
  if (!m_MuteEvents) m_SoundQueue.push_back(event);
}

void KL3Map::UpdateWaypointStates(bool silent) {
  KL3Save* save = KL3Save::GetCurrent();
  LevelData* prevLevel = nullptr;
  KL3MapWaypointGate* lastGate = nullptr;
  bool firstLevel = true;
  // One pass in road order, carrying the last level and gate along. Take 1, 2, -1, 3 with a star
  // on 1 and 2: level 1 opens as the first, 2 through the star on 1, the gate through the star on
  // 2, and 3 once IsGateReached says so for that gate.
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    const bool wasOpen = waypoint->IsOpen();
    if (waypoint->GetKind() == KL3MapWaypoint::eKind::Gate) {
      auto* gate = static_cast<KL3MapWaypointGate*>(waypoint);
      const bool open = prevLevel && prevLevel->GetState() >= eLevelState::OneStar;
      gate->SetOpen(open);
      // Only the change from closed to open counts, so a later pass does not announce the same
      // gate again. If several gates open in one pass, m_NewGate keeps the last.
      if (open && !wasOpen && !silent) {
        if (save) save->SetLastVisitedLevel(gate->GetId(), true);
        QueueSound(eSound::GateUnlock);
        m_NewGate = gate->GetId();
      }
      lastGate = gate;
      continue;
    }
    LevelData* level = save ? save->GetOrCreateLevelData(waypoint->GetId()) : nullptr;
    bool open = false;
    if (firstLevel) {
      open = true;
    } else if (lastGate) {
      // The gate decides for the one level right behind it. Clearing lastGate returns the levels
      // after that to the star rule.
      open = KL3Utils::IsGateReached(lastGate->GetGateInfo());
      lastGate = nullptr;
    } else {
      // A level with a star of its own stays open even when the one before it has none.
      open = (prevLevel && prevLevel->GetState() >= eLevelState::OneStar) ||
             (level && level->GetState() >= eLevelState::OneStar);
    }
    firstLevel = false;
    waypoint->SetOpen(open);
    if (open && !wasOpen && !silent) {
      if (save) save->SetLastVisitedLevel(waypoint->GetId(), false);
      QueueSound(eSound::LevelUnlock);
    }
    prevLevel = level;
  }
  if (silent) RebuildPath();
}

void KL3Map::ScrollToCentre(const math::Vec2& point, bool immediate) {
  // The scroll position is the view's corner. At zoom 2 the view spans half a map unit, so
  // subtracting 0.5 / 2 = 0.25 puts the point in the middle.
  if (m_Scroll) m_Scroll->SetScrollPos(point - math::Vec2(0.5f, 0.5f) / GetZoom(), immediate);
}

void KL3Map::PlaceAvatar(bool snap) {
  // Runs before the muting ends: unlocks found while events are still muted make no sound, yet
  // they set m_NewGate and the last visited level, which are read below.
  UpdateWaypointStates(false);
  m_MuteEvents = false;
  KL3Save* save = KL3Save::GetCurrent();
  const int32_t visited = save ? save->GetLastVisitedLevel() : kNone;
  const auto completed = [save](int32_t id) {
    const LevelData* level = save ? save->GetOrCreateLevelData(id) : nullptr;
    return level && level->GetState() >= eLevelState::OneStar;
  };
  const bool left = m_Pending < 0 || m_Target < 0;
  // Without a pending stop or a target, as after ResetForExit, there is no walk to carry on, so
  // the avatar is put in its place unless a new gate below asks for a walk.
  if (left) {
    snap = true;
    m_Pending = kNone;
  }
  // A gate the last level has just opened is a stop on the way: the avatar
  // walks there from that level and the gate's scene plays on arrival; back
  // from the scene, the map opens the next level.
  const int32_t gate = std::exchange(m_NewGate, kNone);
  // A gate at index 5 gives 4, the stop to start from; a gate at the very start gives -1, and no
  // walk is set up.
  const int32_t beforeGate = IndexOfWaypoint(gate) - 1;
  if (left && gate != kNone && beforeGate >= 0) {
    m_Current = m_Waypoints.At(beforeGate)->GetId();
    m_Pending = m_Target = gate;
    snap = false;
  } else if (left && visited != kNone) {
    // Set as pending too, so that the first tick opens it.
    m_Current = m_Pending = m_Target = visited;
  } else if (visited == kNone || visited == 1) {
    // Also after leaving the map while the save names no level yet: "none"
    // taken as an id would put the avatar off the path.
    m_Current = m_Target = 1;
    // With level 1 completed the avatar walks from 1 to 2, or stands at 2 straight away when
    // snapping.
    if (completed(1)) m_Target = 2;
  } else if (visited < 0) {
    // A negative last visit is a gate, so the place is derived from the highest passed level
    // instead.
    const LevelData* highest = save ? save->FindHighestPassedLevel() : nullptr;
    if (!highest) {
      m_Current = m_Target = 1;
    } else {
      // That level may have no waypoint, so the id counts down to one that has: 12 becomes 10 if
      // 11 and 12 are not on the road.
      int32_t id = highest->GetLevelId();
      while (id > 0 && !FindWaypoint(id)) --id;
      m_Current = m_Target = id;
      if (completed(id)) m_Target = NextLevelAfter(id);
    }
  } else {
    // m_Current is left as it is, so without snapping the avatar walks on from where it stands.
    m_Target = visited;
  }
  if (snap) m_Current = m_Target;
  // Render would work this out later, but the scrolling below needs it now. An id that is not on
  // the road leaves the old position.
  if (const KL3MapWaypoint* here = FindWaypoint(m_Current)) m_AvatarPosition = here->GetPosition();
  ScrollToCentre(m_AvatarPosition, snap);
}

void KL3Map::Activate() {
  m_TappedDuringWalk = false;
  // Forgetting the theme lets the next Tick see a difference and start the region's music again.
  m_MusicTheme.clear();
  KL3Save* save = KL3Save::GetCurrent();
  if (save) {
    m_CompletedConnection =
        save->OnLevelCompleted.Connect(util::Delegate<void(int32_t)>(this, &KL3Map::OnLevelCompleted));
    // Has to come before the cloud loop below, which asks the save what is unlocked.
    save->UnlockRegion(1);
  }
  m_PlayerBadge.SetFriend(save ? save->GetMyFriendData() : nullptr);
  // Friends come only from a server object, which the game never makes.
  if (KL3Server* server = KL3Utils::GetServer()) {
    m_FriendUpdatedConnection = server->FriendUpdated.Connect({this, &KL3Map::OnFriendUpdated});
    m_FriendListConnection = server->FriendListChanged.Connect({this, &KL3Map::OnFriendListChanged});
    if (save) m_FriendsClearedConnection = save->OnFriendsCleared.Connect({this, &KL3Map::ClearFriendBadges});
    RefreshFriends(false);
  }
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  for (uint32_t i = 0; i < regions.Count(); ++i) {
    const KL3MapRegionInfo* region = regions.At(i);
    // The negative alpha selects switching over fading. Without a save the regions' clouds are
    // shown.
    SetRegionClouds(region, !(save && save->IsRegionUnlocked(region->m_RegionID)), -1.0f);
  }
}

void KL3Map::ResetForExit() {
  // A target below 0 is what PlaceAvatar takes as the map having been left, so the next visit
  // places the avatar afresh.
  m_Target = -1;
  m_TappedDuringWalk = false;
}

void KL3Map::OnLevelCompleted(int32_t levelID) {
  m_CompletedLevel = levelID;
  // Queued only when nothing else waits. TickWalk holds the avatar back while this sound plays.
  if (levelID > 0 && !m_MuteEvents && m_SoundQueue.empty()) m_SoundQueue.push_back(eSound::LevelComplete);
}

void KL3Map::RenumberWaypoints() {
  // Level, level, gate, level become 1, 2, -1, 3. Ids remembered from before the call may name
  // another stop afterwards.
  int32_t level = 1, gate = -1;
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    waypoint->SetId(waypoint->GetKind() == KL3MapWaypoint::eKind::Gate ? gate-- : level++);
  }
  RebuildPath();
}

void KL3Map::SnapToTarget() {
  if (m_Target != m_Current) {
    m_Current = m_Target;
    const KL3MapWaypoint* waypoint = FindWaypoint(m_Current);
    if (!waypoint) {
      // A target that is not on the road falls back to level 1, so that the avatar has a stop to
      // stand at.
      m_Current = m_Target = 1;
      waypoint = FindWaypoint(1);
    }
    if (waypoint) ScrollToCentre(waypoint->GetPosition(), false);
  }
  m_Pending = kNone;
}

void KL3Map::OpenTarget() {
  if (const KL3MapWaypoint* waypoint = FindWaypoint(m_Target)) {
    if (waypoint->GetKind() == KL3MapWaypoint::eKind::Gate) {
      KL3AppServices* app = KL3Utils::GetAppServices();
      // Gate waypoints have negative ids and the cutscene player gets the positive number: -3 is
      // passed as 3.
      if (KL3CutscenePlayer* player = app ? app->GetCutscenePlayer() : nullptr) player->OnGateOpened(-waypoint->GetId());
    } else if (waypoint->IsOpen()) {
      m_Playconfirm->Init(waypoint->GetId());
    }
  }
  // Cleared whether or not something opened, or TickWalk would open a level again on each tick.
  m_Pending = kNone;
}

// ---- path ----

void KL3Map::RebuildPath() {
  // Segments point at the shared images, so both are cleared together. The spline gets one point
  // per waypoint in road order, which lets the walk use a waypoint's index as a spline index; a
  // changed list needs a rebuild before that holds again.
  m_Segments.clear();
  m_Spline.Clear();
  m_PathImages.Clear();
  const auto& items = m_Waypoints.Items();
  std::string previous;
  int32_t further = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const KL3MapWaypoint* waypoint = items[i];
    m_Spline.AddPoint(waypoint->GetPosition());
    const float width = 2.0f * waypoint->GetRadius();
    const std::string texture = waypoint->GetPathTexture();
    if (texture.empty()) {
      previous.clear();
      continue;
    }
    // A segment covers at most four waypoints: further is 0 at the first and 1, 2, 3 at those
    // after it, so a fifth meets 3 > 2 and starts a new one. Short segments have small boxes,
    // which lets Render skip more of the road.
    if (m_Segments.empty() || texture != previous || further > 2) {
      if (!m_Segments.empty() && i > 0) m_Segments.back().m_Last = static_cast<int32_t>(i) - 1;
      // Segments with the same texture share one image, so a long road does not load it again for
      // each piece.
      PathSegmentImage* image = m_PathImages.Find(texture);
      if (!image) {
        image = new PathSegmentImage();
        image->m_Texture = texture;
        image->m_Sprite.Set(texture, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
        m_PathImages.Add(texture, image);
      }
      PathSegment segment;
      segment.m_Image = image;
      segment.m_First = static_cast<int32_t>(i);
      m_Segments.push_back(segment);
      further = 0;
    } else {
      ++further;
    }
    previous = texture;
    PathSegment& segment = m_Segments.back();
    const math::Vec2 grow(width, width);
    // The box takes in the next waypoint too, since the strip is drawn up to it; the minimum keeps
    // the last waypoint from reading past the list.
    for (size_t k = i; k <= std::min(i + 1, items.size() - 1); ++k) {
      const math::Vec2 p = items[k]->GetPosition();
      segment.m_Min = math::Vec2(std::min(segment.m_Min.x, p.x - grow.x), std::min(segment.m_Min.y, p.y - grow.y));
      segment.m_Max = math::Vec2(std::max(segment.m_Max.x, p.x + grow.x), std::max(segment.m_Max.y, p.y + grow.y));
    }
    segment.m_Last = static_cast<int32_t>(i);
  }
}

// ---- clouds and regions ----

void KL3Map::SetRegionClouds(const KL3MapRegionInfo* region, bool shown, float alpha) {
  if (!region || region->m_CloudsPrefix.empty()) return;
  char name[160];
  for (int32_t i = 0; i < kCloudObjects; ++i) {
    // Number 7 is tried as the prefix with "7", then with "07"; from 10 on the two spellings are
    // the same. Missing numbers are passed over, so the clouds need not be numbered without gaps.
    std::snprintf(name, sizeof(name), "%s%d", region->m_CloudsPrefix.c_str(), i);
    background::BGElement* cloud = m_Scene.FindElement(name);
    if (!cloud && i < 10) {
      std::snprintf(name, sizeof(name), "%s%02d", region->m_CloudsPrefix.c_str(), i);
      cloud = m_Scene.FindElement(name);
    }
    if (!cloud || cloud->GetKind() != background::eBGElementKind::Decal) continue;
    // An alpha of 0 or more sets the fade alone and ignores shown; a negative one switches
    // visibility.
    if (alpha >= 0.0f) {
      cloud->SetAlpha(alpha);
      continue;
    }
    cloud->m_Visible = shown;
    // An earlier fade may have left the cloud nearly transparent, so showing it restores full
    // alpha.
    if (shown) cloud->SetAlpha(1.0f);
  }
}

void KL3Map::RevealRegion(const KL3MapRegionInfo* region) {
  m_RevealingRegion = region->m_RegionID;
  // The save is told at the start of the fade. If the map is left halfway, the region stays
  // unlocked and the next Activate hides its clouds. The region must not be null.
  if (KL3Save* save = KL3Save::GetCurrent()) save->UnlockRegion(region->m_RegionID);
}

void KL3Map::TickRegionReveal(float dt) {
  const KL3MapRegionData& regions = KL3MapRegionData::Instance();
  // One region fades at a time: until it is done, the search for the next one below does not run.
  if (m_RevealingRegion >= 1) {
    m_CloudTimer.Tick(dt);
    const KL3MapRegionInfo* region = regions.FindByRegionID(m_RevealingRegion);
    if (m_CloudTimer.HasElapsed()) {
      SetRegionClouds(region, false, -1.0f);
      m_RevealingRegion = -1;
      // Wound back so that the next reveal has the full duration.
      m_CloudTimer.m_Remaining = m_CloudTimer.m_Duration;
    } else {
      // The clouds thin out as time passes: progress 0.25 gives alpha 0.75.
      SetRegionClouds(region, true, 1.0f - m_CloudTimer.GetProgress());
    }
    return;
  }
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    if (waypoint->GetKind() == KL3MapWaypoint::eKind::Level) {
      const auto* level = static_cast<KL3MapWaypointLevel*>(waypoint);
      if (!level->GetLevelInfo() || !level->IsOpen()) continue;
      const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(level->GetId());
      if (region && !save->IsRegionUnlocked(region->m_RegionID)) {
        // The return leaves further locked regions for later ticks, after this fade.
        RevealRegion(region);
        return;
      }
      continue;
    }
    const auto* gate = static_cast<KL3MapWaypointGate*>(waypoint);
    const KL3GateInfo* info = gate->GetGateInfo();
    // A reached gate reveals the region before it first if that is still locked, and the one
    // behind it on a later tick.
    if (!info || !KL3Utils::IsGateReached(info)) continue;
    const KL3MapRegionInfo* previous = KL3Utils::FindMapRegionInfo(info->m_PreviousRegion);
    bool lastDone = true;
    // The game's counters set the region's keyword; the triggers award from it.
    KL3Achievements* achievements = KL3Achievements::Get();
    if (previous) {
      const LevelData* last = save->GetOrCreateLevelData(previous->m_LastLevelID);
      // A missing record does not block the next region; an existing one needs at least one star
      // on the previous region's last level.
      lastDone = !last || last->GetState() >= eLevelState::OneStar;
      if (!save->IsRegionUnlocked(previous->m_RegionID)) {
        RevealRegion(previous);
        if (achievements) achievements->OnRegionUnlocked(previous->m_Name.m_Name);
        return;
      }
    }
    const KL3MapRegionInfo* next = KL3Utils::FindMapRegionInfo(info->m_NextRegion);
    if (next && !save->IsRegionUnlocked(next->m_RegionID) && lastDone) {
      RevealRegion(next);
      if (previous && achievements) achievements->OnRegionUnlocked(previous->m_Name.m_Name);
      return;
    }
  }
}

// ---- frame ----

void KL3Map::TickSoundEvents() {
  // Events play one after another: the next leaves the queue only when none is current, so a
  // level's completion and the unlocks after it do not sound over each other.
  if (m_SoundEvent == eSound::None && !m_SoundQueue.empty()) {
    m_SoundEvent = m_SoundQueue.front();
    m_SoundQueue.pop_front();
  }
  if (m_SoundEvent == eSound::None) return;
  uint32_t& channel = m_Channels[m_SoundEvent];
  if (channel == 0) {
    channel = m_Audio->Play(kSounds[m_SoundEvent], 1.0f);
    // A sound that cannot start is dropped here, or it would hold up the queue for good.
    if (channel == 0) {
      m_SoundEvent = eSound::None;
      return;
    }
  }
  if (m_Audio->IsPlaying(channel)) return;
  // A zero channel means not started, so the same event can play again later.
  channel = 0;
  m_SoundEvent = eSound::None;
}

void KL3Map::TickWalk(float dt) {
  if (m_Target == m_Current) {
    // Opens a level the avatar already stands at. A gate has a negative id and is not opened here
    // but in the arrival step below, when m_OpenOnArrival is set.
    if (m_Pending != kNone && m_Target > 0) OpenTarget();
    return;
  }
  // The avatar waits for the completion sound to end unless a tap has hurried it.
  if (!m_TappedDuringWalk && m_SoundEvent == eSound::LevelComplete) return;
  // The walking sound is started again whenever it has run out, for as long as the walk lasts.
  if (m_MoveChannel == 0 || !m_Audio->IsPlaying(m_MoveChannel)) {
    m_MoveChannel = m_Audio->Play(kSounds[eSound::AvatarMove], 1.0f);
  }
  const int32_t count = m_Waypoints.Count();
  if (count == 0) return;
  m_StepTimer.Tick(dt);
  if (m_StepTimer.HasElapsed()) {
    // Later steps take one second each, whatever duration the timer had before.
    m_StepTimer.m_Remaining = m_StepTimer.m_Duration = 1.0f;
    const int32_t i = IndexOfWaypoint(m_Current);
    const int32_t t = IndexOfWaypoint(m_Target);
    const int32_t first = m_Waypoints.At(0)->GetId();
    // Each elapsed step moves m_Current one stop towards the target. A current id that is not on
    // the road has index -1, so with a valid target the walk begins at index 0; with neither on
    // the road it falls back to 1.
    if (i < t) {
      m_Current = i + 1 < count ? m_Waypoints.At(i + 1)->GetId() : first;
    } else if (i < 0 || i >= count) {
      m_Current = 1;
    } else {
      m_Current = i - 1 >= 0 ? m_Waypoints.At(i - 1)->GetId() : first;
    }
    if (m_OpenOnArrival && m_Target == m_Current) {
      m_OpenOnArrival = false;
      // The event waiting at the front is discarded on arrival, so its sound does not play after
      // the stop has opened.
      if (!m_SoundQueue.empty()) m_SoundQueue.pop_front();
      OpenTarget();
    }
  }
  // A tap during the walk sets just m_Pending; here it becomes the new target. After OpenTarget it
  // is empty and changes nothing.
  if (m_Pending != kNone) m_Target = m_Pending;
}

void KL3Map::Tick(float dt) {
  TickRegionReveal(dt);
  TickSoundEvents();
  m_Playconfirm->Tick(dt);
  m_SideMenu->Tick(dt);
  if (const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(m_Current)) {
    // Music changes only when the theme does, so walking between levels of one region does not
    // restart it.
    if (region->m_MapMusicTheme != m_MusicTheme) {
      m_MusicTheme = region->m_MapMusicTheme;
      m_Audio->PlayMusic(m_MusicTheme);
    }
  }
  m_Scene.Tick(dt);
  // Uses the position from the last Render, so the view follows the avatar one frame behind.
  if (IsWalking() && !m_Editor) ScrollToCentre(m_AvatarPosition, false);
  m_Scroll->Update(dt);
  // Done outside a pass and before the ticks below, so a waypoint marked dead is deleted before it
  // would be ticked again.
  m_Waypoints.Purge();
  if (m_Editor) {
    m_Editor->Tick(dt);
    // While editing, neither the waypoints nor the walk advance.
    return;
  }
  m_Waypoints.Tick(dt);
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) waypoint->m_FriendAvatars.Tick(dt);
  TickWalk(dt);
}

void KL3Map::PlaceFriend(FriendData* person) {
  if (person == nullptr) return;
  int32_t id = person->GetProgressLevel();
  // A friend whose last visit was a gate is shown at that gate only if the progress level is the
  // first of its region. With last visit -2 and progress 21, the first of a region, the badge goes
  // to -2; otherwise it stays at the level.
  if (person->GetLastVisitedLevel() < 0) {
    const KL3MapRegionInfo* region = KL3Utils::FindMapRegionForLevel(id);
    // A gate waypoint's id is what the friend last visited.
    if (region && region->m_FirstLevelID == id) id = person->GetLastVisitedLevel();
  }
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    if (waypoint->GetId() != id) continue;
    waypoint->m_FriendAvatars.SetBasePosition(waypoint->GetPosition() + waypoint->GetFriendsOffset());
    waypoint->m_FriendAvatars.AddFriend(person);
  }
}

void KL3Map::ClearFriendBadges() {
  // The badges hold bare pointers to the friend records, so they are emptied when the save reports
  // the friends cleared. The player's badge is then given the current record again.
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) waypoint->m_FriendAvatars.Clear();
  KL3Save* save = KL3Save::GetCurrent();
  m_PlayerBadge.SetFriend(save ? save->GetMyFriendData() : nullptr);
}

void KL3Map::RefreshFriends(bool recompute) {
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) waypoint->m_FriendAvatars.Clear();
  KL3Save* save = KL3Save::GetCurrent();
  if (save == nullptr) return;
  for (int32_t i = 0; i < save->GetFriendCount(); ++i) {
    FriendData* person = save->GetFriend(i);
    // Asked for while automatic fetching is still on; placing the friend and the overtake check
    // below run with it off.
    if (recompute) person->GetProgressLevel();
    person->SetAutoFetch(false);
    PlaceFriend(person);
    CheckOvertake(person);
    person->SetAutoFetch(true);
  }
}

void KL3Map::CheckOvertake(FriendData* person) {
  KL3Save* save = KL3Save::GetCurrent();
  // Only a friend strictly behind the player counts: 12 against 13 goes on, 13 against 13 stops
  // here.
  if (person == nullptr || save == nullptr || person->GetProgressLevel() >= KL3Utils::GetProgressLevel()) return;
  const std::string user = std::to_string(person->GetUserId());
  if (save->IsMapOvertakeCached(user)) return;
  // Remembered per user before the message is made, so later refreshes do not send it again.
  save->CacheMapOvertake(user);
  auto* message = new MessageData();
  message->Type = 6;
  message->Set.SetString("friend_id", user, true);
  save->AddMessage(message);
}

void KL3Map::OnFriendUpdated(bool /*ok*/, FriendData* person, KL3FriendUpdate kind) {
  if (static_cast<int32_t>(kind) != 2) return;
  KL3Save* save = KL3Save::GetCurrent();
  if (save && person == save->GetMyFriendData()) {
    // The player's own record stands on no waypoint here, so a new picture is enough; a change to
    // a friend may move a badge, so the groups are filled again.
    m_PlayerBadge.RefreshPicture();
    return;
  }
  RefreshFriends(false);
}

void KL3Map::OnFriendListChanged(bool /*ok*/) { RefreshFriends(false); }

void KL3Map::UpdateAvatarPosition() {
  const int32_t i = IndexOfWaypoint(m_Current);
  const int32_t j = IndexOfWaypoint(m_Target);
  const int32_t points = m_Spline.GetPointCount();
  // The spline holds the points of the last RebuildPath, so an index from the present list is
  // checked against it first.
  if (i < 0 || i >= points) return;
  if (i == j || j < 0) {
    m_AvatarPosition = m_Spline.GetPoint(i)->m_Pos;
    return;
  }
  const float p = m_StepTimer.GetProgress();
  // The avatar moves between m_Current and the stop next to it on the way to the target. Going
  // back from index 5 at progress 0.25 it takes segment 4 at 1 - 0.25 = 0.75.
  const int32_t k = j > i ? i + 1 : i - 1;
  if (k < 0 || k >= points) return;
  // Backwards the segment still runs from the lower index.
  m_AvatarPosition = k > i ? m_Spline.GetSegmentPoint(i, p) : m_Spline.GetSegmentPoint(k, 1.0f - p);
}

void KL3Map::Render(const math::Vec2& offset, float zoom) {
  m_Scene.m_Camera = offset;
  m_Scene.Render(zoom);
  Graphics* graphics = Graphics::Instance();
  for (const PathSegment& segment : m_Segments) {
    ui::UISprite& sprite = segment.m_Image->m_Sprite;
    const Surface* surface = sprite.GetSurface();
    if (!graphics || !surface) continue;
    const math::Vec2 lo = (segment.m_Min - offset) * zoom, hi = (segment.m_Max - offset) * zoom;
    // The screen runs from 0 to 1 on both axes, so a segment whose box lies wholly outside that is
    // not built.
    if (hi.x < 0.0f || hi.y < 0.0f || lo.x > 1.0f || lo.y > 1.0f) continue;
    float finalV = 0.0f;
    // The strip runs on to the next waypoint, as the segment's box does.
    const int32_t last = std::min(segment.m_Last + 1, m_Spline.GetPointCount() - 1);
    const uint32_t count =
        Graphics::BuildSplineStrip(offset, zoom, &m_Spline, 0.0f, surface, Graphics::GetVertexBuffer2D(),
                                   Graphics::kScratchVertices, segment.m_First, last, &finalV);
    // Wrapping is needed just for the strip, whose texture repeats along the road, and is set back
    // before other sprites are drawn.
    graphics->SetTextureWrap(0, false, true);
    ui::DrawScratchVertices(sprite.GetImage(), false, false, count);
    graphics->SetTextureWrap(0, false, false);
  }
  m_Waypoints.Render(offset, zoom);
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    KL3MapFriendAvatars& group = waypoint->m_FriendAvatars;
    // Taken from the waypoint on each frame, so the badges follow one that is being moved.
    group.SetBasePosition(waypoint->GetPosition() + waypoint->GetFriendsOffset());
    if (group.CountFriends() > 0) group.Render(offset, zoom);
  }
  if (!m_Editor) UpdateAvatarPosition();
  if (!m_Editor && m_Avatar.HoldsImage()) {
    math::Vec2 size;
    m_Avatar.GetSize(&size, zoom);
    // 0.36 * 104 = 37.44 pixels towards smaller x and y. The player's badge below takes the same
    // shift, so the two stay together.
    const math::Vec2 place = m_AvatarPosition - KL3MapPixels(0.36f * 104.0f, 0.36f * 104.0f);
    m_Avatar.m_Position = (place - offset) * zoom - size * 0.5f;
    m_Avatar.m_Size = size;
    m_Avatar.Render();
  }
  if (!m_Editor) {
    m_PlayerBadge.SetBasePosition(m_AvatarPosition - KL3MapPixels(0.36f * 104.0f, 0.36f * 104.0f));
    m_PlayerBadge.Render(offset, zoom);
  }
  m_Scene.RenderFront(zoom);
  if (m_Editor) {
    m_Editor->Render(offset, zoom);
    RenderDebug(offset, zoom);
  }
  if (m_ShowTileGrid) RenderTileGrid(offset, zoom);
}

void KL3Map::RenderDebug(const math::Vec2& offset, float zoom) {
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) waypoint->RenderDebug(offset, zoom);
}

void KL3Map::RenderTileGrid(const math::Vec2& offset, float zoom) {
  dd::Manager& dd = dd::Manager::Instance();
  Font* font = FontManager::Instance().GetFont("BigFont");
  const math::Vec2 tile = m_Scene.m_TileSize;
  for (int32_t x = 0; x <= m_Columns; ++x) {
    for (int32_t y = 0; y <= m_Rows; ++y) {
      const math::Vec2 lo(tile.x * static_cast<float>(x), tile.y * static_cast<float>(y));
      dd.AddBox2D((lo - offset) * zoom, (lo + tile - offset) * zoom, kRed, false);
      // The boxes are drawn even when the font is not there; just the tile numbers are left out.
      if (font) {
        const std::string text = std::to_string(x) + ", " + std::to_string(y);
        font->DrawTextCentered(text, (lo + tile * 0.5f - offset) * zoom, math::Vec2(1.0f, 1.0f), 0,
                               0xFFFFFFFFu);
      }
    }
  }
}

// ---- input ----

void KL3Map::KeyPressed(int32_t key) {
  if (key == kKeyTileGrid) {
    m_ShowTileGrid = !m_ShowTileGrid;
    return;
  }
  if (key == kKeyEditor) {
    if (m_Editor) {
      // Ids follow the road again before the editor closes, since the walk and the save go by
      // them.
      RenumberWaypoints();
      m_Editor.reset();
    } else if (!m_Scene.GetEditor()) {
      m_Editor = KL3MapEditing::Open(this);
    }
    return;
  }
  // Without the map's editor the key goes to the scene, which has an editor of its own; the two
  // are not opened together from here.
  if (m_Editor) m_Editor->OnKeyDown(key);
  else m_Scene.OnKeyDown(key);
}

void KL3Map::KeyHeld(int32_t key) {
  if (m_Scene.GetEditor()) m_Scene.OnKeyHeld(key);
}

void KL3Map::MouseMove(const math::Vec2& from, const math::Vec2& to) {
  if (m_Scene.GetEditor()) {
    m_Scene.OnMouseMove(0, to);
    return;
  }
  m_Scroll->OnDrag(from, to);
}

void KL3Map::MouseButtonPressed(int32_t button, const math::Vec2& point) {
  if (m_Editor) {
    // A press the editor does not take scrolls the map, so one can still move around while
    // editing.
    if (!KL3MapEditing::Press(m_Editor.get(), button, point)) m_Scroll->OnTouchStart(button, point);
    return;
  }
  if (m_Scene.GetEditor()) {
    m_Scene.OnMousePress(button, point);
    return;
  }
  if (ui::UIManager::Instance().IsPointOverUI(point)) return;
  if (KL3MapWaypoint* waypoint = HitTestWaypoints(ScreenToMap(point), 1)) {
    // A closed waypoint swallows the press: no walk starts and no drag begins from it.
    if (!waypoint->IsOpen()) return;
    const int32_t id = waypoint->GetId();
    // On the way to a gate the last level opened, the gate stays the stop:
    // a tap hurries the walk, and the gate's scene plays before any level
    // beyond it, which the map opens once the scene is over.
    const KL3MapWaypoint* heading = m_Current != m_Target ? FindWaypoint(m_Target) : nullptr;
    if (heading != nullptr && heading->GetKind() == KL3MapWaypoint::eKind::Gate && m_Pending == m_Target) {
      m_TappedDuringWalk = true;
      m_OpenOnArrival = true;
      return;
    }
    // A standing avatar gets the new target at once. A walking one keeps its target for now, and
    // TickWalk takes over m_Pending.
    if (m_Current == m_Target) m_Target = id;
    m_Pending = id;
    // A neighbour is reached on foot and opened on arrival; for a stop further off the avatar
    // jumps and the target opens right away.
    if (AreRoadNeighbours(*this, m_Current, id)) {
      m_OpenOnArrival = true;
    } else {
      SnapToTarget();
      OpenTarget();
    }
    return;
  }
  // A press on empty map ends the walk at its target and drops what was pending, but not during
  // the completion sound, while the avatar is still held back.
  if (m_SoundEvent != eSound::LevelComplete) SnapToTarget();
  m_Scroll->OnTouchStart(button, point);
}

void KL3Map::MouseButtonReleased(int32_t button, const math::Vec2& point) {
  if (m_Scene.GetEditor()) {
    m_Scene.OnMouseRelease(button, point);
    return;
  }
  // With a stop still pending, letting go over a waypoint hurries the walk. After a jump nothing
  // is pending, so the release goes on to the friends and the scroller.
  if (HitTestWaypoints(ScreenToMap(point), 1) && m_Pending != kNone) {
    m_TappedDuringWalk = true;
    m_Audio->Play("button_press", 1.0f);
    return;
  }
  const math::Vec2 at = ScreenToMap(point);
  for (KL3MapWaypoint* waypoint : m_Waypoints.Items()) {
    KL3MapFriendAvatars& group = waypoint->m_FriendAvatars;
    // A tap toggles the group between stacked and spread; empty groups are passed over, as nothing
    // of them is visible.
    if (group.CountFriends() > 0 && group.HitTest(at)) group.SetSpread(!group.IsSpread());
  }
  m_Scroll->OnTouchRelease(button, point);
}

void KL3Map::MouseButtonDown(int32_t button, const math::Vec2& point) {
  if (m_Scene.GetEditor()) m_Scene.OnMouseDrag(button, point);
}

void KL3Map::MouseWheel(int32_t direction, const math::Vec2& point) {
  // Just the sign of the direction matters, so a fast turn of the wheel zooms by the same 3 as a
  // slow one; 0 counts as positive.
  m_Scroll->WheelZoom(point, direction < 0 ? -3.0f : 3.0f);
}

// Ends the drag when the pointer leaves, as its release may not arrive here.
void KL3Map::MouseLeave() { m_Scroll->OnTouchEnd(0); }
