/*
 * Runs the particle system editor: it holds the selection and the emitter, and edits the system in
 * place while that system plays. PartEditor publishes itself through s_Current; the brushes and
 * PartScene reach the system and the selected group through that pointer, and EditedGroup returns
 * null when either is gone. A tick updates the system and then the emitter that feeds it;
 * rendering submits the particles first and the editing marks after them. The selection and the
 * emitter both point to the system, so they are cleared or remade whenever it is replaced or
 * handed over.
 */
#include "engine/editor/part_system_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/dd/manager.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/part_node_brush.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/math/color.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"

namespace part2d {

using cutscene::eP2DEmitterKind;
using math::Vec2;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kSelectedRadiusPixels = 30.0f;
constexpr float kCrossPixels[2] = {4.0f, 5.0f};

const char* const kStatusFormat =
    "Force offset\t\t\t: %sMax PartC              : %i\nParts / second\t        : %i\n"
    "Particle lifespan      : (%1.2f to %1.2f)\nSprite\t                : %s\n"
    "Initial Size           : (%.2f, %.2f) to (%.2f, %.2f) \nFinal Size             : (%.2f, %.2f) to (%.2f, %.2f) \n"
    "Stretch Speed\t\t\t: (%.2f), %s, %s";

// Pixels in screen units.
Vec2 Pixels(float x, float y) {
  // Dividing by the render size turns pixels into fractions of the screen: 20 pixels each way on a
  // 1000 by 500 target give (0.02, 0.04), so equal pixel counts differ per axis.
  const Vec2 render = Graphics::Screen().RenderPixels();
  return Vec2(x / render.x, y / render.y);
}

bool Inside(const Vec2& p, const Vec2& low, const Vec2& high) {
  return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

double D(float value) { return static_cast<double>(value); }

editor::EditorBrush* MakeGroupBrush(editor::EditorMain* e) { return new GroupBrush(e); }
editor::EditorBrush* MakeSpriteBrush(editor::EditorMain* e) {
  auto* brush = new SpriteSelectBrush(e);
  editor::UISpriteSet* list = e->OpenSpriteSelection(brush, "Sprites");
  list->LoadSpriteList(SpriteSelectBrush::kSpriteList, true);
  list->Show(true);
  return brush;
}
editor::EditorBrush* MakeInitialForceBrush(editor::EditorMain* e) { return new InitialForceBrush(e); }
editor::EditorBrush* MakeSizeBrush(editor::EditorMain* e) { return new ParticleSizeBrush(e); }
editor::EditorBrush* MakeGravityBrush(editor::EditorMain* e) { return new GravityBrush(e); }
editor::EditorBrush* MakeLifespanBrush(editor::EditorMain* e) { return new LifespanBrush(e); }
editor::EditorBrush* MakeStretchBrush(editor::EditorMain* e) { return new StretchPartBrush(e); }
editor::EditorBrush* MakeColorRampBrush(editor::EditorMain* e) { return new ColorRampBrush(e); }

// One editor at a time: its brushes find it through the program-wide pointer.
editor::EditorMain* MakeEditor(Part2D* system) {
  // Null refuses a second editor, which would otherwise take over s_Current while the first one's
  // brushes still use it.
  return PartEditor::Current() == nullptr ? new PartEditor(system) : nullptr;
}

}  // namespace

PartEditor* PartEditor::s_Current = nullptr;

Part2DGroup* EditedGroup() {
  const PartEditor* editor = PartEditor::Current();
  // Brushes call this on each use instead of keeping the group, since a load or a deletion clears
  // the selection.
  return editor != nullptr && editor->GetSystem() != nullptr ? editor->GetSelected() : nullptr;
}

// ---- the scene ----

bool PartScene::SaveFile(const std::string& path) {
  const PartEditor* editor = PartEditor::Current();
  // The framework's opening snapshot comes before the editor is in place;
  // the editor writes it again once it is.
  if (editor == nullptr) return true;
  Part2D* system = editor->GetSystem();
  // Nothing to write counts as success, so an empty system leaves an existing file at the path
  // untouched.
  if (system == nullptr || system->GroupCount() == 0) return true;
  return system->Save(path);
}

bool PartScene::Load(const std::string& path) {
  if (PartEditor* editor = PartEditor::Current()) editor->LoadSystem(path);
  return true;
}

// ---- the editor ----

PartEditor::PartEditor(Part2D* system) : EditorMain(&m_Scene) {
  m_HelpText = kHelp;
  RegisterBrush("Groups", '1', &MakeGroupBrush);
  RegisterBrush("SetTexture", '2', &MakeSpriteBrush);
  RegisterBrush("InitialForce", '3', &MakeInitialForceBrush);
  RegisterBrush("ParticleSize", '4', &MakeSizeBrush);
  RegisterBrush("Gravity", '5', &MakeGravityBrush);
  RegisterBrush("Lifespan", '6', &MakeLifespanBrush);
  RegisterBrush("StretchPart", '7', &MakeStretchBrush);
  RegisterBrush("ColorRamp", '0', &MakeColorRampBrush);
  // Must be set before TakeSnapshot below, because PartScene::SaveFile looks for the system
  // through it.
  s_Current = this;
  // MakeEmitter copies this pointer, so the system has to exist first.
  m_System = system != nullptr ? system : new Part2D();
  MakeEmitter();
  m_System->m_Origin = Vec2(0.5f, 0.5f);
  SetSnapshotPrefix("p2d");
  m_FileExtension = "p2d";
  m_Autosave = true;
  TakeSnapshot();
}

PartEditor::~PartEditor() {
  // The brushes find the editor through the pointer: they go while it is set.
  SetBrush(nullptr);
  m_Emitter.reset();
  // The framework's U key may have switched the UI off.
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().m_InputEnabled = true;
  if (s_Current == this) s_Current = nullptr;
}

Part2D* PartEditor::ReleaseSystem() {
  Part2D* system = m_System;
  m_System = nullptr;
  // The selection points into the system handed over, and the emitter would go on feeding it.
  m_Selected = nullptr;
  if (m_Emitter) m_Emitter->m_System = nullptr;
  return system;
}

void PartEditor::MakeEmitter() {
  m_Emitter = std::make_unique<Part2DEmitter>();
  m_Emitter->m_Accumulated = 0.0f;
  m_Emitter->m_Interval = kContinuousInterval;
  m_Emitter->m_BoxMin = m_Emitter->m_BoxMax = Vec2(0.0f, 0.0f);
  m_Emitter->m_FillMode = eP2DEmitterKind::Continuous;
  m_Emitter->m_System = m_System;
}

bool PartEditor::LoadSystem(const std::string& path) {
  // Loaded beside the old system, so an unreadable file or one without groups leaves the system,
  // selection and emitter as they were.
  auto loaded = std::make_unique<Part2D>();
  if (!loaded->Load(path) || loaded->GroupCount() == 0) return false;
  // The selection and the emitter refer to the old system and go before it is deleted.
  m_Selected = nullptr;
  m_Emitter.reset();
  delete m_System;
  m_System = loaded.release();
  MakeEmitter();
  m_System->m_Origin = Vec2(0.5f, 0.5f);
  return true;
}

Vec2 PartEditor::GroupCentre(const Part2DGroup& group) const {
  return (m_System != nullptr ? m_System->m_Origin : Vec2(0.0f, 0.0f)) + group.m_Offset;
}

bool PartEditor::GetGroupBox(int32_t index, Vec2* min, Vec2* max) const {
  const Part2DGroup* group = m_System != nullptr ? m_System->GetGroup(index) : nullptr;
  if (group == nullptr) return false;
  // A birth area dragged to the left or up is the same area: the handle stays clickable.
  const Vec2 reach =
      Vec2(std::fabs(group->m_FuzzyBirth.x), std::fabs(group->m_FuzzyBirth.y)) + Pixels(kHandlePixels, kHandlePixels);
  // With a birth area of (-0.1, 0.05) and 20 pixels worth (0.02, 0.04), the reach is (0.12, 0.09)
  // each way from the centre.
  const Vec2 centre = GroupCentre(*group);
  *min = centre - reach;
  *max = centre + reach;
  return true;
}

Part2DGroup* PartEditor::GroupAt(const Vec2& point) const {
  if (m_System == nullptr) return nullptr;
  // Where handles overlap the lower index wins, so the other group can be picked only where its
  // handle stands free.
  for (int32_t i = 0; i < m_System->GroupCount(); ++i) {
    Vec2 low, high;
    if (GetGroupBox(i, &low, &high) && Inside(point, low, high)) return m_System->GetGroup(i);
  }
  return nullptr;
}

// ---- keys ----

void PartEditor::StepEmitterMode() {
  // The cycle is Continuous, Follow, Burst and back. Follow sets no interval and runs on with the
  // 0.01 of Continuous; Burst sets 2 and the way back restores 0.01.
  if (!m_Emitter) return;
  switch (m_Emitter->m_FillMode) {
    case eP2DEmitterKind::Continuous:
      m_Emitter->m_FillMode = eP2DEmitterKind::Follow;
      break;
    case eP2DEmitterKind::Follow:
      m_Emitter->m_FillMode = eP2DEmitterKind::Burst;
      m_Emitter->m_Interval = kBurstInterval;
      break;
    default:
      m_Emitter->m_FillMode = eP2DEmitterKind::Continuous;
      m_Emitter->m_Interval = kContinuousInterval;
      break;
  }
}

bool PartEditor::OnKeyDown(int32_t key) {
  // The framework sees each key first, and its answer stands for keys not handled below.
  const bool used = EditorMain::OnKeyDown(key);
  // While a text field has the focus, letters belong to it and must not toggle flags.
  if (ui::UIManager::Instance().GetFocusedText() != nullptr) return used;
  switch (key) {
    case input::kKeyTab:
      StepEmitterMode();
      return true;
    case 'A':
      if (m_Selected != nullptr) m_Selected->m_Additive = !m_Selected->m_Additive;
      return true;
    case 'R':
      if (m_Selected != nullptr) m_Selected->m_LockRect = !m_Selected->m_LockRect;
      return true;
    case 'S':
      if (m_Selected != nullptr) m_Selected->m_LockSize = !m_Selected->m_LockSize;
      return true;
    case 'F':
      if (input::IsShiftDown()) {
        if (m_System != nullptr) m_System->m_Mirror = !m_System->m_Mirror;
      } else {
        m_Centring = !m_Centring;
      }
      return true;
    default:
      return used;
  }
}

// ---- the frame ----

void PartEditor::FormatStatus() {
  const Part2DGroup& g = *m_Selected;
  // A group that never emits on its own has no rate (and 1 / 0 no number).
  int32_t rate = 0;
  if (g.m_GenRate > 0.0f) {
    // m_GenRate is the time between two births: 0.25 gives 4 a second.
    const float perSecond = 1.0f / g.m_GenRate;
    // 2147483648 is the first float beyond the int32_t range; converting it or more is undefined,
    // so tiny intervals show the largest integer.
    rate = perSecond < 2147483648.0f ? static_cast<int32_t>(perSecond) : std::numeric_limits<int32_t>::max();
  }
  auto format = [&](char* out, size_t size) {
    return std::snprintf(out, size, kStatusFormat, m_Centring ? "Forcing groups centered" : "",
                         static_cast<int>(g.m_MaxC), static_cast<int>(rate), D(g.m_LifeMin), D(g.m_LifeMax),
                         g.m_Image.c_str(), D(g.m_SizeFromMin.x), D(g.m_SizeFromMin.y), D(g.m_SizeFromMax.x),
                         D(g.m_SizeFromMax.y), D(g.m_SizeToMin.x), D(g.m_SizeToMin.y), D(g.m_SizeToMax.x),
                         D(g.m_SizeToMax.y), D(g.m_StretchSpeed), g.m_LockRect ? "Force Rectangular" : "",
                         g.m_LockSize ? "Lock Size" : "");
  };
  // With no buffer snprintf only returns the length needed, so a long image path is not cut short.
  const int length = format(nullptr, 0);
  if (length < 0) {
    m_Status.clear();
    return;
  }
  // One place more for the terminator snprintf writes; the resize below cuts it off again.
  m_Status.assign(static_cast<size_t>(length) + 1, '\0');
  format(m_Status.data(), m_Status.size());
  m_Status.resize(static_cast<size_t>(length));
}

void PartEditor::Tick(float dt) {
  EditorMain::Tick(dt);
  // Either may have been handed over through ReleaseSystem or ReleaseEmitter, and then the effect
  // stands still.
  if (m_System != nullptr && m_Emitter) {
    m_System->Update(dt);
    m_Emitter->Tick(dt);
  }
  if (m_Centring && m_System != nullptr) {
    // Repeated on each tick, so a group moved by hand falls back to the centre while centring is
    // on. The former offsets are not kept: switching it off leaves the groups there.
    for (Part2DGroup* group : m_System->m_Groups) group->m_Offset = Vec2(0.0f, 0.0f);
  }
  if (m_Selected == nullptr) return;
  FormatStatus();
  if (m_ShowHelp) FontManager::Instance().Print(Vec2(0.5f, 0.5f), "%s", m_Status.c_str());
}

void PartEditor::Render(const Vec2& origin, float scale) {
  EditorMain::Render(origin, scale);
  if (m_System == nullptr) return;
  m_System->Render(origin, scale);
  for (const Part2DGroup* group : m_System->m_Groups) group->DrawDebug(origin, scale);
  dd::Manager& debug = dd::Manager::Instance();
  if (m_Selected != nullptr) {
    // Circle radii are measured on the screen's height.
    debug.AddCircle2D((GroupCentre(*m_Selected) - origin) * scale, Pixels(0.0f, kSelectedRadiusPixels).y * scale, kRed,
                      false);
  }
  const Vec2 centre = m_System->m_Origin;
  const Vec2 across = Pixels(kCrossPixels[0], 0.0f), down = Pixels(0.0f, kCrossPixels[1]);
  debug.AddLine2D(centre - across, centre + across, kRed, false);
  debug.AddLine2D(centre - down, centre + down, kRed, false);
  FontManager::Instance().PrintCentered(centre, "%s", "System center");
}

// ---- 1: groups ----

GroupBrush::GroupBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  m_HelpText = kHelp;
  // The count goes on from the group already picked, not from a fresh 100.
  if (const Part2DGroup* group = EditedGroup()) m_Counter = static_cast<float>(group->m_MaxC);
}

