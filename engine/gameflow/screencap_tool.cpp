/*
 * Runs a full-screen annotation mode over a frozen copy of the back buffer. The constructor hides
 * the visible panels and builds a button panel, and FromBackBuffer must succeed before Render
 * shows a picture. Tick turns pointer movement into pending segments or, in text mode, into a text
 * box. Render first paints those segments into a persistent stroke target, then draws the frozen
 * picture, the strokes, the UI and the debug boxes in that order. Screen positions and sizes are
 * fractions of the render size, so 1.0 is the full width or height.
 */
#include "engine/gameflow/screencap_tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/dd/manager.h"
#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/input/mouse.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {

namespace {

// Primitive kind for DrawVertex2D; the discs, bands and quads built here are lists of whole
// triangles, 48 or 6 vertices at a time.
constexpr int32_t kTriangleList = 3;

// Each side is at least 1, because the callers divide by it.
math::Vec2 RenderSize() {
  const GraphicsScreen& screen = Graphics::Screen();
  return math::Vec2(static_cast<float>(std::max<uint32_t>(screen.m_Width, 1)),
                    static_cast<float>(std::max<uint32_t>(screen.m_Height, 1)));
}

// The smallest power of two from 2 upward that holds the side.
int32_t TargetSide(float side) {
  // A side of 1366 gives 2048 and 768 gives 1024; a side of 2 or less gives 2.
  int32_t n = 2;
  while (static_cast<float>(n) < side) n *= 2;
  return n;
}

// Pointer positions are normalised to the window; with the screen scaled the
// game is drawn at its design size.
float PointerScale() {
  const ScreenScale& scale = ScreenScale::Instance();
  // The design width is a divisor below, so a non-positive one falls back to no scaling.
  if (!scale.IsScaling() || scale.m_DesignWidth <= 0) return 1.0f;
  return static_cast<float>(scale.m_WindowWidth) / static_cast<float>(scale.m_DesignWidth);
}

}  // namespace

// Shared by all tools of the run, so a tool opened later does not repeat the label names of an
// earlier one.
int32_t ScreenCapTool::s_LabelCounter = 0;

// ---- the button panel ----

math::Vec2 ScreenshotPanel::GetCellSize() {
  // Dividing by the render size keeps buttons at a fixed pixel size: on a screen 1800 wide, 180
  // pixels become 0.1.
  const math::Vec2 render = RenderSize();
  return math::Vec2(kButtonWidth / render.x, kButtonHeight / render.y);
}

// Row 2 starts two cell heights plus one gap down, while row 0 starts one gap above the origin;
// columns work the same way.
math::Vec2 ScreenshotPanel::GetCellPosition(int32_t column, int32_t row) {
  const math::Vec2 cell = GetCellSize(), gap = GetCellSpacing();
  return math::Vec2(static_cast<float>(column) * cell.x + static_cast<float>(column - 1) * gap.x,
                    static_cast<float>(row) * cell.y + static_cast<float>(row - 1) * gap.y);
}

// ---- the tool ----

