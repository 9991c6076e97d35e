#pragma once
// The world map: a scrollable, zoomable background scene with the path of
// level and gate waypoints drawn along a spline, the player's avatar walking
// between them, clouds over regions not yet revealed, the region's music and
// the map sounds. It decides which waypoints are open from the save, and a
// pick opens the level's start screen or the gate's cutscene. It loads from
// and saves to a map file with two tables, BG (the scene) and Waypoints.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/map/map_editing.h"
#include "demos/bms/map/map_waypoint.h"
#include "demos/bms/social/server.h"
#include "engine/background/bg_scene.h"
#include "engine/editor/base/game_base.h"
#include "engine/math/counter.h"
#include "engine/math/spline2d.h"
#include "engine/num/named_set.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_sprite.h"

class KL3Map;
class KL3PlayconfirmUI;
class KL3SideMenu;
struct KL3MapRegionInfo;

// The sounds and music the map starts; tests put a recorder in its place.
class KL3MapAudio {
 public:
  virtual ~KL3MapAudio() = default;
  // The channel, 0 when the sound cannot start.
  virtual uint32_t Play(const std::string& name, float volume);
  virtual bool IsPlaying(uint32_t channel);
  // Looping, in place of the music that plays.
  virtual void PlayMusic(const std::string& theme);
};

class KL3MapScroll : public TouchScroll {
 public:
  explicit KL3MapScroll(KL3Map* map);
  bool OwnerQuery0() const override { return true; }
  bool IsDragging() const override { return m_State == eState::Dragging || m_State == eState::Settling; }
  virtual bool AlwaysTrue() const { return true; }

  KL3Map* m_Map;
};

// The waypoints in path order. While it iterates, additions and removals wait
// and are applied right after, additions first.
class KL3MapObjectList {
 public:
  ~KL3MapObjectList() { Clear(); }

  void Add(KL3MapWaypoint* waypoint);
  // At that place of the path (clamped to the list); the editor inserts between two waypoints.
  void Insert(int32_t index, KL3MapWaypoint* waypoint);
  void Remove(KL3MapWaypoint* waypoint, bool destroy);
  void Clear();
  // From the last to the first.
  void Tick(float dt);
  void Render(const math::Vec2& offset, float zoom);
  // Deletes every waypoint the editor marked dead.
  void Purge();

  int32_t Count() const { return static_cast<int32_t>(m_Items.size()); }
  KL3MapWaypoint* At(int32_t i) const { return m_Items[static_cast<size_t>(i)]; }
  const std::vector<KL3MapWaypoint*>& Items() const { return m_Items; }

  bool m_Enabled = true;

 private:
  void BeginIterating() { m_Iterating = true; }
  void EndIterating();

  std::vector<KL3MapWaypoint*> m_Items;
  bool m_Iterating = false;
  std::vector<KL3MapWaypoint*> m_PendingAdd;
  std::vector<std::pair<KL3MapWaypoint*, bool>> m_PendingRemove;
};

class KL3Map : public editor::GameBase {
 public:
  static constexpr int32_t kNone = 2147483647;
  static constexpr const char* kFile = "map/map.lua";
  static constexpr uint32_t kMaxSplinePoints = 500;
  // Developer keys, numbers of the one key table: "0" and F1.
  static constexpr int32_t kKeyTileGrid = 48;
  static constexpr int32_t kKeyEditor = 112;
  struct eSound {
    enum Val : int32_t { None = 0, LevelComplete = 1, LevelUnlock = 2, AvatarMove = 3, AvatarStop = 4, GateUnlock = 5, Count = 6 };
  };

  struct PathSegmentImage {
    std::string m_Texture;
    ui::UISprite m_Sprite;
  };
  struct PathSegment {
    PathSegmentImage* m_Image = nullptr;
    math::Vec2 m_Min{1000.0f, 1000.0f};
    math::Vec2 m_Max{-1000.0f, -1000.0f};
    int32_t m_First = 0;
    int32_t m_Last = 0;
  };

  // Loads the file given (the sample map by default) and reads the open flags silently.
  explicit KL3Map(const std::string& file = kFile, KL3MapAudio* audio = nullptr);
  ~KL3Map() override;

  // ---- editor object ----
  bool SaveFile(const std::string& path) override { return SaveToFile(path); }
  bool SaveToFile(const std::string& path);
  bool Load(const std::string& path) override;
  std::string GetTypeName() const override { return "gamemap"; }

  // ---- frame ----
  void Tick(float dt);
  void Render(const math::Vec2& offset, float zoom);
  void RenderDebug(const math::Vec2& offset, float zoom);

  // ---- input (points in screen units) ----
  void KeyPressed(int32_t key);
  void KeyHeld(int32_t key);
  void MouseMove(const math::Vec2& from, const math::Vec2& to);
  void MouseButtonPressed(int32_t button, const math::Vec2& point);
  void MouseButtonReleased(int32_t button, const math::Vec2& point);
  void MouseButtonDown(int32_t button, const math::Vec2& point);
  void MouseWheel(int32_t direction, const math::Vec2& point);
  void MouseLeave();

