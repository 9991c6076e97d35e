/*
 * Runs the slideshow as a stack of image layers, oldest first, each with its own sprite, fade and
 * timer. ShowIndex pushes a layer; Tick advances the timers, drops covered layers and starts the
 * next change. DrawLayers draws the stack from the bottom, so that a new image fades in over the
 * old one. Render or RenderOverlay calls it, depending on m_ForceOnTop.
 */
#include "engine/vfx/ui_banner_widget.h"

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_manager.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

constexpr const char* kRandomFade = "Random";

UIWidget* MakeBannerWidget(UIWidget* parent) { return new UIBannerWidget(parent, std::string()); }

}  // namespace

void RegisterBannerWidget() { UIManager::Instance().SetWidgetMaker(eWidgetKind::Banner, &MakeBannerWidget); }

UIBannerWidget::UIBannerWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Banner;
  // The whole image until a layout says otherwise.
  m_UV2 = math::Vec2(1.0f, 1.0f);
}

bool UIBannerWidget::Load(const LuaPlus::LuaObject& t) {
  UIWidget::Load(t);
  m_ForceOnTop = helper::GetTableBool(t, "ForceOnTop", false);
  const LuaPlus::LuaObject images = helper::GetTableObject(t, "Images");
  if (images.IsTable()) {
    std::vector<BannerEntry> entries(static_cast<size_t>(images.GetN()));
    for (size_t i = 0; i < entries.size(); ++i) {
      // Lua arrays start at 1. A value that is not a string keeps its place as an entry without an
      // image.
      const LuaPlus::LuaObject image = images.RawGetByIndex(static_cast<int>(i) + 1);
      if (image.IsString()) entries[i].m_Image = image.GetString();
    }
    SetEntries(entries);
  }
  return true;
}

void UIBannerWidget::SetEntries(const std::vector<BannerEntry>& entries) {
  m_Entries = entries;
  // No valid index equals -1, so ShowIndex(0) cannot return early. With a single entry the second
  // call wraps to 0 and does nothing.
  m_Current = -1;
  ShowIndex(0, true, std::string());
  ShowIndex(m_Current + 1, false, std::string());
}

int32_t UIBannerWidget::ShowIndex(int32_t index, bool immediate, const std::string& fade) {
  if (m_Entries.empty()) return -1;
  const int32_t count = static_cast<int32_t>(m_Entries.size());
  // The remainder keeps its sign in C++: with 3 entries, -1 stays -1 and then becomes 2, while 7
  // becomes 1.
  index %= count;
  if (index < 0) index += count;
  if (index == m_Current) return index;
  m_Current = index;
  const BannerEntry& entry = m_Entries[static_cast<size_t>(index)];
  Layer layer;
  layer.m_Sprite = std::make_unique<UISprite>();
  layer.m_Sprite->Set(entry.m_Image, m_UV1, m_UV2, false);
  layer.m_Timer = math::Counter(m_FadeTime);
  layer.m_Fade = CreateFade(!fade.empty() ? fade : !entry.m_Fade.empty() ? entry.m_Fade : kRandomFade);
  // A time below 0 marks the fade as complete from the start.
  if (immediate) layer.m_Timer.m_Remaining = -1.0f;
  m_Layers.push_back(std::move(layer));
  if (m_AutoAdvance) m_CycleTimer.m_Remaining = m_CycleTimer.m_Duration;
  return index;
}

std::unique_ptr<vfx::Fade> UIBannerWidget::CreateFade(const std::string& name) const {
  vfx::Fade* fade = name == kRandomFade ? vfx::Fade::CreateRandom(m_FadeColumns, m_FadeRows)
                                        : vfx::Fade::Create(name, m_FadeColumns, m_FadeRows);
  // Recurses once at most, since the second call asks for the random fade.
  if (fade == nullptr && name != kRandomFade) return CreateFade(kRandomFade);
  return std::unique_ptr<vfx::Fade>(fade);
}

bool UIBannerWidget::Tick(float dt) {
  UIWidget::Tick(dt);
  for (Layer& layer : m_Layers) {
    if (layer.m_Timer.m_Remaining >= 0.0f) layer.m_Timer.Tick(dt);
    layer.m_Sprite->Tick(dt);
  }
  // The newest image and the one it covers stay; one still fading is never dropped.
  while (m_Layers.size() > 2 && m_Layers.front().m_Timer.m_Remaining < 0.0f) m_Layers.pop_front();
  if (m_AutoAdvance) {
    m_CycleTimer.Step(dt);
    if (m_CycleTimer.m_Remaining < 0.0f) {
      // Needed although ShowIndex resets the timer too: with one entry it returns early, and the
      // timer would stay below 0 and fire in each frame.
      m_CycleTimer.m_Remaining = m_CycleTimer.m_Duration;
      ShowIndex(m_Current + 1, false, std::string());
    }
  }
  return true;
}

void UIBannerWidget::DrawLayers() {
  math::Vec2 corner = m_Position, far = m_Position + m_Size;
  MapRect(corner, far);
  for (Layer& layer : m_Layers) {
    if (!layer.m_Fade) continue;
    layer.m_Sprite->BindTexture(0);
    math::Vec2 texStart, texEnd;
    layer.m_Sprite->GetTexRect(&texStart, &texEnd);
    layer.m_Fade->Render(layer.m_Timer.GetProgress(), corner, far - corner, texStart, texEnd);
  }
}

bool UIBannerWidget::Render(bool force) {
  (void)force;
  if (!m_Visible) return false;
  // A banner forced on top draws its children here but its images in RenderOverlay.
  if (!m_ForceOnTop) DrawLayers();
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    child->RenderAt(m_RenderOffset, m_RenderScale, false);
  }
  return true;
}

void UIBannerWidget::RenderOverlay() {
  if (!m_ForceOnTop || !m_Visible) return;
  // Without a camera the images are skipped, but the base class still gets its pass.
  if (m_Manager->m_Camera != nullptr) DrawLayers();
  UIWidget::RenderOverlay();
}

UIWidget* UIBannerWidget::CreateNew() {
  auto* w = new UIBannerWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  return w;
}

}  // namespace ui
