#pragma once
// One biped animation playing on screen: a clock in frames, every bone posed
// between its key frames and drawn as its sprite stretched from the bone's
// origin along its direction, in one of two draw orders (one per facing), the
// whole figure mirrored when asked, and other instances carried on bones.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class Image;

namespace bones {

struct BipedAnimation;
struct BipedBone;

// Each channel of the two ARGB colours multiplied as fractions of 255.
uint32_t ModulateColor(uint32_t a, uint32_t b);

class BipedInstance {
 public:
  using LoopHook = void (*)(BipedInstance* instance, const BipedAnimation* anim, void* user);

  struct BoneData {
    // Loads the bone's picture; an empty name lets it go.
    void AddSprite(const std::string& name, bool buildAlphaMask);

    uint32_t m_NameHash = 0;
    std::string m_Name;
    // Replaces the instance's suffix for this bone.
    std::string m_Suffix;
    ui::UISprite m_Sprite;
    float m_SortNormal = 0.0f;
    float m_SortMirrored = 0.0f;
    bool m_Additive = false;
    bool m_Visible = true;
    // Null while the current animation has no bone of this name.
    const BipedBone* m_Bone = nullptr;
    BipedInstance* m_Attached = nullptr;  // not owned
    math::Vec2 m_AttachOffset{0.0f, 0.0f};
    uint32_t m_Colour = 0xFFFFFFFFu;
    math::Vec2 m_Offset{0.0f, 0.0f};
    float m_Rotation = 0.0f;  // degrees
    float m_Scale = 1.0f;
  };

  BipedInstance() = default;
  ~BipedInstance() { Clear(); }
  BipedInstance(const BipedInstance&) = delete;
  BipedInstance& operator=(const BipedInstance&) = delete;

  // Forgets the animation and deletes every bone.
  void Clear();
  // False, changing nothing, for the current name (case ignored) unless
  // forced; else whether the set holds the animation. Bones of the same name
  // keep their sprites, colours, offsets and attachments.
  bool SetAnimation(const std::string& name, bool force = false);
  // Loads prefix + image + suffix for every bone and restarts the clock; true
  // when more than two bones, or every slot, got a picture.
  bool ReloadSprites();
  // False when the frame index wrapped.
  bool Tick(float seconds);
  void Render(const math::Vec2& viewOffset);
  void SetFlipped(bool flipped);
  // Seconds; 1 without an animation.
  float GetAnimationLength() const;
  // From the drawn sprites, relative to the position; false (with the
  // animation's box) when no bone has a picture.
  bool GetBounds(math::Vec2* min, math::Vec2* max) const;
  // The animation's stored box in screen units, relative to the position;
  // unchanged without an animation.
  void GetAnimBounds(math::Vec2* min, math::Vec2* max) const;
  // The first bone in draw order within 20 pixels of the point.
  BoneData* HitTestBones(const math::Vec2& point) const;
  // The first bone in draw order whose drawn quad holds the point; with the
  // alpha test on, its picture must be solid there.
  BoneData* HitTestSprites(const math::Vec2& point, float alphaThreshold);
  void ReloadBoneImages();
  // Every bone's sprite animation starts again from its first frame.
  void ResetBoneSprites();
  BoneData* FindBone(const std::string& name) const;

  // Pose of a bone at the instance time, scaled and mirrored: the position in
  // screen units (x still times H/W) and the unit direction.
  void GetBonePose(const BoneData& bone, math::Vec2* position, math::Vec2* direction) const;
  bool IsBoneVisibleNow(const BoneData& bone) const;

  const BipedAnimation* GetAnimation() const { return m_Anim; }
  const std::string& GetAnimationName() const { return m_AnimName; }
  const std::vector<std::unique_ptr<BoneData>>& GetBones() const { return m_Bones; }
  int32_t GetFrame() const { return m_Frame; }
  float GetTime() const { return m_Time; }
  void SetTime(float frames) { m_Time = frames; }
  bool IsFlipped() const { return m_Flipped; }
  const math::Vec2& GetScreenMin() const { return m_ScreenMin; }
  const math::Vec2& GetScreenMax() const { return m_ScreenMax; }

  bool m_TrackScreenBox = false;
  math::Vec2 m_Position{0.5f, 0.9f};
  std::string m_SpriteSuffix;
  std::string m_SpritePrefix;
  // Attached instances face the other way.
  bool m_InvertAttached = false;
  bool m_Loop = true;
  bool m_AlphaHitTest = false;
  LoopHook m_LoopHook = nullptr;
  void* m_LoopHookUser = nullptr;
  float m_Scale = 1.0f;
  float m_Speed = 30.0f;  // frames per second
  uint32_t m_Colour = 0xFFFFFFFFu;
  bool m_Additive = false;

 private:
  void BindBones();
  BoneData* AllocBone();
  // Non-empty slots to the front, in the order of the current facing.
  void SortBones();
  void RenderBone(BoneData& bone, const math::Vec2& viewOffset, const math::Vec2& componentScale);
  // Draws the quads waiting in the scratch array.
  void FlushQuads();

  std::vector<std::unique_ptr<BoneData>> m_Bones;
  math::Vec2 m_ScreenMin{0.0f, 0.0f};
  math::Vec2 m_ScreenMax{0.0f, 0.0f};
  const BipedAnimation* m_Anim = nullptr;
  int32_t m_Frame = 0;
  float m_Time = 0.0f;
  std::string m_AnimName;
  bool m_Flipped = false;
  bool m_NeedsSort = false;
  uint32_t m_Pending = 0;
  Image* m_PendingImage = nullptr;
  const void* m_PendingTexture = nullptr;
  bool m_PendingAdditive = false;
};

}  // namespace bones
