#pragma once
// One vector animation playing on screen: its own clock, placement, scale,
// rotation, mirroring and texture suffix, one drawable per animation object
// kept in the order of the objects' per-frame sort values, and each object
// drawn as one indexed list of screen-space triangles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

namespace bones {

struct VAnimData;
struct VAnimObject;

class VAnimInstance {
 public:
  struct ObjectData {
    // Replaces the frame textures of this object, without any suffix.
    std::string m_OverrideTexture;
    bool m_Visible = true;
    bool m_Drawn = false;
    uint32_t m_LoadedHash = 0xFFFFFFFFu;
    std::string m_LoadedTexture;
    ui::UISprite m_Sprite;
    uint32_t m_Colour = 0xFFFFFFFFu;
    bool m_Additive = false;  // the object's name begins with '_'
    const VAnimObject* m_Object = nullptr;
    float m_Sort = 0.0f;
    // Replaces the instance's suffix for this object.
    std::string m_Suffix;
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
  };

  VAnimInstance() = default;
  ~VAnimInstance() = default;
  VAnimInstance(const VAnimInstance&) = delete;
  VAnimInstance& operator=(const VAnimInstance&) = delete;

  // Rebuilds every drawable, so owners reapply their overrides afterwards.
  bool SetAnimation(const std::string& name);
  // False on a tick on which the time left [0, duration].
  bool Tick(float step);
  void Render(const math::Vec2& origin, float zoom);
  float GetDuration() const;
  void SetRotation(float degrees);
  // Object space (screen units from the origin) to screen space.
  void TransformPoint(math::Vec2& point) const;
  void ReloadObjectImages();
  // Every object's sprite animation starts again from its first frame.
  void ResetSprites();
  ObjectData* FindObject(uint32_t nameHash) const;
  // The first drawable in draw order whose last screen box holds the point.
  ObjectData* HitTest(const math::Vec2& point) const;
  void GetBounds(math::Vec2* min, math::Vec2* max);

  const VAnimData* GetAnimation() const { return m_Anim; }
  const std::vector<std::unique_ptr<ObjectData>>& GetObjects() const { return m_Objects; }
  const std::string& GetName() const { return m_Name; }
  float GetTime() const { return m_Time; }
  void SetTime(float seconds) { m_Time = seconds; }
  int32_t GetLoopCount() const { return m_LoopCount; }
  int32_t GetMissingImages() const { return m_MissingImages; }
  float GetRotation() const { return m_Rotation; }
  const math::Vec2& GetScreenMin() const { return m_ScreenMin; }
  const math::Vec2& GetScreenMax() const { return m_ScreenMax; }

  math::Vec2 m_Position{0.0f, 0.0f};
  float m_ScaleX = 1.0f;
  float m_ScaleY = 1.0f;
  float m_LastStep = 0.0f;
  float m_Speed = 1.0f;
  bool m_Additive = false;
  // Objects are mirrored horizontally while this is false.
  bool m_Flipped = false;
  bool m_Loop = true;
  bool m_Interpolate = false;
  std::string m_Suffix;

 private:
  void RecomputeBounds();
  // Sets the drawable's sprite to that texture, remembered under its hash.
  void LoadSprite(ObjectData& drawable, const std::string& name, uint32_t hash);
  // Sprite for this frame's texture name; false when it has no image.
  bool PrepareSprite(ObjectData& drawable, const std::string& frameTexture);

  const VAnimData* m_Anim = nullptr;
  std::vector<std::unique_ptr<ObjectData>> m_Objects;
  std::string m_Name;
  float m_Time = 0.0f;
  float m_BoundsMinX = 0.0f;
  float m_BoundsMinY = 0.0f;
  float m_BoundsMaxX = 1.0f;
  float m_BoundsMaxY = 1.0f;
  math::Vec2 m_ScreenMin{0.0f, 0.0f};
  math::Vec2 m_ScreenMax{0.0f, 0.0f};
  int32_t m_LoopCount = 0;
  float m_Rotation = 0.0f;
  float m_Cos = 1.0f;
  float m_Sin = 0.0f;
  int32_t m_MissingImages = 0;
};

}  // namespace bones
