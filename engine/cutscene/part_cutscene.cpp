/*
 * Runs a list of particle groups as one cutscene entry: it keeps the clock, passes time and frames
 * on to the groups, stores them as a Lua table, and forwards input to an editor while one is open.
 * In normal play the groups count their own frames from the time they are given, while seeking and
 * rewinding impose a frame on them. The system owns its groups and an open editor may refer to
 * them, so the destructor and Clear deal with the editor before they delete any.
 */
#include "engine/cutscene/part_cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/editor/base/editor_main.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

// Thirty frames a second, the unit that key frames are counted in.
constexpr float kFrameTime = 0.033333335f;

}  // namespace

ParticleSystem::EditorFactory ParticleSystem::s_EditorFactory = nullptr;

VFXEntry* ParticleSystem::Create() { return new ParticleSystem(); }

float ParticleSystem::FrameTime() { return kFrameTime; }

ParticleSystem::ParticleSystem() {
  const GraphicsScreen& screen = Graphics::Screen();
  // A system that was never loaded saves this as its native size, so a render size that is not set
  // yet is replaced by 800 by 600 rather than written as zero.
  m_KeyNativeSize.m_Width = screen.m_Width > 0 ? static_cast<float>(screen.m_Width) : 800.0f;
  m_KeyNativeSize.m_Height = screen.m_Height > 0 ? static_cast<float>(screen.m_Height) : 600.0f;
}

ParticleSystem::~ParticleSystem() {
  // The editor closes while the groups still exist, so its OnClose can still reach them.
  CloseEditor();
  DeleteGroups();
}

void ParticleSystem::CloseEditor() {
  if (!m_Editor) return;
  m_Editor->OnClose();
  m_Editor.reset();
}

// Null when no editor is open, and also when the open one does not implement the link, so callers
// test the result.
ParticleEditorLink* ParticleSystem::EditorLink() const { return dynamic_cast<ParticleEditorLink*>(m_Editor.get()); }

// Opening rounds the time up to a frame: 0.05 s is 1.5 frames and opens on frame 2. Without an
// installed factory, or when it returns null, nothing opens.
void ParticleSystem::ToggleEditor() {
  if (m_Editor) {
    CloseEditor();
    SetTime(0.0f);
    return;
  }
  if (s_EditorFactory == nullptr) return;
  m_Editor.reset(s_EditorFactory(this));
  if (!m_Editor) return;
  m_Editor->Activate();
  // A time on a frame's own start stays on that frame despite float rounding.
  if (ParticleEditorLink* link = EditorLink()) link->MoveToFrame(static_cast<int32_t>(std::ceil(m_Time / kFrameTime - 1e-3f)));
}

void ParticleSystem::DeleteGroup(ParticleCutsceneGroup* group) {
  const auto it = std::find(m_Groups.begin(), m_Groups.end(), group);
  // A group that is not in this list is not owned here, so it is left alone instead of deleted.
  if (it == m_Groups.end()) return;
  m_Groups.erase(it);
  delete group;
}

ParticleCutsceneGroup* ParticleSystem::GroupAt(const math::Vec2& point) const {
  for (ParticleCutsceneGroup* group : m_Groups) {
    if (group->SourceHitTest(point)) return group;
  }
  return nullptr;
}

void ParticleSystem::OnMouseMove(const math::Vec2& position) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}

void ParticleSystem::OnMouseRelease(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMouseRelease(button, position);
}

void ParticleSystem::OnMousePress(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMousePress(button, position);
}

void ParticleSystem::OnMouseDrag(const math::Vec2& position, const math::Vec2&) {
  if (m_Editor) m_Editor->OnMouseHeld(0, position);
}

void ParticleSystem::OnMouseWheel(const math::Vec2& position, float delta) {
  // The cast drops the fraction, so a delta of 1.9 arrives as 1 and 0.5 as 0.
  if (m_Editor) m_Editor->OnMouseWheel(static_cast<int32_t>(delta), position);
}

void ParticleSystem::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

void ParticleSystem::DeleteGroups() {
  for (ParticleCutsceneGroup* group : m_Groups) delete group;
  m_Groups.clear();
}

// The editor lets go of the groups first, as its pointers would dangle after the delete. LoadState
// only appends, so this is what empties the list before another file replaces the content.
bool ParticleSystem::Clear() {
  if (ParticleEditorLink* link = EditorLink()) link->OnGroupsCleared();
  DeleteGroups();
  m_Time = 0.0f;
  m_Looping = true;
  m_Paused = true;
  return true;
}

// Pausing stops the clock and the timelines but not the particles: Update still runs, so live ones
// keep moving and new ones appear with the values applied last. With force the timelines advance
// even while paused.
void ParticleSystem::Tick(float dt, bool force) {
  if (force || !m_Paused) {
    m_Time += dt;
    for (ParticleCutsceneGroup* group : m_Groups) group->Advance(dt);
  }
  for (ParticleCutsceneGroup* group : m_Groups) group->Update(dt);
  if (m_Editor) m_Editor->Tick(dt);
}

