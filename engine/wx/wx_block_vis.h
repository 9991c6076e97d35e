#pragma once
// How a block is drawn: a sprite, a skeletal figure, a vector animation, a
// two-part progress bar or a video, chosen by the kind name its data gives.
// Deleted visuals wait in a pool per kind name, so blocks made and dropped in
// cascades reuse them instead of allocating.

#include <cstdint>
#include <string>

#include "engine/bones/biped_instance.h"
#include "engine/bones/vanim_instance.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"
#include "engine/ui/ui_sprite.h"

namespace wx {

class WXBlock;

struct eBlockVisKind {
  enum Val : int32_t { Biped = 0, VAnim = 1, Sprite = 2, Progress = 3, Video = 4 };
};

class WXBlockVis {
 public:
  WXBlockVis() = default;
  WXBlockVis(const WXBlockVis&) = delete;
  WXBlockVis& operator=(const WXBlockVis&) = delete;

  virtual void RenderDebug(const math::Vec2& camera, float zoom) = 0;
  // True while the animation runs, false once it has ended.
  virtual bool Tick(float dt) = 0;
  virtual void SetAnimation(const std::string& name) { m_AnimName = name; }
  virtual bool IsLoaded() const = 0;
  // Readies the player for reuse, before pooling.
  virtual void Reset() = 0;
  virtual int32_t GetKind() const = 0;
  virtual void SetProgress(float /*progress*/) {}
  virtual float GetProgress() const { return 0.0f; }
  virtual float GetDuration() const = 0;
  virtual void SetLooping(bool looping) { m_Looping = looping; }
  virtual ~WXBlockVis() = default;
  virtual void SetBlock(WXBlock* block) { m_Block = block; }
  virtual void Render(const math::Vec2& camera, float zoom) = 0;

  // From the pool when one of the kind waits there; null, logged, for an unknown kind.
  static WXBlockVis* CreateFromName(const std::string& name, WXBlock* block);
  // Pools the visual and nulls the caller's pointer.
  static void Delete(WXBlockVis*& visual);
  // Frees every pooled visual; for shutting down (and tests) while the images
  // their sprites hold are still loaded.
  static void ClearPool();
  // How many visuals of a kind wait in the pool.
  static uint32_t PooledCount(const std::string& name);

  WXBlock* m_Block = nullptr;
  int32_t m_TypeHash = -1;
  std::string m_TypeName;
  std::string m_AnimName;
  bool m_Mirrored = false;
  bool m_Looping = true;
  int32_t m_Layer = 0;  // 0: the block's back pass, 1: its front pass

 protected:
  // Whether the block exists, is drawn by the board and not in states 3 to 5:
  // the players other than the sprite stand still otherwise.
  bool ShouldAdvance() const;
};

class WXVisSprite : public WXBlockVis {
 public:
  void RenderDebug(const math::Vec2& camera, float zoom) override;
  bool Tick(float dt) override;
  void SetAnimation(const std::string& name) override;
  bool IsLoaded() const override { return m_Sprite.HoldsImage(); }
  void Reset() override { m_Sprite.ReloadImage(); }
  int32_t GetKind() const override { return eBlockVisKind::Sprite; }
  void SetProgress(float progress) override;
  float GetProgress() const override;
  float GetDuration() const override { return m_Sprite.GetAnimDuration(); }
  void Render(const math::Vec2& camera, float zoom) override;
  bool HitTest(const math::Vec2& point) const { return m_Sprite.HitTest(point, true, 1.0f); }
  // Where Render would put the sprite, without drawing it.
  void PlaceSprite(const math::Vec2& camera, float zoom);

  ui::UISprite m_Sprite;
};

class WXVisBiped : public WXBlockVis {
 public:
  void RenderDebug(const math::Vec2& camera, float zoom) override;
  bool Tick(float dt) override;
  void SetAnimation(const std::string& name) override;
  bool IsLoaded() const override { return m_Biped.GetAnimation() != nullptr; }
  void Reset() override { m_Biped.ResetBoneSprites(); }
  int32_t GetKind() const override { return eBlockVisKind::Biped; }
  void SetProgress(float progress) override { m_Biped.SetTime(progress * m_Biped.m_Speed); }
  float GetDuration() const override { return m_Biped.GetAnimationLength(); }
  void Render(const math::Vec2& camera, float zoom) override;
  void RewindBiped() { m_Biped.SetTime(0.0f); }

  bones::BipedInstance m_Biped;
  float m_DrawnBounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};

 private:
  void Draw(const math::Vec2& camera, float zoom, uint32_t colour, bool keepBounds);
};

class WXVisVAnim : public WXBlockVis {
 public:
  void RenderDebug(const math::Vec2& camera, float zoom) override;
  bool Tick(float dt) override;
  void SetAnimation(const std::string& name) override;
  bool IsLoaded() const override { return m_VAnim.GetAnimation() != nullptr; }
  void Reset() override { m_VAnim.ResetSprites(); }
  int32_t GetKind() const override { return eBlockVisKind::VAnim; }
  void SetProgress(float progress) override;
  float GetDuration() const override { return m_VAnim.GetDuration(); }
  void Render(const math::Vec2& camera, float zoom) override;

  bones::VAnimInstance m_VAnim;

 private:
  void Place();
};

class WXVisProgress : public WXBlockVis {
 public:
  void RenderDebug(const math::Vec2& /*camera*/, float /*zoom*/) override {}
  bool Tick(float dt) override;
  void SetAnimation(const std::string& name) override;
  bool IsLoaded() const override { return m_Full.HoldsImage() && m_Empty.HoldsImage(); }
  void Reset() override;
  int32_t GetKind() const override { return eBlockVisKind::Progress; }
  void SetProgress(float progress) override;
  float GetProgress() const override { return m_Value; }
  float GetDuration() const override { return 1.0f; }
  void Render(const math::Vec2& camera, float zoom) override;

  ui::UISprite m_Full;
  ui::UISprite m_Empty;
  float m_Value = 0.0f;
};

// Shows nothing until the board has a video cache to take its videos from.
class WxVisVideo : public WXBlockVis {
 public:
  void RenderDebug(const math::Vec2& /*camera*/, float /*zoom*/) override {}
  bool Tick(float /*dt*/) override { return false; }
  bool IsLoaded() const override { return false; }
  void Reset() override {}
  int32_t GetKind() const override { return eBlockVisKind::Video; }
  float GetDuration() const override { return 0.0f; }
  void Render(const math::Vec2& /*camera*/, float /*zoom*/) override {}

  math::Vec2 m_VideoOffset{-0.5f, -0.5f};
};

using WXVisFactory = num::MetaFactory0<WXBlockVis>;
WXVisFactory& GetVisFactory();

}  // namespace wx
