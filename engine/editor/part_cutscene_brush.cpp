/*
 * Shapes one particle group through the mouse, a small panel and number keys, with the base class
 * holding the group, the panel and the last cursor position. The mouse brushes write into the
 * group during Render and then call DrawGroup, so the picture shows the edit of the same frame.
 * OnKey lays the present values as keys at the editor's frame, and the recording brush lays its
 * keys from OnLeftPress instead. Key handlers give way while a text field has the focus. The
 * filter brush leaves the group alone and only rewrites the filter text of the editor's timeline.
 */
#include "engine/editor/part_cutscene_brush.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/editor/part_cutscene_editor.h"
#include "engine/input/keyboard.h"
#include "engine/input/key_codes.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "engine/util/name_list.h"
#include "engine/util/string_utils.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

const Vec2 kCell(-1.0f, -1.0f);

// A null widget reads as empty text, so IntOf and FloatOf give 0 for it.
std::string TextOf(const ui::UIWidget* widget) { return widget != nullptr ? widget->GetText() : std::string(); }
// Text holding no number gives 0.
int32_t IntOf(const ui::UIWidget* widget) { return static_cast<int32_t>(std::atoi(TextOf(widget).c_str())); }
// Reading stops at the first character that does not belong to the number: "1.5x" gives 1.5 here
// and 1 in IntOf.
float FloatOf(const ui::UIWidget* widget) { return static_cast<float>(std::atof(TextOf(widget).c_str())); }

// The cast gives null both for a null pointer and for a widget of another kind, so a lookup that
// failed can be passed in directly.
void SetChecked(ui::UIWidget* widget, bool on) {
  if (auto* box = dynamic_cast<ui::UICheckBox*>(widget)) box->SetChecked(on);
}

// A missing widget counts as unchecked.
bool IsChecked(const ui::UIWidget* widget) {
  const auto* box = dynamic_cast<const ui::UICheckBox*>(widget);
  return box != nullptr && box->IsChecked();
}

}  // namespace

// ---- the base ----

ParticleBrush::ParticleBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group)
    : EditorBrush(owner), m_Group(group) {
  // An owner that is not a ParticleEditor leaves the group null; the derived classes have to cope
  // with that.
  if (m_Group == nullptr) {
    if (ParticleEditor* e = Editor()) m_Group = e->GetCurrentGroup();
  }
  // Gives the first Render a sensible starting point: from (0, 0), a Shift already held would add
  // the whole cursor position to the size.
  m_LastCursor = GetCursorPos();
}

// The panel is hidden while its object still exists. Brushes that built none come through here
// with a null pointer, which delete accepts.
ParticleBrush::~ParticleBrush() {
  if (m_Panel != nullptr && m_Panel->GetPanel() != nullptr) m_Panel->GetPanel()->Hide();
  delete m_Panel;
}

ParticleEditor* ParticleBrush::Editor() const { return dynamic_cast<ParticleEditor*>(m_Owner); }

// A click that is not over a UI image takes the focus from the text field, and with that the
// number keys work in OnKey again.
void ParticleBrush::OnLeftClick() {
  if (m_Owner == nullptr || !ui::UIManager::IsAlive() || ui::UIManager::Instance().IsPointOverImage(m_Owner->GetPointer()))
    return;
  ui::UIManager::Instance().SetTextFocus(nullptr);
}

// Constructors return as soon as this is false, so what follows there may use m_Group without a
// test.
bool ParticleBrush::NeedGroup() {
  if (m_Group != nullptr) return true;
  m_Done = true;
  return false;
}

// Without this test, typing a 1 into the rate field could also lay a position key.
bool ParticleBrush::HasTextFocus() {
  return ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText() != nullptr;
}

// The brush owns the panel. A second call deletes the former one, so neither it nor its widgets
// may be kept across calls.
BrushPanel* ParticleBrush::BuildPanel(const std::string& name) {
  delete m_Panel;
  m_Panel = new BrushPanel();
  m_Panel->m_RemovePanelOnTeardown = true;
  m_Panel->CreatePanel(name, Vec2(0.0f, 0.0f), nullptr);
  return m_Panel;
}