void ParticleSystem::Render(const math::Vec2& offset, float scale) {
  // Rebuilt on each render as the largest count among the groups, so it is only as fresh as the
  // last Render and is 0 without groups.
  m_FrameCount = 0;
  for (ParticleCutsceneGroup* group : m_Groups) {
    group->Render(offset, scale);
    m_FrameCount = std::max(m_FrameCount, group->GetFrameCount());
  }
}

void ParticleSystem::RenderEditor(const math::Vec2& offset, float scale) {
  // Flag 1 asks each group to draw its source's outline too.
  for (ParticleCutsceneGroup* group : m_Groups) group->DebugDraw(offset, scale, 1u);
  if (m_Editor) m_Editor->Render(offset, scale);
}

bool ParticleSystem::SaveState(script::WriteLua& writer) {
  writer.BeginTable("ParticleCutscene");
  writer.BeginTable("Settings");
  writer.WriteInt("Looping", m_Looping ? 1 : 0);
  // The size the 2-float keys below are written for.
  writer.WriteUInt("NativeWidth", static_cast<uint32_t>(std::lround(m_KeyNativeSize.m_Width)));
  writer.WriteUInt("NativeHeight", static_cast<uint32_t>(std::lround(m_KeyNativeSize.m_Height)));
  writer.EndTable(true);
  writer.BeginTable("Particles");
  for (ParticleCutsceneGroup* group : m_Groups) group->Save(writer);
  writer.EndTable(true);
  writer.EndTable(false);
  return true;
}

bool ParticleSystem::LoadState(LuaPlus::LuaState* state) {
  const LuaPlus::LuaObject root = helper::GetGlobalTable(state, "ParticleCutscene");
  if (!root.IsBound() || !root.IsTable()) {
    KL3_LOG(MSG_BADDATA, "No ParticleCutscene table found");
    return false;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  // A file that names no native size counts as made for the present render size.
  m_NativeWidth = static_cast<int32_t>(screen.m_Width);
  m_NativeHeight = static_cast<int32_t>(screen.m_Height);
  const LuaPlus::LuaObject settings = helper::GetTableObject(root, "Settings");
  if (settings.IsBound() && settings.IsTable()) {
    // A Settings table without Looping turns looping off; with no Settings table at all the flag
    // keeps its value.
    m_Looping = helper::GetTableBool(settings, "Looping", false);
    m_NativeWidth = helper::GetTableInt(settings, "NativeWidth", m_NativeWidth);
    m_NativeHeight = helper::GetTableInt(settings, "NativeHeight", m_NativeHeight);
  }
  // The groups' 2-float keys are read for the shared native size; it is kept
  // so that saving turns them back with the same factor whatever loads later.
  m_KeyNativeSize = g_NativeSize;
  // Converting (1, 1) gives the bare x and y factors, which the groups divide by when they save.
  m_KeyScale = ConvertNativeVec2(math::Vec2(1.0f, 1.0f));
  helper::ForEachEntryTable(helper::GetTableObject(root, "Particles"), [this](const LuaPlus::LuaObject& entry) {
    auto* group = new ParticleCutsceneGroup(this);
    if (group->Load(entry)) {
      m_Groups.push_back(group);
    } else {
      delete group;
    }
  });
  if (ParticleEditorLink* link = EditorLink()) link->OnGroupsLoaded();
  return true;
}

void ParticleSystem::OnKeyDown(int32_t key) {
  if (m_Editor) {
    m_Editor->OnKeyDown(key);
    return;
  }
  OnPlaybackKey(key);
}

// Seeking rounds down: 0.05 s is 1.5 frames and shows frame 1. SetFrame also drops each group's
// leftover time, so all groups count on from the start of that frame.
void ParticleSystem::SetTime(float seconds) {
  m_Time = seconds;
  const auto frame = static_cast<int32_t>(seconds / kFrameTime);
  for (ParticleCutsceneGroup* group : m_Groups) group->SetFrame(frame);
}

// Puts the speed and the looping and skip flags back to their stored values. The time and the
// groups' frames stay; Rewind is what resets those.
void ParticleSystem::Start() {
  m_Speed = 1.0f;
  m_Looping = m_LoopedAsLoaded;
  m_CanSkip = m_CanSkipAsLoaded;
  m_Built = false;
}

void ParticleSystem::Rewind() {
  m_Time = 0.0f;
  // Apply sets the frame but, unlike SetFrame, leaves a group's leftover fraction of a frame in
  // place.
  ApplyFrame(0);
}

void ParticleSystem::ApplyFrame(int32_t frame) {
  for (ParticleCutsceneGroup* group : m_Groups) group->Apply(frame);
}

void ParticleSystem::Clone(VFXEntry* into) {
  auto* copy = dynamic_cast<ParticleSystem*>(into);
  // The self check matters because Clear would delete the very groups that are to be copied.
  if (copy == nullptr || copy == this) return;
  copy->Clear();
  copy->m_Looping = m_Looping;
  // The copied keys are already converted from file units, so the copy needs the same factor and
  // size to save them correctly.
  copy->m_KeyScale = m_KeyScale;
  copy->m_KeyNativeSize = m_KeyNativeSize;
  for (ParticleCutsceneGroup* group : m_Groups) copy->m_Groups.push_back(group->Clone(copy));
}

}  // namespace cutscene