void GroupBrush::OnLeftClick() {
  PartEditor* editor = PartEditor::Current();
  Part2D* system = editor != nullptr ? editor->GetSystem() : nullptr;
  if (system == nullptr) return;
  const Vec2 cursor = GetCursorPos();
  Part2DGroup* group = nullptr;
  if (input::IsCtrlDown()) {
    group = system->CreateGroup();
    // Stored relative to the system centre: a click at (0.7, 0.4) with the centre at (0.5, 0.5)
    // gives (0.2, -0.1).
    group->m_Offset = cursor - system->m_Origin;
    group->Setup(100, kDefaultImage);
  } else {
    group = editor->GroupAt(cursor);
  }
  // A click on empty ground keeps the current selection.
  if (group == nullptr) return;
  editor->Select(group);
  m_Counter = static_cast<float>(group->m_MaxC);
}

bool GroupBrush::OnRightClick(const Vec2& /*position*/) {
  PartEditor* editor = PartEditor::Current();
  Part2DGroup* group = editor != nullptr ? editor->GroupAt(GetCursorPos()) : nullptr;
  // False passes the click on. GroupAt also returns null without a system, so GetSystem below is
  // not null.
  if (group == nullptr) return false;
  // Cleared before the removal, so m_Selected never points at a group the system no longer holds.
  if (editor->GetSelected() == group) editor->Select(nullptr);
  editor->GetSystem()->RemoveGroup(group);
  return true;
}