ScreenCapTool::ScreenCapTool() {
  const math::Vec2 render = RenderSize();
  m_TargetWidth = TargetSide(render.x);
  m_TargetHeight = TargetSide(render.y);
  // The part of the power-of-two target that the screen fills: 1366 of 2048 gives about 0.667, and
  // 768 of 1024 gives 0.75.
  m_UMax = render.x / static_cast<float>(m_TargetWidth);
  m_VMax = render.y / static_cast<float>(m_TargetHeight);
  if (Graphics* g = Graphics::Instance()) {
    m_PaintTarget = g->CreateImageCache(static_cast<uint32_t>(m_TargetWidth), static_cast<uint32_t>(m_TargetHeight),
                                        32, "screencap_tool", "gameflow::ScreenCapTool::ScreenCapTool", __LINE__);
    if (m_PaintTarget && m_PaintTarget->BeginRender()) {
      // Strokes accumulate in this target from frame to frame, so it is cleared once here, to zero
      // alpha, and not in PaintStrokes.
      m_PaintTarget->Clear(0);
      m_PaintTarget->EndRender();
    }
  }
  ui::UIManager& manager = ui::UIManager::Instance();
  // Collected before the tool's own panel is created; otherwise that panel would be hidden here
  // with the rest.
  manager.CollectVisiblePanels(m_HiddenPanels);
  for (ui::UIWidget* panel : m_HiddenPanels) panel->SetVisible(false);

  m_Panel.CreatePanel(kPanelName, math::Vec2(0.0f, 0.0f), nullptr);
  m_Panel.m_RemovePanelOnTeardown = true;
  const math::Vec2 defaultSize(-1.0f, -1.0f);
  m_Panel.AddButton("EXIT", "EXIT", m_Panel.CellPosition(0, 0), defaultSize,
                    ui::UIWidget::EventHandler(this, &ScreenCapTool::OnExit));
  m_Panel.AddButton("TEXT", "TEXT", m_Panel.CellPosition(0, 1), defaultSize,
                    ui::UIWidget::EventHandler(this, &ScreenCapTool::OnText));
  m_Panel.AddButton("SAVE", "SAVE", m_Panel.CellPosition(0, 2), defaultSize,
                    ui::UIWidget::EventHandler(this, &ScreenCapTool::OnSave));
  if (ui::UIWidget* root = m_Panel.GetPanel()) {
    root->SetPosition(math::Vec2(0.001f, 0.001f));
    m_Panel.Fit(false);
    root->SetVisible(true);
  }
}

// Gives back both targets and shows the panels that the constructor hid. The tool keeps plain
// pointers to those panels, so they must still exist at this point.
ScreenCapTool::~ScreenCapTool() {
  if (Graphics* g = Graphics::Instance()) {
    if (m_PaintTarget) g->ReleaseImageCache(m_PaintTarget);
    if (m_CaptureTarget) g->ReleaseImageCache(m_CaptureTarget);
  }
  for (ui::UIWidget* panel : m_HiddenPanels) panel->SetVisible(true);
  if (ui::UIWidget* root = m_Panel.GetPanel()) root->SetVisible(false);
  m_Panel.DestroyPanel();
}

// Makes the capture target on the first call and reuses it afterwards, so a later call overwrites
// the frozen picture without a new allocation.
bool ScreenCapTool::FromBackBuffer() {
  Graphics* g = Graphics::Instance();
  if (!m_CaptureTarget && g) {
    m_CaptureTarget = g->CreateImageCache(static_cast<uint32_t>(m_TargetWidth), static_cast<uint32_t>(m_TargetHeight),
                                          32, "screencap_tool", "gameflow::ScreenCapTool::FromBackBuffer", __LINE__);
  }
  if (!m_CaptureTarget) return false;
  m_CaptureTarget->FromBackBuffer();
  return true;
}

void ScreenCapTool::Tick(float /*dt*/) {
  ui::UIManager& manager = ui::UIManager::Instance();
  // Whatever showed a panel again since the last tick is hidden once more.
  std::vector<ui::UIWidget*> visible;
  manager.CollectVisiblePanels(visible);
  for (ui::UIWidget* panel : visible) {
    // The tool's own panel is recognised by name and left visible, or its buttons would vanish on
    // the first tick.
    if (panel->GetName() != kPanelName) panel->SetVisible(false);
  }
  const input::Mouse& mouse = input::Mouse::Instance();
  const float scale = PointerScale();
  int32_t count = 0;
  for (int32_t i = 0; i < kPointers; ++i) {
    Pointer& p = m_Pointers[i];
    p.m_Down = mouse.m_Mice[i].m_Buttons[0].m_Down;
    // The old position is kept before it is overwritten; the two form the segment drawn for this
    // tick.
    p.m_PreviousPos = p.m_Pos;
    p.m_Pos = mouse.m_Mice[i].m_Position * scale;
    const ui::UIWidget* under = manager.FindWidgetAt(p.m_Pos, false, nullptr);
    // An editable label counts as canvas, so strokes can run across placed text, while any other
    // widget blocks the pointer.
    if (!under || under->m_Text.IsEditable()) {
      if (p.m_Down) ++count;
      // The first pointer over the canvas takes the text box, and the return keeps the press that
      // places it from also painting a stroke.
      if (m_TextMode) {
        PlaceText(i);
        return;
      }
    } else {
      // Clearing the flag keeps a press on a button from leaving a stroke below it.
      p.m_Down = false;
    }
  }
  if (count == 0 || !m_PaintTarget) return;
  for (const Pointer& p : m_Pointers) {
    if (p.m_Down) m_PendingStrokes.push_back(Segment{p.m_PreviousPos, p.m_Pos});
  }
}

