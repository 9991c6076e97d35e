/*
 * Wraps a snow simulation as a cutscene entry and reads and writes it as a Lua table. The entry
 * keeps the snow throughout, and an open editor is given a pointer to the entry, so Tick advances
 * both and Render still draws the snow, with the editor drawn apart in RenderEditor. Input goes to
 * the editor if there is one and is dropped otherwise. SaveState and LoadState must agree on the
 * table's keys.
 */
#include "engine/cutscene/vfx_snow_layer.h"

#include "engine/editor/base/editor_main.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace cutscene {

namespace helper = script::ScriptHelper;
using math::Vec2;

VFXSnowLayer::EditorFactory VFXSnowLayer::s_EditorFactory = nullptr;

VFXEntry* VFXSnowLayer::Create() { return new VFXSnowLayer(); }

VFXSnowLayer::VFXSnowLayer() : m_Snow(std::make_unique<vfx::VFXSnow>()) {}

// The editor was given a pointer to this entry, so it goes while m_Snow still exists.
VFXSnowLayer::~VFXSnowLayer() { m_Editor.reset(); }

void VFXSnowLayer::ToggleEditor() {
  if (m_Editor) {
    m_Editor->OnClose();
    m_Editor.reset();
    return;
  }
  if (s_EditorFactory == nullptr) return;
  // A factory that returns null leaves the entry not editing.
  m_Editor.reset(s_EditorFactory(this));
  if (m_Editor) m_Editor->Activate();
}

void VFXSnowLayer::RenderEditor(const Vec2& offset, float scale) {
  if (m_Editor) m_Editor->Render(offset, scale);
}

void VFXSnowLayer::OnMouseMove(const Vec2& position) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}
void VFXSnowLayer::OnMouseRelease(int32_t button, const Vec2& position) {
  if (m_Editor) m_Editor->OnMouseRelease(button, position);
}
void VFXSnowLayer::OnMousePress(int32_t button, const Vec2& position) {
  if (m_Editor) m_Editor->OnMousePress(button, position);
}
void VFXSnowLayer::OnMouseDrag(const Vec2& position, const Vec2&) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}
void VFXSnowLayer::OnMouseWheel(const Vec2& position, float delta) {
  if (m_Editor) m_Editor->OnMouseWheel(static_cast<int32_t>(delta), position);
}
void VFXSnowLayer::OnKeyDown(int32_t key) {
  if (m_Editor) m_Editor->OnKeyDown(key);
}
void VFXSnowLayer::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

bool VFXSnowLayer::Clear() {
  // Pointers taken from GetSnow before this call are dead after it.
  m_Snow = std::make_unique<vfx::VFXSnow>();
  return true;
}

void VFXSnowLayer::Tick(float dt, bool) {
  if (m_Snow) m_Snow->Tick(dt);
  if (m_Editor) m_Editor->Tick(dt);
}

void VFXSnowLayer::Render(const Vec2& offset, float scale) {
  if (m_Snow) m_Snow->Render(offset, scale);
}

bool VFXSnowLayer::SaveState(script::WriteLua& writer) {
  if (!m_Snow) return false;
  const vfx::VFXSnowWind& wind = m_Snow->m_Wind;
  writer.BeginTable("SnowVFX");
  writer.WriteFloat("Speed", m_Snow->m_Speed);
  writer.WriteInt("PreInit", m_Snow->m_Running ? 1 : 0);
  // Strength is folded into the direction: (1, 0) at 0.4 is written as WindDir (0.4, 0), with
  // WindBaseForce 0.2 beside it.
  writer.WriteVec2("WindDir", wind.m_BaseDirection * wind.m_BaseStrength);
  writer.WriteFloat("WindRand", wind.m_Spread);
  writer.WriteFloat("WindBaseForce", wind.m_BaseStrength * 0.5f);
  writer.BeginTable("Layers");
  for (const auto& part : m_Snow->m_Parts) {
    writer.BeginTable(nullptr);
    writer.WriteInt("Max", part->GetCapacity());
    writer.WriteString("Texture", part->m_ImageName);
    writer.WriteVec2("Distance", part->GetSizeRange());
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(false);
  return true;
}

bool VFXSnowLayer::LoadState(LuaPlus::LuaState* state) {
  const LuaPlus::LuaObject root = helper::GetGlobalTable(state, "SnowVFX");
  if (!root.IsBound() || !root.IsTable()) {
    KL3_LOG(MSG_BADDATA, "No SnowVFX table found");
    return true;
  }
  const float speed = helper::GetTableFloat(root, "Speed", 1.0f);
  const bool preInit = helper::GetTableBool(root, "PreInit", true);
  const Vec2 windDir = helper::GetTableVec2(root, "WindDir", Vec2(0.0f, 0.0f));
  const float windRand = helper::GetTableFloat(root, "WindRand", 0.0f);
  // Written for the editor's eyes only: the wind is rebuilt from WindDir.
  (void)helper::GetTableFloat(root, "WindBaseForce", 0.1f);
  const LuaPlus::LuaObject layers = helper::GetTableObject(root, "Layers");
  // The values read so far sit in locals, so a table without Layers leaves the snow as it was.
  if (!layers.IsBound() || !layers.IsTable()) return true;
  m_Snow->m_Running = preInit;
  helper::ForEachEntryTable(layers, [this](const LuaPlus::LuaObject& layer) {
    const std::string texture = helper::GetTableString(layer, "Texture", std::string());
    // An empty name is let through; a refused one drops its own layer and the walk goes on.
    if (!texture.empty() && !IsEntryPath(texture)) {
      KL3_LOG(MSG_BADDATA, "Refused snow texture name ", texture);
      return;
    }
    // AddPart adds to the layers already held, so a load meant to replace them needs Clear first.
    // The count from the file goes through BoundParticleCount before it is used.
    m_Snow->AddPart(texture, BoundParticleCount(helper::GetTableInt(layer, "Max", 100), "Snow layer count"),
                    helper::GetTableVec2(layer, "Distance", Vec2(0.5f, 1.0f)));
  });
  m_Snow->SetSpeed(speed);
  m_Snow->m_Wind.SetWind(windDir);
  m_Snow->m_Wind.m_Spread = windRand;
  // Set after SetWind so that no countdown from an earlier wind carries over.
  m_Snow->m_Wind.m_Timer.m_Remaining = -1.0f;
  return true;
}

}  // namespace cutscene
