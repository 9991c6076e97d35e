/*
 * Plays cutscenes built from UI widgets: each element is a textured quad whose picture is its
 * widget drawn into a shared atlas page, and whose position, size, rotation, colour and sound come
 * from keyed tracks. A cutscene owns its elements and one holder, which finds the panel and turns
 * widget names into atlas entries. Tick services the atlas, then advances the elements, which read
 * their tracks once a frame boundary is passed; Render draws the values stored by then. Elements
 * release their entries only while the holder exists, so they must be detached before it is
 * deleted.
 */
#include "engine/cutscene/ui_cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/bass_audio.h"
#include "engine/dd/manager.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

// When set, LoadPanel hides the panel it finds or adds, even one that was already on show. The
// elements draw from atlas pages, so the panel itself need not be visible.
bool g_HideLoadedPanels = true;

namespace {

// Seconds per frame at 30 frames a second; it converts between m_Time and key frames and paces
// Advance.
constexpr float kFrameTime = 0.033333335f;
constexpr int32_t kTriangleList = 3;
constexpr uint32_t kOutlineColour = 0xFFFF0000u;
constexpr uint32_t kWidgetBoxColour = 0x32969696u;

// Track names shared by the constructor, Apply, Save and the offset code; a name that differs from
// the one added would miss its track.
constexpr const char* kPos = "Pos";
constexpr const char* kSize = "Size";
constexpr const char* kRotation = "Rotation";
constexpr const char* kColor = "Color";
constexpr const char* kSound = "Sound";


// True if the widget or one of its ancestors has a snap flag set. A null widget gives false.
bool SnapsToScreen(const ui::UIWidget* widget) {
  for (const ui::UIWidget* w = widget; w != nullptr; w = w->GetParent()) {
    if (w->m_SnapH != 0 || w->m_SnapV != 0) return true;
  }
  return false;
}

// Gives a rectangle in two parts: the return value is the bottom right corner and topLeft is
// overwritten with the other. With children, both corners start as the widget's own and GrowBounds
// then adjusts them.
math::Vec2 WidgetFarCorner(const ui::UIWidget* widget, bool withChildren, math::Vec2& topLeft) {
  topLeft = widget->GetPosition();
  math::Vec2 far = topLeft + widget->GetSize();
  if (withChildren) widget->GrowBounds(topLeft, far);
  return far;
}

// Draws the widget the entry stands for into its slot of the page being filled.
void RenderAtlasEntry(AtlasCache::AtlasEntry* entry, void*) {
  auto* widget = static_cast<ui::UIWidget*>(entry->owner);
  if (widget == nullptr || entry->page == nullptr || entry->page->target == nullptr) return;
  const GraphicsScreen& screen = Graphics::Screen();
  // The fallbacks keep the scale finite while the screen size is still 0.
  const float invW = screen.m_Width > 0 ? screen.m_InvWidth : 1.0f / 800.0f;
  const float invH = screen.m_Height > 0 ? screen.m_InvHeight : 1.0f / 600.0f;
  // Read before SetScreenPosition moves the widget, so that the same local position can be put
  // back after the draw.
  const math::Vec2 local = widget->GetLocalPos();
  // With children the slot holds their bounds, which may start left of or above the widget.
  math::Vec2 contentMin;
  WidgetFarCorner(widget, entry->mode != 0, contentMin);
  // Distance from the bounds' corner to the widget. If the widget is at x 0.5 and a child reaches
  // left to 0.4, lead is 0.1, so the child's edge and not the widget's lands on the slot's left
  // edge.
  const math::Vec2 lead = widget->GetPosition() - contentMin;
  widget->SetScreenPosition(math::Vec2(static_cast<float>(entry->x) * invW, static_cast<float>(entry->y) * invH) +
                            lead);
  std::vector<bool> shown;
  // Mode 0 means the widget alone: its children are hidden for the draw. Their flags are kept in
  // child order, so the loop after RenderAt can restore each by index; with children shown stays
  // empty and that loop does nothing.
  if (entry->mode == 0) {
    for (uint32_t i = 0; i < widget->Count(); ++i) {
      ui::UIWidget* child = widget->GetChild(i);
      shown.push_back(child->IsVisible());
      child->SetVisible(false);
    }
  }
  widget->RenderAt(math::Vec2(0.0f, 0.0f), 1.0f, true);
  for (size_t i = 0; i < shown.size(); ++i) widget->GetChild(static_cast<uint32_t>(i))->SetVisible(shown[i]);
  widget->SetPosition(local);
  const float page = static_cast<float>(AtlasCache::kPageSize);
  const math::Vec2 a(static_cast<float>(entry->x) / page, static_cast<float>(entry->y) / page);
  // The margin is part of the slot's pixel size but not of the picture, so it is taken off the
  // right and bottom before dividing by the page size.
  const math::Vec2 b(static_cast<float>(entry->x + entry->pixelWidth - AtlasCache::kMargin) / page,
                     static_cast<float>(entry->y + entry->pixelHeight - AtlasCache::kMargin) / page);
  entry->page->target->ScaleUV(&entry->texMin, &a);
  entry->page->target->ScaleUV(&entry->texMax, &b);
}

}  // namespace

