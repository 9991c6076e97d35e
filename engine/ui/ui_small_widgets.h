#pragma once
// Thin widget kinds over the base widget: a Theora clip fitted into the
// widget, axis-aligned line segments through a list of points, word-wrapped
// text, and a plain widget with two hooks for code to attach effects to.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/font.h"
#include "engine/ui/tr_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/ui/video_fit.h"

class TheoraStream;

namespace ui {

class UIMovieWidget : public UIWidget {
 public:
  explicit UIMovieWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIMovieWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // The current clip goes first; false when the name gives no stream.
  bool SetClip(const std::string& name);
  // Against the widget's size now; a later resize keeps the fit.
  void FitVideo();
  TheoraStream* GetStream() const { return m_Stream; }
  const std::string& GetClipName() const { return m_ClipName; }

  VideoFit m_Fit;

 private:
  void DeleteStream();

  TheoraStream* m_Stream = nullptr;
  std::string m_ClipName;
};

class UIPolyLine : public UIWidget {
 public:
  explicit UIPolyLine(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool SaveExtra(script::WriteLua& writer) override;

  // Thickness of vertical segments (x) and of horizontal ones (y).
  math::Vec2 m_LineWidth{0.0f, 0.0f};
  // Relative to the widget's position.
  std::vector<math::Vec2> m_Points;
  TrSprite m_Segment;
  math::Vec4 m_SegmentColour{0.0f, 0.0f, 0.0f, 0.0f};
};

class UIMultiLine : public UIWidget {
 public:
  static constexpr int32_t kMaxGlyphs = 1024;
  static constexpr int32_t kMaxLines = 100;

  explicit UIMultiLine(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIMultiLine() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void SetTextW(const std::u16string& text) override;
  void RefreshText() override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  const std::u16string& GetSourceTextW() const { return m_Source; }
  const std::u16string& GetDisplayedText() const { return m_Displayed; }
  int32_t GetLineCount() const { return m_LineCount; }
  int32_t GetGlyphCount() const { return m_GlyphCount; }

 private:
  // The box the text is laid out in: the widget less the text border on each side.
  math::Vec2 Box() const;

  std::vector<FontGlyph*> m_Glyphs;
  std::vector<FontLine> m_Lines;
  int32_t m_LineCount = 0;
  int32_t m_GlyphCount = 0;
  std::u16string m_Source;
  std::u16string m_Displayed;
};

class UIFlexEffect : public UIWidget {
 public:
  using TickHook = std::function<bool(float dt)>;
  using RenderHook = std::function<bool(bool force)>;

  explicit UIFlexEffect(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;

  // Code that drives the effect attaches these; both empty until then.
  TickHook m_TickHook;
  RenderHook m_RenderHook;
};

}  // namespace ui
