#pragma once
// What draws a video object: a sprite, a skeletal figure (also through a
// render target), a soft body, a vector animation, a clip or a 2-D particle
// system, made by kind name. A visual reads its object's state when it draws
// and writes back the object's size and screen bounds.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/meta_factory.h"

class ImageCache;
class TheoraStream;

namespace audio {
class VOLevelMeter;
}
namespace bones {
class BipedInstance;
class VAnimInstance;
}  // namespace bones
namespace part2d {
class Part2D;
}
namespace ui {
class UISprite;
}
namespace vfx {
class SFXSoftbody;
}

namespace cutscene {

class VidObjBase;

// The channels of a packed 0xAARRGGBB colour as red, green, blue, alpha in 0..1.
math::Vec4 ColourChannels(uint32_t argb);

class VideoVisBase {
 public:
  using Factory = num::MetaFactory1<VideoVisBase, VidObjBase*>;

  explicit VideoVisBase(VidObjBase* owner) : m_Owner(owner) {}
  virtual ~VideoVisBase() = default;
  VideoVisBase(const VideoVisBase&) = delete;
  VideoVisBase& operator=(const VideoVisBase&) = delete;

  // Null, after a logged error, for a kind never registered.
  static VideoVisBase* CreateFromName(const std::string& kind, VidObjBase* owner);

  virtual void Render(const math::Vec2& origin, float scale) = 0;
  virtual void RenderSelected(const math::Vec2& origin, float scale) = 0;
  virtual bool Tick(float seconds) = 0;
  virtual bool PreRender() { return true; }
  virtual void SetResource(const std::string& name) { m_ResourceName = name; }
  virtual void Rewind() {}
  virtual void ReloadResources() {}
  virtual void SetPlayPosition(float) {}
  virtual void Release() { AttachVoice(nullptr, std::string(), std::string()); }
  virtual void Renew() {}
  virtual void OnVisibleChanged(bool) {}
  virtual bool HitTest(const math::Vec2& point) const = 0;
  virtual bool IsLoaded() const = 0;
  virtual void UpdateLayout(const math::Vec2&, float) {}
  virtual bool SupportsVoice() const { return false; }
  virtual void AttachVoice(audio::VOLevelMeter* curve, const std::string& voice, const std::string& second);

  // Drawn mirrored when the video's mirror flag and the object's flip differ.
  bool IsMirrored() const;
  // The object's view position and drawn size for a render origin and scale.
  math::Vec2 DrawPosition(const math::Vec2& origin, float scale) const;
  math::Vec2 DrawSize(float scale) const;
  // The rectangle of the object's size about its view position, edges included.
  bool HitTestRectangle(const math::Vec2& point) const;
  // A name the file system may be asked for; others are logged and refused.
  static bool IsResourceName(const std::string& name);

  VidObjBase* m_Owner;
  int32_t m_NameHash = -1;
  std::string m_Name;
  bool m_Selected = false;
  bool m_Mask = false;
  std::string m_ResourceName;
  audio::VOLevelMeter* m_LipSync = nullptr;
  std::string m_VoiceName;
  std::string m_SecondVoiceName;

 private:
  static Factory& GetFactory();
};

class VideoVisSprite : public VideoVisBase {
 public:
  explicit VideoVisSprite(VidObjBase* owner);
  ~VideoVisSprite() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2& origin, float scale) override;
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void ReloadResources() override;
  void SetPlayPosition(float seconds) override;
  void Renew() override;
  bool HitTest(const math::Vec2& point) const override;
  bool IsLoaded() const override;
  void UpdateLayout(const math::Vec2& origin, float scale) override;
  bool SupportsVoice() const override { return true; }
  void AttachVoice(audio::VOLevelMeter* curve, const std::string& voice, const std::string& second) override;

  // The mouth image for a lip-sync frame: the resource itself below 1, else "<resource>_vo<frame>".
  void ShowMouthFrame(int32_t frame);
  const ui::UISprite& GetSprite() const { return *m_Sprite; }

 private:
  void Place(const math::Vec2& origin, float scale);
  void ShowImage(const std::string& name);

  std::unique_ptr<ui::UISprite> m_Sprite;
};

class VideoVisBiped : public VideoVisBase {
 public:
  explicit VideoVisBiped(VidObjBase* owner);
  ~VideoVisBiped() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2& origin, float scale) override;
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void Rewind() override;
  void ReloadResources() override;
  void SetPlayPosition(float seconds) override;
  bool HitTest(const math::Vec2& point) const override;
  bool IsLoaded() const override;

 protected:
  void Draw(const math::Vec2& origin, float scale, uint32_t colour, bool additive, bool updateBounds);

  std::unique_ptr<bones::BipedInstance> m_Instance;
  math::Vec2 m_LastMin;
  math::Vec2 m_LastMax;
};