// Shows the box outline each tick while text mode is on, and turns it into an editable label on a
// press, which also ends text mode.
void ScreenCapTool::PlaceText(int32_t pointer) {
  const math::Vec2 render = RenderSize();
  const math::Vec2 downsizing = GameFlowManager::Instance().Host().GetWindowDownsizing();
  const math::Vec2 size(kTextBoxPixels * downsizing.x / render.x, kTextBoxPixels * downsizing.y / render.y);
  const Pointer& p = m_Pointers[pointer];
  // Keeps the box inside the right and bottom edges: with a width of 0.25, a pointer at x = 0.9
  // puts the corner at 0.75.
  const math::Vec2 corner(std::min(p.m_Pos.x, 1.0f - size.x), std::min(p.m_Pos.y, 1.0f - size.y));
  dd::Manager::Instance().AddBox2D(corner, corner + size, kRed, false);
  const input::ButtonState& button = input::Mouse::Instance().m_Mice[pointer].m_Buttons[0];
  // A button held since an earlier tick does not count, so the click that chose text mode cannot
  // drop a label at once.
  if (!button.m_Down || !button.m_Changed) return;
  char name[64];
  std::snprintf(name, sizeof(name), "%s%i", kLabelPrefix, static_cast<int>(s_LabelCounter));
  // Labels stand at offsets from the panel.
  ui::UIWidget* root = m_Panel.GetPanel();
  const math::Vec2 offset = root ? root->GetPosition() : math::Vec2(0.0f, 0.0f);
  ui::UIWidget* label = m_Panel.AddLabel(name, "enter text...", corner - offset, size);
  if (!label) return;
  // Counted after the label exists, so a failed AddLabel leaves the number free for the next try.
  ++s_LabelCounter;
  label->m_Text.SetCanEdit(true);
  label->m_Text.SetCanEditMultiline(true);
  label->SetEventHandler(ui::eWidgetEvent::TextEnter, ui::UIWidget::EventHandler(this, &ScreenCapTool::OnLabelEntered));
  ui::UIManager::Instance().SetTextFocus(label);
  m_TextMode = false;
}

void ScreenCapTool::PaintStrokes() {
  Graphics* g = Graphics::Instance();
  // When the target cannot be rendered to, the segments stay queued for a later frame.
  if (m_PendingStrokes.empty() || !g || !m_PaintTarget || !m_PaintTarget->BeginRender()) return;
  // Each segment: a disc at either end and the band between them.
  constexpr uint32_t kPerSegment = 48 + 48 + 6;
  // Whole segments per scratch buffer at 102 vertices each: room for 1000 vertices would give 9
  // segments, and longer queues take several draws.
  constexpr size_t kBatch = Graphics::kScratchVertices / kPerSegment;
  const math::Vec2 uv0(0.0f, 0.0f), uv1(1.0f, 1.0f);
  g->SetTexture(0, nullptr);
  for (size_t first = 0; first < m_PendingStrokes.size(); first += kBatch) {
    Vertex2D* vertices = Graphics::GetVertexBuffer2D();
    uint32_t n = 0;
    const size_t last = std::min(m_PendingStrokes.size(), first + kBatch);
    for (size_t i = first; i < last; ++i) {
      const Segment& s = m_PendingStrokes[i];
      // The discs round the ends and close the joints between segments; a click without movement
      // still leaves a dot, though its band has no length.
      n += Graphics::BuildDisc(vertices + n, s.m_From, kStrokeRadius, kRed, kRed, uv0, uv1);
      n += Graphics::BuildDisc(vertices + n, s.m_To, kStrokeRadius, kRed, kRed, uv0, uv1);
      n += Graphics::BuildLineQuad(vertices + n, s.m_From, s.m_To, 2.0f * kStrokeRadius, kRed, uv0, uv1);
    }
    g->DrawVertex2D(vertices, n, kTriangleList);
  }
  m_PaintTarget->EndRender();
  m_PendingStrokes.clear();
}

