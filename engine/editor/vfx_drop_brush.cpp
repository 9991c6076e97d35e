/*
 * Places drop effects in a background scene, using presets read from a Lua table. A preview
 * element lives in the scene while three clicks settle its start, its end, and then its frequency
 * and gravity. The brush owns the preview until the third click leaves it to the scene, after
 * which Cycle builds the next one from the same preset.
 */
#include "engine/editor/vfx_drop_brush.h"

#include <cmath>

#include "engine/background/bg_dropfx.h"
#include "engine/background/bg_scene.h"
#include "engine/editor/base/editor_main.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/part2d/vfx_drops.h"
#include "engine/render/font_manager.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"

namespace editor {

VFXDropBrush::VFXDropBrush(EditorMain* owner) : EditorBrush(owner) {
  // Null when there is no owner or its game is not a BGScene; Cycle then builds no preview.
  m_Scene = owner ? dynamic_cast<background::BGScene*>(owner->GetGame()) : nullptr;
  RefreshLabel();
}

// Only the unfinished preview goes; placed elements are no longer held by m_Preview.
VFXDropBrush::~VFXDropBrush() {
  if (m_Scene) DropPreview();
}

EditorBrush* VFXDropBrush::Create(EditorMain* owner) {
  auto* brush = new VFXDropBrush(owner);
  brush->LoadSet(kPresetFile);
  return brush;
}

void VFXDropBrush::LoadSet(const std::string& path) {
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (state && script::ScriptHelper::DoFile(state, path, false)) {
    const LuaPlus::LuaObject collection = state->GetGlobal("Collection");
    const int count = collection.IsTable() ? collection.GetCount() : 0;
    // Lua arrays count from 1. Entries that are not tables are skipped, so three entries with one
    // number among them give two presets.
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject entry = collection.GetByIndex(i);
      if (!entry.IsTable()) continue;
      auto drops = std::make_unique<vfx::VFXDrops>(nullptr);
      drops->Load(entry);
      m_Presets.push_back(std::move(drops));
    }
    Cycle(0);
  } else {
    KL3_LOG(MSG_ERROR, "Unable to load VFXDrop collection ", path, "!");
  }
  if (state) LuaPlus::LuaState::Destroy(state);
}

void VFXDropBrush::RefreshLabel() { m_HelpText = kStepLabels[m_Step >= 0 && m_Step < 3 ? m_Step : 0]; }

void VFXDropBrush::UpdatePreview() {
  if (!m_Preview) return;
  m_Preview->m_Drops.SetPath(m_From, m_To, m_Gravity, m_Frequency);
  m_Preview->UpdateExtent();
}

void VFXDropBrush::DropPreview() {
  if (!m_Preview) return;
  // Taken out of the scene first, so the scene does not keep a pointer to the deleted element.
  if (m_Scene) m_Scene->RemoveElement(m_Preview);
  delete m_Preview;
  m_Preview = nullptr;
}

void VFXDropBrush::Render(const math::Vec2& origin, float scale) {
  if (m_Preview) m_Preview->RenderDebug(origin, scale);
  if (!m_Owner || !m_Owner->m_ShowHelp) return;
  FontManager& fonts = FontManager::Instance();
  float y = 0.675f;
  fonts.Print(math::Vec2(0.02f, y),
              "Layer : %.1f. [Up/Down for single steps, PgUp/PgDown for steps of 10]. >0 is above the game board, ",
              static_cast<double>(m_Layer));
  if (m_Preview && !m_Preview->m_Drops.m_Name.empty()) {
    y = 0.7f;
    fonts.Print(math::Vec2(0.02f, y), "Name : %s", m_Preview->m_Drops.m_Name.c_str());
  }
  if (m_Step == 2) {
    // Follows the line above it: at 0.725 below a name, at 0.7 without one.
    fonts.Print(math::Vec2(0.02f, y + 0.025f), "Frequency: %5.2f\nGravity: %5.2f", static_cast<double>(m_Frequency),
                static_cast<double>(m_Gravity));
  }
}

