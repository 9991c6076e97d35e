#pragma once
// The in-level display's short-lived effects: floating score numbers drawn
// with the board's camera, glows flying to the goals, the score count at a
// level's end and short texts; the effects layer widget that ticks and draws
// them with the user interface; and the counters that count the score and
// the turns toward their values.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "demos/bms/board/level_sound.h"
#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/ticker.h"
#include "engine/vfx/effect_man.h"

class KL3WellUIFX;
namespace vfx {
class NumberFXSet;
class SimpleTextSFX;
class VideoSFXSet;
}  // namespace vfx

class KL3EffectMan : public vfx::EffectMan {
 public:
  static constexpr int32_t kNumberSlots = 50;
  static constexpr int32_t kGlowSlots = 3;
  static constexpr int32_t kTextSlots = 10;
  static constexpr const char* kNumberFile = "effects/score_number.lua";
  static constexpr const char* kGlowFile = "cutscenes/generic_glow.lua";
  static constexpr const char* kScoreCountFile = "cutscenes/fx_scorecount.lua";
  static constexpr const char* kTextFont = "smallfont";

  struct Number {
    math::Vec2 m_Start;
    math::Vec2 m_End;
    int32_t m_Value = 0;
    math::Counter m_Delay{0.0f};
    uint32_t m_Colour = 0xFFFFFFFFu;
  };

  explicit KL3EffectMan(KL3WellUIFX* owner) : m_Owner(owner) {}
  ~KL3EffectMan() override;

  void Update(float dt) override;
  void Init() override;
  // The floating numbers, with the board's camera.
  void RenderBoardEffects(const math::Vec2& scroll, float zoom);
  // The glows, the score count and the texts, in screen units.
  void RenderScreenEffects(const math::Vec2& position, float scale);

  // Waits for a random delay of up to a second; an unknown colour name draws white.
  void AddNumber(int32_t value, const math::Vec2& start, const math::Vec2& end, const std::string& colourName);
  void ShowText(const std::u16string& text, const math::Vec2& position, const std::string& colourName);
  void PlayGlow(const math::Vec2& from, const math::Vec2& to);
  void PlayScoreCount();

  vfx::NumberFXSet* GetNumberSet() const { return m_NumberSet; }
  vfx::VideoSFXSet* GetGlowSet() const { return m_GlowSet; }
  vfx::VideoSFXSet* GetScoreCountSet() const { return m_ScoreCountSet; }
  size_t GetWaitingCount() const { return m_Pending.size() + m_Running.size(); }
  float GetNumberLifetime() const { return m_NumberLifetime; }
  bool IsFlySoundPlaying() const { return m_FlySound != 0; }

 private:
  std::list<Number> m_Pending;
  std::list<Number> m_Running;
  KL3WellUIFX* m_Owner;
  vfx::NumberFXSet* m_NumberSet = nullptr;
  vfx::VideoSFXSet* m_GlowSet = nullptr;
  vfx::VideoSFXSet* m_ScoreCountSet = nullptr;
  vfx::SimpleTextSFX* m_TextSet = nullptr;
  float m_NumberLifetime = 1.0f;
  uint32_t m_FlySound = 0;
};

// "__UIFX__" under the score counter: ticks and draws its effect manager with the UI.
class KL3WellFXLayer : public ui::UIWidget {
 public:
  static constexpr const char* kName = "__UIFX__";

  explicit KL3WellFXLayer(ui::UIWidget* parent) : UIWidget(parent, kName) {}
  ~KL3WellFXLayer() override;

  bool Tick(float dt) override;
  bool Render(bool force) override;
  // Not owned: the display keeps its manager and empties the layer before it goes.
  void SetEffectMan(KL3EffectMan* manager) { m_Manager = manager; }
  KL3EffectMan* GetEffectMan() const { return m_Manager; }

 private:
  KL3EffectMan* m_Manager = nullptr;
};

// A counter shown in a text widget: the value moves toward its target at a
// speed and the text changes once per whole number.
class DisplayTicker : public Ticker {
 public:
  // The speed's sign is dropped; with jump the value is the target at once.
  void Start(float target, float speed, bool jump);
  // Whether the value still moves.
  bool Tick(float dt);
  void SetWidget(ui::UIWidget* widget) { m_Widget = widget; }
  ui::UIWidget* GetWidget() const { return m_Widget; }

  bool m_Grouped = false;

 private:
  void RefreshText();

  ui::UIWidget* m_Widget = nullptr;
};
