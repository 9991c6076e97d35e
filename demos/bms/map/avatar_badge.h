#pragma once
// Pictures of the player and of friends on the world map: a badge is a
// picture inside the "profile_pic_border" frame; a waypoint holds a group of
// four that lie stacked and spread into a 2 x 2 grid for a while when tapped.

#include <array>
#include <cstdint>
#include <string>

#include "demos/bms/social/utils_social.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class FriendData;

class KL3MapAvatar {
 public:
  static constexpr float kBorderSize = 104.0f;
  static constexpr float kPictureSize = 80.0f;

  KL3MapAvatar();

  // The player's badge shows the gender's picture without a picture of its own.
  void SetPlayer(bool on) { m_IsPlayer = on; }
  void SetFriend(FriendData* person);
  FriendData* GetFriend() const { return m_Friend; }
  // The friend's own picture (KL3Utils::GetFriendPicture); for the player's
  // record without one, the gender's key.
  void RefreshPicture();
  const std::string& GetPictureKey() const { return m_PictureKey; }
  void SetOffsets(const math::Vec2& stacked, const math::Vec2& spread);
  void SetBasePosition(const math::Vec2& position) { m_Base = position; }
  const math::Vec2& GetBasePosition() const { return m_Base; }
  void SetSpread(bool on) { m_Spread = on; }
  math::Vec2 GetOffset() const { return m_Spread ? m_SpreadOffset : m_StackedOffset; }
  void Render(const math::Vec2& view, float zoom);
  bool IsOnScreen(const math::Vec2& view, float zoom, float margin) const;
  bool HitTest(const math::Vec2& point) const;

 private:
  FriendData* m_Friend = nullptr;
  math::Vec2 m_StackedOffset;
  math::Vec2 m_SpreadOffset;
  math::Vec2 m_Base;
  ui::UISprite m_Border;
  ui::UISprite m_Picture;
  std::string m_PictureKey;
  bool m_Spread = false;
  bool m_IsPlayer = false;
};

class KL3MapFriendAvatars {
 public:
  static constexpr int32_t kBadges = 4;
  static constexpr float kSpreadTime = 4.0f;

  KL3MapFriendAvatars();

  void SetBasePosition(const math::Vec2& position);
  void Tick(float dt);
  void Render(const math::Vec2& view, float zoom);
  bool HitTest(const math::Vec2& point) const;
  void SetSpread(bool on);
  bool IsSpread() const { return m_Spread; }
  // Into the first empty badge; nothing for a friend already shown or a fifth.
  void AddFriend(FriendData* person);
  void Clear();
  bool IsOnScreen(const math::Vec2& view, float zoom) const;
  int32_t CountFriends() const;
  const KL3MapAvatar& GetBadge(int32_t i) const { return m_Badges[static_cast<size_t>(i)]; }

 private:
  std::array<KL3MapAvatar, kBadges> m_Badges;
  bool m_Spread = false;
  math::Counter m_SpreadTimer{kSpreadTime};
};