// --- holder ---------------------------------------------------------------------------------------------------

void UICutsceneHolder::ReleasePages() { AtlasCache::Instance().ReleasePages(); }

// The cache is a single instance, so the call is not limited to entries made through this holder.
void UICutsceneHolder::InvalidateAtlas() { AtlasCache::Instance().Invalidate(); }

// Shows the panel for this one draw, since LoadPanel may have hidden it, then restores its
// previous visibility.
void UICutsceneHolder::RenderPanel(const math::Vec2& position, float scale) {
  if (!HasLivePanel()) return;
  const bool visible = m_Panel->IsVisible();
  m_Panel->SetVisible(true);
  m_Panel->RenderAt(position, scale, true);
  m_Panel->SetVisible(visible);
}

void UICutsceneHolder::Tick() { AtlasCache::Instance().Rebuild(); }

// Reuses a panel already loaded from the same file before adding one. The panel belongs to the UI
// manager: the holder keeps a plain pointer and does not delete it. If both calls fail, m_Panel is
// null and GetEntry returns null.
void UICutsceneHolder::LoadPanel(const std::string& fileName) {
  ui::UIManager& manager = ui::UIManager::Instance();
  m_Panel = manager.FindPanelByFile(fileName);
  if (m_Panel == nullptr) m_Panel = manager.AddPanel(fileName);
  if (m_Panel != nullptr && g_HideLoadedPanels) m_Panel->SetVisible(false);
}

// Also clears a stale m_Panel, so call this before following the pointer, as RenderPanel and
// GetEntry do.
bool UICutsceneHolder::HasLivePanel() {
  // The UI manager may have deleted the panel while the cutscene waited in the caches.
  if (m_Panel != nullptr && !ui::UIManager::Instance().IsPanel(m_Panel)) m_Panel = nullptr;
  return m_Panel != nullptr;
}

// Returns the atlas entry for a widget of the panel, making one if the cache has none. Null means
// no live panel, no such widget or a refused entry. The caller gives a non-null result back
// through the cache's Release, as ReleaseEntry does.
AtlasCache::AtlasEntry* UICutsceneHolder::GetEntry(const std::string& widgetName, bool withChildren) {
  if (!HasLivePanel()) return nullptr;
  ui::UIWidget* widget = m_Panel->FindChild(widgetName);
  if (widget == nullptr) return nullptr;
  AtlasCache& cache = AtlasCache::Instance();
  // The panel's name is part of the key, so widgets of the same name in differently named panels
  // get separate entries.
  const std::string key = widget->GetName() + m_Panel->GetName();
  if (AtlasCache::AtlasEntry* found = cache.Find(key, withChildren ? 1 : 0)) {
    // An entry left by a panel of the same name, since deleted, must draw this widget, not the freed one.
    if (found->owner != widget) {
      found->owner = widget;
      found->boundsMax = WidgetFarCorner(widget, withChildren, found->boundsMin);
      cache.Invalidate();
    }
    return found;
  }
  auto* entry = new AtlasCache::AtlasEntry();
  entry->render = &RenderAtlasEntry;
  entry->owner = widget;
  entry->mode = withChildren ? 1 : 0;
  entry->name = key;
  entry->boundsMax = WidgetFarCorner(widget, withChildren, entry->boundsMin);
  AtlasCache::AtlasEntry* added = cache.Add(entry);
  // The cache keeps the entry only when Add returns that same pointer; otherwise it is still owned
  // here and must be deleted.
  if (added != entry || added == nullptr) {
    delete entry;
    return nullptr;
  }
  return added;
}

// --- element --------------------------------------------------------------------------------------------------

