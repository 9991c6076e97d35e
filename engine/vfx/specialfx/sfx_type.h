#pragma once
// One played special effect. The effect system makes it through its factory
// from a record of "infos/specialfx.lua" and a scale, may hold it back for a
// delay, starts it, updates and draws it by the record's layer, and releases
// and deletes it once it reports finished.

#include <cstdint>
#include <memory>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"

namespace cutscene {
class Video;
}

namespace vfx {

class Part2DSFXSetEx;
struct VFXSystemInfo;

class SFXType {
 public:
  SFXType(const VFXSystemInfo* record, float scale);
  virtual ~SFXType() = default;
  SFXType(const SFXType&) = delete;
  SFXType& operator=(const SFXType&) = delete;

  // Plays the record's sound, if it names one.
  virtual void Start();
  virtual void SetPosition(const math::Vec2& position, const math::Vec2& second);
  // A delay of 0 leaves the effect due at once.
  virtual void SetDelay(float seconds);
  // True once the delay has run out.
  virtual bool UpdateDelay(float dt);
  virtual void Update(float /*dt*/) {}
  // Gives back what the effect took; the system calls it before deleting it.
  virtual void Release() {}
  virtual bool IsFinished() const { return m_Finished; }
  virtual void SetFinished() { m_Finished = true; }
  virtual void Render(const math::Vec2& /*origin*/, float /*zoom*/) {}
  const VFXSystemInfo* Record() const { return m_Record; }
  virtual void SetColour(const math::Vec4& colour) { m_Colour = colour; }

  const VFXSystemInfo* m_Record;
  bool m_Finished;
  bool m_Started = false;
  math::Vec2 m_Position;
  math::Vec2 m_Second;
  math::Counter m_DelayTimer{0.0f};
  bool m_Mirror = false;
  int32_t m_Serial;
  float m_Scale;
  math::Vec4 m_Colour{0.0f, 0.0f, 0.0f, 0.0f};
};

// Hands its sprite to the system's sprite pool and is done at once.
class SFXSprite : public SFXType {
 public:
  using SFXType::SFXType;
  void Start() override;
};

// Plays its sound and is done at once.
class SFXSound : public SFXType {
 public:
  using SFXType::SFXType;
  void Start() override;
};

// A video from the video cache, placed at the effect's position.
class SFXVideo : public SFXType {
 public:
  using SFXType::SFXType;
  // An effect deleted while it still holds its video hands it back.
  ~SFXVideo() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const math::Vec2& origin, float zoom) override;
  void Release() override;
  void SetColour(const math::Vec4& colour) override;

  cutscene::Video* m_Video = nullptr;
  float m_VideoScale = 1.0f;
  math::Vec4 m_VideoColour{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_ColourChanged = false;
};

// A burst of particles in a particle set of its own; done when the last
// particle has died.
class SFXP2D : public SFXType {
 public:
  SFXP2D(const VFXSystemInfo* record, float scale);
  ~SFXP2D() override;
  void Start() override;
  void Update(float dt) override;
  void Render(const math::Vec2& origin, float zoom) override;

  std::unique_ptr<Part2DSFXSetEx> m_Set;
};

// The kinds by type name (case ignored): "SPRITE", "SOUND", "VIDEO", "P2D".
class VFXSystemFactory : public num::MetaFactory2<SFXType, const VFXSystemInfo*, float> {
 public:
  static VFXSystemFactory& Instance();

 private:
  VFXSystemFactory();
};

}  // namespace vfx