void GroupBrush::Tick(float dt) {
  Part2DGroup* group = EditedGroup();
  if (group == nullptr) return;
  const PartEditor* editor = PartEditor::Current();
  const Vec2 cursor = GetCursorPos();
  // Shift wins when both keys are held.
  if (input::IsShiftDown()) {
    group->m_Offset = cursor - editor->GetSystem()->m_Origin;
  } else if (input::IsAltDown()) {
    // The birth area keeps its sign and is negative when the cursor is left of or above the
    // centre; GetGroupBox takes the absolute value.
    group->m_FuzzyBirth = cursor - editor->GroupCentre(*group);
  }
  const input::Keyboard& keys = input::Keyboard::Instance();
  if (keys.IsKeyDown(input::kKeyUp)) {
    // The fraction is kept between ticks: at 0.016 seconds a tick, 100 becomes 101.6 and then
    // 103.2, and the group gets 101 and 103. With a whole number here, very short ticks would add
    // nothing.
    m_Counter += dt * kCountPerSecond;
  } else if (keys.IsKeyDown(input::kKeyDown)) {
    m_Counter -= dt * kCountPerSecond;
  } else {
    // Neither key is held: SetCapacity must not run, as it would restart the group on each tick.
    return;
  }
  m_Counter = std::clamp(m_Counter, kMinCount, kMaxCount);
  // A new pool: the group starts over at the new count.
  group->SetCapacity(static_cast<int32_t>(m_Counter));
}

