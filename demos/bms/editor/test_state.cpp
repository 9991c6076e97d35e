/*
 * Runs two separate developer tools. The test state sends mouse input to a scroller, whose
 * position and zoom both draw the glow grid and turn a pointer position back into a cell. The
 * debug menu refills one scroll list in place: ShowMenu chooses the rows and the handler together,
 * and a chosen row comes back through that handler to open another menu or record a file.
 */
#include "demos/bms/editor/test_state.h"

#include <cmath>

#include "engine/audio/audio_manager.h"
#include "engine/vfs/vfs.h"

// ---- the test state ----

KL3TestState::KL3TestState(camera::AbstractCamera* camera)
    : UIState(camera, "", "", ""), m_Scroller(std::make_unique<KL3TestScroll>(this)) {
  m_Scroller->SetZoomRange(kZoomMin, kZoomMax);
  m_Scroller->SetViewRect(math::Vec2(0.0f, 0.0f), math::Vec2(3.0f, 3.0f));
}

KL3TestState::~KL3TestState() = default;

bool KL3TestState::Tick(float dt) {
  m_Scroller->Update(dt);
  m_Grid.Tick(dt);
  audio::AudioManager::Instance().Update(dt);
  return UIState::Tick(dt);
}

bool KL3TestState::RenderFrontHook() {
  UIState::RenderFrontHook();
  m_Grid.Render(m_Scroller->m_Position, m_Scroller->m_Zoom);
  return true;
}

// Undoes the view and then divides by the cell size. With the view at x 100, zoom 2 and pointer x
// 60, the world x is 130; for an origin of 0 and cells 50 wide that is 2.6, so column 2. Rounding
// down, not toward zero, puts a point just left of the origin in column -1 instead of 0.
KL3TileGlow::Cell* KL3TestState::CellAtScreen(const math::Vec2& point, int32_t* x, int32_t* y) {
  const float zoom = m_Scroller->m_Zoom;
  // Guards the divisions below. On this return x and y are left unwritten, so callers must test
  // the result before using them.
  if (zoom <= 0.0f || m_Grid.m_CellSize.x <= 0.0f || m_Grid.m_CellSize.y <= 0.0f) return nullptr;
  const math::Vec2 world = m_Scroller->m_Position + point / zoom;
  *x = static_cast<int32_t>(std::floor((world.x - m_Grid.m_Origin.x) / m_Grid.m_CellSize.x));
  *y = static_cast<int32_t>(std::floor((world.y - m_Grid.m_Origin.y) / m_Grid.m_CellSize.y));
  return m_Grid.GetCell(*x, *y);
}

void KL3TestState::KeyDown(const input::KeyState& key) {
  if (key.m_Code == kKeyR) m_Grid.Resize(m_Grid.GetWidth(), m_Grid.GetHeight());
}

// The left button also lights cells in MouseButtonDown, so the same button both pans and lights.
void KL3TestState::MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (button.m_Index == 0) m_Scroller->OnTouchStart(0, mouse.m_Position);
}

void KL3TestState::MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (button.m_Index == 0) m_Scroller->OnTouchRelease(0, mouse.m_Position);
}

void KL3TestState::MouseButtonDown(const input::ButtonState& button, const input::MouseInfo& mouse) {
  int32_t x = 0, y = 0;
  if (CellAtScreen(mouse.m_Position, &x, &y) == nullptr) return;
  // The left button lights the cell (a lit or growing one ignores it), the
  // right one closes it so that no light enters.
  if (button.m_Index == 0)
    m_Grid.StartCell(x, y);
  else if (button.m_Index == 1)
    m_Grid.SetCellOpen(x, y, false);
}

void KL3TestState::MouseWheel(int32_t direction, const input::MouseInfo& mouse) {
  m_Scroller->WheelZoom(mouse.m_Position, direction < 0 ? -kWheelZoom : kWheelZoom);
}

void KL3TestState::MouseMove(const math::Vec2& from, const math::Vec2& to) { m_Scroller->OnDrag(from, to); }

void KL3TestState::MouseLeave(const input::MouseInfo& /*mouse*/) { m_Scroller->OnTouchEnd(0); }

// ---- the debug menu ----

void KL3DebugList::OnItemSelected(const std::string& text) {
  if (m_OnSelect != nullptr) m_OnSelect(m_OnSelectUser, num::HashedName(text));
}

KL3Debug::KL3Debug(KL3Well* well) : m_Well(well) {
  m_List.m_RemovePanelOnTeardown = true;
  ShowMenu(num::HashedName(kOptions));
}

KL3Debug::~KL3Debug() { m_List.DestroyPanel(); }

// Rows and handler must change together, or a file name would be taken for a menu entry. The list
// keeps a raw pointer to this object, which stays valid because KL3Debug cannot be copied and owns
// the list.
void KL3Debug::Fill(const std::vector<std::string>& items, KL3DebugList::SelectFn handler) {
  m_List.m_Entries = items;
  m_List.ScrollToTop();
  m_List.BuildRows(kRows);
  m_List.m_OnSelect = handler;
  m_List.m_OnSelectUser = this;
}

// Menus are matched by hash. Choosing "Test Partsys" arrives here through OnMenuChosen and swaps
// in the effect files with OnFileChosen, so the next choice goes to SelectFile.
void KL3Debug::ShowMenu(const num::HashedName& menu) {
  m_CurrentMenu = menu;
  if (menu.m_Hash == num::HashedName(kTestPartsys).m_Hash) {
    std::vector<std::string> files;
    vfs::VFS::Instance().ListFiles(files, kEffectsFolder, kEffectsExtension, true);
    Fill(files, &KL3Debug::OnFileChosen);
  } else if (menu.m_Hash == num::HashedName(kOptions).m_Hash) {
    Fill({kTestPartsys, kTestSwapMode, kQuit}, &KL3Debug::OnMenuChosen);
  }
}

// Static because SelectFn is a plain function pointer; user is the object that Fill stored.
void KL3Debug::OnMenuChosen(void* user, const num::HashedName& item) { static_cast<KL3Debug*>(user)->ShowMenu(item); }

void KL3Debug::OnFileChosen(void* user, const num::HashedName& item) { static_cast<KL3Debug*>(user)->SelectFile(item); }

void KL3Debug::SetVisible(bool visible) {
  if (visible == m_Visible) return;
  m_Visible = visible;
  // The flag is already recorded above, even when there is no panel to switch.
  if (ui::UIWidget* panel = m_List.GetPanel()) panel->SetVisible(visible);
}
