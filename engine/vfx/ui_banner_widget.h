#pragma once
// A slideshow widget: a list of images shown one after another inside its
// rectangle, each change drawn through a screen fade (fade.h). By default it
// moves on every 5 seconds and a change takes a second; the fade of an entry
// named "Random" is picked anew each time. The class sits with the fades,
// above the UI module, and registers itself with the UI manager's factory
// (RegisterBannerWidget).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfx/fade.h"

namespace ui {

struct BannerEntry {
  std::string m_Image;
  std::string m_Fade = "Random";
};

class UIBannerWidget : public UIWidget {
 public:
  // One image on screen; its timer's remaining time drops below 0 when its fade is complete.
  struct Layer {
    std::unique_ptr<UISprite> m_Sprite;
    math::Counter m_Timer;
    std::unique_ptr<vfx::Fade> m_Fade;
  };

  explicit UIBannerWidget(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  // The second pass: the images of a banner forced on top, then the children's.
  void RenderOverlay() override;
  UIWidget* CreateNew() override;

  // Shows the first entry at once and starts the change to the next.
  void SetEntries(const std::vector<BannerEntry>& entries);
  // The index shown (wrapped into the list, negative counting from the end),
  // or -1 without entries. An empty fade name takes the entry's.
  int32_t ShowIndex(int32_t index, bool immediate, const std::string& fade);
  // A fade of that name, or a random one for "Random" or a name not registered.
  std::unique_ptr<vfx::Fade> CreateFade(const std::string& name) const;
  void DrawLayers();

  const std::vector<BannerEntry>& GetEntries() const { return m_Entries; }
  const std::deque<Layer>& GetLayers() const { return m_Layers; }
  int32_t GetCurrent() const { return m_Current; }

  bool m_ForceOnTop = false;
  float m_FadeTime = 1.0f;
  int32_t m_FadeColumns = 8;
  int32_t m_FadeRows = 6;
  bool m_AutoAdvance = true;
  math::Counter m_CycleTimer{5.0f};

 private:
  std::vector<BannerEntry> m_Entries;
  int32_t m_Current = 0;
  std::deque<Layer> m_Layers;  // oldest at the front
};

void RegisterBannerWidget();

}  // namespace ui