UICutsceneElement::UICutsceneElement(UICutscene* owner) : m_Owner(owner) {
  // Save and SyncOffset follow FindTimeline's result without a null check, so the position and
  // size tracks must be there from construction on.
  m_Timeline.AddTimeline(kPos, new TimelineVec2Key(), 0xFFFFFF00u);
  m_Timeline.AddTimeline(kSize, new TimelineVec2Key(), 0xFFFF0000u);
  m_Timeline.AddTimeline(kRotation, new TimelineFloatKey(), 0xFFFF00FFu);
  m_Timeline.AddTimeline(kColor, new TimelineVec4Key(), 0xFFFFFFFFu);
  m_Timeline.AddTimeline(kSound, new TimelineStringKey(), 0xFFFFFFFFu);
}

UICutsceneElement::~UICutsceneElement() { Detach(); }

// Copies the tracks' values at a frame into the fields that Render and DrawOutline use. It can
// also start a sound, so every caller, including Load and Rewind, may be heard.
void UICutsceneElement::Apply(int32_t frame) {
  m_CurrentFrame = frame;
  m_Timeline.GetVec2(kPos, frame, m_Pos);
  m_Timeline.GetVec2(kSize, frame, m_Size);
  m_Timeline.GetFloat(kRotation, frame, m_Rotation);
  // Position keys don't include the layout shift of the widget; SyncOffset and SyncFromWidget work
  // it out, and it is added here.
  m_Pos += m_ParentOffset;
  // Unpacks the current colour as the starting value for the track read. For example 0x80FF0000
  // gives x 1, y 0, z 0 and w 128/255, about 0.5; alpha sits in the top byte but goes last in the
  // vector.
  math::Vec4 colour(static_cast<float>((m_Colour >> 16) & 0xFFu) / 255.0f,
                    static_cast<float>((m_Colour >> 8) & 0xFFu) / 255.0f, static_cast<float>(m_Colour & 0xFFu) / 255.0f,
                    static_cast<float>(m_Colour >> 24) / 255.0f);
  m_Timeline.GetVec4(kColor, frame, colour);
  m_Colour = math::ColorToARGB(colour.x, colour.y, colour.z, colour.w);
  std::string sound;
  if (m_Timeline.GetString(kSound, frame, sound) && !sound.empty() && m_Owner != nullptr) {
    m_Owner->AudioDevice().PlaySampleByName(sound, 1.0f, 0.0f);
  }
}

// Drops the leftover time too, so the next frame step comes only after more than a full frame time
// from here.
void UICutsceneElement::SetFrame(int32_t frame) {
  m_FrameTimeLeft = 0.0f;
  m_CurrentFrame = frame;
  Apply(frame);
}

// Gathers time and steps whole frames, keeping the remainder for the next call. With 0.08 s
// gathered, two frames are stepped and about 0.013 s is left.
void UICutsceneElement::Advance(float seconds) {
  m_FrameTimeLeft += seconds;
  if (m_FrameTimeLeft <= kFrameTime) return;
  while (m_FrameTimeLeft > kFrameTime) {
    m_FrameTimeLeft -= kFrameTime;
    ++m_CurrentFrame;
  }
  // Applied once after the loop, for the last frame reached; frames stepped over are not read, nor
  // is a sound keyed on them.
  Apply(m_CurrentFrame);
}

// Gives back the reference taken by GetEntry. Without a holder the pointer is merely dropped,
// which is why SetUIFile and Unload detach the elements before deleting the holder. Clearing
// m_Entry makes a repeated call do nothing.
void UICutsceneElement::ReleaseEntry() {
  UICutsceneHolder* holder = m_Owner != nullptr ? m_Owner->GetHolder() : nullptr;
  if (m_Entry != nullptr && holder != nullptr) AtlasCache::Instance().Release(m_Entry->name, true);
  m_Entry = nullptr;
}

// Looks up the widget and its atlas entry through the owner's holder. If either is missing,
// m_Widget stays null, Render draws nothing and m_Size keeps its value.
void UICutsceneElement::Attach() {
  // A second start must not take a second reference: the entry would outlive the widget.
  ReleaseEntry();
  if (m_WidgetName.empty()) return;
  m_Widget = nullptr;
  UICutsceneHolder* holder = m_Owner != nullptr ? m_Owner->GetHolder() : nullptr;
  if (holder != nullptr) {
    m_Entry = holder->GetEntry(m_WidgetName, m_WithChildren);
    m_Widget = m_Entry != nullptr ? static_cast<ui::UIWidget*>(m_Entry->owner) : nullptr;
  }
  // Comes after m_Widget is set, because both the size and the offset are taken from it.
  m_Size = GetWidgetSize();
  SyncOffset();
}

