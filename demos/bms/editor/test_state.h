#pragma once
// Two developer tools: the test state, a blank screen with a pan-and-zoom
// view over a tile glow grid of its own, for trying the board's floor glow
// with the mouse; and the board's debug menu, a hidden scroll list of test
// entries and particle-system files that every board keeps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/tile_glow.h"
#include "engine/gameflow/ui_state.h"
#include "engine/math/vector.h"
#include "engine/num/hash.h"
#include "engine/ui/touch_scroll.h"
#include "engine/ui/ui_code_panel.h"

class KL3TestState;
class KL3Well;

class KL3TestScroll : public TouchScroll {
 public:
  explicit KL3TestScroll(KL3TestState* owner) : m_Owner(owner) {}
  // Busy while a touch is in progress, like the map's view.
  bool IsDragging() const override { return m_State == eState::Dragging || m_State == eState::Settling; }

  KL3TestState* m_Owner;
};

class KL3TestState : public gameflow::UIState {
 public:
  static constexpr int32_t kKeyR = 0x52;
  static constexpr float kZoomMin = 0.5f;
  static constexpr float kZoomMax = 3.0f;
  static constexpr float kWheelZoom = 3.0f;

  explicit KL3TestState(camera::AbstractCamera* camera);
  ~KL3TestState() override;

  bool Tick(float dt) override;
  bool RenderFrontHook() override;

  // The state's own input replaces the screen's: no key reaches a scene.
  void KeyDown(const input::KeyState& key) override;
  void KeyHeld(const input::KeyState& /*key*/) override {}
  void MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseButtonDown(const input::ButtonState& button, const input::MouseInfo& mouse) override;
  void MouseWheel(int32_t direction, const input::MouseInfo& mouse) override;
  void MouseMove(const math::Vec2& from, const math::Vec2& to) override;
  void MouseLeave(const input::MouseInfo& mouse) override;

  // The grid cell under a screen point through the view; null off the grid.
  KL3TileGlow::Cell* CellAtScreen(const math::Vec2& point, int32_t* x, int32_t* y);

  KL3TileGlow& GetGrid() { return m_Grid; }
  KL3TestScroll& GetScroller() { return *m_Scroller; }

 private:
  KL3TileGlow m_Grid;
  std::unique_ptr<KL3TestScroll> m_Scroller;
};

// The debug menu's scroll list: a chosen row goes to the owner's handler.
class KL3DebugList : public ui::UICodeScrollPanel {
 public:
  using SelectFn = void (*)(void* user, const num::HashedName& item);
  static constexpr const char* kPanelName = "KL3DebugScroll";

  std::string GetPanelName() override { return kPanelName; }
  void OnRowSelected(const Row& row) override { OnItemSelected(row.m_Text); }
  void OnItemSelected(const std::string& text);

  SelectFn m_OnSelect = nullptr;
  void* m_OnSelectUser = nullptr;
};

class KL3Debug {
 public:
  static constexpr const char* kOptions = "Options";
  static constexpr const char* kTestPartsys = "Test Partsys";
  static constexpr const char* kTestSwapMode = "Test SwapMode";
  static constexpr const char* kQuit = "Quit";
  static constexpr const char* kEffectsFolder = "effects";
  static constexpr const char* kEffectsExtension = "p2d";
  static constexpr int32_t kRows = 10;

  explicit KL3Debug(KL3Well* well);
  virtual ~KL3Debug();
  KL3Debug(const KL3Debug&) = delete;
  KL3Debug& operator=(const KL3Debug&) = delete;

  // The board's drawing and tick reach the menu here; it draws and runs nothing yet.
  virtual void Render(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Tick(float /*dt*/) {}

  // "Options" lists the test entries, "Test Partsys" the effect files;
  // any other name is only recorded.
  void ShowMenu(const num::HashedName& menu);
  void SelectFile(const num::HashedName& item) { m_SelectedFile = item.m_Name; }
  void SetVisible(bool visible);

  KL3Well* GetWell() const { return m_Well; }
  bool IsVisible() const { return m_Visible; }
  const num::HashedName& GetCurrentMenu() const { return m_CurrentMenu; }
  const std::string& GetSelectedFile() const { return m_SelectedFile; }
  KL3DebugList& GetList() { return m_List; }

 private:
  static void OnMenuChosen(void* user, const num::HashedName& item);
  static void OnFileChosen(void* user, const num::HashedName& item);
  void Fill(const std::vector<std::string>& items, KL3DebugList::SelectFn handler);

  KL3Well* m_Well;
  bool m_Visible = false;
  num::HashedName m_CurrentMenu;
  KL3DebugList m_List;
  std::string m_SelectedFile;
};
