/*
 * Edits the groups of a particle system on a timeline with one row for each group, and opens the
 * brushes that shape them. Input goes to EditorMain first and then to the timeline, whose mouse
 * handling rests while a brush is active. A frame change comes back through FrameChanged, which
 * moves the system's time and then tells the brush. m_Current ties the parts together: brushes
 * take it as their group when they are made, Tick selects its row, and deleting acts on it. Rows
 * and brushes hold pointers to groups, so they must go or be rebuilt when groups do.
 */
#include "engine/editor/part_cutscene_editor.h"

#include <cstdio>

#include "engine/editor/part_cutscene_brush.h"
#include "engine/editor/ui_cutscene_editor.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/math/color.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

// Shared by all editors and never set back here, so the number of a deleted group is not given out
// again during a run.
int32_t ParticleEditor::s_GroupCounter = 1;

namespace {

// RegisterBrush takes plain function pointers, hence these small functions. The null group makes a
// brush take the editor's current one.
editor::EditorBrush* MakeSourceBrush(editor::EditorMain* e) { return new ParticleSourceBrush(e, nullptr); }
editor::EditorBrush* MakeVelocityBrush(editor::EditorMain* e) { return new ParticleVelocityLife(e, nullptr); }
editor::EditorBrush* MakeGravityBrush(editor::EditorMain* e) { return new ParticleGravityBrush(e, nullptr); }
editor::EditorBrush* MakeAutoBrush(editor::EditorMain* e) { return new ParticleAutoBrush(e, nullptr); }
editor::EditorBrush* MakeColorBrush(editor::EditorMain* e) { return new ParticleColorBrush(e); }
editor::EditorBrush* MakeVisBrush(editor::EditorMain* e) { return new ParticleVisSettingBrush(e); }
editor::EditorMain* MakeEditor(ParticleSystem* system) { return new ParticleEditor(0, system); }

ParticleEditor* EditorOf(editor::EditorMain* owner) { return dynamic_cast<ParticleEditor*>(owner); }

// The first effect picture, looked up once a run.
const std::string& DefaultTexture() {
  // If no picture matches at the first call, the name is empty and stays so for the run.
  static const std::string name = [] {
    const std::vector<std::string> names = vfs::VFS::Instance().ListNames("effects/*.png", false);
    return names.empty() ? std::string() : names.front();
  }();
  return name;
}

}  // namespace

ParticleEditor::ParticleEditor(int32_t /*owner*/, ParticleSystem* system)
    : EntryGameHolder(system), EditorPlugin(&m_EntryGame), m_Timeline(this) {
  m_HelpText = kHelp;
  m_HelpCopy = kHelp;
  // A held button is no new press: a repeat would ask again to delete.
  m_RepeatPressWhileHeld = false;
  // These digits open brushes; inside a brush's OnKey the same digits lay keys.
  RegisterBrush("SourceEmitter", '1', &MakeSourceBrush);
  RegisterBrush("VelocityLife", '2', &MakeVelocityBrush);
  RegisterBrush("ParticleGravityBrush", '3', &MakeGravityBrush);
  RegisterBrush("ParticleAutoBrush", '4', &MakeAutoBrush);
  RegisterBrush("ParticleColorBrush", '5', &MakeColorBrush);
  RegisterBrush("CutsceneSettings", 'F', &MakeVisBrush);
  BindSystem(system);
}

ParticleEditor::~ParticleEditor() {
  // The brushes point at groups and panels: they go before the rest.
  SetBrush(nullptr);
  // An open delete question would answer into this editor once it is gone.
  if (m_Asking) gameflow::UIPopupManager::Instance().HidePopup("Yesno", 0, 0, true);
  // The timeline is a member and still exists here; it is destroyed only after this body ends.
  OnClose();
}

void ParticleEditor::BindSystem(ParticleSystem* system) {
  m_System = system;
  m_Timeline.SetFrameCallback(&ParticleEditor::FrameChanged, this);
  // A second call (after a load) shows the groups afresh.
  if (m_Timeline.GetRowCount() > 0) m_Timeline.Clear();
  // The old pointer may belong to a group that a load has replaced, so it is dropped before the
  // first group of the system is taken.
  m_Current = nullptr;
  if (m_System == nullptr) return;
  for (ParticleCutsceneGroup* group : m_System->GetGroups()) m_Timeline.AddRow(group->m_Name, &group->GetTimeline(), group);
  if (!m_System->GetGroups().empty()) m_Current = m_System->GetGroups().front();
}