// Both constructors that build a panel call this after adding their last control, so that Fit sees
// the full set.
void ParticleBrush::ShowPanel() {
  if (m_Panel == nullptr || m_Panel->GetPanel() == nullptr) return;
  m_Panel->GetPanel()->SetPosition(Vec2(0.01f, 0.01f));
  m_Panel->Fit(false);
}

// Gives null without a panel, so callers either test the result or hand it to helpers that accept
// null.
ui::UIWidget* ParticleBrush::PanelWidget(const std::string& name) const {
  ui::UIWidget* panel = m_Panel != nullptr ? m_Panel->GetPanel() : nullptr;
  return panel != nullptr ? panel->FindChildByName(name) : nullptr;
}

Vec2 ParticleBrush::Source() const { return m_Group != nullptr ? m_Group->GetEmitterWorldPosition() : Vec2(0.0f, 0.0f); }

// m_Group is used unchecked: callers test it first. Without a ParticleEditor as owner there is no
// frame to key, and nothing happens.
void ParticleBrush::KeyVec2(const char* track, const Vec2& value) {
  if (ParticleEditor* e = Editor()) m_Group->GetTimeline().SetVec2Key(track, e->GetFrame(), value);
}

void ParticleBrush::KeyFloat(const char* track, float value) {
  if (ParticleEditor* e = Editor()) m_Group->GetTimeline().SetFloatKey(track, e->GetFrame(), value);
}

// Needs a group, and must come after the last use of m_LastCursor in a Render: stored earlier, the
// cursor would make the movement since the last frame zero.
void ParticleBrush::DrawGroup(const Vec2& origin, float scale) {
  m_Group->Render(origin, scale);
  m_LastCursor = GetCursorPos();
}

// ---- 1: the emitter ----

ParticleSourceBrush::ParticleSourceBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group)
    : ParticleBrush(owner, group) {
  m_HelpText = kHelp;
  if (!NeedGroup()) return;
  BrushPanel* p = BuildPanel("__PARTICLE_BRUSHSOURCE");
  // The widget name comes first, then the text shown. An entry's position is its row, so the
  // controls of column 1 below must keep the same order, and the loop bound must follow the
  // table's length.
  static const char* const kLabels[][2] = {
      {"PartC", "PartC"},       {"Part/Sec", "Part/Sec"}, {"Life Min", "Life Min"},     {"Life Max", "Life Max"},
      {"Texture", "Texture"},   {"IsSquare", "IsSquare"}, {"ConstSize", "ConstSize"},   {"Additive", "Additive"},
      {"Rotating", "Rotating"}, {"SizeFrom", "SizeFrom %"}, {"SizeTo", "SizeTo %"}};
  for (int32_t row = 0; row < 11; ++row) p->AddLabel(kLabels[row][0], kLabels[row][1], p->CellPosition(0, row), kCell);
  p->AddLabel("PartMax", "MaxC", p->CellPosition(1, 0), kCell);
  p->AddTextInput("PartSec", p->CellPosition(1, 1), kCell, Handler(this, &ParticleSourceBrush::OnRate));
  p->AddTextInput("PartLifeMin", p->CellPosition(1, 2), kCell, Handler(this, &ParticleSourceBrush::OnLifeMin));
  p->AddTextInput("PartLifeMax", p->CellPosition(1, 3), kCell, Handler(this, &ParticleSourceBrush::OnLifeMax));
  p->AddTextInput("Texture", p->CellPosition(1, 4), kCell, Handler(this, &ParticleSourceBrush::OnTexture));
  static const char* const kBoxes[] = {"IsSquareCb", "ConstSizeCb", "AdditiveCB", "RotatingCB"};
  // The four boxes fill rows 5 to 8 and share one handler that tells them apart by name. A renamed
  // box must be renamed in Refresh and OnFlag too.
  for (int32_t i = 0; i < 4; ++i) p->AddCheckBox(kBoxes[i], p->CellPosition(1, 5 + i), Handler(this, &ParticleSourceBrush::OnFlag), false);
  p->AddTextInput("PartSizeFrom", p->CellPosition(1, 9), kCell, Handler(this, &ParticleSourceBrush::OnSizeFrom));
  p->AddTextInput("PartSizeTo", p->CellPosition(1, 10), kCell, Handler(this, &ParticleSourceBrush::OnSizeTo));
  ShowPanel();
  // The values are filled in last because both calls find their widgets by name in the finished
  // panel.
  Refresh();
  ShowCount();
}

