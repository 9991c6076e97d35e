#pragma once
// What the player sees of a tutorial step: the board darkened around light
// spots, arrow images and a text box with an optional tap-to-continue hint.
// The visuals fade in while a step is shown and out after it, still drawing
// the last step's lights, arrows and text until they have faded.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"

class KL3Tutorial;
namespace ui {
class UIWidget;
}
namespace vfx {
class VFXLightScene;
}

class KL3TutorialVis {
 public:
  virtual ~KL3TutorialVis() = default;
  virtual void Render(const math::Vec2& offset, float zoom) = 0;
  virtual void Tick(float dt) = 0;
  virtual void ShowStep(KL3Tutorial* step) = 0;

  // The last step shown; it stays after that step is done.
  KL3Tutorial* GetStep() const { return m_Step; }

 protected:
  KL3Tutorial* m_Step = nullptr;  // the manager's
};

class KL3TutorialDefaultVis : public KL3TutorialVis {
 public:
  static constexpr float kFadeSpeed = 0.8f;
  static constexpr float kMaxDarkness = 0.5f;
  // The mode of every light a step adds.
  static constexpr uint8_t kLightMode = 1;
  static constexpr const char* kPanel = "tutorial_text";
  static constexpr const char* kLayout = "ui/tutorial_text.ui";
  static constexpr const char* kTextChild = "tutorial_txt";
  static constexpr const char* kTapChild = "tap_exit";

  KL3TutorialDefaultVis();
  ~KL3TutorialDefaultVis() override;
  KL3TutorialDefaultVis(const KL3TutorialDefaultVis&) = delete;
  KL3TutorialDefaultVis& operator=(const KL3TutorialDefaultVis&) = delete;

  void Render(const math::Vec2& offset, float zoom) override;
  void Tick(float dt) override;
  void ShowStep(KL3Tutorial* step) override;
  // The text box is shown for the interface's pass only, which draws it over
  // the in-level display; this hides it again once that pass is over, and
  // draws the arrows at the screen or a widget over the interface.
  void EndInterfacePass();
  // In front of every panel and popup shown now (the step's own, such as the minimap).
  void BringTextToFront();

  void SetActive(bool active) { m_Active = active; }
  float GetAlpha() const { return m_Alpha; }
  vfx::VFXLightScene* GetLightScene() const { return m_Lights.get(); }
  ui::UIWidget* GetTextPanel() const { return m_TextPanel; }
  const std::vector<std::unique_ptr<ui::UISprite>>& GetArrows() const { return m_Arrows; }

 private:
  void TickLights(float dt);
  // The arrows of the board's pass, or those at the screen or a widget.
  void RenderArrows(bool interfaceSpace, const math::Vec2& offset, float zoom);

  float m_Alpha = 0.0f;
  bool m_Active = false;
  std::unique_ptr<vfx::VFXLightScene> m_Lights;
  // Ticked but not yet handed to the light scene, whose update draws.
  float m_LightTime = 0.0f;
  ui::UIWidget* m_TextPanel = nullptr;  // the UI manager's
  std::vector<std::unique_ptr<ui::UISprite>> m_Arrows;
  // The board's pass drew this frame: the interface's arrows follow it.
  bool m_InterfaceArrowsDue = false;
};
