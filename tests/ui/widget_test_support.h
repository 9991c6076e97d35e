#pragma once
// Widget trees on the recording device: a fixed-size font as the default font,
// the console's state with a function that marks what its lines ran, the
// over and click sounds written down instead of played, the pointer parked
// off the screen, and a render-cache pool whose caches only count their use.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/console/console.h"
#include "engine/input/mouse.h"
#include "engine/render/font_manager.h"
#include "engine/render/image_cache.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/render/fixed_font_support.h"
#include "tests/ui/sprite_test_support.h"

namespace widgettest {

// Writes down each event as "name:event".
struct EventLog {
  void On(int32_t event, ui::UIWidget* widget) {
    lines.push_back(widget->GetName() + ":" + ui::UIWidget::GetEventName(event));
  }
  ui::UIWidget::EventHandler Handler() { return ui::UIWidget::EventHandler(this, &EventLog::On); }
  std::vector<std::string> lines;
};

inline std::vector<std::string>& Sounds() {
  static std::vector<std::string> s_Sounds;
  return s_Sounds;
}
inline void RecordSound(const std::string& name, float) { Sounds().push_back(name); }

// A render target that only counts what is asked of it.
class CountingCache : public ImageCache {
 public:
  bool Create(uint32_t w, uint32_t h, uint32_t bits) override {
    m_Width = w, m_Height = h, m_BitsPerPixel = bits;
    m_ScaleU = m_ScaleV = 1.0f;  // a texture of its own size, as the device's
    ++creates;
    return true;
  }
  void Clear(uint32_t colour) override {
    ++clears;
    lastClear = colour;
  }
  bool BeginRender() override { return refuse ? false : ImageCache::BeginRender(); }
  void ReleaseTargets() override { ++targetReleases; }
  bool Recreate() override { return true; }
  void SetAsTexture(uint32_t) override { ++binds; }
  int creates = 0, clears = 0, targetReleases = 0, binds = 0;
  uint32_t lastClear = 0;
  bool refuse = false;
};

class CountingPool : public ImageCachePool {
 public:
  CountingPool() : ImageCachePool(-1.0f, 0, true, false) {}
  ~CountingPool() override { ReleaseAll(); }
  ImageCache* NewCache() override { return new CountingCache(); }
};

class WidgetTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    ParkPointer();
    console::Console& c = console::Console::Instance();
    c.Shutdown();
    c.m_Echo = false;
    c.Init(m_Dir.Write("console.lua", "Marks = ''\nfunction Mark(x) Marks = Marks .. x .. ';' end\n"), "none");
    Sounds().clear();
    m_PreviousSound = ui::UIWidget::s_PlaySound;
    ui::UIWidget::s_PlaySound = &RecordSound;
    FontManager::Instance().SetDefaultFont(&m_Font);
    ui::UIManager& m = Manager();
    m.m_SeparateRelease = true;
    m.SetTextFocus(nullptr);
    m.BeginDrag(nullptr);
    for (int32_t i = 0; i < ui::UIManager::kPointerLists; ++i) m.ClearPressed(i);
    m.m_KeyboardFocus = nullptr;
    m.m_CurTipID.clear();
    m.m_VisibleArea = nullptr;
    m.RemoveAllPanels();
  }
  void TearDown() override {
    Manager().RemoveAllPanels();
    m_Roots.clear();
    FontManager::Instance().SetDefaultFont(nullptr);
    ui::UIWidget::s_PlaySound = m_PreviousSound;
    console::Console::Instance().Shutdown();
    SpriteTest::TearDown();
  }

  static ui::UIManager& Manager() { return ui::UIManager::Instance(); }
  static void ParkPointer() { input::Mouse::Instance().m_Mice[0].m_Position = math::Vec2(-5.0f, -5.0f); }
  static void PointerAt(const math::Vec2& p) { input::Mouse::Instance().m_Mice[0].m_Position = p; }
  static std::string Marks() {
    return console::Console::Instance().GetState()->GetGlobal("Marks").GetString();
  }

  // A widget built from code under the parent; a root is owned by the fixture.
  ui::UIWidget* Make(ui::UIWidget* parent, const std::string& name, math::Vec2 position, math::Vec2 size) {
    auto* w = new ui::UIWidget(parent, name);
    w->Init(name, position, size);
    if (parent) {
      EXPECT_TRUE(parent->AddChild(w)) << name;
    } else {
      m_Roots.emplace_back(w);
    }
    return w;
  }

  CountingPool* UseCountingPool() {
    auto pool = std::make_unique<CountingPool>();
    CountingPool* raw = pool.get();
    graphics->SetImageCachePool(std::move(pool));
    return raw;
  }

  rendertest::FixedFont m_Font;
  EventLog m_Log;
  std::vector<std::unique_ptr<ui::UIWidget>> m_Roots;

 private:
  ui::UIWidget::SoundFunc m_PreviousSound = nullptr;
};

}  // namespace widgettest
