/*
 * Draws framed pictures at a point of the world map, singly or in a group of four. Positions stay
 * in map units until drawing, when the view's corner is subtracted and the zoom multiplied in. A
 * badge sits at its base plus one of two offsets, and the group hands its spread state down to its
 * badges to choose which. Friend records are borrowed: nothing is deleted here, so a record must
 * stay alive until its badge is cleared.
 */
#include "demos/bms/map/avatar_badge.h"

#include "demos/bms/map/map_waypoint.h"
#include "demos/bms/save/save.h"
#include "demos/bms/social/utils_social.h"

namespace {

constexpr const char* kBorderImage = "profile_pic_border";
constexpr const char* kDefaultPicture = "userimg";
// 104 + 5 = 109 pixels from one spread badge to the next, which leaves 5 pixels between
// neighbouring frames.
constexpr float kSpacing = KL3MapAvatar::kBorderSize + 5.0f;

}  // namespace

KL3MapAvatar::KL3MapAvatar() {
  m_Border.SetImage(kBorderImage);
  m_PictureKey = kDefaultPicture;
  m_Picture.SetImage(m_PictureKey);
}

void KL3MapAvatar::SetFriend(FriendData* person) {
  m_Friend = person;
  RefreshPicture();
}

void KL3MapAvatar::RefreshPicture() {
  std::string key = KL3Utils::GetFriendPicture(m_Friend);
  const KL3Save* save = KL3Save::GetCurrent();
  // A record with a plain image name keeps that picture even when it is the player's own. The
  // player's key replaces the picture otherwise, also for the player's badge while it holds no
  // record.
  const bool own = m_Friend != nullptr && KL3Utils::IsPlainImageName(m_Friend->GetAvatarImage());
  if (!own && (m_IsPlayer || (m_Friend != nullptr && save != nullptr && m_Friend == save->GetMyFriendData()))) {
    key = KL3Utils::GetPlayerAvatarKey();
  }
  if (key == m_PictureKey) return;
  m_PictureKey = key;
  m_Picture.SetImage(m_PictureKey);
}

void KL3MapAvatar::SetOffsets(const math::Vec2& stacked, const math::Vec2& spread) {
  m_StackedOffset = stacked;
  m_SpreadOffset = spread;
}

void KL3MapAvatar::Render(const math::Vec2& view, float zoom) {
  // Without a picture the frame is left out too, so no empty border shows.
  if (!m_Picture.HoldsImage()) return;
  const math::Vec2 at = m_Base + GetOffset();
  // (104 - 80) / 2 = 12 pixels: the frame starts that far up and left of the picture and so
  // surrounds it evenly.
  const float inset = (kBorderSize - kPictureSize) / 2.0f;
  const math::Vec2 border = KL3MapPixels(kBorderSize, kBorderSize) * zoom;
  m_Border.Setup((at - KL3MapPixels(inset, inset) - view) * zoom, border, 0.0f, 0xFFFFFFFFu);
  m_Border.Render();
  m_Picture.Setup((at - view) * zoom, KL3MapPixels(kPictureSize, kPictureSize) * zoom, 0.0f, 0xFFFFFFFFu);
  m_Picture.Render();
}

bool KL3MapAvatar::IsOnScreen(const math::Vec2& view, float zoom, float margin) const {
  const math::Vec2 size = KL3MapPixels(kPictureSize, kPictureSize) * zoom;
  const math::Vec2 at = (m_Base + GetOffset() - view) * zoom;
  // The box reaches a full picture size to both sides of the position, which leaves some slack at
  // the screen's edges.
  const math::Vec2 lo = at - size;
  const math::Vec2 hi = at + size;
  return hi.x >= 0.0f && hi.y >= 0.0f && lo.x <= margin && lo.y <= margin;
}

bool KL3MapAvatar::HitTest(const math::Vec2& point) const {
  const math::Vec2 size = KL3MapPixels(kPictureSize, kPictureSize);
  const math::Vec2 d = point - m_Base;
  return d.x >= -size.x && d.x <= size.x && d.y >= -size.y && d.y <= size.y;
}

KL3MapFriendAvatars::KL3MapFriendAvatars() {
  for (int32_t i = 0; i < kBadges; ++i) {
    const float step = 10.0f * static_cast<float>(i);
    // Badge 3 lies at (30, 30) pixels when stacked; spread, it takes column 3 % 2 = 1 and row 3 /
    // 2 = 1, so (109, 109).
    m_Badges[static_cast<size_t>(i)].SetOffsets(KL3MapPixels(step, step),
                                                KL3MapPixels(kSpacing * static_cast<float>(i % 2), kSpacing * static_cast<float>(i / 2)));
  }
}

void KL3MapFriendAvatars::SetBasePosition(const math::Vec2& position) {
  for (KL3MapAvatar& badge : m_Badges) badge.SetBasePosition(position);
}

void KL3MapFriendAvatars::Tick(float dt) {
  if (!m_Spread) return;
  m_SpreadTimer.Tick(dt);
  if (m_SpreadTimer.HasElapsed()) {
    m_Spread = false;
    for (KL3MapAvatar& badge : m_Badges) badge.SetSpread(false);
  }
}

void KL3MapFriendAvatars::Render(const math::Vec2& view, float zoom) {
  // Badge 0 last, so it lies on top.
  for (int32_t i = kBadges - 1; i >= 0; --i) {
    KL3MapAvatar& badge = m_Badges[static_cast<size_t>(i)];
    if (badge.GetFriend() != nullptr && badge.IsOnScreen(view, zoom, 1.0f)) badge.Render(view, zoom);
  }
}

bool KL3MapFriendAvatars::HitTest(const math::Vec2& point) const {
  for (const KL3MapAvatar& badge : m_Badges) {
    if (badge.HitTest(point)) return true;
  }
  return false;
}

void KL3MapFriendAvatars::SetSpread(bool on) {
  m_Spread = on;
  for (KL3MapAvatar& badge : m_Badges) badge.SetSpread(on);
  // The time starts anew with each call, so a group spread again gets its full four seconds; Tick
  // ignores it while the group is folded.
  m_SpreadTimer = math::Counter(kSpreadTime);
}

void KL3MapFriendAvatars::AddFriend(FriendData* person) {
  if (person == nullptr) return;
  for (const KL3MapAvatar& badge : m_Badges) {
    if (badge.GetFriend() == person) return;
  }
  for (KL3MapAvatar& badge : m_Badges) {
    if (badge.GetFriend() == nullptr) {
      badge.SetFriend(person);
      return;
    }
  }
}

void KL3MapFriendAvatars::Clear() {
  for (KL3MapAvatar& badge : m_Badges) badge.SetFriend(nullptr);
}

bool KL3MapFriendAvatars::IsOnScreen(const math::Vec2& view, float zoom) const {
  for (const KL3MapAvatar& badge : m_Badges) {
    if (badge.GetFriend() != nullptr && badge.IsOnScreen(view, zoom, 1.0f)) return true;
  }
  return false;
}

int32_t KL3MapFriendAvatars::CountFriends() const {
  int32_t count = 0;
  for (const KL3MapAvatar& badge : m_Badges) count += badge.GetFriend() != nullptr ? 1 : 0;
  return count;
}
