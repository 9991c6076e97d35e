#pragma once
// The stops of the world map's path: level waypoints bound to a level record
// and gate waypoints bound to a gate record. A waypoint picks its node image
// from its record and the player's progress and draws it, a level also its
// number and earned stars. The map owns them and decides their open flags.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/base/map_units.h"
#include "demos/bms/map/avatar_badge.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class KL3Map;
class LevelData;
namespace wx {
class WXVideoHolder;
}
struct KL3GateInfo;
struct KL3LevelInfo;

class KL3MapWaypoint {
 public:
  struct eKind {
    enum Val : int32_t { Level = 0, Gate = 1 };
  };
  static constexpr int32_t kNoID = -2147483647;
  static constexpr const char* kDefaultNode = "img/node.png";
  // The glow while the avatar rests here, and a level's opening after a win.
  static constexpr const char* kIdleEffect = "fx_levelnode";
  static constexpr const char* kCompletionEffect = "fx_maplevel";
  static constexpr int32_t kCompletionPlays = 2;

  explicit KL3MapWaypoint(KL3Map* map);
  virtual ~KL3MapWaypoint();
  KL3MapWaypoint(const KL3MapWaypoint&) = delete;
  KL3MapWaypoint& operator=(const KL3MapWaypoint&) = delete;

  virtual int32_t GetKind() const = 0;
  // An id no other waypoint of this kind on the map uses, for the editor's new waypoints.
  virtual void AssignNewId() = 0;
  // Binds the record of that id.
  virtual void SetId(int32_t id) { m_ID = id; }
  virtual void Tick(float dt);
  virtual bool IsOnScreen(const math::Vec2& offset, float zoom, float margin);
  virtual void Render(const math::Vec2& offset, float zoom);
  virtual void RenderDebug(const math::Vec2& offset, float zoom);
  virtual math::Vec2 GetFriendsOffset() const { return math::Vec2(0.0f, 0.0f); }
  // The texture of the path leading on from here; empty without a record.
  virtual std::string GetPathTexture() const = 0;

  // Inside the node's box of half its drawn size (15 px at least), borders included.
  bool HitTest(const math::Vec2& point) const;
  // The node's box at zoom 1 maps into the screen widened by the margin.
  static bool BoxOnScreen(const math::Vec2& centre, const math::Vec2& size, const math::Vec2& offset, float zoom,
                          float margin);

  int32_t GetId() const { return m_ID; }
  const math::Vec2& GetPosition() const { return m_Position; }
  void SetPosition(const math::Vec2& position) { m_Position = position; }
  bool IsOpen() const { return m_Open; }
  void SetOpen(bool open) { m_Open = open; }
  const ui::UISprite& GetNode() const { return m_Node; }
  // The node image last chosen, whether or not a picture of that name exists.
  const std::string& GetNodeImage() const { return m_NodeImage; }
  float GetRadius() const { return m_Radius; }
  const wx::WXVideoHolder* GetIdleEffect() const { return m_IdleEffect.get(); }
  const wx::WXVideoHolder* GetCompletionEffect() const { return m_CompletionEffect.get(); }
  // Plays the completion effect (again) about the node.
  void StartCompletionEffect();

  bool m_Dead = false;
  // The friends who have reached this waypoint.
  KL3MapFriendAvatars m_FriendAvatars;

 protected:
  // Sets the node image only when the name changes, so animations keep running.
  void SetNodeImage(const std::string& name);

  int32_t m_ID = kNoID;
  math::Vec2 m_Position;
  ui::UISprite m_Node;
  std::string m_NodeImage = kDefaultNode;
  float m_Radius;
  KL3Map* m_Map;
  bool m_Open = false;
  std::unique_ptr<wx::WXVideoHolder> m_IdleEffect;
  std::unique_ptr<wx::WXVideoHolder> m_CompletionEffect;
  int32_t m_CompletionPlaysLeft = 0;

 private:
  void TickEffects(float dt);
};

class KL3MapWaypointLevel : public KL3MapWaypoint {
 public:
  static constexpr int32_t kStars = 3;

  explicit KL3MapWaypointLevel(KL3Map* map);
  ~KL3MapWaypointLevel() override;

  int32_t GetKind() const override { return eKind::Level; }
  void AssignNewId() override;
  void SetId(int32_t id) override;
  void Tick(float dt) override;
  bool IsOnScreen(const math::Vec2& offset, float zoom, float margin) override;
  void Render(const math::Vec2& offset, float zoom) override;
  math::Vec2 GetFriendsOffset() const override { return KL3MapPixels(80.0f, 0.0f); }
  std::string GetPathTexture() const override;

  // Star 0 bronze from state 2, star 1 silver from 3, star 2 gold from 4; the containers below.
  static const char* GetStarImage(int32_t star, int32_t state);
  const KL3LevelInfo* GetLevelInfo() const { return m_Level; }
  // The save's state of this level; 0 without a record.
  int32_t GetLevelState() const;
  const ui::UISprite& GetStar(int32_t i) const { return m_Stars[i]; }
  const std::string& GetStarShown(int32_t i) const { return m_StarImages[i]; }
  // The stars as the state shows them, placed about the node's screen position.
  void UpdateStars(const math::Vec2& screen, float zoom);

 private:
  // A level raised in the save opens the one after it: this waypoint when it is that one.
  void OnLevelImproved(LevelData* level);

  util::RefPtr<KL3DelegateConnection> m_Improved;
  const KL3LevelInfo* m_Level = nullptr;
  std::array<ui::UISprite, kStars> m_Stars;
  std::array<std::string, kStars> m_StarImages;
  std::array<math::Vec2, kStars> m_StarSizes;
};

class KL3MapWaypointGate : public KL3MapWaypoint {
 public:
  explicit KL3MapWaypointGate(KL3Map* map) : KL3MapWaypoint(map) {}

  int32_t GetKind() const override { return eKind::Gate; }
  void AssignNewId() override;
  void SetId(int32_t id) override;
  void Tick(float dt) override;
  math::Vec2 GetFriendsOffset() const override { return KL3MapPixels(110.0f, 20.0f); }
  std::string GetPathTexture() const override;

  // A bound gate whose previous region's last level lies behind the progress level.
  bool IsPassed() const;
  const KL3GateInfo* GetGateInfo() const { return m_Gate; }

 private:
  const KL3GateInfo* m_Gate = nullptr;
};
