/*
 * Holds a stack of parallax layers, loads and saves it as a Lua table, and draws it in two passes
 * around the owner's own drawing. The planes read from the configuration script turn a layer's
 * distance into follow and zoom factors. Render stores the camera and zoom in that shared
 * configuration, where the projection functions find them. The layer list must be sorted by
 * falling distance before the back pass, which stops at the first layer that is not behind the
 * game plane. An open editor receives the input and freezes the layers' time.
 */
#include "engine/background/bgp_scene.h"

#include <algorithm>

#include "engine/background/bg_scene.h"
#include "engine/background/bgp_layer.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"

namespace background {

namespace sh = script::ScriptHelper;
using LuaPlus::LuaObject;
using math::Vec2;

// Shared by all scenes and set by the constructor, so the scene constructed last decides it; until
// then it is zero.
Vec2 BGPScene::s_ConstructionSize{0.0f, 0.0f};
BGPScene::EditorFactory BGPScene::s_EditorFactory = nullptr;
bool BGPScene::s_DeveloperBuild = false;

namespace {

void ReadPlane(const LuaObject& table, BGPPlane* plane) {
  // A plane the script leaves out keeps its present values, while a plane that is given but lacks
  // a field gets the default for it: distance 0 and scales of 1.
  if (!table.IsTable()) return;
  plane->m_Distance = sh::GetTableFloat(table, "Distance", 0.0f);
  plane->m_ScaleX = sh::GetTableFloat(table, "ScaleX", 1.0f);
  plane->m_ScaleY = sh::GetTableFloat(table, "ScaleY", 1.0f);
  plane->m_ScaleZoom = sh::GetTableFloat(table, "ScaleZoom", 1.0f);
}

// A list the file gives replaces the old one; entries that are no strings are skipped.
void ReadNames(const LuaObject& table, std::vector<std::string>* out) {
  if (!table.IsTable()) return;
  out->clear();
  const int count = table.GetCount();
  for (int i = 1; i <= count; ++i) {
    const LuaObject entry = table.RawGetByIndex(i);
    if (entry.IsString()) out->push_back(sh::ToString(entry, ""));
  }
}

BGPPlane Between(const BGPPlane& from, const BGPPlane& to, float t) {
  BGPPlane p;
  // Linear blend: from 1 to 0.2 at t = 0.25 gives 1 + 0.25 * (0.2 - 1) = 0.8. The distance of the
  // result stays 0.
  p.m_ScaleX = from.m_ScaleX + t * (to.m_ScaleX - from.m_ScaleX);
  p.m_ScaleY = from.m_ScaleY + t * (to.m_ScaleY - from.m_ScaleY);
  p.m_ScaleZoom = from.m_ScaleZoom + t * (to.m_ScaleZoom - from.m_ScaleZoom);
  return p;
}

}  // namespace

// ---- the configuration ----

BGPConfig& BGPConfig::Instance() {
  static BGPConfig s_Config;
  return s_Config;
}

BGPConfig::BGPConfig() { Reload(); }

void BGPConfig::Reload() {
  // The script runs in a Lua state of its own that is destroyed on every path out. If the script
  // fails, planes and lists stay as they were.
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, kFile)) {
    KL3_LOG(MSG_ERROR, "Unable to load Parallax script ", kFile, "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return;
  }
  {
    // Scoped: no handle may outlive its state.
    const LuaObject parallax = sh::GetGlobalTable(state, "Parallax");
    if (parallax.IsTable()) {
      ReadPlane(sh::GetTableObject(parallax, "FarPlane"), &m_FarPlane);
      ReadPlane(sh::GetTableObject(parallax, "GamePlane"), &m_GamePlane);
      ReadPlane(sh::GetTableObject(parallax, "NearPlane"), &m_NearPlane);
      // A wrong order of the planes is only reported; the values are used all the same.
      if (m_GamePlane.m_Distance < m_NearPlane.m_Distance) {
        KL3_LOG(MSG_ERROR, "Parallax editor : Near must be < Game Plane distance");
      }
      if (m_FarPlane.m_Distance < m_GamePlane.m_Distance) {
        KL3_LOG(MSG_ERROR, "Parallax editor : Far must be > Game Plane distance");
      }
    }
    const LuaObject editor = sh::GetGlobalTable(state, "Editor");
    if (editor.IsTable()) {
      ReadNames(sh::GetTableObject(editor, "SpriteSets"), &m_SpriteSets);
      ReadNames(sh::GetTableObject(editor, "ImageSets"), &m_ImageSets);
    }
  }
  LuaPlus::LuaState::Destroy(state);
}

