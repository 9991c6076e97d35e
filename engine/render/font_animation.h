#pragma once
// Texts animated glyph by glyph: the renderer hands each placed glyph's six
// vertices to the font's animation, which moves, scales or hides them by that
// glyph's own timer. Glyph k starts delay x time x k seconds after it is first
// drawn. Kinds are made by name: "bounce", "drop", "scale", "flip_h", "flip_v".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/counter.h"
#include "engine/num/meta_factory.h"

class Font;
struct FontGlyph;
struct FontLine;
struct Vertex2D;

namespace num {
class ParamSet;
}

class FontAnimation {
 public:
  using FinishCallback = void (*)(FontAnimation* animation, void* user);
  using Factory = num::MetaFactory1<FontAnimation, std::string_view>;
  // Holds the five kinds.
  static Factory& GetFactory();
  // A kind by name, set up over the text; null for an unknown kind.
  static std::unique_ptr<FontAnimation> Create(std::string_view kind, std::string_view params,
                                               std::u16string_view text);

  explicit FontAnimation(std::string_view params) : m_Params(params) {}
  virtual ~FontAnimation() = default;

  virtual void Init() = 0;
  virtual void OnFinish() {}
  virtual void OnRestart() {}
  virtual void Restart() { m_Timer.m_Remaining = m_Timer.m_Duration; }
  virtual void Tick(float seconds);
  virtual void SetText(std::u16string_view text) { m_Text.assign(text); }
  virtual void ApplyToGlyph(Font*, const FontGlyph*, const FontLine*, int32_t /*line*/, int32_t /*index*/,
                            Vertex2D*, uint32_t) {}
  virtual void ApplyToBatch(Font*, float /*minX*/, float /*minY*/, float /*maxX*/, float /*maxY*/, Vertex2D*,
                            uint32_t) {}
  virtual bool IsRunning() const { return m_Timer.m_Duration > 0.0f; }
  virtual bool IsRepeating() const { return false; }

  bool IsFinished() const { return m_Finished; }
  void SetFinishCallback(FinishCallback callback, void* user) {
    m_OnFinished = callback;
    m_User = user;
  }

  std::u16string m_Text;
  std::string m_Name;
  std::string m_Params;
  math::Counter m_Timer{0.0f};  // the whole text's; the glyph kinds leave it alone

 protected:
  // Sets the flag and tells the owner, once.
  void Finish();

  bool m_Finished = false;
  FinishCallback m_OnFinished = nullptr;
  void* m_User = nullptr;
};

class FontAnimGlyphBase : public FontAnimation {
 public:
  struct GlyphTimer {
    math::Counter m_Time;
    math::Counter m_Delay;
    float m_MinX = 0.0f, m_MinY = 0.0f, m_MaxX = 0.0f, m_MaxY = 0.0f;
    bool m_Reverse = false;
    int32_t m_Glyph = 0;
    int32_t m_Position = 0;
    // The effect's progress, turned round for a reversed timer.
    float Progress() const {
      const float p = m_Time.GetProgress();
      return m_Reverse ? 1.0f - p : p;
    }
  };

  using FontAnimation::FontAnimation;

  void Init() override;
  void Restart() override { m_Restart = true; }
  void Tick(float seconds) override;
  // Another text (letter case aside) starts every glyph over.
  void SetText(std::u16string_view text) override;
  void ApplyToGlyph(Font* font, const FontGlyph* glyph, const FontLine* lines, int32_t line, int32_t index,
                    Vertex2D* vertices, uint32_t count) override;
  bool IsRunning() const override { return false; }
  bool IsRepeating() const override { return m_Repeat; }

  const std::vector<std::unique_ptr<GlyphTimer>>& GetTimers() const { return m_Timers; }

  float m_Time = 0.33f;
  float m_Delay = 0.4f;
  bool m_Repeat = true;
  math::Counter m_StartDelay{0.0f};
  math::Counter m_RepeatDelay{1.0f};
  bool m_Restart = false;
  bool m_Reverse = false;
  bool m_Invert = false;

 protected:
  virtual void Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) = 0;
  virtual void ReadKindParams(const num::ParamSet&) {}
  virtual void ApplyWaiting(GlyphTimer&, Vertex2D*, uint32_t) {}
  virtual void OnNewTimer(GlyphTimer&) {}
  virtual void OnTimerTick(GlyphTimer&, float) {}
  virtual float DefaultTime() const { return 0.33f; }
  virtual float DefaultDelay() const { return 0.4f; }
  virtual bool RepeatsByDefault() const { return true; }
  virtual bool GlyphReverses() const { return m_Reverse; }
  void Hide(const GlyphTimer& timer, Vertex2D* vertices, uint32_t count) const;

 private:
  std::unordered_map<int32_t, size_t> m_ByGlyph;
  std::vector<std::unique_ptr<GlyphTimer>> m_Timers;
};

class FontAnimBounce : public FontAnimGlyphBase {
 public:
  using FontAnimGlyphBase::FontAnimGlyphBase;
  float m_Height = 8.0f;

 protected:
  void Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) override;
  void ReadKindParams(const num::ParamSet& params) override;
  bool GlyphReverses() const override { return false; }
};

// The kinds that run once by default and keep each glyph hidden until it starts.
class FontAnimHiddenUntilStart : public FontAnimGlyphBase {
 public:
  using FontAnimGlyphBase::FontAnimGlyphBase;

 protected:
  void ApplyWaiting(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) override { Hide(timer, vertices, count); }
  bool RepeatsByDefault() const override { return false; }
};

class FontAnimDrop : public FontAnimHiddenUntilStart {
 public:
  using FontAnimHiddenUntilStart::FontAnimHiddenUntilStart;

 protected:
  void Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) override;
};

class FontAnimScale : public FontAnimGlyphBase {
 public:
  using FontAnimGlyphBase::FontAnimGlyphBase;
  float m_Scale = 1.2f;

 protected:
  void Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) override;
  void ReadKindParams(const num::ParamSet& params) override;
};

class FontAnimFlip : public FontAnimHiddenUntilStart {
 public:
  FontAnimFlip(std::string_view params, bool horizontal)
      : FontAnimHiddenUntilStart(params), m_Horizontal(horizontal) {}
  bool m_Horizontal;

 protected:
  void Apply(GlyphTimer& timer, Vertex2D* vertices, uint32_t count) override;
};