// The system stays bound, but its groups have no rows until BindSystem is called again.
void ParticleEditor::Reset() {
  m_Timeline.Clear();
  m_Current = nullptr;
  SetBrush(nullptr);
}

// Static, because the timeline calls it through a plain pointer; self is the editor handed over in
// BindSystem. The time must be set before the brush is told, since ParticleSourceBrush reads the
// group's values again in that call.
void ParticleEditor::FrameChanged(int32_t frame, void* self) {
  auto* editor = static_cast<ParticleEditor*>(self);
  if (editor->m_System != nullptr) editor->m_System->SetTime(static_cast<float>(frame) * ParticleSystem::FrameTime());
  if (editor->m_Brush != nullptr) editor->m_Brush->OnFrameChanged(frame);
}

void ParticleEditor::NewGroup() {
  if (m_System == nullptr) return;
  auto* group = new ParticleCutsceneGroup(m_System);
  m_Current = group;
  // From here on the system has the group, and DeleteCurrent removes it through the system too.
  m_System->AddGroup(group);
  group->ResizePool(100);
  group->SetTexture(DefaultTexture());
  // Room enough for any counter: 6 letters, at most 11 characters for a 32-bit number and the
  // closing zero make 18.
  char name[32];
  std::snprintf(name, sizeof name, "GROUP_%i", static_cast<int>(s_GroupCounter++));
  group->m_Name = name;
  // The name must be set by now: the row is made with it, and Tick looks the row up by it.
  m_Timeline.AddRow(group->m_Name, &group->GetTimeline(), group);
  m_Timeline.Select(m_Timeline.GetRowCount() - 1);
}

// Clearing the flag keeps the destructor from hiding a question that has already been answered.
void ParticleEditor::KeepCurrent(int32_t, ui::UIWidget*) { m_Asking = false; }

void ParticleEditor::DeleteCurrent(int32_t, ui::UIWidget*) {
  m_Asking = false;
  if (m_Current == nullptr || m_System == nullptr) return;
  // The row and any drag go first, because they refer to the timeline inside the group that
  // DeleteGroup removes. Clearing m_Current afterwards keeps Tick and Render from touching it.
  m_Timeline.RemoveRow(&m_Current->GetTimeline());
  m_Timeline.ResetDrags();
  m_System->DeleteGroup(m_Current);
  m_Current = nullptr;
}

// ---- input ----

bool ParticleEditor::OnKeyDown(int32_t key) {
  // Noted before the base call, which can change m_Brush.
  const bool hadBrush = m_Brush != nullptr;
  const bool used = EditorMain::OnKeyDown(key);
  // Undo and redo reload the cutscene; the same press must not also reach the timeline.
  if (used && !hadBrush && input::IsCtrlDown() && (key == 'Z' || key == 'X')) return true;
  // m_Brush is read again, so a key that has just opened a brush does nothing more here. Ctrl is
  // left out so that Ctrl+N adds no group.
  if (m_Brush == nullptr && !input::IsCtrlDown()) {
    if (key == 'M') {
      uint32_t count = 0, bytes = 0, compressed = 0, full = 0, palettized = 0;
      res::ResMan::Instance().GetTexMemory(&count, &bytes, &compressed, &full, &palettized, true);
    } else if (key == 'N') {
      NewGroup();
    }
  }
  // Unlike the mouse events, key presses reach the timeline even during a brush, but with its keys
  // switched off. The switch must be set before the call.
  m_Timeline.SetKeysDisabled(m_Brush != nullptr);
  m_Timeline.OnKeyDown(key);
  return used;
}

void ParticleEditor::OnKeyHeld(int32_t key) {
  EditorMain::OnKeyHeld(key);
  if (m_Brush == nullptr) m_Timeline.OnKeyHeld(key);
}

void ParticleEditor::OnMouseMove(const Vec2& previous, const Vec2& position) {
  EditorMain::OnMouseMove(previous, position);
  if (m_Brush == nullptr) m_Timeline.OnMouseMove(position);
}

void ParticleEditor::OnMouseHeld(int32_t button, const Vec2& position) {
  EditorMain::OnMouseHeld(button, position);
  // The button is not passed on, so the timeline cannot tell which one is dragging.
  if (m_Brush == nullptr) m_Timeline.OnMouseDrag(position);
}