// ---- 2: the image ----

void SpriteSelectBrush::OnSelect(const std::string& entry) {
  Part2DGroup* group = EditedGroup();
  if (group != nullptr && !entry.empty()) group->SetImage(entry);
}

// ---- 0: the colour ramp ----

ColorRampBrush::ColorRampBrush(editor::EditorMain* owner) : ColorPickerBrush(owner) {
  m_HelpText = kHelp;
  m_Strip.Set("framework/color_current.png", Vec2(-1.0f, -1.0f), Vec2(-1.0f, -1.0f), false);
  if (const Part2DGroup* group = EditedGroup()) {
    // The brush starts from the group's keys, so opening it does not lose a ramp made earlier.
    m_Colours = group->m_ColorKeys;
    Apply();
  }
}

void ColorRampBrush::Apply() {
  Part2DGroup* group = EditedGroup();
  if (group == nullptr) return;
  group->m_ColorKeys = m_Colours;
  // The ramp is baked from the keys, so it is rebuilt after each change of them.
  group->BuildColourRamp();
}

void ColorRampBrush::OnColorChanged(float r, float g, float b, float a) {
  const math::Vec4 colour(r, g, b, a);
  auto pick = [&colour](std::vector<math::Vec4>& list) {
    if (list.empty()) {
      list.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
      list.back() = colour;
    }
  };
  pick(m_Colours);
  if (Part2DGroup* group = EditedGroup()) {
    pick(group->m_ColorKeys);
    group->BuildColourRamp();
  }
}