void ScreenCapTool::Render() {
  // Comes before the screen is drawn, since it switches rendering to the stroke target and back.
  PaintStrokes();
  Graphics* g = Graphics::Instance();
  if (!g || !m_PaintTarget || !m_CaptureTarget) return;
  // The corners enclose the used part of the targets; ScaleUV converts them to texture
  // coordinates, and both layers share the result because their targets have equal sizes.
  const math::Vec2 corner0(0.0f, 0.0f), corner1(m_UMax, m_VMax);
  math::Vec2 uv0, uv1;
  m_CaptureTarget->ScaleUV(&uv0, &corner0);
  m_CaptureTarget->ScaleUV(&uv1, &corner1);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  // The frozen picture goes first so that the strokes lie on top of it.
  for (ImageCache* layer : {m_CaptureTarget, m_PaintTarget}) {
    const uint32_t count =
        Graphics::BuildQuad(vertices, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), uv0, uv1, 0xFFFFFFFFu);
    layer->SetAsTexture(0);
    g->DrawVertex2D(vertices, count, kTriangleList);
  }
  ui::UIManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  dd::Manager::Instance().Render();
}

std::string ScreenCapTool::MakeFileName(const std::string& folder, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char name[96];
  // tm_mon counts from 0 and tm_year from 1900, hence the corrections.
  std::snprintf(name, sizeof(name), "Screencap_%d_%d_%d_%lld", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                static_cast<long long>(now));
  // Joined without a separator, so the folder must end in one.
  return folder + name;
}

// Tests for the name with ".jpg" but returns it without the extension. With the error code, exists
// does not throw; a failed check counts as a free name.
std::string ScreenCapTool::FreeName(const std::string& base) {
  std::error_code ec;
  std::string name = base;
  for (int32_t n = 2; std::filesystem::exists(name + ".jpg", ec); ++n) name = base + "_" + std::to_string(n);
  return name;
}

bool ScreenCapTool::Save() {
  std::string folder;
  Graphics* g = Graphics::Instance();
  if (!g || !GameFlowManager::Instance().Host().GetSaveFolder(&folder)) return false;
  // A job queued earlier in this frame is replaced, so it never counts as taken.
  m_LastSaved = FreeName(MakeFileName(folder, std::time(nullptr)));
  g->QueueScreenshot(m_LastSaved, ScreenshotJob::eFlags::Jpeg, nullptr, 0);
  return true;
}

// Just sets a flag: the tool owns the button whose event is running, so it must not be destroyed
// from here.
void ScreenCapTool::OnExit(int32_t /*event*/, ui::UIWidget* /*widget*/) { m_ExitPressed = true; }
void ScreenCapTool::OnText(int32_t /*event*/, ui::UIWidget* /*widget*/) { m_TextMode = true; }
void ScreenCapTool::OnSave(int32_t /*event*/, ui::UIWidget* /*widget*/) { Save(); }
void ScreenCapTool::OnLabelEntered(int32_t /*event*/, ui::UIWidget* /*widget*/) {
  ui::UIManager::Instance().SetTextFocus(nullptr);
}

}  // namespace gameflow
