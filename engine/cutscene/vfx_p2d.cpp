/*
 * Runs a particle system and the emitter that feeds it, or passes everything to an editor while
 * one is open. Opening the editor moves the system into it and drops the emitter, so m_System and
 * m_Emitter are null until CloseEditor brings both back or builds new ones. GetSystem hides that
 * move from SaveState and Clone, while Tick, Render and the input methods test m_Editor first. The
 * emitter keeps a plain pointer to the system, which has to be set again whenever the system is
 * replaced.
 */
#include "engine/cutscene/vfx_p2d.h"

#include "engine/editor/base/editor_main.h"
#include "engine/render/font_manager.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace helper = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr int32_t kKeyE = 69;
constexpr float kBurstInterval = 2.0f;
constexpr float kContinuousInterval = 0.01f;
const char* const kKindNames[] = {"follow", "burst", "continuous"};

// Particle pictures come from data: they must stay inside the content.
bool HasOnlyContentImages(LuaPlus::LuaState* state) {
  bool clean = true;
  // The walk goes on after a refusal, so each refused name in the table is logged.
  helper::ForEachEntryTable(helper::GetGlobalTable(state, "Part2D"), [&](const LuaPlus::LuaObject& entry) {
    const std::string image = helper::GetTableString(entry, "Image", std::string());
    if (image.empty() || IsEntryPath(image)) return;
    KL3_LOG(MSG_BADDATA, "Refused particle image name ", image);
    clean = false;
  });
  return clean;
}

}  // namespace

const char* P2DEmitterKindName(int32_t kind) {
  // The bound check keeps Unknown (4) out of the three-name array. Saved as "unknown", it parses
  // back to Unknown because no listed name matches.
  return kind >= 0 && kind <= eP2DEmitterKind::Continuous ? kKindNames[kind] : "unknown";
}

int32_t ParseP2DEmitterKind(const std::string& name) {
  for (int32_t kind = 0; kind <= eP2DEmitterKind::Continuous; ++kind) {
    if (util::EqualsIgnoreCase(name, kKindNames[kind])) return kind;
  }
  return eP2DEmitterKind::Unknown;
}

VFXP2D::EditorFactory VFXP2D::s_EditorFactory = nullptr;

VFXEntry* VFXP2D::Create() { return new VFXP2D(); }

VFXP2D::VFXP2D() : m_System(std::make_unique<part2d::Part2D>()) { MakeEmitter(); }

// The open editor holds the system: it comes back here to be deleted.
VFXP2D::~VFXP2D() { CloseEditor(); }

// A cast across to a second base class: null with no editor open, and null for an editor that does
// not implement the link.
P2DEditorLink* VFXP2D::EditorLink() const { return dynamic_cast<P2DEditorLink*>(m_Editor.get()); }

part2d::Part2D* VFXP2D::GetSystem() const {
  if (const P2DEditorLink* link = EditorLink()) return link->EditedSystem();
  return m_System.get();
}

void VFXP2D::ToggleEditor() {
  if (m_Editor) {
    CloseEditor();
    return;
  }
  if (s_EditorFactory == nullptr || !m_System) return;
  editor::EditorMain* made = s_EditorFactory(m_System.get());
  if (made == nullptr) return;
  m_Editor.reset(made);
  if (EditorLink() == nullptr) {
    // An editor that cannot hand the system back must not hold it.
    m_Editor.reset();
    return;
  }
  // From here the editor owns the system; keeping it here as well would delete it twice.
  static_cast<void>(m_System.release());
  m_Emitter.reset();
  m_Editor->Activate();
}

void VFXP2D::CloseEditor() {
  if (!m_Editor) return;
  if (P2DEditorLink* link = EditorLink()) {
    // Both are taken before the editor is destroyed below. Either may be null, and a new one is
    // then built once the editor is gone.
    m_System.reset(link->ReleaseSystem());
    m_Emitter.reset(link->ReleaseEmitter());
  }
  m_Editor->OnClose();
  m_Editor.reset();
  if (!m_System) m_System = std::make_unique<part2d::Part2D>();
  if (!m_Emitter) MakeEmitter();
  // An emitter that comes from the editor may still point at another system.
  m_Emitter->m_System = m_System.get();
}

// m_System has to be in place before this runs, since its address is copied.
void VFXP2D::MakeEmitter() {
  m_Emitter = std::make_unique<part2d::Part2DEmitter>();
  m_Emitter->m_FillMode = eP2DEmitterKind::Continuous;
  m_Emitter->m_Interval = kContinuousInterval;
  m_Emitter->m_System = m_System.get();
}

bool VFXP2D::Clear() {
  CloseEditor();
  // The emitter goes first because it points at the system replaced on the next line.
  m_Emitter.reset();
  m_System = std::make_unique<part2d::Part2D>();
  MakeEmitter();
  return true;
}