// Copies the group's values into the brush and the panel. It also replaces m_Rate, so a typed rate
// gives way to the one worked out from the capacity.
void ParticleSourceBrush::Refresh() {
  if (m_Group == nullptr) return;
  // With a capacity of 100 and a longest life of 3, the rate is 33: the fraction is cut off.
  const float count = static_cast<float>(m_Group->GetCapacity());
  // Without a lifespan no rate follows from the count: 0 is shown.
  m_Rate = m_Group->m_LifespanMax > 0.0f ? static_cast<int32_t>(std::trunc(count / m_Group->m_LifespanMax)) : 0;
  m_LifeMin = m_Group->m_LifespanMin;
  m_LifeMax = m_Group->m_LifespanMax;
  if (ui::UIWidget* w = PanelWidget("PartLifeMin")) w->SetTextF("%.2f", static_cast<double>(m_LifeMin));
  if (ui::UIWidget* w = PanelWidget("PartLifeMax")) w->SetTextF("%.2f", static_cast<double>(m_LifeMax));
  if (ui::UIWidget* w = PanelWidget("PartSec")) w->SetTextF("%i", static_cast<int>(m_Rate));
  SetChecked(PanelWidget("IsSquareCb"), m_Group->m_SquareSize);
  SetChecked(PanelWidget("ConstSizeCb"), m_Group->m_UniformSize);
  SetChecked(PanelWidget("AdditiveCB"), m_Group->m_Additive);
  SetChecked(PanelWidget("RotatingCB"), m_Group->m_Rotating);
  // Sizes are kept as factors and shown as whole percent, the rest being cut off: 0.125 shows as
  // 12.
  if (ui::UIWidget* w = PanelWidget("PartSizeFrom")) w->SetTextF("%i", static_cast<int>(m_Group->m_PartSizeStart * 100.0f));
  if (ui::UIWidget* w = PanelWidget("PartSizeTo")) w->SetTextF("%i", static_cast<int>(m_Group->m_PartSizeEnd * 100.0f));
}

// The editor sets the system's time before it calls this, so the panel is read from the group
// after the move to the new frame.
void ParticleSourceBrush::OnFrameChanged(int32_t /*frame*/) { Refresh(); }

// The number is the group's capacity, not a count of living particles.
void ParticleSourceBrush::ShowCount() {
  if (ui::UIWidget* w = PanelWidget("PartMax"); w != nullptr && m_Group != nullptr)
    w->SetText(util::FormatIntGrouped(m_Group->GetCapacity(), ',', 3));
}

// The three handlers below each change one value of the brush's copy, and this passes all three on
// together.
void ParticleSourceBrush::ApplyLifespan() {
  if (m_Group == nullptr) return;
  // The group puts the two values in order; the copy follows, so a key laid from it is ordered too.
  m_Group->SetLifespan(static_cast<float>(m_Rate), Vec2(m_LifeMin, m_LifeMax));
  // With 3 typed as minimum and 2 as maximum, the copies become 2 and 3. The two text fields keep
  // what was typed until the next Refresh.
  m_LifeMin = m_Group->m_LifespanMin;
  m_LifeMax = m_Group->m_LifespanMax;
  ShowCount();
}

// An empty or unreadable entry sets the rate to 0.
void ParticleSourceBrush::OnRate(int32_t, ui::UIWidget* widget) {
  m_Rate = IntOf(widget);
  ApplyLifespan();
}

