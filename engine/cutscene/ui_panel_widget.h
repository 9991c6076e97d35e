#pragma once
// The "panel" widget kind: a container that plays a short UI animation when it
// is shown (intro) and hidden (exit). While one plays, the animation is drawn
// in place of the panel's widgets, optionally over a full-screen backdrop
// taken from the first image of a named child, fading in with the intro and
// out with the exit. Animations come from the entry caches; a panel whose
// animation gives no entry shows or hides at once. The class sits with the
// caches, above the UI module, and registers itself with the UI manager's
// factory (RegisterPanelWidget).

#include <cstdint>
#include <string>

#include "engine/ui/ui_widget.h"

namespace cutscene {
class VFXEntry;
}

namespace ui {

struct ePanelAnimMode {
  enum Val : int32_t { Intro, Exit, None };
};

class UIPanelWidget : public UIWidget {
 public:
  explicit UIPanelWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  // An animation still playing goes back to the caches.
  ~UIPanelWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  // The second pass reaches the children, except while an animation stands in for them.
  void RenderOverlay() override;
  void Show() override;
  void Hide() override;
  UIWidget* CreateNew() override;
  bool HasMovers() const override;
  bool SaveExtra(script::WriteLua& writer) override;

  // Dropped while an animation plays.
  void PlayAnim(const std::string& name, int32_t mode);
  void RenderAnim();
  bool IsPlaying() const { return m_Animation != nullptr; }
  // Once the entry's clock has run through all its frames.
  bool AnimEnded() const;
  // 0..1 through the playing animation.
  float AnimProgress() const;

  cutscene::VFXEntry* m_Animation = nullptr;  // borrowed from the caches
  int32_t m_Mode = ePanelAnimMode::None;
  std::string m_IntroAnim;
  std::string m_ExitAnim;
  std::string m_BackdropWidget;

 private:
  void EndAnim();
  // Shown unless the exit was what played.
  void SettleVisibility() { SetVisible(m_Mode != ePanelAnimMode::Exit); }
};

void RegisterPanelWidget();

}  // namespace ui