void UICutsceneElement::Detach() {
  ReleaseEntry();
  m_Widget = nullptr;
}

// Resets the element to the widget's present look. m_Pos is the centre of the quad while
// m_BoundPos keeps the top left corner: a widget at x 0.2 with width 0.1 gives m_Pos.x 0.25 and
// m_BoundPos.x 0.2.
void UICutsceneElement::Bind() {
  m_Size = GetWidgetSize();
  if (m_Widget != nullptr) {
    m_Pos = m_Widget->GetPosition() + m_Size * 0.5f;
    m_BoundSize = GetWidgetSize();
    m_BoundPos = m_Widget->GetPosition();
  }
  m_Colour = 0xFFFFFFFFu;
  m_Rotation = 0.0f;
}

// A new name rebinds the element and resets its position, size, colour and rotation from the
// widget, so track values must be applied afterwards, as Load does. The same name changes nothing.
void UICutsceneElement::SetWidgetName(const std::string& name) {
  if (name == m_WidgetName) {
    m_WidgetName = name;
    return;
  }
  Detach();
  m_WidgetName = name;
  Attach();
  Bind();
}

// The mode is part of the cache lookup, so the other kind of entry has to be fetched. m_Size
// follows the new bounds; position, colour and rotation are kept, as Bind is not called.
void UICutsceneElement::SetWithChildren(bool withChildren) {
  if (withChildren == m_WithChildren) return;
  m_WithChildren = withChildren;
  ReleaseEntry();
  Attach();
}

// Size of the area the atlas entry covers, with the children's bounds if they are drawn. Without a
// widget it returns m_Size, so assigning the result to m_Size is harmless.
math::Vec2 UICutsceneElement::GetWidgetSize() const {
  if (m_Widget == nullptr) return m_Size;
  math::Vec2 topLeft;
  const math::Vec2 far = WidgetFarCorner(m_Widget, m_WithChildren, topLeft);
  return far - topLeft;
}

// Needs a non-null m_Widget; both callers check it first.
math::Vec2 UICutsceneElement::LayoutShift() const {
  return m_Widget->GetPosition() - m_Widget->GetPos(true, true);
}

// Sets the shift that Apply adds to keyed positions. With no position keys the offset is left as
// it is. An element that is neither movable nor under a snapping widget gets zero, so its keys are
// used unshifted.
void UICutsceneElement::SyncOffset() {
  if (m_Widget == nullptr || m_Timeline.FindTimeline(kPos)->IsEmpty()) return;
  if (!m_Movable && !SnapsToScreen(m_Widget)) {
    m_ParentOffset = math::Vec2(0.0f, 0.0f);
    return;
  }
  m_ParentOffset = LayoutShift();
}

// Takes over the widget's present layout shift and moves the element to match, without touching
// size, rotation, colour or sound.
void UICutsceneElement::SyncFromWidget() {
  if (m_Widget != nullptr) m_ParentOffset = LayoutShift();
  // Starting from m_Pos less the offset means that, if the track gives no value, adding the offset
  // back leaves the element in place: 0.6 with offset 0.1 goes to 0.5 and returns to 0.6.
  math::Vec2 pos = m_Pos - m_ParentOffset;
  m_Timeline.GetVec2(kPos, m_CurrentFrame, pos);
  m_Pos = pos + m_ParentOffset;
}

// Draws the element's quad from its atlas page. A point p lands at (p - position) * scale, the
// mapping DrawOutline also uses, so outline and picture line up.
void UICutsceneElement::Render(const math::Vec2& position, float scale) {
  Graphics* graphics = Graphics::Instance();
  if (m_Entry == nullptr || graphics == nullptr) return;
  AtlasCache::Instance().BindEntry(m_Entry, 0);
  if (m_Additive) graphics->SetAdditive(true);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count = Graphics::BuildRotatedQuad(vertices, (m_Pos - position) * scale, m_Size * scale, m_Rotation,
                                                    m_Entry->texMin, m_Entry->texMax, m_Colour);
  graphics->DrawVertex2D(vertices, count, kTriangleList);
  // Additive blending is state of the graphics object, so it is switched off again before the next
  // element draws.
  if (m_Additive) graphics->SetAdditive(false);
}

