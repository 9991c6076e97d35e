#pragma once
// The engine's named one-shot effects: code plays an effect of
// "infos/specialfx.lua" by name at a position or on an animated object, at
// once or after a delay. The system keeps the running and the delayed
// effects, a pool of sprites the sprite effects hand their animations to, a
// number set, a particle set and four floating-text sets; it updates them
// once a frame and draws them by layer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_number.h"
#include "engine/ui/ui_sprite.h"
#include "engine/util/name_list.h"
#include "engine/vfx/effect_man.h"

namespace bones {
class VAnimInstance;
}

namespace vfx {

class NumberFXSet;
class Part2DSFXSet;
class SFXType;
class SimpleTextSFX;
struct VFXSystemInfo;

class VFXSystem : public EffectMan {
 public:
  struct SpriteEntry {
    ui::UISprite m_Sprite;
    math::Vec2 m_Position;  // the sprite's centre
    float m_Time = 0.0f;
    float m_Scale = 1.0f;
    int32_t m_PlayCount = 0;
    bool m_Mirror = false;
  };
  // Which back layers RenderBackLayers draws.
  struct eBackLayers {
    enum Val : int32_t { Bg = 0, Back = 1, Both = 2 };
  };

  static constexpr const char* kNumberFile = "effects/score_number.lua";
  static constexpr int32_t kNumberSlots = 50;
  static constexpr int32_t kTextSlots = 50;
  static constexpr float kTextTime = 2.0f;

  static VFXSystem& Instance();
  ~VFXSystem() override;

  void Update(float dt) override;
  // The back layers, then the main layer.
  void Render(const math::Vec2& origin, float zoom) override;
  // Makes the number, text and particle sets and the fan sprite afresh.
  void Init() override;
  // Deletes the sets, the running effects and the text sets and frees the
  // sprite pool; delayed effects stay.
  virtual void Clear();
  // Everything Clear drops, the delayed effects, and the pictures the system
  // holds itself; for program end, before the resources are deleted.
  void Shutdown();
  virtual void RenderBackLayers(const math::Vec2& origin, float zoom, int32_t which);
  // The effects of no named layer, the sprite pool, the number and particle
  // sets, then the game, medium and small texts.
  virtual void RenderMain(const math::Vec2& origin, float zoom);
  // The effects of the UI layer, then the big texts.
  virtual void RenderUILayer(const math::Vec2& origin, float zoom);

  // The effects returned stay the system's; callers may keep them only to ask
  // IsFinished or to Stop them.
  virtual SFXType* PlayRandom(const util::NameIntList& weighted, float scale, const math::Vec2& position, bool mirror);
  virtual SFXType* PlayAll(const util::NameList& names, float scale, const math::Vec2& position, bool mirror);
  // Null for an unlisted name or a type with no kind.
  virtual SFXType* Play(const std::string& name, float scale, const math::Vec2& position, float delay, bool mirror);
  virtual SFXType* PlayAllOnObject(const util::NameList& names, float scale, bones::VAnimInstance* object,
                                   float delay, bool mirror);
  // On each bone a "BONE[...]" target names, else at the object's position.
  virtual SFXType* PlayOnObject(const std::string& name, float scale, bones::VAnimInstance* object, float delay,
                                bool mirror);
  SFXType* PlayRandom(const util::NameIntList& weighted, const math::Vec2& position, bool mirror) {
    return PlayRandom(weighted, 1.0f, position, mirror);
  }
  SFXType* PlayAll(const util::NameList& names, const math::Vec2& position, bool mirror) {
    return PlayAll(names, 1.0f, position, mirror);
  }
  SFXType* Play(const std::string& name, const math::Vec2& position, float delay, bool mirror) {
    return Play(name, 1.0f, position, delay, mirror);
  }
  SFXType* PlayAllOnObject(const util::NameList& names, bones::VAnimInstance* object, float delay, bool mirror) {
    return PlayAllOnObject(names, 1.0f, object, delay, mirror);
  }
  SFXType* PlayOnObject(const std::string& name, bones::VAnimInstance* object, float delay, bool mirror) {
    return PlayOnObject(name, 1.0f, object, delay, mirror);
  }

  // True for null and for an effect the system does not hold; false while delayed.
  virtual bool IsFinished(const SFXType* effect) const;
  // A running effect leaves at the next update; a delayed one is deleted now.
  virtual void Stop(SFXType* effect);
  // Running effects only.
  virtual bool IsAnyPlaying(const util::NameList& names) const;
  virtual bool IsPlaying(uint32_t nameHash) const;

  void RefreshFonts();
  void PreloadVideo(const std::string& name);

  // A free pool entry, or a new one while the pool has room; null when full.
  SpriteEntry* AcquireSprite();
  // The entry index of the weighted pick, or -1 for an empty list.
  static int32_t PickWeighted(const util::NameIntList& weighted);

  SimpleTextSFX* GetGameText() const { return m_GameText.get(); }
  SimpleTextSFX* GetMediumText() const { return m_MediumText.get(); }
  SimpleTextSFX* GetSmallText() const { return m_SmallText.get(); }
  SimpleTextSFX* GetBigText() const { return m_BigText.get(); }
  NumberFXSet* GetNumberSet() const { return m_NumberSet; }
  Part2DSFXSet* GetParticleSet() const { return m_ParticleSet; }
  const std::vector<std::unique_ptr<SFXType>>& GetRunning() const { return m_Running; }
  const std::vector<std::unique_ptr<SFXType>>& GetDelayed() const { return m_Delayed; }
  const std::vector<std::unique_ptr<SpriteEntry>>& GetActiveSprites() const { return m_ActiveSprites; }

  int32_t m_MaxSprites = -1;  // -1: no limit
  ui::UISprite m_FanSprite;

 private:
  VFXSystem();
  SFXType* PlayRecord(const VFXSystemInfo& record, float scale, const math::Vec2& position, float delay, bool mirror);
  // Draws every running effect whose layer the test accepts.
  template <typename Accept>
  void RenderRunning(const math::Vec2& origin, float zoom, Accept accept);
  void FreeSprite(size_t index);

  std::unique_ptr<SimpleTextSFX> m_GameText;
  std::unique_ptr<SimpleTextSFX> m_MediumText;
  std::unique_ptr<SimpleTextSFX> m_SmallText;
  std::unique_ptr<SimpleTextSFX> m_BigText;
  NumberFXSet* m_NumberSet = nullptr;
  Part2DSFXSet* m_ParticleSet = nullptr;
  std::vector<std::unique_ptr<SFXType>> m_Running;
  std::vector<std::unique_ptr<SFXType>> m_Delayed;
  std::vector<std::unique_ptr<SpriteEntry>> m_ActiveSprites;
  std::vector<std::unique_ptr<SpriteEntry>> m_FreeSprites;
  ui::UINumber m_Number;
};

}  // namespace vfx
