/*
 * Hosts the editor of a single cutscene entry inside a game state. The console command
 * EditCutscene checks its arguments, has Open load the entry, and then fades to this state. While
 * an entry is open, the state passes it ticks, drawing and input. m_Entry is null when nothing is
 * being edited, so each of these handlers tests it first.
 */
#include "demos/bms/app/cutscene_edit_state.h"

// Developer builds only: the release game has no way into these editors.
#ifdef KL3_DEVELOPER_BUILD

#include "engine/cutscene/vfx_entry.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/script/lua_state.h"
#include "engine/util/logger.h"

namespace {

// Both drawing hooks share this origin and a scale of 1, and mouse positions are passed on
// unconverted; changing one alone would part the picture from the pointer.
const math::Vec2 kOrigin(0.0f, 0.0f);

int ConsoleEditCutscene(LuaPlus::LuaState* state) {
  const LuaPlus::LuaStackSlot kind = state->Stack(1);
  const LuaPlus::LuaStackSlot file = state->Stack(2);
  if (!kind.IsString() || !file.IsString()) return 0;
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* editing = dynamic_cast<KL3CutsceneEditState*>(flow.FindState(KL3CutsceneEditState::kName));
  if (!editing || !editing->Open(kind.GetString(), file.GetString())) return 0;
  // When the editor is already showing, the entry is swapped in place: a transition that ran
  // OnExit would close the entry just opened.
  if (flow.GetCurrentState() != editing) flow.GoToState("fade", KL3CutsceneEditState::kName, "", nullptr, nullptr);
  return 0;
}

}  // namespace

KL3CutsceneEditState::KL3CutsceneEditState(camera::AbstractCamera* camera) : UIState(camera, "", "", "") {}

KL3CutsceneEditState::~KL3CutsceneEditState() { Close(); }

void KL3CutsceneEditState::RegisterCommand(LuaPlus::LuaState* state) {
  if (state) state->GetGlobals().Register("EditCutscene", &ConsoleEditCutscene);
}

bool KL3CutsceneEditState::Open(const std::string& kind, const std::string& file) {
  if (!cutscene::IsEntryPath(file)) {
    KL3_LOG(MSG_ERROR, "Not an entry file to edit: ", file);
    return false;
  }
  // Built and loaded in a local, so that an unknown kind or a failed load leaves the entry being
  // edited untouched.
  std::unique_ptr<cutscene::VFXEntry> entry(cutscene::VFXEntry::GetFactory().Create(kind));
  if (!entry) {
    KL3_LOG(MSG_ERROR, "No cutscene entry kind ", kind);
    return false;
  }
  if (!entry->Load(file)) {
    KL3_LOG(MSG_ERROR, "The cutscene entry ", file, " did not load as ", kind);
    return false;
  }
  Close();
  m_Entry = std::move(entry);
  m_Entry->Start();
  m_Entry->ToggleEditor();
  KL3_LOG(MSG_COMMENT, "Editing the ", m_Entry->GetEntryType(), " entry ", file);
  return true;
}

// Can be called repeatedly: OnExit closes the entry, and the destructor then finds nothing left to
// do.
void KL3CutsceneEditState::Close() {
  if (!m_Entry) return;
  // ToggleEditor flips the state, so it is called only while editing; otherwise it would open the
  // editor on the way out.
  if (m_Entry->IsEditing()) m_Entry->ToggleEditor();
  m_Entry->Stop();
  m_Entry.reset();
}

bool KL3CutsceneEditState::OnExit() {
  Close();
  return UIState::OnExit();
}

bool KL3CutsceneEditState::Tick(float dt) {
  if (m_Entry) m_Entry->Tick(dt, false);
  return UIState::Tick(dt);
}

bool KL3CutsceneEditState::RenderBackHook() {
  if (m_Entry) m_Entry->Render(kOrigin, 1.0f);
  return true;
}

bool KL3CutsceneEditState::RenderFrontHook() {
  if (m_Entry) m_Entry->RenderEditor(kOrigin, 1.0f);
  return true;
}

void KL3CutsceneEditState::KeyDown(const input::KeyState& key) {
  if (m_Entry) m_Entry->OnKeyDown(key.m_Code);
}

void KL3CutsceneEditState::KeyHeld(const input::KeyState& key) {
  if (m_Entry) m_Entry->OnKeyHeld(key.m_Code);
}

void KL3CutsceneEditState::MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Entry) m_Entry->OnMousePress(button.m_Index, mouse.m_Position);
}

void KL3CutsceneEditState::MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (m_Entry) m_Entry->OnMouseRelease(button.m_Index, mouse.m_Position);
}

void KL3CutsceneEditState::MouseButtonDown(const input::ButtonState& /*button*/, const input::MouseInfo& mouse) {
  // The second argument is the movement since the previous position: from (100, 50) to (104, 47)
  // it is (4, -3).
  if (m_Entry) m_Entry->OnMouseDrag(mouse.m_Position, mouse.m_Position - mouse.m_PreviousPosition);
}

void KL3CutsceneEditState::MouseWheel(int32_t direction, const input::MouseInfo& mouse) {
  if (m_Entry) m_Entry->OnMouseWheel(mouse.m_Position, static_cast<float>(direction));
}

void KL3CutsceneEditState::MouseMove(const math::Vec2& /*from*/, const math::Vec2& to) {
  if (m_Entry) m_Entry->OnMouseMove(to);
}

#endif  // KL3_DEVELOPER_BUILD