// Draws the rotated outline and the widget's own box, and stores the four corners that HitTest
// reads later.
void UICutsceneElement::DrawOutline(const math::Vec2& position, float scale) {
  const GraphicsScreen& screen = Graphics::Screen();
  const float hOverW = screen.m_Width > 0 ? screen.m_HeightOverWidth : 0.75f;
  const float wOverH = screen.m_Height > 0 ? screen.m_WidthOverHeight : 1.0f / 0.75f;
  // m_Rotation is in degrees; sin and cos need radians.
  const float r = m_Rotation * 0.017453292f;
  const float s = std::sin(r), c = std::cos(r);
  const float hw = m_Size.x * 0.5f, hh = m_Size.y * 0.5f;
  auto corner = [&](float dx, float dy) {
    // Coordinates run from 0 to 1 on both axes, so an offset turned from one axis to the other
    // must be rescaled by the screen's shape. At 800 by 600 and 90 degrees, dy 0.1 is 60 pixels
    // and becomes x 0.1 * 0.75 = 0.075, also 60 pixels.
    const math::Vec2 p(m_Pos.x + dx * c + dy * s * hOverW, m_Pos.y - dx * s * wOverH + dy * c);
    return (p - position) * scale;
  };
  m_Corners[0] = corner(-hw, -hh);
  m_Corners[1] = corner(hw, -hh);
  m_Corners[2] = corner(hw, hh);
  m_Corners[3] = corner(-hw, hh);
  dd::Manager& dd = dd::Manager::Instance();
  for (int i = 0; i < 4; ++i) dd.AddLine2D(m_Corners[i], m_Corners[(i + 1) % 4], kOutlineColour, false);
  if (m_Widget != nullptr) {
    const math::Vec2 a = (m_Widget->GetPosition() - position) * scale;
    dd.AddBox2D(a, a + m_Widget->GetSize() * scale, kWidgetBoxColour, false);
  }
}

// Tests against the corners of the last DrawOutline, so the point must be in that call's view,
// with its offset and scale already applied.
bool UICutsceneElement::HitTest(const math::Vec2& point) const {
  return math::PointInPolygon(point, m_Corners, 4);
}

// Writes the element as a table that Load can read. Saving can alter the element: an empty
// position or size track gets a key at frame 0 with the current value, so the file holds both.
void UICutsceneElement::Save(script::WriteLua& writer) {
  writer.BeginTable(nullptr);
  writer.WriteString("Name", m_Name);
  writer.WriteString("Widget", m_WidgetName);
  writer.WriteInt("WithChildren", m_WithChildren ? 1 : 0);
  writer.WriteInt("Additive", m_Additive ? 1 : 0);
  writer.WriteInt("Movable", m_Movable ? 1 : 0);
  if (m_Timeline.FindTimeline(kPos)->IsEmpty()) m_Timeline.SetVec2Key(kPos, 0, m_Pos);
  if (m_Timeline.FindTimeline(kSize)->IsEmpty()) m_Timeline.SetVec2Key(kSize, 0, m_Size);
  writer.BeginTable("Timeline");
  m_Timeline.Save(writer);
  writer.EndTable(true);
  writer.EndTable(true);
}

bool UICutsceneElement::Load(const LuaPlus::LuaObject& entry) {
  m_Name = helper::GetTableString(entry, "Name", std::string());
  m_Additive = helper::GetTableBool(entry, "Additive", false);
  m_WithChildren = helper::GetTableBool(entry, "WithChildren", false);
  m_Movable = helper::GetTableBool(entry, "Movable", false);
  // The order matters: SetWidgetName attaches the element, which reads the children and movable
  // flags and checks whether position keys exist, so all of these are loaded first.
  m_Timeline.Load(entry.GetByName("Timeline"));
  SetWidgetName(helper::GetTableString(entry, "Widget", std::string()));
  // Replaces the values Bind took from the widget with those of the tracks at frame 0.
  Apply(0);
  return true;
}

// --- cutscene -------------------------------------------------------------------------------------------------

UICutscene::EditorFactory UICutscene::s_EditorFactory = nullptr;

VFXEntry* UICutscene::Create() { return new UICutscene(); }

UICutscene::UICutscene() = default;

UICutscene::~UICutscene() {
  // The editor is closed while the elements still exist. Clear then finds no editor link to
  // notify, and the holder goes last because the elements' destructors release entries through it.
  if (m_Editor) {
    m_Editor->OnClose();
    m_Editor.reset();
  }
  Clear();
  DeleteHolder();
}

// Null both without an editor and with one that doesn't implement the link, so each caller tests
// the result.
UICutsceneEditorLink* UICutscene::EditorLink() const {
  return dynamic_cast<UICutsceneEditorLink*>(m_Editor.get());
}

