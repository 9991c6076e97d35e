#pragma once
// The board's effect holder and sound holder. Effects play from per-kind
// pools of reusable holders (sprite, vector animation, video, popup) and
// particle bursts from one cached system per effect name; sounds play by name
// at board positions, at most once per name within the repeat interval.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bones/vanim_instance.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/ui/ui_sprite.h"

namespace cutscene {
class Video;
}
namespace part2d {
class Part2D;
}

namespace wx {

class WXWell;
class WXBlock;
class WXVisBase;

// The audio device's plain play of a named sample, shared by the board's sound users.
uint32_t PlayBoardSample(const std::string& name);

struct eFXPool {
  enum Val : int32_t { Sprite = 0, VAnim = 1, Video = 2, Popup = 3, Count = 4 };
};

struct eFXAnchor {
  enum Val : int32_t { World = 0, Screen = 1, Object = 2 };
};

class WXFXHolder {
 public:
  WXFXHolder() = default;
  WXFXHolder(const WXFXHolder&) = delete;
  WXFXHolder& operator=(const WXFXHolder&) = delete;
  virtual ~WXFXHolder() = default;

  virtual void Tick(float dt) = 0;
  virtual void Render(const math::Vec2& camera, float zoom) = 0;
  virtual void SetFile(const std::string& name);

  void Setup(int32_t anchor, const math::Vec2& position, WXVisBase* object, float delay, bool mirrored,
             WXBlock* block);
  math::Vec2 ResolvePosition(const math::Vec2& camera, float zoom) const;
  // Native sizes are in screen units; world-anchored effects scale with the board.
  float AnchorZoom(float zoom) const { return m_Anchor == eFXAnchor::World ? zoom : 1.0f; }

  int32_t m_NameHash = -1;
  std::string m_Name;
  int32_t m_Anchor = eFXAnchor::World;
  int32_t m_Layer = 2;
  WXVisBase* m_Object = nullptr;
  WXBlock* m_Block = nullptr;
  WXWell* m_BlockBoard = nullptr;
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Counter m_Delay{0.0f};
  bool m_Mirrored = false;
  bool m_Finished = false;
  bool m_Stop = false;
};

class WXSpriteFX : public WXFXHolder {
 public:
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  void SetFile(const std::string& name) override;

  ui::UISprite m_Sprite;
};

class WXVAnimFX : public WXFXHolder {
 public:
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  void SetFile(const std::string& name) override;

  bones::VAnimInstance m_VAnim;
};

// Videos come from the video cache and go back to it when they end or the holder goes.
class WXVideoHolder : public WXFXHolder {
 public:
  ~WXVideoHolder() override;
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  void SetFile(const std::string& name) override;

  cutscene::Video* m_Video = nullptr;

 private:
  void ReleaseVideo();
};

// Swells from the base scale to base + pulse at mid-life and back.
class WXPopupFX : public WXFXHolder {
 public:
  void Tick(float dt) override;
  void Render(const math::Vec2& camera, float zoom) override;
  void SetFile(const std::string& name) override;
  float GetScale() const;

  ui::UISprite m_Sprite;
  float m_BaseScale = 0.0f;
  float m_Pulse = 1.0f;
  math::Counter m_Life{1.0f};
};

// Owns every holder it made. Ended holders leave the active list for a
// retired list rather than the free list: their starters may still test their
// flags, so they are never handed out again, and they are freed at Recycle.
class WXFXPool {
 public:
  using CreateFunc = WXFXHolder* (*)();

  explicit WXFXPool(CreateFunc create) : m_Create(create) {}
  WXFXPool(const WXFXPool&) = delete;
  WXFXPool& operator=(const WXFXPool&) = delete;
  ~WXFXPool();

  WXFXHolder* Acquire();
  void Tick(float dt);
  // Every playing holder back to the free list; the retired ones are freed.
  void Recycle();

  CreateFunc m_Create;
  std::vector<WXFXHolder*> m_Free;
  std::vector<WXFXHolder*> m_Active;
  std::vector<WXFXHolder*> m_Retired;
};

class WXVFX {
 public:
  struct CachedPartSys {
    CachedPartSys() = default;
    CachedPartSys(const CachedPartSys&) = delete;
    CachedPartSys& operator=(const CachedPartSys&) = delete;
    ~CachedPartSys();
    std::string m_Name;
    part2d::Part2D* m_System = nullptr;
  };

  explicit WXVFX(WXWell* well);
  WXVFX(const WXVFX&) = delete;
  WXVFX& operator=(const WXVFX&) = delete;
  virtual ~WXVFX();

  virtual void Tick(float dt);
  // Layer 0 under the blocks, 1 over them, 2 on top.
  virtual void Render(const math::Vec2& camera, float zoom, int32_t layer);
  virtual void RenderParticles(const math::Vec2& camera, float zoom);

  WXFXHolder* PlayFX(int32_t pool, const std::string& name, int32_t anchor, const math::Vec2& position,
                     WXVisBase* object, float delay, bool mirrored, WXBlock* block);
  // Centred on the cell: cell kind 0 in world units, 1 on screen.
  virtual WXFXHolder* PlaySpriteAt(const std::string& name, int32_t cellKind, int32_t x, int32_t y);
  // At a world position; follows the block while it is on its board when one is given.
  virtual void PlayVAnim(const std::string& name, const math::Vec2& position, WXBlock* follow);
  virtual void PlayVideo(const std::string& name, const math::Vec2& position, WXBlock* follow);
  WXFXHolder* PlayPopup(const std::string& name, int32_t anchor, const math::Vec2& position, float baseScale,
                        float pulse, float life);
  bool IsPlaying(int32_t nameHash) const;
  void RecycleAll();

  part2d::Part2D* GetParticleSystem(const std::string& name);
  virtual void PlayParticlesAtCell(const std::string& name, int32_t x, int32_t y, int32_t count);
  void PlayParticlesAt(const std::string& name, const math::Vec2& position, int32_t count);

  WXFXPool* GetPool(int32_t pool) const;

  WXWell* m_Well;
  WXFXPool* m_Pools[eFXPool::Count] = {};
  num::NamedSet<CachedPartSys*> m_ParticleSystems;
};

class WXSFX {
 public:
  struct SFXEntry {
    std::string m_Name;
    math::Counter m_Repeat{0.0f};
  };
  using PlayFunc = uint32_t (*)(const std::string& name);

  explicit WXSFX(WXWell* well) : m_Well(well) {}
  WXSFX(const WXSFX&) = delete;
  WXSFX& operator=(const WXSFX&) = delete;
  virtual ~WXSFX() = default;

  virtual void Tick(float dt);
  // A world position, or a screen position when onScreen is set.
  virtual void Play(const std::string& name, const math::Vec2& position, bool onScreen);

  // Tests hand in their own player; null restores the audio device.
  void SetPlayer(PlayFunc play) { m_Play = play != nullptr ? play : &PlayBoardSample; }

  num::NamedSet<SFXEntry*> m_Entries;
  WXWell* m_Well;
  bool m_PlayAnywhere = true;
  float m_RepeatInterval = 0.01f;

 private:
  PlayFunc m_Play = &PlayBoardSample;
};

}  // namespace wx