void ParticleSourceBrush::OnLifeMin(int32_t, ui::UIWidget* widget) {
  m_LifeMin = FloatOf(widget);
  ApplyLifespan();
}

void ParticleSourceBrush::OnLifeMax(int32_t, ui::UIWidget* widget) {
  m_LifeMax = FloatOf(widget);
  ApplyLifespan();
}

void ParticleSourceBrush::OnTexture(int32_t, ui::UIWidget* widget) {
  if (m_Group != nullptr) m_Group->SetTexture(TextOf(widget));
}

// The entry is whole percent: 50 becomes 0.5, and "12.5" is read as 12 and becomes 0.12.
void ParticleSourceBrush::OnSizeFrom(int32_t, ui::UIWidget* widget) {
  if (m_Group != nullptr) m_Group->m_PartSizeStart = static_cast<float>(IntOf(widget)) * 0.01f;
}

void ParticleSourceBrush::OnSizeTo(int32_t, ui::UIWidget* widget) {
  if (m_Group != nullptr) m_Group->m_PartSizeEnd = static_cast<float>(IntOf(widget)) * 0.01f;
}

// The comparison is case-sensitive, and the names differ in their endings ("Cb" and "CB"), so they
// must match the constructor's letter for letter.
void ParticleSourceBrush::OnFlag(int32_t, ui::UIWidget* widget) {
  if (m_Group == nullptr || widget == nullptr) return;
  const bool on = IsChecked(widget);
  const std::string& name = widget->GetName();
  if (name == "IsSquareCb") m_Group->m_SquareSize = on;
  if (name == "ConstSizeCb") m_Group->m_UniformSize = on;
  if (name == "AdditiveCB") m_Group->m_Additive = on;
  if (name == "RotatingCB") m_Group->m_Rotating = on;
}

void ParticleSourceBrush::Render(const Vec2& origin, float scale) {
  if (m_Group == nullptr) return;
  const Vec2 cursor = GetCursorPos();
  // Ctrl puts the emitter at the cursor, while Shift adds the movement since the last frame: from
  // (0.2, 0.2) to (0.25, 0.2) the size grows by 0.05 in x. Both keys may be held at once.
  if (input::IsCtrlDown()) m_Group->SetEmitterPosition(cursor);
  if (input::IsShiftDown()) m_Group->m_SourceSize += cursor - m_LastCursor;
  DrawGroup(origin, scale);
}