BGPPlane BGPConfig::PlaneAt(float d) const {
  const BGPPlane &far = m_FarPlane, &game = m_GamePlane, &near = m_NearPlane;
  // Each branch divides only by a distance it has just found positive.
  if (d > far.m_Distance) return far;
  // With the game plane at 0 and the far plane at 100, a distance of 25 gives t = 0.25, a quarter
  // of the way to the far plane's values. A distance equal to the far plane's gives t = 1 and so
  // its values exactly.
  if (d > game.m_Distance) return Between(game, far, (d - game.m_Distance) / (far.m_Distance - game.m_Distance));
  if (d > near.m_Distance) return Between(near, game, (d - near.m_Distance) / (game.m_Distance - near.m_Distance));
  return near;
}

Vec2 BGPConfig::ProjectPosition(const Vec2& pos, float distance, bool apply) const {
  // A layer that does not take part in the projection stays fixed to the screen, whatever the
  // camera and zoom.
  if (!apply) return pos;
  const BGPPlane p = PlaneAt(distance);
  // The camera is weighted by the follow factor before the zoom: position 0.5, camera 2, factor
  // 0.1 and zoom 2 give (0.5 - 0.2) * 2 = 0.6.
  return Vec2((pos.x - m_Camera.x * p.m_ScaleX) * m_Zoom, (pos.y - m_Camera.y * p.m_ScaleY) * m_Zoom);
}

float BGPConfig::ProjectScale(float distance, bool apply) const {
  return apply ? m_Zoom * PlaneAt(distance).m_ScaleZoom : 1.0f;
}

Vec2 BGPConfig::ProjectSize(const Vec2& size, float distance, bool apply) const {
  return size * ProjectScale(distance, apply);
}

// ---- the scene ----

BGPScene::BGPScene() {
  m_Layers.reserve(100);
  s_ConstructionSize = RenderSize();
}

BGPScene::~BGPScene() {
  // The editor goes first, so that its OnClose still finds the layers it worked on.
  CloseEditor();
  Clear();
}

bool BGPScene::SaveFile(const std::string& path) {
  script::WriteLua writer;
  if (!writer.Open(path)) return false;
  writer.BeginTable("BGP");
  const bool saved = Save(writer);
  writer.EndTable(false);
  writer.Close();
  return saved;
}

