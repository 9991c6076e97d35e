#pragma once
// A progress bar: an empty picture under a full one cut (or slid, or faded,
// or swept round like a clock hand) to the fraction shown. With a speed the
// shown fraction moves towards the value set at that many units a second.

#include <cstdint>
#include <string>

#include "engine/ui/ui_widget.h"

namespace ui {

class UIProgress : public UIWidget {
 public:
  static constexpr int32_t kFullSlot = 3;
  static constexpr int32_t kEmptySlot = 4;
  enum Type : int32_t { kHorz, kVert, kFade, kFadeHorz, kFadeVert, kClock, kTypes };

  explicit UIProgress(UIWidget* parent = nullptr, const std::string& name = std::string());

  // "horz" for anything outside the six types.
  static const char* GetTypeName(int32_t type);
  // Case ignored; 0 (horz) when nothing matches.
  static int32_t ParseTypeName(const std::string& text);

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  void SetColorF(float r, float g, float b, float a) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // Clamped to 0..1. Animated towards only when not immediate and the speed
  // is above 0; otherwise shown at once.
  void SetProgress(float value, bool immediately);
  float GetProgress() const { return m_Current; }

  int32_t m_ProgressType = kHorz;
  float m_Current = 0.0f;
  bool m_Flipped = false;
  bool m_FlipFade = false;
  uint32_t m_FullColor = 0xFFFFFFFFu;
  uint32_t m_EmptyColor = 0xFFFFFFFFu;
  float m_Speed = -1.0f;
  float m_Target = 0.0f;
  bool m_CustomDrawing = true;
  bool m_SlideFill = false;

 private:
  void DrawFill();
  void DrawClock();
  void LoadSlot(int32_t slot, const std::string& name);
};

}  // namespace ui