bool ParticleSourceBrush::OnKey(int32_t key) {
  if (m_Group == nullptr || HasTextFocus()) return false;
  switch (key) {
    case input::kKeyReturn: {
      std::vector<const ParticleSource::Factory::MetaData*> kinds;
      ParticleSource::ListSources(kinds);
      std::vector<std::string> names;
      for (const auto* kind : kinds) names.push_back(kind->m_Name);
      if (editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Emitter type")) list->SetEntries(names, false);
      // Both lists answer through OnSelect with nothing but a text, so the brush has to remember
      // which one it asked for.
      m_Choice = eChoice::EmitterKind;
      return true;
    }
    case '1':
      // The group's own position is keyed, not Source(), which has the system's origin added.
      KeyVec2("Pos", m_Group->m_EmitterPosition);
      return true;
    case '2':
      KeyVec2("Size", m_Group->m_SourceSize);
      return true;
    case '3':
      // One track carries both sizes: the start in x and the end in y.
      KeyVec2("PartSize", Vec2(m_Group->m_PartSizeStart, m_Group->m_PartSizeEnd));
      return true;
    case '4':
      KeyVec2("Lifespan", Vec2(m_LifeMin, m_LifeMax));
      return true;
    case '5':
      if (ParticleEditor* e = Editor()) m_Group->GetTimeline().SetStringKey("Texture", e->GetFrame(), m_Group->GetTexture());
      return true;
    case 'T':
      if (editor::UISpriteSet* list = m_Owner->OpenSpriteSelection(this, "Texture")) list->LoadSpriteList("effects/sprites.lua", true);
      m_Choice = eChoice::Texture;
      return true;
    default:
      return false;
  }
}

// An empty entry changes nothing, so the group keeps its present source and texture.
void ParticleSourceBrush::OnSelect(const std::string& entry) {
  if (m_Group == nullptr || entry.empty()) return;
  if (m_Choice == eChoice::EmitterKind) {
    m_Group->SetSource(entry);
    return;
  }
  if (ui::UIWidget* w = PanelWidget("Texture")) w->SetText(entry);
  m_Group->SetTexture(entry);
}

// ---- 2: initial velocity ----

ParticleVelocityLife::ParticleVelocityLife(editor::EditorMain* owner, ParticleCutsceneGroup* group)
    : ParticleBrush(owner, group) {
  m_HelpText = kHelp;
  if (!NeedGroup()) return;
  // Render writes all three values back every frame, so they must start from the group. Otherwise
  // the header's defaults would replace its spread and velocity at once.
  m_Velocity = m_Group->m_InitialForce;
  m_Direction = m_Group->m_Direction;
  m_Spread = m_Group->m_DirRandom;
}

void ParticleVelocityLife::Render(const Vec2& origin, float scale) {
  if (m_Group == nullptr) return;
  const Vec2 source = Source(), cursor = GetCursorPos();
  // Ctrl goes before Shift when both are held. With neither, the direction follows the cursor
  // without any button, so merely moving the mouse edits the group.
  if (input::IsCtrlDown()) {
    m_Spread = math::AngleDifference(m_Direction, Vec2::AngleTo(source, cursor));
  } else if (input::IsShiftDown()) {
    // The distance is the velocity: from (0.2, 0.3) to (0.5, 0.7) it is 0.5.
    m_Velocity = (cursor - source).Length();
  } else {
    m_Direction = Vec2::AngleTo(source, cursor);
  }
  // The brush's copies lead: another change to these three fields lasts only until the next
  // Render.
  m_Group->m_Direction = m_Direction;
  m_Group->m_DirRandom = m_Spread;
  m_Group->m_InitialForce = m_Velocity;
  DrawGroup(origin, scale);
}

bool ParticleVelocityLife::OnKey(int32_t key) {
  if (m_Group == nullptr || HasTextFocus()) return false;
  // The keys take the group's values, which are those of the last Render.
  if (key == '1') KeyFloat("Direction", m_Group->m_Direction);
  else if (key == '2') KeyFloat("DirRandom", m_Group->m_DirRandom);
  else if (key == '3') KeyFloat("InitialForce", m_Group->m_InitialForce);
  else return false;
  return true;
}

// ---- 3: gravity ----

ParticleGravityBrush::ParticleGravityBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group)
    : ParticleBrush(owner, group) {
  m_HelpText = kHelp;
  if (!NeedGroup()) return;
  // These describe the group's gravity only until the first Render, which takes both from the
  // cursor.
  m_Angle = Vec2::ToAngle(m_Group->m_GravityVector);
  m_Strength = m_Group->m_GravityVector.Length();
}

void ParticleGravityBrush::Render(const Vec2& origin, float scale) {
  if (m_Group == nullptr) return;
  const Vec2 source = Source(), cursor = GetCursorPos();
  // Gravity follows the cursor without any button or modifier. An offset of (0.3, 0.4) from the
  // source gives a strength of 0.5, and a cursor right on the source gives 0.
  m_Angle = Vec2::AngleTo(source, cursor);
  m_Strength = (cursor - source).Length();
  m_Group->m_GravityVector = Vec2::FromAngle(m_Angle) * m_Strength;
  DrawGroup(origin, scale);
  dd::Manager::Instance().AddLine2D(source, source + m_Group->m_GravityVector, 0xFFFFFFFFu, false);
}

bool ParticleGravityBrush::OnKey(int32_t key) {
  if (m_Group == nullptr || HasTextFocus() || key != '1') return false;
  KeyVec2("Gravity", m_Group->m_GravityVector);
  return true;
}