void VFXP2D::Tick(float dt, bool) {
  if (m_Editor) {
    m_Editor->Tick(dt);
    return;
  }
  if (!m_System) return;
  m_System->Update(dt);
  if (m_Emitter) {
    m_Emitter->Tick(dt);
    FontManager::Instance().Print(Vec2(0.7f, 0.05f), "E: Emitter type %s", P2DEmitterKindName(m_Emitter->m_FillMode));
  }
}

void VFXP2D::Render(const Vec2& offset, float scale) {
  if (m_Editor) {
    m_Editor->Render(offset, scale);
  } else if (m_System) {
    m_System->Render(offset, scale);
  }
}

void VFXP2D::OnMouseMove(const Vec2& position) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}

void VFXP2D::OnMouseRelease(int32_t button, const Vec2& position) {
  if (m_Editor) m_Editor->OnMouseRelease(button, position);
}

void VFXP2D::OnMousePress(int32_t button, const Vec2& position) {
  if (m_Editor) m_Editor->OnMousePress(button, position);
}

void VFXP2D::OnMouseDrag(const Vec2& position, const Vec2&) {
  if (m_Editor) m_Editor->OnMouseHeld(0, position);
}

void VFXP2D::OnMouseWheel(const Vec2& position, float delta) {
  if (m_Editor) m_Editor->OnMouseWheel(static_cast<int32_t>(delta), position);
}

void VFXP2D::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

bool VFXP2D::SaveState(script::WriteLua& writer) {
  part2d::Part2D* system = GetSystem();
  if (!system) return false;
  system->Write(writer);
  if (!m_Emitter) return true;
  writer.BeginTable("VFXP2DEmitter");
  writer.WriteString("Type", P2DEmitterKindName(m_Emitter->m_FillMode));
  writer.WriteFloat("GenTimeLim", m_Emitter->m_Interval);
  writer.WriteVec2("GenMin", m_Emitter->m_BoxMin);
  writer.WriteVec2("GenMax", m_Emitter->m_BoxMax);
  writer.EndTable(false);
  return true;
}

bool VFXP2D::LoadState(LuaPlus::LuaState* state) {
  // Both are null while the editor is open, so a load then fails without touching what is being
  // edited.
  if (!m_System || !m_Emitter) return false;
  // Checked before Read, so a file with a refused image changes nothing here, yet the call still
  // returns true.
  if (!HasOnlyContentImages(state)) return true;
  m_System->Read(state);
  const LuaPlus::LuaObject emitter = helper::GetGlobalTable(state, "VFXP2DEmitter");
  if (!emitter.IsBound() || !emitter.IsTable()) return true;
  m_Emitter->m_FillMode = ParseP2DEmitterKind(helper::GetTableString(emitter, "Type", "continuous"));
  m_Emitter->m_Interval = helper::GetTableFloat(emitter, "GenTimeLim", kBurstInterval);
  m_Emitter->m_BoxMin = helper::GetTableVec2(emitter, "GenMin", Vec2(0.0f, 0.0f));
  m_Emitter->m_BoxMax = helper::GetTableVec2(emitter, "GenMax", Vec2(0.0f, 0.0f));
  return true;
}

void VFXP2D::OnKeyDown(int32_t key) {
  if (m_Editor) {
    m_Editor->OnKeyDown(key);
    return;
  }
  if (key != kKeyE || !m_Emitter) return;
  switch (m_Emitter->m_FillMode) {
    case eP2DEmitterKind::Follow:
      m_Emitter->m_FillMode = eP2DEmitterKind::Burst;
      m_Emitter->m_Interval = kBurstInterval;
      break;
    case eP2DEmitterKind::Burst:
      m_Emitter->m_FillMode = eP2DEmitterKind::Continuous;
      m_Emitter->m_Interval = kContinuousInterval;
      break;
    case eP2DEmitterKind::Continuous:
      // Follow leaves m_Interval as it was. From a new emitter, E gives follow at 0.01 s, then
      // burst at 2 s, then continuous at 0.01 s.
      m_Emitter->m_FillMode = eP2DEmitterKind::Follow;
      break;
    default:
      break;
  }
}

void VFXP2D::Clone(VFXEntry* into) {
  auto* copy = dynamic_cast<VFXP2D*>(into);
  part2d::Part2D* system = GetSystem();
  // Copying into itself is refused because Clear would wipe the source before it is read.
  if (copy == nullptr || copy == this || !system) return;
  // Clear also closes the copy's editor if one is open, so its m_System and m_Emitter exist for
  // the lines below.
  copy->Clear();
  part2d::Part2D::CopyInto(*system, copy->m_System.get());
  if (m_Emitter) {
    copy->m_Emitter->m_Interval = m_Emitter->m_Interval;
    copy->m_Emitter->m_BoxMin = m_Emitter->m_BoxMin;
    copy->m_Emitter->m_BoxMax = m_Emitter->m_BoxMax;
  }
}

}  // namespace cutscene