// Changes offset and scale in place, and only while an editor is open with the centred view on.
// Render and RenderEditor both pass through here, so they share one view.
void UICutscene::EditorView(math::Vec2& offset, float& scale) const {
  if (!m_Editor || !m_CentredEditorView) return;
  // Half size about the screen's centre.
  scale *= 0.5f;
  offset -= math::Vec2(0.5f, 0.5f) / scale;
}

// Closes an open editor and restores the pause state from before it opened, or opens one. With no
// factory, or a factory that returns null, the pause state is not touched.
void UICutscene::ToggleEditor() {
  if (m_Editor) {
    m_Editor->OnClose();
    m_Editor.reset();
    m_Paused = m_PausedBeforeEditor;
    return;
  }
  if (s_EditorFactory == nullptr) return;
  m_Editor.reset(s_EditorFactory(this));
  if (!m_Editor) return;
  // While editing, time moves only by the timeline.
  m_PausedBeforeEditor = m_Paused;
  m_Paused = true;
  m_Editor->Activate();
  if (UICutsceneEditorLink* link = EditorLink()) {
    // A time on a frame's own start stays on that frame despite float rounding.
    link->MoveToFrame(static_cast<int32_t>(std::ceil(m_Time / kFrameTime - 1e-3f)));
  }
}

// The pointer is only compared until it is found in the list, so one this cutscene doesn't hold is
// ignored. A found element is deleted and must not be used afterwards.
void UICutscene::DeleteElement(UICutsceneElement* element) {
  const auto it = std::find(m_Elements.begin(), m_Elements.end(), element);
  if (it == m_Elements.end()) return;
  m_Elements.erase(it);
  delete element;
}

void UICutscene::OnMouseMove(const math::Vec2& position) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}

void UICutscene::OnMouseRelease(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMouseRelease(button, position);
}

void UICutscene::OnMousePress(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMousePress(button, position);
}

// A drag is passed on as button 0 being held; the second vector is not used.
void UICutscene::OnMouseDrag(const math::Vec2& position, const math::Vec2&) {
  if (m_Editor) m_Editor->OnMouseHeld(0, position);
}

void UICutscene::OnMouseWheel(const math::Vec2& position, float delta) {
  if (m_Editor) m_Editor->OnMouseWheel(static_cast<int32_t>(delta), position);
}

void UICutscene::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

// Uses the device set on this cutscene, if there is one, and the BASS device otherwise.
audio::Audio& UICutscene::AudioDevice() const {
  return m_AudioDevice != nullptr ? *m_AudioDevice : static_cast<audio::Audio&>(audio::BassAudio::Instance());
}

void UICutscene::DeleteHolder() {
  delete m_Holder;
  m_Holder = nullptr;
}

// Deletes the elements and resets the clock, leaving the cutscene looping and paused; the holder
// and UI file stay.
bool UICutscene::Clear() {
  // Told before the deletes, while the element pointers the editor may hold are still valid.
  if (UICutsceneEditorLink* link = EditorLink()) link->OnElementsCleared();
  for (UICutsceneElement* element : m_Elements) delete element;
  m_Elements.clear();
  m_Time = 0.0f;
  m_Looping = true;
  m_Paused = true;
  return true;
}

// The cutscene clock and the elements' frames move by the same dt but are counted apart: m_Time is
// a plain sum, while each element keeps its own remainder. With force, time moves even when
// paused.
void UICutscene::Tick(float dt, bool force) {
  if (m_Holder != nullptr) m_Holder->Tick();
  if (force || !m_Paused) {
    m_Time += dt;
    for (UICutsceneElement* element : m_Elements) element->Advance(dt);
  }
  // Runs while paused as well, unlike Advance.
  for (UICutsceneElement* element : m_Elements) element->Tick(dt);
  if (m_Editor) m_Editor->Tick(dt);
}

void UICutscene::Render(const math::Vec2& offset, float scale) {
  math::Vec2 at = offset;
  float size = scale;
  EditorView(at, size);
  // Elements use (p - at) * size, which equals p * size + at * -size. The second term is the
  // panel's position: at 0.1 with size 2 gives -0.2.
  if (m_Editor && m_ShowPanelInEditor && m_Holder != nullptr) m_Holder->RenderPanel(at * -size, size);
  for (UICutsceneElement* element : m_Elements) {
    if (!element->m_Hidden) element->Render(at, size);
  }
}