// ---- 4: recorded path ----

ParticleAutoBrush::ParticleAutoBrush(editor::EditorMain* owner, ParticleCutsceneGroup* group)
    : ParticleBrush(owner, group) {
  m_HelpText = kHelp;
}

void ParticleAutoBrush::OnLeftPress() {
  ParticleEditor* e = Editor();
  if (m_Group == nullptr || e == nullptr) return;
  const double now = util::FrameTimer::Instance().m_TotalTime;
  // The first call only notes the time and the editor's frame and lays no key. Starting at frame
  // 10, the first key therefore lands on frame 11.
  if (!m_Recording) {
    m_Recording = true;
    m_LastTime = now;
    m_LastFrame = e->GetFrame();
    return;
  }
  // The gap counts from the last key. With a call every 0.01 seconds, those at 0.01, 0.02 and 0.03
  // are passed over and the one at 0.04 lays a key.
  if (now - m_LastTime <= kKeyGap) return;
  // Each key moves on by exactly one frame, however long the gap was, so a recording fills
  // consecutive frames. The editor's own frame is not moved here.
  ++m_LastFrame;
  m_LastTime = now;
  m_Group->GetTimeline().SetVec2Key("Pos", m_LastFrame, m_Group->m_EmitterPosition);
}

// Once the flag is cleared, the next OnLeftPress starts again from the frame the editor shows
// then.
void ParticleAutoBrush::OnLeftClick() {
  ParticleBrush::OnLeftClick();
  m_Recording = false;
}

void ParticleAutoBrush::Render(const Vec2& origin, float scale) {
  if (m_Group == nullptr) return;
  // The emitter follows the cursor only during a recording; this is the position that OnLeftPress
  // keys.
  if (m_Recording) m_Group->SetEmitterPosition(GetCursorPos());
  DrawGroup(origin, scale);
}

// ---- F: the track filter ----

ParticleVisSettingBrush::ParticleVisSettingBrush(editor::EditorMain* owner) : ParticleBrush(owner, nullptr) {
  m_HelpText = kHelp;
  ParticleEditor* e = Editor();
  if (m_Group == nullptr || e == nullptr) return;
  BrushPanel* p = BuildPanel("__PARTICLE_VIS_SETTINGS");
  // The filter text is parsed so that each box starts out in the state the timeline already uses.
  util::NameList filter;
  filter.Parse(e->GetTimeline().m_Filter);
  CutsceneTimeline& tracks = m_Group->GetTimeline();
  for (uint32_t i = 0; i < tracks.GetTrackCount(); ++i) {
    const std::string& name = tracks.GetTrackAt(i)->GetName();
    // Rows are counted from 1, which leaves row 0 empty. The bare track name goes to the box,
    // because OnBox looks it up by that name; the label takes a suffix.
    const auto row = static_cast<int32_t>(i) + 1;
    p->AddLabel(name + "LBL", name, p->CellPosition(0, row), p->SpanSize(2, 1));
    p->AddCheckBox(name, p->CellPosition(2, row), Handler(this, &ParticleVisSettingBrush::OnBox), filter.Contains(name));
  }
  ShowPanel();
}

// Builds the whole filter anew from all boxes, whichever was clicked. With Pos and Size checked it
// becomes "Pos, Size, ", separator at the end included. The names come from the group's timeline,
// but the filter belongs to the editor's.
void ParticleVisSettingBrush::OnBox(int32_t, ui::UIWidget*) {
  ParticleEditor* e = Editor();
  if (m_Group == nullptr || e == nullptr) return;
  std::string filter;
  CutsceneTimeline& tracks = m_Group->GetTimeline();
  for (uint32_t i = 0; i < tracks.GetTrackCount(); ++i) {
    const std::string& name = tracks.GetTrackAt(i)->GetName();
    if (IsChecked(PanelWidget(name))) filter += name + ", ";
  }
  e->GetTimeline().m_Filter = filter;
}

}  // namespace cutscene