bool BGPScene::Load(const std::string& path) {
  LuaPlus::LuaState* state = sh::CreateState(false);
  if (!state || !sh::DoFile(state, path)) {
    KL3_LOG(MSG_ERROR, "\t Error loading BGP file ", path);
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  bool loaded = false;
  {
    const LuaObject table = sh::GetGlobalTable(state, "BGP");
    if (table.IsTable()) {
      loaded = LoadData(table);
    } else {
      KL3_LOG(MSG_ERROR, "\t Error loading BGP file ", path, ". Cannot find ", "BGP");
    }
  }
  // The block above has ended by now, so its table handles are released before their state goes.
  LuaPlus::LuaState::Destroy(state);
  return loaded;
}

bool BGPScene::Clear() {
  // The selection is a plain pointer into the list and would dangle once the layers are deleted.
  m_Selected = nullptr;
  m_Layers.clear();
  return true;
}

void BGPScene::Render(const Vec2& camera, float zoom, bool backPass) {
  BGPConfig& config = BGPConfig::Instance();
  // The projection functions read these two from the configuration, not from arguments. With
  // several scenes the one rendered last sets them for all; the scene's own copies are what
  // GetCamera and GetZoom return.
  config.m_Camera = m_Camera = camera;
  config.m_Zoom = m_Zoom = zoom;
  // By index: a layer may be added while the list is drawn.
  for (size_t i = 0; i < m_Layers.size(); ++i) {
    BGPLayer* layer = m_Layers[i].get();
    const bool behind = layer->m_Distance > 0.0f;
    // Relies on the order made by SortLayers. With distances 50, 10, 0 and -5 the back pass draws
    // the first two and stops at 0; the front pass skips those two and draws the rest. In an
    // unsorted list a far layer standing after a near one would be missed.
    if (backPass && !behind) break;
    if (!backPass && behind) continue;
    if (layer->IsVisible(camera, zoom)) layer->Render(camera, zoom);
  }
}

void BGPScene::RenderEditor(const Vec2& camera, float zoom) {
  if (m_Editor) m_Editor->Render(camera, zoom);
}

void BGPScene::Tick(float dt) {
  if (m_Editor) {
    m_Editor->Tick(dt);
    // The editor may just have changed a distance or added a layer, so the order is restored
    // before anything is drawn.
    SortLayers();
    // A step of 0 still lets every layer work out its projection, so edits show at once.
    dt = 0.0f;
  }
  for (size_t i = 0; i < m_Layers.size(); ++i) m_Layers[i]->Tick(dt);
}

bool BGPScene::Save(script::WriteLua& writer) const {
  // Layers are stored in the current render size's units.
  writer.BeginTable("Info");
  writer.WriteInt("OrigWidth", 0);
  writer.WriteInt("OrigHeight", 0);
  writer.EndTable(true);
  writer.BeginTable("Layers");
  for (const auto& layer : m_Layers) {
    writer.BeginTable(nullptr);
    layer->Save(writer);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  return true;
}

bool BGPScene::LoadData(const LuaObject& table) {
  const LuaObject info = sh::GetTableObject(table, "Info");
  if (info.IsTable()) {
    // Read before the layers, so that FromOrigSize and FromOrigPos know the file's render size by
    // the time a layer's Load runs. Without an Info table the previous values stay.
    m_OrigWidth = sh::GetTableInt(info, "OrigWidth", 0);
    m_OrigHeight = sh::GetTableInt(info, "OrigHeight", 0);
  }
  const LuaObject layers = sh::GetTableObject(table, "Layers");
  if (layers.IsTable()) {
    for (int n = 1; n <= layers.GetCount(); ++n) {
      const LuaObject entry = layers.RawGetByIndex(n);
      if (!entry.IsTable()) continue;
      std::unique_ptr<BGPLayer> layer(BGPLayer::CreateFromName(sh::GetTableString(entry, "Type", ""), this));
      // One bad entry does not spoil the file: an unknown type or a failed load drops just that
      // layer, and the smart pointer deletes it.
      if (!layer || !layer->Load(entry)) continue;
      // Gives the layer a first projection without moving its animation on.
      layer->Tick(0.0f);
      // Ownership passes to the list here; the smart pointer must let go, or the layer would be
      // deleted twice.
      AddLayer(layer.release());
    }
  }
  SortLayers();
  return true;
}

void BGPScene::ReloadImages() {
  for (const auto& layer : m_Layers) layer->ReloadImages();
}

void BGPScene::RestoreImages() {
  for (const auto& layer : m_Layers) layer->RestoreImages();
}

// ---- input and the editor ----

bool BGPScene::OnMouseMove(int32_t /*button*/, const Vec2& point) {
  if (!m_Editor) return false;
  m_Editor->OnPointerMoved(point);
  return true;
}

bool BGPScene::OnMousePress(int32_t button, const Vec2& point) {
  if (!m_Editor) return false;
  m_Editor->OnMousePress(button, point);
  return true;
}

bool BGPScene::OnMouseRelease(int32_t button, const Vec2& point) {
  // Moves and presses always count as used while the editor is open, but for a release the editor
  // decides.
  return m_Editor ? m_Editor->OnMouseRelease(button, point) : false;
}

void BGPScene::OnMouseDrag(int32_t button, const Vec2& point) {
  if (m_Editor) m_Editor->OnMouseHeld(button, point);
}

void BGPScene::OnMouseWheel(int32_t steps, const Vec2& point) {
  if (m_Editor) m_Editor->OnMouseWheel(steps, point);
}

bool BGPScene::OnKeyDown(int32_t key) {
  // This key is not passed on to the editor, open or not. Outside developer builds it is reported
  // as unused, so that the caller may use it otherwise; in developer builds it counts as used even
  // when no factory is registered.
  if (key == m_EditorKey) {
    // Players must not edit and save scene files: only developer builds open it.
    if (!s_DeveloperBuild) return false;
    if (m_Editor) {
      CloseEditor();
    } else if (s_EditorFactory) {
      m_Editor.reset(s_EditorFactory(this));
      // The editor is activated only after m_Editor holds it, so GetEditor already answers with it
      // during activation.
      if (m_Editor) m_Editor->Activate();
    }
    return true;
  }
  return m_Editor ? m_Editor->OnKeyDown(key) : false;
}

void BGPScene::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

void BGPScene::CloseEditor() {
  if (!m_Editor) return;
  // OnClose runs while the editor is still owned by the scene and the selection is still set; both
  // are dropped afterwards.
  m_Editor->OnClose();
  m_Editor.reset();
  m_Selected = nullptr;
}

// ---- layers ----

BGPLayer* BGPScene::GetLayer(int32_t index) const {
  if (index < 0 || index >= GetLayerCount()) return nullptr;
  return m_Layers[static_cast<size_t>(index)].get();
}

int32_t BGPScene::IndexOfLayer(const BGPLayer* layer) const {
  for (size_t i = 0; i < m_Layers.size(); ++i) {
    if (m_Layers[i].get() == layer) return static_cast<int32_t>(i);
  }
  return -1;
}

void BGPScene::AddLayer(BGPLayer* layer) {
  // A layer listed twice would have two owners and be deleted twice. New layers go to the end, so
  // callers have to run SortLayers when the distance calls for another place.
  if (!layer || IndexOfLayer(layer) >= 0) return;
  m_Layers.emplace_back(layer);
}

bool BGPScene::RemoveLayer(BGPLayer* layer, bool destroy) {
  if (!layer) return false;
  // The test comes before the decrement, so the unsigned index runs from the last element down to
  // 0 and stops without wrapping.
  for (size_t i = m_Layers.size(); i-- > 0;) {
    if (m_Layers[i].get() != layer) continue;
    if (m_Selected == layer) m_Selected = nullptr;
    // Letting go of the pointer first makes the erase below remove an empty slot, and the layer
    // lives on in the caller's hands.
    if (!destroy) m_Layers[i].release();
    m_Layers.erase(m_Layers.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void BGPScene::SortLayers() {
  // Stability matters because layers of equal distance are drawn in list order; a plain sort could
  // swap which one covers the other, and the editor sorts on every tick.
  std::stable_sort(m_Layers.begin(), m_Layers.end(),
                   [](const auto& a, const auto& b) { return a->m_Distance > b->m_Distance; });
}

// ---- units ----

Vec2 BGPScene::ToConstructionUnits(const Vec2& v) {
  const Vec2 render = RenderSize();
  // Keeps the pixel size: 0.15 of a render width of 1920 is 288 pixels, which at a construction
  // width of 1280 is 0.15 * 1280 / 1920 = 0.225 of 1280 only if scaled up, so the factor here
  // shrinks it to 0.1 instead.
  return Vec2(v.x * s_ConstructionSize.x / render.x, v.y * s_ConstructionSize.y / render.y);
}

Vec2 BGPScene::FromOrigSize(const Vec2& v) const {
  const Vec2 f = FileSizeFactors(m_OrigWidth, m_OrigHeight);
  return Vec2(v.x * f.x, v.y * f.y);
}

Vec2 BGPScene::FromOrigPos(const Vec2& pos, const Vec2& oldSize, const Vec2& newSize) const {
  const Vec2 f = FileSizeFactors(m_OrigWidth, m_OrigHeight);
  // Works on the centre, since old and new size may differ. With a factor of 0.5, position 0.2,
  // old size 0.2 and new size 0.1, the centre 0.3 moves to 0.3 * 0.5 + 0.25 = 0.4 and the new
  // corner is 0.35. A centre at 0.5 stays where it is.
  const Vec2 c = pos + oldSize * 0.5f;
  return Vec2(c.x * f.x + (1.0f - f.x) * 0.5f, c.y * f.y + (1.0f - f.y) * 0.5f) - newSize * 0.5f;
}

}  // namespace background