  // ---- progress ----
  void UpdateWaypointStates(bool silent);
  void PlaceAvatar(bool snap);
  void Activate();
  void ResetForExit();
  void OnLevelCompleted(int32_t levelID);
  void RenumberWaypoints();
  void SnapToTarget();
  void OpenTarget();
  void RebuildPath();
  // ---- friends' badges ----
  // Adds the friend to every waypoint of the friend's progress level (the
  // gate when the friend stands at one before its region's first level).
  void PlaceFriend(FriendData* person);
  void ClearFriendBadges();
  void RefreshFriends(bool recompute);
  // Records once per friend that the player has passed them on the map.
  void CheckOvertake(FriendData* person);
  void OnFriendUpdated(bool ok, FriendData* person, KL3FriendUpdate kind);
  void OnFriendListChanged(bool ok);
  const KL3MapAvatar& GetPlayerBadge() const { return m_PlayerBadge; }

  // ---- look-ups ----
  KL3MapWaypoint* FindWaypoint(int32_t id) const;
  int32_t IndexOfWaypoint(int32_t id) const;
  // The level waypoint after the waypoint in the road's order; the id itself at the end.
  int32_t NextLevelAfter(int32_t id) const;
  KL3MapWaypoint* HitTestWaypoints(const math::Vec2& point, int32_t direction) const;
  math::Vec2 ScreenToMap(const math::Vec2& point) const;
  float GetZoom() const { return m_Scroll ? m_Scroll->m_Zoom : 1.0f; }
  math::Vec2 GetScrollOffset() const { return m_Scroll ? m_Scroll->m_Position : math::Vec2(0.0f, 0.0f); }
  bool IsWalking() const { return m_Target != m_Current; }

  KL3MapObjectList& GetWaypoints() { return m_Waypoints; }
  const std::vector<PathSegment>& GetPathSegments() const { return m_Segments; }
  const math::SplineCache2D& GetSpline() const { return m_Spline; }
  background::BGScene& GetScene() { return m_Scene; }
  KL3MapScroll* GetScroll() const { return m_Scroll.get(); }
  KL3PlayconfirmUI* GetPlayconfirm() const { return m_Playconfirm.get(); }
  // The open map editor (a KL3MapEditor).
  editor::EditorMain* GetEditor() const { return m_Editor.get(); }
  // The view glides to centre on the point (the map editor's C).
  void CentreOn(const math::Vec2& point) { ScrollToCentre(point, false); }
  KL3SideMenu* GetSideMenu() const { return m_SideMenu.get(); }
  const math::Vec2& GetAvatarPosition() const { return m_AvatarPosition; }
  int32_t GetColumns() const { return m_Columns; }
  int32_t GetRows() const { return m_Rows; }
  const std::deque<int32_t>& GetSoundQueue() const { return m_SoundQueue; }
  int32_t GetSoundEvent() const { return m_SoundEvent; }
  static const char* GetSoundName(int32_t event);

  int32_t m_Current = 1;
  int32_t m_Target = 1;
  int32_t m_Pending = kNone;
  math::Counter m_StepTimer{1.0f};
  bool m_OpenOnArrival = false;
  std::string m_MusicTheme;
  bool m_ShowTileGrid = false;
  int32_t m_RevealingRegion = -1;
  math::Counter m_CloudTimer;
  int32_t m_CompletedLevel = kNone;
  // The gate that opened since the avatar was last placed (none).
  int32_t m_NewGate = kNone;
  bool m_MuteEvents = false;
  bool m_TappedDuringWalk = false;

 private:
  void TickRegionReveal(float dt);
  void RevealRegion(const KL3MapRegionInfo* region);
  void TickSoundEvents();
  void TickWalk(float dt);
  void QueueSound(int32_t event);
  // Shown: visible at full alpha; hidden; or, with an alpha of 0..1, faded.
  void SetRegionClouds(const KL3MapRegionInfo* region, bool shown, float alpha);
  void ScrollToCentre(const math::Vec2& point, bool immediate);
  void UpdateAvatarPosition();
  void RenderTileGrid(const math::Vec2& offset, float zoom);

  KL3MapObjectList m_Waypoints;
  // Level waypoints of the file whose boards a content pack brings and which
  // are not there yet: off the map, written back when the map is saved.
  struct AwaitingLevel {
    int32_t m_ID;
    math::Vec2 m_Position;
  };
  std::vector<AwaitingLevel> m_AwaitingLevels;
  num::NamedSet<PathSegmentImage*> m_PathImages;
  std::unique_ptr<KL3MapScroll> m_Scroll;
  std::unique_ptr<editor::EditorMain> m_Editor;
  background::BGScene m_Scene;
  std::vector<PathSegment> m_Segments;
  math::SplineCache2D m_Spline{0.001f, kMaxSplinePoints};
  ui::UISprite m_Avatar;
  math::Vec2 m_AvatarPosition;
  std::unique_ptr<KL3SideMenu> m_SideMenu;
  std::unique_ptr<KL3PlayconfirmUI> m_Playconfirm;
  int32_t m_SoundEvent = eSound::None;
  std::deque<int32_t> m_SoundQueue;
  uint32_t m_Channels[eSound::Count] = {};
  uint32_t m_MoveChannel = 0;
  int32_t m_Columns = 0;
  int32_t m_Rows = 0;
  // A file has loaded once; a later load that fails keeps what that one gave.
  bool m_Loaded = false;
  std::unique_ptr<KL3MapAudio> m_OwnAudio;
  KL3MapAudio* m_Audio;
  KL3DelegateList1<int32_t>::Connection m_CompletedConnection;
  KL3MapAvatar m_PlayerBadge;
  util::RefPtr<KL3DelegateConnection> m_FriendUpdatedConnection;
  util::RefPtr<KL3DelegateConnection> m_FriendListConnection;
  util::RefPtr<KL3DelegateConnection> m_FriendsClearedConnection;
};
