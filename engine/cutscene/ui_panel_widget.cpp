/*
 * Plays a short animation while a panel is being shown or hidden. Show and Hide call PlayAnim,
 * which borrows an entry from the caches and starts it; Tick advances that entry and, once it has
 * ended, EndAnim hands it back and sets the final visibility from m_Mode. A non-null m_Animation
 * is the shared sign that one is playing: it blocks further requests and makes Render draw the
 * animation instead of the child widgets.
 */
#include "engine/cutscene/ui_panel_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/cutscene/ui_cutscene.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

UIWidget* MakePanelWidget(UIWidget* parent) { return new UIPanelWidget(parent, std::string()); }

}  // namespace

void RegisterPanelWidget() { UIManager::Instance().SetWidgetMaker(eWidgetKind::Panel, &MakePanelWidget); }

UIPanelWidget::UIPanelWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Panel;
}

UIPanelWidget::~UIPanelWidget() {
  if (m_Animation) cutscene::VFXEntryCacheSet::Instance().ReleaseUIAnim(m_Animation);
  m_Animation = nullptr;
}

bool UIPanelWidget::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  m_IntroAnim = helper::GetTableString(t, "IntroAnim", "");
  m_ExitAnim = helper::GetTableString(t, "ExitAnim", "");
  m_BackdropWidget = helper::GetTableString(t, "AnimBackgroundWidget", "");
  return true;
}

bool UIPanelWidget::SaveExtra(script::WriteLua& w) {
  w.WriteString("IntroAnim", m_IntroAnim);
  w.WriteString("ExitAnim", m_ExitAnim);
  w.WriteString("AnimBackgroundWidget", m_BackdropWidget);
  return true;
}

UIWidget* UIPanelWidget::CreateNew() {
  auto* w = new UIPanelWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_IntroAnim = m_IntroAnim;
  w->m_ExitAnim = m_ExitAnim;
  return w;
}

void UIPanelWidget::Show() {
  if (!m_Visible) PlayAnim(m_IntroAnim, ePanelAnimMode::Intro);
}

void UIPanelWidget::Hide() {
  if (m_Visible) PlayAnim(m_ExitAnim, ePanelAnimMode::Exit);
}

void UIPanelWidget::PlayAnim(const std::string& name, int32_t mode) {
  // Leaving before m_Mode is written matters: EndAnim decides from it whether the panel ends up
  // shown, so a dropped request must not alter it.
  if (m_Animation) return;
  m_Mode = mode;
  // The panel shows itself below; the animation loading must not hide it.
  cutscene::g_HideLoadedPanels = false;
  m_Animation = cutscene::VFXEntryCacheSet::Instance().GetUIAnim(name);
  cutscene::g_HideLoadedPanels = true;
  if (!m_Animation) {
    SettleVisibility();
    return;
  }
  SetPosition(m_LayoutPos);
  m_Manager->FitPanels(false, this, true, false);
  // An exit passes here too: the panel stays visible while it plays, and EndAnim hides it
  // afterwards.
  SetVisible(true);
  RefreshImages(true);
  m_Animation->Start();
}

bool UIPanelWidget::AnimEnded() const {
  if (!m_Animation) return true;
  // The division is rounded up, so the end comes once the clock is inside the last frame: with 100
  // frames of 1/30 s, 3.31 s gives 99.3, which rounds to 100.
  return std::ceil(m_Animation->m_Time / m_Animation->m_FrameTime) >= static_cast<float>(m_Animation->m_FrameCount);
}

float UIPanelWidget::AnimProgress() const {
  if (!m_Animation) return 0.0f;
  const float length = static_cast<float>(m_Animation->m_FrameCount) * m_Animation->m_FrameTime;
  // An entry of zero length counts as finished, which also avoids dividing by zero.
  return length > 0.0f ? std::clamp(m_Animation->m_Time / length, 0.0f, 1.0f) : 1.0f;
}

void UIPanelWidget::EndAnim() {
  cutscene::VFXEntryCacheSet::Instance().ReleaseUIAnim(m_Animation);
  m_Animation = nullptr;
  SettleVisibility();
}

bool UIPanelWidget::Tick(float dt) {
  UIWidget::Tick(dt);
  if (m_Animation) {
    m_Animation->Tick(dt, true);
    if (AnimEnded()) EndAnim();
  }
  return true;
}

bool UIPanelWidget::HasMovers() const { return UIWidget::HasMovers() || (m_Animation && !AnimEnded()); }

bool UIPanelWidget::Render(bool force) {
  (void)force;
  // Tested before m_Visible, so a running animation is drawn even if the panel is made invisible
  // meanwhile.
  if (m_Animation) {
    RenderAnim();
    return true;
  }
  if (!m_Visible) return false;
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->RenderAt(m_RenderOffset, m_RenderScale, false);
  return true;
}

void UIPanelWidget::RenderOverlay() {
  if (m_Animation) return;
  UIWidget::RenderOverlay();
}

void UIPanelWidget::RenderAnim() {
  UIWidget* backdrop = m_BackdropWidget.empty() ? nullptr : FindChild(m_BackdropWidget);
  if (backdrop) {
    // This is the child's own image, altered for one draw and put back below; otherwise the next
    // frame would multiply the fade into an already faded alpha.
    UISprite& image = backdrop->m_StateImages[0];
    const math::Vec2 position = image.m_Position, size = image.m_Size;
    const uint32_t colour = image.m_Colour;
    const float fade = m_Mode == ePanelAnimMode::Intro  ? AnimProgress()
                       : m_Mode == ePanelAnimMode::Exit ? 1.0f - AnimProgress()
                                                        : 1.0f;
    // Alpha is the top byte: a colour of 0x80FFFFFF gives 128/255, about 0.5, and halfway through
    // an intro it is drawn at about 0.25.
    const float alpha = static_cast<float>(colour >> 24) / 255.0f;
    // The whole screen, whatever the offset and scale the panel is drawn at.
    image.m_Position = m_RenderOffset.Negate() * m_RenderScale;
    image.m_Size = math::Vec2(m_RenderScale, m_RenderScale);
    image.m_Colour = math::SetAlpha(colour, alpha * fade);
    image.Render();
    image.m_Position = position;
    image.m_Size = size;
    image.m_Colour = colour;
  }
  m_Animation->Render(m_RenderOffset, m_RenderScale);
}

}  // namespace ui
