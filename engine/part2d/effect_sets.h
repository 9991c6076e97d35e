#pragma once
// Effect sets of the effect managers that live above the particles: the
// particle set (one system bursts are spawned into) and the video set (copies
// of one video travelling from a start to an end point).

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/vfx/effect_man.h"

namespace part2d {
class Part2D;
}

namespace vfx {

class Part2DSFXSet : public SFXSet {
 public:
  explicit Part2DSFXSet(EffectMan* owner) : SFXSet(owner) {}
  ~Part2DSFXSet() override;

  void Render(const math::Vec2& origin, float zoom) override;
  void Tick(float dt) override;
  // A fresh system, kept even when the file does not load.
  virtual bool Load(const std::string& file);
  virtual void Emit(int32_t count, const math::Vec2& position);
  virtual void EmitSpread(int32_t count, const math::Vec2& position, const math::Vec2& spread);
  void SetScale(float scale);

  bool m_Mirror = false;
  part2d::Part2D* m_System = nullptr;
};

// The set a particle special effect owns.
class Part2DSFXSetEx : public Part2DSFXSet {
 public:
  using Part2DSFXSet::Part2DSFXSet;
};

// What the video set needs of a video; the cutscene videos fill it.
class SetVideo {
 public:
  virtual ~SetVideo() = default;
  virtual int32_t FrameCount() const = 0;
  virtual float FrameTime() const = 0;
  virtual float Time() const = 0;
  virtual void Tick(float dt, bool forcedRefresh) = 0;
  virtual void Render(const math::Vec2& origin, float zoom) = 0;
  virtual void Restart() = 0;
};

// Where the video set takes its videos from and gives them back.
class SetVideoSource {
 public:
  virtual ~SetVideoSource() = default;
  virtual SetVideo* GetVideo(const std::string& file) = 0;
  virtual void ReleaseVideo(SetVideo* video) = 0;

  // Registered by the cutscene videos; null (the default) gives no videos.
  static void Register(SetVideoSource* source);
  static SetVideoSource* Current();
};

class VideoSFXSet : public SFXSet {
 public:
  static constexpr int32_t kMaxEntries = 20;

  struct Entry {
    math::Vec2 start;
    math::Vec2 end;
    math::Vec2 drawOffset;
    bool playing = false;
    SetVideo* video = nullptr;
  };

  explicit VideoSFXSet(EffectMan* owner) : SFXSet(owner) {}
  ~VideoSFXSet() override;

  void Render(const math::Vec2& origin, float zoom) override;
  void Tick(float dt) override;
  virtual void Load(const std::string& file, int32_t count);
  virtual void Play(const math::Vec2& start, const math::Vec2& end);
  bool IsPlaying() const;

  std::vector<Entry> m_Entries;

 private:
  void ReleaseVideos();
};

}  // namespace vfx