void ParticleEditor::OnMousePress(int32_t button, const Vec2& position) {
  EditorMain::OnMousePress(button, position);
  if (m_Brush != nullptr || m_System == nullptr) return;
  // The panel is asked first, so a click on it never picks a group lying beneath.
  if (m_Timeline.IsPointOverPanel(position)) {
    m_Timeline.OnMousePress(button, position);
    return;
  }
  // The origin is added before scaling: position (0.5, 0.5) with origin (0.1, 0) and scale 2 gives
  // (1.2, 1).
  ParticleCutsceneGroup* group = m_System->GroupAt((position + GetRenderOrigin()) * GetRenderScale());
  if (group == nullptr) return;
  // Any button picks the group, and a click on empty space keeps the old choice. It is set before
  // the question because DeleteCurrent deletes whatever m_Current is when the answer comes.
  m_Current = group;
  if (button == 1) {
    m_Asking = UICutsceneEditor::AskYesNo(kDeleteQuestion, Handler(this, &ParticleEditor::DeleteCurrent),
                                          Handler(this, &ParticleEditor::KeepCurrent));
  }
}

bool ParticleEditor::OnMouseRelease(int32_t button, const Vec2& position) {
  const bool used = EditorMain::OnMouseRelease(button, position);
  if (m_Brush != nullptr) return used;
  // Without a brush the timeline's answer is returned in place of the base's.
  return m_Timeline.OnMouseRelease(position);
}

void ParticleEditor::OnMouseWheel(int32_t steps, const Vec2& position) {
  EditorMain::OnMouseWheel(steps, position);
  if (m_Brush == nullptr) m_Timeline.OnMouseWheel(steps, position);
}

// ---- the frame ----

void ParticleEditor::Tick(float dt) {
  EditorMain::Tick(dt);
  m_Timeline.Tick(dt);
  if (m_Current != nullptr) {
    // The selection is set again every frame from m_Current, and the row is found by name, so a
    // group's name and its row's must agree.
    m_Timeline.SelectByName(m_Current->m_Name);
  } else {
    m_Timeline.Select(-1);
  }
}

void ParticleEditor::Render(const Vec2& origin, float scale) {
  EditorMain::Render(origin, scale);
  m_Timeline.Render();
  if (m_Current != nullptr) m_Current->Render(origin, scale);
}

void ParticleEditor::Activate() {
  EditorMain::Activate();
  if (m_Timeline.GetPanel() != nullptr) m_Timeline.GetPanel()->Show();
}

void ParticleEditor::OnClose() {
  // The order of the tests matters: the manager may be gone at shutdown, and the panel is only
  // hidden while the manager still knows it.
  if (m_Timeline.GetPanel() != nullptr && ui::UIManager::IsAlive() &&
      ui::UIManager::Instance().IsPanel(m_Timeline.GetPanel()))
    m_Timeline.GetPanel()->Hide();
}

// ---- 5: colour keys ----

ParticleColorBrush::ParticleColorBrush(editor::EditorMain* owner) : ColorPickerBrush(owner) {
  m_HelpText = kHelp;
  // This class does not derive from ParticleBrush, so it fetches the group itself and repeats the
  // tests for group and text focus in OnKey.
  if (ParticleEditor* e = EditorOf(owner)) m_Group = e->GetCurrentGroup();
}

// Keeps two forms of the same colour in step; the keys are laid from the four floats.
void ParticleColorBrush::OnColorChanged(float r, float g, float b, float a) {
  m_Colour = math::Vec4(r, g, b, a);
  m_ColourARGB = math::ColorToARGB(r, g, b, a);
}

void ParticleColorBrush::OnColorChosen(float r, float g, float b, float a) { OnColorChanged(r, g, b, a); }

bool ParticleColorBrush::OnKey(int32_t key) {
  static const char* const kTracks[] = {"ColorStart", "ColorMid", "ColorEnd"};
  ParticleEditor* e = EditorOf(m_Owner);
  // The range test also guards the table below: '1' to '3' become 0 to 2, so '2' keys "ColorMid".
  if (m_Group == nullptr || e == nullptr || key < '1' || key > '3') return false;
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText() != nullptr) return false;
  m_Group->GetTimeline().SetVec4Key(kTracks[key - '1'], e->GetFrame(), m_Colour);
  // Applies the group's current frame again, so that the new key takes effect without waiting for
  // a frame change.
  m_Group->Apply(m_Group->GetCurrentFrame());
  return true;
}

// ---- installation ----

void InstallParticleCutsceneEditor() { ParticleSystem::SetEditorFactory(&MakeEditor); }

}  // namespace cutscene