void ColorRampBrush::OnColorChosen(float r, float g, float b, float a) {
  m_Colours.emplace_back(r, g, b, a);
  Apply();
}

bool ColorRampBrush::OnRightClick(const Vec2& /*position*/) {
  // An empty list stays empty and is still applied to the group.
  if (!m_Colours.empty()) m_Colours.pop_back();
  Apply();
  return false;
}

std::vector<uint32_t> ColorRampBrush::StripColours() const {
  // The result is never empty, so Render can divide by the number of colours.
  if (m_Colours.empty()) return {kWhite};
  std::vector<uint32_t> colours;
  colours.reserve(m_Colours.size());
  for (const math::Vec4& c : m_Colours) colours.push_back(math::ColorToARGB(c.x, c.y, c.z, c.w));
  return colours;
}

void ColorRampBrush::Render(const Vec2& origin, float scale) {
  ColorPickerBrush::Render(origin, scale);
  const std::vector<uint32_t> colours = StripColours();
  const Vec2 strip = Pixels(kStripPixels[0], kStripPixels[1]);
  const Vec2 at = m_PickerPos - Pixels(0.0f, kStripGapPixels);
  // The strip keeps its whole length and is shared out: 200 pixels hold 4 colours of 50 each.
  const float width = strip.x / static_cast<float>(colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    m_Strip.m_Position = Vec2(at.x + width * static_cast<float>(i), at.y);
    m_Strip.m_Size = Vec2(width, strip.y);
    m_Strip.m_Colour = colours[i];
    m_Strip.Render();
  }
}

// ---- installation ----

void InstallParticleSystemEditor() { cutscene::VFXP2D::SetEditorFactory(&MakeEditor); }

}  // namespace part2d