void VFXDropBrush::OnMouseMove() {
  const math::Vec2 m = Mouse();
  if (m_Step == 0) {
    m_From = m;
    m_To = m + math::Vec2(0.0f, 0.1f);
  } else if (m_Step == 1) {
    m_To = m;
    // Shift keeps the path on the axis it moved along most.
    if (input::IsShiftDown()) {
      // From (0.2, 0.2) to (0.6, 0.3), x moved 0.4 and y 0.1, so the end becomes (0.6, 0.2). Equal
      // distances give a vertical path.
      if (std::fabs(m_To.y - m_From.y) < std::fabs(m_To.x - m_From.x)) m_To.y = m_From.y;
      else m_To.x = m_From.x;
    }
  } else if (m_Step == 2) {
    // The pointer's coordinates are the values: x = 0.5 means frequency 0.5, or 5 with Ctrl.
    m_Frequency = m.x * (input::IsCtrlDown() ? 10.0f : 1.0f);
    m_Gravity = m.y * (input::IsShiftDown() ? 10.0f : 1.0f);
    RefreshLabel();
  }
  UpdatePreview();
}

void VFXDropBrush::OnLeftClick() {
  UpdatePreview();
  if (m_Step < 2) {
    ++m_Step;
    RefreshLabel();
    return;
  }
  // The preview stays in the scene as a placed element.
  m_Preview = nullptr;
  Cycle(0);
}

bool VFXDropBrush::OnRightClick(const math::Vec2& position) {
  if (!m_Scene) return false;
  // The preview is taken out during the deletion, so it cannot be the element hit and leave
  // m_Preview dangling. It goes back only if it was in the scene.
  const bool held = m_Preview && m_Scene->RemoveElement(m_Preview);
  const bool deleted = m_Scene->DeleteElementAt(position);
  if (held) m_Scene->AddElement(m_Preview);
  return deleted;
}

bool VFXDropBrush::OnKey(int32_t key) {
  if (key == input::kKeyPageUp) LayerStep(10);
  else if (key == input::kKeyPageDown) LayerStep(-10);
  else return false;
  return true;
}

void VFXDropBrush::OnHorizontalStep(float steps) {
  // Only the sign counts: 3.0 still moves by one preset.
  if (steps != 0.0f) Cycle(steps > 0.0f ? 1 : -1);
}

void VFXDropBrush::LayerStep(int32_t steps) {
  if (!m_Preview) return;
  // Kept in the brush, so the next preview starts on the same layer.
  m_Layer += static_cast<float>(steps);
  m_Preview->m_Sort = m_Layer;
  // Added again so that the scene sorts it into place.
  if (m_Scene && m_Scene->RemoveElement(m_Preview)) m_Scene->AddElement(m_Preview);
}

// Replaces the preview and restarts at the first step; 0 keeps the preset. Selection wraps: with 3
// presets, +1 from 2 gives 0 and -1 from 0 gives 2.
void VFXDropBrush::Cycle(int32_t step) {
  if (m_Presets.empty() || !m_Scene) return;
  DropPreview();
  const int32_t count = static_cast<int32_t>(m_Presets.size());
  if (m_Selected == -1) m_Selected = 0;
  if (step > 0) m_Selected = (m_Selected + 1) % count;
  else if (step < 0) m_Selected = m_Selected <= 0 ? count - 1 : m_Selected - 1;
  if (m_Selected >= count) m_Selected = count - 1;
  m_Preview = new background::BGDropFX(m_Scene);
  m_Preview->m_Drops.CopyFrom(*m_Presets[static_cast<size_t>(m_Selected)]);
  // Set before AddElement, so the scene can sort the preview by it.
  m_Preview->m_Sort = m_Layer;
  m_Step = 0;
  m_From = Mouse();
  m_To = m_From + math::Vec2(0.0f, 0.1f);
  m_Frequency = m_Gravity = 1.0f;
  UpdatePreview();
  m_Scene->AddElement(m_Preview);
  RefreshLabel();
}

}  // namespace editor