void UICutscene::RenderEditor(const math::Vec2& offset, float scale) {
  math::Vec2 at = offset;
  float size = scale;
  EditorView(at, size);
  // Hidden elements keep the corners of their last outline; ElementAt skips them, so those are not
  // hit.
  for (UICutsceneElement* element : m_Elements) {
    if (!element->m_Hidden) element->DrawOutline(at, size);
  }
  if (m_Editor) {
    if (m_CentredEditorView) {
      dd::Manager::Instance().AddBox2D(math::Vec2(0.25f, 0.25f), math::Vec2(0.75f, 0.75f), kOutlineColour, false);
    }
    m_Editor->Render(at, size);
  }
  AtlasCache::Instance().DebugDraw([](const math::Vec2& a, const math::Vec2& b, uint32_t colour, bool filled) {
    dd::Manager::Instance().AddBox2D(a, b, colour, filled);
  });
}

// The native size written is the present screen's, not the one loaded earlier.
bool UICutscene::SaveState(script::WriteLua& writer) {
  const GraphicsScreen& screen = Graphics::Screen();
  writer.BeginTable("UICutscene");
  writer.BeginTable("Settings");
  if (m_Holder != nullptr && m_Holder->m_Panel != nullptr) writer.WriteString("UIFile", m_UIFile);
  writer.WriteUInt("NativeWidth", screen.m_Width);
  writer.WriteUInt("NativeHeight", screen.m_Height);
  writer.EndTable(true);
  writer.BeginTable("Elements");
  for (UICutsceneElement* element : m_Elements) element->Save(writer);
  writer.EndTable(true);
  writer.EndTable(false);
  return true;
}

// Both early returns come before any member is changed, so a failed load leaves the cutscene as it
// was.
bool UICutscene::LoadState(LuaPlus::LuaState* state) {
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr || !graphics->SupportsRenderTargets()) {
    KL3_LOG(MSG_ERROR, "This device doesn't support render-targets. UIAnim disabled");
    return false;
  }
  const LuaPlus::LuaObject root = helper::GetGlobalTable(state, "UICutscene");
  if (!root.IsBound() || !root.IsTable()) {
    KL3_LOG(MSG_BADDATA, "No UICutscene table found");
    return false;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  // The present screen size is the default, for data that gives no native size.
  m_NativeWidth = static_cast<int32_t>(screen.m_Width);
  m_NativeHeight = static_cast<int32_t>(screen.m_Height);
  const LuaPlus::LuaObject settings = root.GetByName("Settings");
  if (settings.IsBound() && settings.IsTable()) {
    const std::string file = helper::GetTableString(settings, "UIFile", std::string());
    // Comes before the elements are read, because each one attaches through the holder made here.
    if (!file.empty()) SetUIFile(file);
    m_NativeWidth = helper::GetTableInt(settings, "NativeWidth", m_NativeWidth);
    m_NativeHeight = helper::GetTableInt(settings, "NativeHeight", m_NativeHeight);
  }
  // Must be set before the elements load, since their 2-float keys are converted from this size.
  g_NativeSize.m_Width = static_cast<float>(m_NativeWidth);
  g_NativeSize.m_Height = static_cast<float>(m_NativeHeight);
  helper::ForEachEntryTable(root.GetByName("Elements"), [this](const LuaPlus::LuaObject& entry) {
    auto* element = new UICutsceneElement(this);
    element->Load(entry);
    m_Elements.push_back(element);
  });
  RecomputeLength();
  if (UICutsceneEditorLink* link = EditorLink()) link->OnElementsLoaded();
  return true;
}

// An open editor takes the key; playback keys work only without one.
void UICutscene::OnKeyDown(int32_t key) {
  if (m_Editor) {
    m_Editor->OnKeyDown(key);
    return;
  }
  OnPlaybackKey(key);
}

// The frame is cut down, not rounded: 0.05 s is 1.5 frames and shows frame 1. m_Time keeps the
// exact seconds.
void UICutscene::SetTime(float seconds) {
  m_Time = seconds;
  const auto frame = static_cast<int32_t>(seconds / kFrameTime);
  for (UICutsceneElement* element : m_Elements) element->SetFrame(frame);
}

// The reverse of SetTime: frame 45 sets m_Time to about 1.5 s.
void UICutscene::SetFrame(int32_t frame) {
  m_Time = static_cast<float>(frame) * kFrameTime;
  for (UICutsceneElement* element : m_Elements) element->SetFrame(frame);
}

void UICutscene::Refresh() {
  if (m_Holder != nullptr) m_Holder->InvalidateAtlas();
}

// Releases the atlas entries but keeps the holder, so Start can attach the elements again.
void UICutscene::Stop() {
  for (UICutsceneElement* element : m_Elements) element->Detach();
}