// A biped drawn into a render target first and shown as one quad of it, so
// the figure's transparency applies to the figure as a whole and overlapping
// bones do not show through each other.
class VideoVisAlphaBiped : public VideoVisBiped {
 public:
  explicit VideoVisAlphaBiped(VidObjBase* owner);
  ~VideoVisAlphaBiped() override;

  void Render(const math::Vec2& origin, float scale) override;
  bool PreRender() override;
  void SetResource(const std::string& name) override;
  void Release() override;
  void Renew() override;
  void OnVisibleChanged(bool visible) override;

  ImageCache* GetCache() const { return m_Cache; }

 private:
  void ReleaseCache();

  ImageCache* m_Cache = nullptr;
  bool m_CacheDrawn = false;
  math::Vec2 m_CacheMin;
  math::Vec2 m_CacheMax;
  math::Vec2 m_CacheOrigin;
  float m_CacheScale = 1.0f;
};

class VideoVisSoftbody : public VideoVisBase {
 public:
  explicit VideoVisSoftbody(VidObjBase* owner);
  ~VideoVisSoftbody() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2& origin, float scale) override;
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void ReloadResources() override;
  bool HitTest(const math::Vec2& point) const override;
  bool IsLoaded() const override { return m_Body != nullptr; }

 private:
  void Prepare();

  std::unique_ptr<vfx::SFXSoftbody> m_Body;
};

class VideoVisVAnim : public VideoVisBase {
 public:
  // A scene may name a figure by its part in the story rather than by its
  // picture set (the same scene shows whichever hero the player chose); the
  // program says which figure such a name plays. Without it, or where it
  // answers the name itself, the name is the figure's own.
  using FigureResolver = std::string (*)(const std::string& name);
  static FigureResolver s_ResolveFigure;
  static std::string ResolveFigure(const std::string& name);

  explicit VideoVisVAnim(VidObjBase* owner);
  ~VideoVisVAnim() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2& origin, float scale) override;
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void Rewind() override;
  void ReloadResources() override;
  void SetPlayPosition(float seconds) override;
  // A scene kept for another start may meet another player's choice: the
  // figure is looked up again from the name the scene gives.
  void Renew() override;
  bool HitTest(const math::Vec2& point) const override;
  bool IsLoaded() const override;

  const bones::VAnimInstance& GetInstance() const { return *m_Instance; }

 private:
  void Prepare(bool negateWhenMirrored);

  std::unique_ptr<bones::VAnimInstance> m_Instance;
};

class VideoVisStream : public VideoVisBase {
 public:
  using SleepFunc = void (*)(int32_t milliseconds);
  static constexpr int32_t kFirstFrameTries = 25;
  static constexpr int32_t kFirstFrameSleep = 10;

  explicit VideoVisStream(VidObjBase* owner) : VideoVisBase(owner) {}
  ~VideoVisStream() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2&, float) override {}
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void ReloadResources() override;
  void SetPlayPosition(float seconds) override;
  bool HitTest(const math::Vec2& point) const override { return HitTestRectangle(point); }
  bool IsLoaded() const override { return m_Stream != nullptr; }

  TheoraStream* GetStream() const { return m_Stream; }
  // How the wait for a new clip's first frame sleeps between its tries.
  static inline SleepFunc s_Sleep = nullptr;

 private:
  void DeleteStream();

  TheoraStream* m_Stream = nullptr;
};

class VideoVisP2D : public VideoVisBase {
 public:
  explicit VideoVisP2D(VidObjBase* owner) : VideoVisBase(owner) {}
  ~VideoVisP2D() override;

  void Render(const math::Vec2& origin, float scale) override;
  void RenderSelected(const math::Vec2&, float) override {}
  // True once no particle of the system lives.
  bool Tick(float seconds) override;
  void SetResource(const std::string& name) override;
  void Renew() override;
  bool HitTest(const math::Vec2& point) const override { return HitTestRectangle(point); }
  bool IsLoaded() const override { return true; }

  part2d::Part2D* GetSystem() const { return m_System; }

 private:
  void ReturnSystem();

  part2d::Part2D* m_System = nullptr;
  uint32_t m_Tint = 0xFFFFFFFFu;
  bool m_Tinted = false;
};

}  // namespace cutscene