// Restores the loop and skip settings as loaded and reloads the panel if the UI manager has
// deleted it. This precedes Attach, which looks up widgets in the panel; the atlas is refreshed
// once the entries are in place.
void UICutscene::Start() {
  m_Looping = m_LoopedAsLoaded;
  m_CanSkip = m_CanSkipAsLoaded;
  if (m_Holder != nullptr && !m_Holder->HasLivePanel()) m_Holder->LoadPanel(m_UIFile);
  for (UICutsceneElement* element : m_Elements) element->Attach();
  Refresh();
}

// Detaching comes first because releasing an entry needs the holder. Start doesn't make a new
// holder; SetUIFile does.
void UICutscene::Unload() {
  for (UICutsceneElement* element : m_Elements) element->Detach();
  DeleteHolder();
}

void UICutscene::Rewind() {
  m_Time = 0.0f;
  for (UICutsceneElement* element : m_Elements) element->Apply(0);
}

bool UICutscene::HitTest(const math::Vec2& point, bool) { return ElementAt(point) != nullptr; }

void UICutscene::SendToObjects(const math::Vec2&, float) {
  for (UICutsceneElement* element : m_Elements) element->SyncFromWidget();
}

// Shows a frame without moving the clock: m_Time and the elements' leftover time stay as they are.
void UICutscene::ApplyFrame(int32_t frame) {
  for (UICutsceneElement* element : m_Elements) element->Apply(frame);
}

// Sets the length to the highest last frame of the elements' timelines: ends at 30 and 90 give 90,
// and no elements give 0. It also puts m_Time back to 0.
void UICutscene::RecomputeLength() {
  m_Time = 0.0f;
  m_FrameCount = 0;
  for (UICutsceneElement* element : m_Elements) {
    element->GetTimeline().Update();
    m_FrameCount = std::max(m_FrameCount, element->GetTimeline().GetLastFrame());
  }
}

// Swaps the panel under the existing elements. They are detached while the old holder still exists
// and attached once m_Holder points to the new one. A refused name leaves no holder and an empty
// m_UIFile.
void UICutscene::SetUIFile(const std::string& fileName) {
  for (UICutsceneElement* element : m_Elements) element->Detach();
  DeleteHolder();
  m_UIFile.clear();
  // Only a name inside the game's file system: a path from the root or with ".." parts is refused.
  if (!IsEntryPath(fileName)) {
    KL3_LOG(MSG_BADDATA, "Refused UI file name ", fileName);
    return;
  }
  m_UIFile = fileName;
  m_Holder = new UICutsceneHolder();
  m_Holder->LoadPanel(fileName);
  for (UICutsceneElement* element : m_Elements) element->Attach();
}

// Case is ignored, and the first match in list order wins if names repeat.
UICutsceneElement* UICutscene::FindElement(const std::string& name) const {
  for (UICutsceneElement* element : m_Elements) {
    if (util::EqualsIgnoreCase(element->m_Name, name)) return element;
  }
  return nullptr;
}

// Compares addresses, not contents, so only the timeline object inside an element matches.
UICutsceneElement* UICutscene::FindElementOwning(const CutsceneTimeline* timeline) const {
  for (UICutsceneElement* element : m_Elements) {
    if (&element->GetTimeline() == timeline) return element;
  }
  return nullptr;
}

// Searches from the front of the list, so the earliest of several overlapping elements is
// returned.
UICutsceneElement* UICutscene::ElementAt(const math::Vec2& point) const {
  for (UICutsceneElement* element : m_Elements) {
    if (!element->m_Hidden && element->HitTest(point)) return element;
  }
  return nullptr;
}

// Puts the elements in the order of the names and deletes those not named: A, B, C with order C, A
// becomes C, A and B is deleted. Unknown names are skipped.
void UICutscene::ReorderElements(const std::vector<std::string>& order) {
  std::vector<UICutsceneElement*> kept;
  for (const std::string& name : order) {
    const auto it = std::find_if(m_Elements.begin(), m_Elements.end(), [&](const UICutsceneElement* e) {
      return e != nullptr && util::EqualsIgnoreCase(e->m_Name, name);
    });
    if (it == m_Elements.end()) continue;
    kept.push_back(*it);
    *it = nullptr;
  }
  // Slots already taken are null, which delete ignores. Clearing them also lets a name given twice
  // pick the next element of that name instead of the same one again.
  for (UICutsceneElement* element : m_Elements) delete element;
  m_Elements.swap(kept);
}

}  // namespace cutscene
