/*
 * Edits one cutscene video on the canvas and from its timeline panel. The editor owns no editing
 * mode itself: clicks and keys open brushes that change the video's objects directly, and a brush
 * that wants a successor leaves an order with the editor before it sets its done flag. When the
 * brush finishes, the editor takes that order and opens the next brush on the same object.
 * Position, scale, colour and image changes stay live state on the object until a keyframe is set
 * at the current frame. Saving, loading and clearing go through a wrapper around the cutscene
 * entry, which also keeps the live state across a save.
 */
#include "engine/editor/video_editor.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/bones/biped_animation.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_cache.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/editor/video_timeline.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/vfs/vfs.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/path.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace helper = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr int32_t kKeyF8 = input::kKeyF1 + 7;

// Letter keys double as brush commands, so the brushes ask this first and leave the key to a text
// field being typed in. IsAlive is tested before Instance so that the manager is not asked for
// when it is not running.
bool HasTextFocus() { return ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText() != nullptr; }

// Gives null for a null owner and for an owner of another editor type, so callers test the result
// before they use it.
VideoEditor* VideoEditorOf(editor::EditorMain* owner) { return dynamic_cast<VideoEditor*>(owner); }

// The files of the patterns, in pattern order, without the directory entries.
std::vector<std::string> FindFiles(std::initializer_list<const char*> patterns, bool baseNames) {
  std::vector<std::string> out;
  for (const char* pattern : patterns) {
    // The list returned for a pattern lives until its inner loop ends, so its strings can be moved
    // out instead of copied.
    for (std::string& name : vfs::VFS::Instance().ListNames(pattern, baseNames)) out.push_back(std::move(name));
  }
  return out;
}

std::vector<std::string> SpriteNames(bool withImageOnly) {
  std::vector<std::string> names;
  ui::SpriteSet& set = ui::SpriteSet::Instance();
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const ui::SpriteInstance* sprite = set.ValueAt(i);
    if (sprite == nullptr) continue;
    // A sprite counts as having an image when it names an image file or already holds an image;
    // only one with neither is left out. Default resources use this filter, while the list the
    // user picks from shows every sprite.
    if (withImageOnly && sprite->m_ImageFile.empty() && sprite->m_Image == nullptr) continue;
    names.push_back(sprite->m_Name);
  }
  return names;
}

std::vector<std::string> BipedNames() {
  std::vector<std::string> names;
  const bones::BipedAnimationSet& set = bones::BipedAnimationSet::Instance();
  for (uint32_t i = 0; i < set.Count(); ++i)
    if (const bones::BipedAnimation* anim = set.GetAt(i)) names.push_back(anim->m_Name);
  return names;
}

std::vector<std::string> VAnimNames() {
  std::vector<std::string> names;
  bones::VAnimCache::Instance().ListAnimationNames(names);
  return names;
}

std::string FirstOf(const std::vector<std::string>& names) { return names.empty() ? std::string() : names.front(); }

// The format must take exactly one string and then one int, in that order, because nothing checks
// it against the arguments. Results longer than 255 characters are cut off.
std::string Format(const char* format, const std::string& text, int32_t value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, text.c_str(), static_cast<int>(value));
  return buffer;
}

// Makes a new sprite object of the video with the lowest free sort value.
VidObjBase* NewSpriteObject(Video* video) {
  VidObjBase* object = VidObjBase::CreateFromName("sprite", video);
  if (object == nullptr) return nullptr;
  if (object->m_Visual == nullptr) object->ReplaceVisual("sprite");
  return object;
}

// Appended at the end of the list and shown.
void AppendObject(Video* video, VidObjBase* object) {
  // The index is taken before the object is added, so it is the old count: the fourth object of a
  // video gets 3.
  object->m_Index = static_cast<int32_t>(video->m_Objects.size());
  object->m_Visible = true;
  video->AddObject(object);
}

}  // namespace

// ---- the edited entry ----

namespace {

// What an object shows between keyframes while it is being edited.
struct LiveState {
  // Not owned. The pointer is used again after the save, so saving must not delete objects of the
  // video.
  VidObjBase* m_Object;
  Vec2 m_Position, m_Scale;
  float m_Rotation;
  uint32_t m_Colour;
  bool m_Visible, m_Additive, m_Flipped;
  std::string m_Image;
};

}  // namespace

bool EntryGame::SaveFile(const std::string& path) {
  if (m_Entry == nullptr) return false;
  Video* video = m_Entry->AsVideo();
  // Only a video has objects with live state to protect; other entries are written directly.
  if (video == nullptr) return m_Entry->SaveToFile(path);
  // Saving evaluates the keyframes again; a snapshot taken in the middle of
  // an edit must not undo what is not yet keyframed.
  std::vector<LiveState> live;
  for (VidObjBase* o : video->m_Objects)
    live.push_back({o, o->m_Position, o->m_Scale, o->m_Rotation, o->m_Colour, o->m_Visible, o->m_Additive,
                    o->m_Flipped, o->m_Visual != nullptr ? o->m_Visual->m_ResourceName : std::string()});
  const bool saved = m_Entry->SaveToFile(path);
  for (const LiveState& s : live) {
    VidObjBase* o = s.m_Object;
    o->m_Position = s.m_Position;
    o->m_Scale = s.m_Scale;
    o->m_Rotation = s.m_Rotation;
    o->m_Colour = s.m_Colour;
    o->m_Visible = s.m_Visible;
    o->m_Additive = s.m_Additive;
    o->m_Flipped = s.m_Flipped;
    // The image is put back by resource name through SetImage, unlike the plain fields above,
    // because it belongs to the object's visual.
    o->SetImage(s.m_Image);
  }
  return saved;
}

// Paths inside the content go to the entry's own loader. For other paths the file is run here in a
// fresh Lua state, and the entry then reads its data from that state.
bool EntryGame::Load(const std::string& path) {
  if (m_Entry == nullptr) return false;
  if (IsEntryPath(path)) return m_Entry->Load(path);
  LuaPlus::LuaState* state = helper::CreateState(false);
  const bool ran = state != nullptr && helper::DoFile(state, path, true, LuaPlus::eChunkSource::User);
  if (ran) {
    // Clearing waits until the file has run without error, so a missing or broken file leaves the
    // edited entry as it was.
    m_Entry->Clear();
    m_Entry->LoadState(state);
  } else {
    KL3_LOG(MSG_ERROR, "\t Error loading VFX system ", m_Entry->GetEntryType(), " file from ", path);
  }
  // The state is destroyed on success and on failure alike, and only after LoadState has finished
  // reading from it.
  if (state != nullptr) LuaPlus::LuaState::Destroy(state);
  return ran;
}

bool EntryGame::Clear() { return m_Entry != nullptr && m_Entry->Clear(); }

std::string EntryGame::GetTypeName() const { return m_Entry != nullptr ? m_Entry->GetEntryType() : "gamebase"; }

// ---- the editor ----

namespace {

editor::EditorBrush* MakeCreateBrush(editor::EditorMain* e) { return new VidCreateObjectBrush(e); }
editor::EditorMain* MakeEditor(Video* video) { return new VideoEditor(0, video); }
VideoPanel* MakePanel(Video* video) { return new VideoTimeline(video); }

}  // namespace

VideoEditor::VideoEditor(int32_t /*owner*/, Video* video)
    : EntryGameHolder(video), EditorPlugin(&m_EntryGame), m_Video(video) {
  m_Autosave = true;
  SetSnapshotPrefix("cutscene_auto");
  // The panel prints the key list.
  m_HelpText.clear();
  RegisterBrush("VidCreateObjectBrush", '1', &MakeCreateBrush);
}

// Null when there is no video, when it has no panel, or when the panel is of another type.
VideoTimeline* VideoEditor::GetTimeline() const {
  return m_Video != nullptr ? dynamic_cast<VideoTimeline*>(m_Video->GetPanel()) : nullptr;
}

void VideoEditor::RefreshPanel() const {
  if (VideoTimeline* timeline = GetTimeline()) timeline->RefreshPanel();
}

// Divides by the render scale before adding the render origin. With origin (10, 20) and scale 2,
// the screen point (100, 50) becomes (60, 45). A scale of zero is treated as 1 to avoid the
// division by zero.
Vec2 VideoEditor::ToVideo(const Vec2& screen) const {
  const float scale = GetRenderScale() != 0.0f ? GetRenderScale() : 1.0f;
  return GetRenderOrigin() + screen / scale;
}

// Canvas clicks handled by the editor ask for editable objects only, while clicks inside the
// create and clone brushes also accept objects that are not enabled.
VidObjBase* VideoEditor::ObjectAt(const Vec2& point, bool editableOnly) const {
  if (m_Video == nullptr) return nullptr;
  for (VidObjBase* o : m_Video->m_Objects) {
    if (editableOnly && !o->m_Enabled) continue;
    if (o->HitTest(point)) return o;
  }
  return nullptr;
}

bool VideoEditor::OnMouseRelease(int32_t button, const Vec2& position) {
  const bool handled = EditorPlugin::OnMouseRelease(button, position);
  // The brush is looked at after the base class has handled the release. While one is open, a
  // click belongs to it and must not pick another object.
  if (m_Brush != nullptr || button != 0) return handled;
  // A release on a panel (a timeline row, say) is the panel's, not the canvas's.
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPointOverUI(position)) return handled;
  VidObjBase* object = ObjectAt(ToVideo(position), true);
  if (object == nullptr) return handled;
  EditObject(object);
  return true;
}

bool VideoEditor::OnRightClick(const Vec2& position) {
  VidObjBase* object = ObjectAt(ToVideo(position), true);
  if (object == nullptr) return false;
  // The brush is let go before the object is flagged, because a keyframe brush still uses its
  // object in its destructor and may add a keyframe to it.
  SetBrush(nullptr);
  object->m_FlaggedForRemoval = true;
  if (m_Video != nullptr) m_Video->m_Selected = nullptr;
  return true;
}

// Holds one order at a time, and a later call replaces an earlier one. A brush calls this before
// it sets m_Done, since the order is read when the brush finishes.
void VideoEditor::OrderBrush(int32_t kind, VidObjBase* object) {
  m_OrderKind = kind;
  m_OrderObject = object;
}

void VideoEditor::OnBrushFinished() {
  // The order is copied and cleared before the next brush is made, so it is used once and cannot
  // reopen a brush later. Pressing C in the keyframe brush, for instance, orders Colour; choosing
  // a colour then orders Keyframe, which returns to the same object. A brush that leaves no order,
  // such as the clone brush, has no successor.
  const int32_t kind = m_OrderKind;
  VidObjBase* object = m_OrderObject;
  m_OrderKind = eFollowUp::None;
  m_OrderObject = nullptr;
  switch (kind) {
    case eFollowUp::Keyframe:
      SetBrush(new VidSetKeyframeBrush(this, object));
      break;
    case eFollowUp::Colour:
      SetBrush(new VidSetColorBrush(this, object));
      break;
    case eFollowUp::Clone:
      SetBrush(new VidCloneTimelineBrush(this, object));
      break;
    default:
      break;
  }
}

bool VideoEditor::OnKey(int32_t key) {
  if (key != kKeyF8) return false;
  ImportFromRoom();
  return true;
}

void VideoEditor::EditObject(VidObjBase* object) { SetBrush(new VidSetKeyframeBrush(this, object)); }

void VideoEditor::ImportFromRoom() {
  if (m_Video == nullptr) return;
  AskFileThen(false, ".lua", "Load room file", "rooms", [this](const std::string& path) { ImportRoomFile(path); });
}

// Adds one sprite object for each accepted layer and leaves the objects already in the video
// alone. Paths of three characters or fewer, an empty one included, are ignored.
void VideoEditor::ImportRoomFile(const std::string& path) {
  if (m_Video == nullptr || path.size() <= 3) return;
  // Room files build tables like the data sets; one picked from outside the
  // content is user data and never runs precompiled.
  LuaPlus::LuaState* state = helper::CreateState(false);
  const auto source = IsEntryPath(path) ? LuaPlus::eChunkSource::Game : LuaPlus::eChunkSource::User;
  if (state == nullptr || !helper::DoFile(state, path, false, source)) {
    KL3_LOG(MSG_ERROR, "\t Error importing video from room file ", path);
    if (state != nullptr) LuaPlus::LuaState::Destroy(state);
    return;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  const int renderWidth = static_cast<int>(screen.m_Width);
  const int renderHeight = static_cast<int>(screen.m_Height);
  const LuaPlus::LuaObject info = helper::GetGlobalTable(state, "Info");
  // The room's size comes from its Info table. A missing table, a missing field or a value below 1
  // falls back to the size of the render screen.
  int width = info.IsTable() ? helper::GetTableInt(info, "Width", renderWidth) : renderWidth;
  int height = info.IsTable() ? helper::GetTableInt(info, "Height", renderHeight) : renderHeight;
  if (width < 1) width = renderWidth;
  if (height < 1) height = renderHeight;
  // These are divisors below, so they must not be zero even if the screen has no size yet.
  const float w = width > 0 ? static_cast<float>(width) : 1.0f;
  const float h = height > 0 ? static_cast<float>(height) : 1.0f;
  const LuaPlus::LuaObject layers = helper::GetGlobalTable(state, "Layers");
  const int count = layers.IsTable() ? layers.GetCount() : 0;
  // Lua arrays start at 1, so the loop runs from 1 up to and including the count.
  for (int i = 1; i <= count; ++i) {
    const LuaPlus::LuaObject layer = layers.RawGetByIndex(i);
    if (!layer.IsTable()) continue;
    const std::string fullName = helper::GetTableString(layer, "Name", std::string());
    if (fullName.empty()) continue;
    std::string name;
    std::string inner;
    util::SplitBracket(fullName, name, inner, '[', ']');
    // The bracketed part of a layer name holds a type and, after a colon, a default image:
    // "sprite:gate" gives type "sprite" and image "gate". Without a colon the whole part is the
    // type.
    std::string type = inner;
    std::string defaultImage;
    const size_t colon = inner.find(':');
    if (colon != std::string::npos) {
      type = inner.substr(0, colon);
      defaultImage = inner.substr(colon + 1);
    }
    // A layer without a type is accepted like a sprite. Sprite and video layers both become sprite
    // objects, and other types are skipped.
    if (!type.empty() && !util::EqualsIgnoreCase(type, "sprite") && !util::EqualsIgnoreCase(type, "video")) continue;
    std::string image = helper::GetTableString(layer, "Image", defaultImage);
    VidObjBase* object = NewSpriteObject(m_Video);
    if (object == nullptr) continue;
    // Cuts at the first dot, so "gate.open.png" becomes "gate". A name without a dot is kept
    // whole, as find then returns npos.
    image = image.substr(0, image.find('.'));
    if (!image.empty()) object->SetImage(image);
    object->m_Name = name;
    object->AssignFreeID();
    const float x = static_cast<float>(helper::GetTableInt(layer, "X", 0));
    const float y = static_cast<float>(helper::GetTableInt(layer, "Y", 0));
    const float lw = static_cast<float>(helper::GetTableInt(layer, "Width", 0));
    const float lh = static_cast<float>(helper::GetTableInt(layer, "Height", 0));
    // Room layers are placed by their corner in pixels, objects by their centre as a fraction of
    // the room size. In a room 800 wide, X 100 and Width 200 give 0.125 + 0.125 = 0.25.
    object->m_Position = Vec2(x / w + lw / w * 0.5f, y / h + lh / h * 0.5f);
    AppendObject(m_Video, object);
  }
  LuaPlus::LuaState::Destroy(state);
}

// ---- the brushes' base ----

VideoEditor* VidObjectBrush::Editor() const { return VideoEditorOf(m_Owner); }

Video* VidObjectBrush::GetVideo() const {
  const VideoEditor* e = Editor();
  return e != nullptr ? e->GetVideo() : nullptr;
}

// Does nothing for a null object or one without a video, so brushes can call it without checking
// the video.
void SetKeyframeAtCurrentFrame(VidObjBase* object) {
  if (object == nullptr || object->m_Video == nullptr) return;
  object->SetKeyframe(object->m_Video->GetFrame());
}

// Clamps each channel to 0..1 and rounds to the nearest byte; 0.5 becomes 127.5 + 0.5 = 128. Red
// 1, green 0.5, blue 0 and alpha 1 pack to 0xFFFF8000.
uint32_t PackColour(float r, float g, float b, float a) {
  auto byte = [](float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
  };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// ---- creating an object ----

VidCreateObjectBrush::VidCreateObjectBrush(editor::EditorMain* owner) : VidObjectBrush(owner, nullptr) {
  if (m_Owner == nullptr) return;
  std::vector<std::string> kinds;
  VidObjBase::ListKinds(kinds);
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, "Objects");
  list->SetEntries(kinds, false);
  list->Show(true);
}

std::string VidCreateObjectBrush::DefaultResource(const std::string& kind) {
  static std::map<std::string, std::string> s_Remembered;
  // The reference points into the static map, so assigning to it below remembers the result. An
  // empty result does not count as remembered, and the search is repeated on the next call.
  std::string& remembered = s_Remembered[kind];
  if (!remembered.empty()) return remembered;
  if (kind == "sprite") {
    remembered = FirstOf(SpriteNames(true));
  } else if (kind == "biped" || kind == "alpha_biped") {
    remembered = FirstOf(BipedNames());
  } else if (kind == "p2d") {
    remembered = FirstOf(FindFiles({"effects/*.p2d"}, false));
  } else if (kind == "vanim") {
    remembered = FirstOf(VAnimNames());
  } else if (kind == "ogv") {
    // The first match becomes the default, so an .oga file is preferred to an .ogv file whenever
    // one exists.
    remembered = FirstOf(FindFiles({"video/*.oga", "video/*.ogv"}, false));
  } else if (kind == "softbody") {
    remembered = FirstOf(FindFiles({"effects/*.sbd"}, false));
  }
  return remembered;
}

void VidCreateObjectBrush::OnSelect(const std::string& kind) {
  Video* video = GetVideo();
  VideoEditor* e = Editor();
  // One brush makes at most one object; once m_Object is set, further selections are ignored.
  if (video == nullptr || e == nullptr || m_Object != nullptr) return;
  VidObjBase* object = VidObjBase::CreateFromName(kind, video);
  if (object == nullptr) return;
  object->m_Position = GetCursorPos();
  if (object->m_Visual == nullptr) object->ReplaceVisual("sprite");
  // The default is looked up by the name of the visual the object ended up with, which is the
  // sprite one if the kind brought none.
  if (object->m_Visual != nullptr) object->SetImage(DefaultResource(object->m_Visual->m_Name));
  // The ID must be assigned before the name, which contains it: a sprite visual with ID 7 gives
  // "sprite_007", and an object without a visual gives "ITEM_007".
  object->AssignFreeID();
  object->m_Name = object->m_Visual != nullptr ? Format("%s_%03i", object->m_Visual->m_Name, object->m_ID)
                                               : Format("%s%03i", "ITEM_", object->m_ID);
  AppendObject(video, object);
  m_Object = object;
  e->OrderBrush(VideoEditor::eFollowUp::Keyframe, object);
  m_Done = true;
}

void VidCreateObjectBrush::Render(const Vec2&, float) {
  Video* video = GetVideo();
  if (video == nullptr || m_Object == nullptr) return;
  video->m_Selected = m_Object;
  m_Object->m_Position = GetCursorPos();
}

void VidCreateObjectBrush::OnLeftClick() {
  const VideoEditor* e = Editor();
  VidObjBase* hit = e != nullptr ? e->ObjectAt(GetCursorPos(), false) : nullptr;
  if (hit == nullptr) return;
  m_Object = hit;
  m_Done = true;
}

// ---- one object's keyframes ----

VidSetKeyframeBrush::VidSetKeyframeBrush(editor::EditorMain* owner, VidObjBase* object)
    : VidObjectBrush(owner, object) {
  m_HelpText = object != nullptr ? kHelp : kHelpNoObject;
}

VidSetKeyframeBrush::~VidSetKeyframeBrush() {
  // Runs however the brush ends, including the hand-over to the colour or clone brush, so the
  // object must still exist when the brush is destroyed.
  if (m_Object != nullptr && m_Object->m_Keyframes.IsEmpty()) SetKeyframeAtCurrentFrame(m_Object);
}

void VidSetKeyframeBrush::Render(const Vec2&, float) {
  Video* video = GetVideo();
  if (video == nullptr || m_Object == nullptr) return;
  video->m_Selected = m_Object;
  const input::Keyboard& keys = input::Keyboard::Instance();
  // Letting go of A ends the capture even when Ctrl is not held, so the next Ctrl+A drag starts
  // from fresh positions.
  if (!keys.IsKeyDown('A')) m_MoveAllCaptured = false;
  if (!input::IsCtrlDown() || HasTextFocus()) return;
  const Vec2 pointer = GetCursorPos();
  if (keys.IsKeyDown('A')) {
    const auto& frames = m_Object->m_Keyframes.GetKeyframes();
    // Positions and pointer are captured once at the start of the drag, and each frame applies the
    // total offset to them instead of adding small steps. A keyframe captured at x 0.2 moves to
    // 0.3 when the pointer goes from 0.5 to 0.6.
    if (!m_MoveAllCaptured) {
      m_CapturedPositions.clear();
      for (const VidKeyframe* k : frames) m_CapturedPositions.push_back(k->m_Pos);
      m_CapturedPointer = pointer;
      m_MoveAllCaptured = true;
    }
    // The second bound covers keyframes added during the drag, which have no captured position and
    // stay where they are.
    for (size_t i = 0; i < frames.size() && i < m_CapturedPositions.size(); ++i)
      frames[i]->m_Pos = m_CapturedPositions[i] + (pointer - m_CapturedPointer);
    // The positions were written straight into the keyframes, so the set has to be rebuilt
    // afterwards.
    m_Object->m_Keyframes.Rebuild();
  }
  m_Object->m_Position = pointer;
  if (const VideoEditor* e = Editor()) e->RefreshPanel();
}

void VidSetKeyframeBrush::OnShiftDrag(const Vec2& delta) {
  if (m_Object == nullptr) return;
  // Starts from the view scale rather than m_Scale; a drag delta of 0.1 on an axis adds 0.5 to it.
  m_Object->m_Scale = m_Object->GetViewScale() + delta * 5.0f;
  if (const VideoEditor* e = Editor()) e->RefreshPanel();
}

void VidSetKeyframeBrush::OnVerticalStep(int32_t direction) {
  if (m_Object == nullptr) return;
  // Scaled by the frame time so that the turning speed does not depend on the frame rate; a frame
  // time of 0.02 turns the object by 2.
  m_Object->m_Rotation += util::FrameTimer::Instance().m_FrameTime * static_cast<float>(direction) * 100.0f;
  if (const VideoEditor* e = Editor()) e->RefreshPanel();
}

void VidSetKeyframeBrush::OnSelect(const std::string& entry) {
  if (m_Object == nullptr) return;
  m_Object->SetImage(entry);
  if (const VideoEditor* e = Editor()) e->RefreshPanel();
}

// Offers the resources that fit the object's visual. The chosen entry comes back through OnSelect,
// which sets it as the image. Visual kinds without a list open nothing.
void VidSetKeyframeBrush::OpenImageList() {
  if (m_Object == nullptr || m_Object->m_Visual == nullptr || m_Owner == nullptr) return;
  const std::string& kind = m_Object->m_Visual->m_Name;
  if (kind == "sprite") {
    editor::UISpriteSet* list = m_Owner->OpenSpriteSelection(this, "Sprite");
    list->SetEntries(SpriteNames(false), true);
    return;
  }
  std::string title;
  std::vector<std::string> names;
  if (kind == "ogv") {
    title = "ogv";
    names = FindFiles({"video/*.oga", "video/*.ogv"}, false);
  } else if (kind == "biped" || kind == "alpha_biped") {
    title = "Bipeds";
    names = BipedNames();
  } else if (kind == "vanim") {
    title = "vanim";
    names = VAnimNames();
  } else if (kind == "p2d") {
    title = "P2D";
    names = FindFiles({"effects/*.p2d"}, false);
  } else if (kind == "softbody") {
    title = "softbody";
    names = FindFiles({"effects/*.sbd"}, false);
  } else {
    return;
  }
  m_Owner->OpenTextSelection(this, title)->SetEntries(names, false);
}

// Keys known to the brush are reported as handled even when there is no object to act on, so they
// do not pass on to other handlers.
bool VidSetKeyframeBrush::OnKey(int32_t key) {
  if (HasTextFocus()) return false;
  VideoEditor* e = Editor();
  switch (key) {
    case 'A':
      // With Ctrl held, A means moving all keyframes, which Render does, so the additive flag must
      // not be toggled as well.
      if (m_Object != nullptr && !input::IsCtrlDown()) {
        m_Object->m_Additive = !m_Object->m_Additive;
        if (e != nullptr) e->RefreshPanel();
      }
      return true;
    case 'C':
      if (m_Object != nullptr && e != nullptr) {
        e->OrderBrush(VideoEditor::eFollowUp::Colour, m_Object);
        m_Done = true;
      }
      return true;
    case 'F':
      if (m_Object != nullptr) {
        SetKeyframeAtCurrentFrame(m_Object);
        if (e != nullptr) e->RefreshPanel();
      }
      return true;
    case 'I':
      OpenImageList();
      return true;
    case 'L':
      // Steps the path mode through 0, 1, 2 and back to 0.
      if (m_Object != nullptr) m_Object->m_Keyframes.SetPathMode((m_Object->m_Keyframes.GetPathMode() + 1) % 3);
      return true;
    case 'M':
      if (m_Object != nullptr && m_Object->m_Visual != nullptr) {
        m_Object->m_Visual->m_Mask = !m_Object->m_Visual->m_Mask;
        if (e != nullptr) e->RefreshPanel();
      }
      return true;
    case 'Q': {
      VidKeyframe* keyframe = m_Object != nullptr ? m_Object->FindKeyframeAtTime() : nullptr;
      // A sound hangs on a keyframe, so without one at the current time no dialog is opened.
      if (keyframe == nullptr) return true;
      if (m_Owner == nullptr) return true;
      // The answer may come after frames of the editor's own dialog: the
      // keyframe is looked up again, and only while this brush still edits it.
      editor::EditorMain* owner = m_Owner;
      VidObjBase* object = m_Object;
      m_Owner->AskFileThen(false, "*.ogg, *.wav, *.mp3", "Sound File", "",
                           [this, owner, object](const std::string& path) {
                             // The order of the tests matters: m_Object is a member of this brush
                             // and may be read only once the owner has confirmed that this is
                             // still its current brush.
                             if (path.size() < 4 || owner->GetBrush() != this || m_Object != object) return;
                             VidKeyframe* now = object->FindKeyframeAtTime();
                             if (now == nullptr) return;
                             now->m_TriggerSound = util::GetLastDirAndName(path);
                             if (const VideoEditor* shown = VideoEditorOf(owner)) shown->RefreshPanel();
                           });
      return true;
    }
    case 'T':
      if (m_Object != nullptr && e != nullptr) {
        // Shift is read at the key press and kept on the editor, because the copying happens later
        // in another brush.
        e->m_KeepSourcePositions = !input::IsShiftDown();
        e->OrderBrush(VideoEditor::eFollowUp::Clone, m_Object);
        m_Done = true;
      }
      return true;
    default:
      return false;
  }
}

// ---- colour ----

VidSetColorBrush::VidSetColorBrush(editor::EditorMain* owner, VidObjBase* object)
    : ColorPickerBrush(owner), m_Object(object) {
  if (m_Object == nullptr) return;
  // Unpacks 0xAARRGGBB into the picker's channels, the reverse of PackColour. Dividing by 255
  // loses nothing: 128 becomes about 0.502 and packs to 128 again.
  const uint32_t c = m_Object->m_Colour;
  m_Red = static_cast<float>((c >> 16) & 0xFFu) / 255.0f;
  m_Green = static_cast<float>((c >> 8) & 0xFFu) / 255.0f;
  m_Blue = static_cast<float>(c & 0xFFu) / 255.0f;
  m_Alpha = static_cast<float>((c >> 24) & 0xFFu) / 255.0f;
  // Called last, since it works from the channels set above.
  SetFromRGB();
}

// Colours the object while the picker is being moved, without ending the brush or setting a
// keyframe; OnColorChosen finishes the choice and F sets the keyframe.
void VidSetColorBrush::OnColorChanged(float r, float g, float b, float a) {
  if (m_Object != nullptr) m_Object->m_Colour = PackColour(r, g, b, a);
}

void VidSetColorBrush::OnColorChosen(float r, float g, float b, float a) {
  if (m_Object == nullptr) return;
  m_Object->m_Colour = PackColour(r, g, b, a);
  if (VideoEditor* e = VideoEditorOf(m_Owner)) e->OrderBrush(VideoEditor::eFollowUp::Keyframe, m_Object);
  m_Done = true;
}

bool VidSetColorBrush::OnKey(int32_t key) {
  if (key != 'F' || m_Object == nullptr || HasTextFocus()) return false;
  // The snapshot comes first, so that it holds the state before the new keyframe.
  if (m_Owner != nullptr) m_Owner->TakeSnapshot();
  SetKeyframeAtCurrentFrame(m_Object);
  if (const VideoEditor* e = VideoEditorOf(m_Owner)) e->RefreshPanel();
  return true;
}

// ---- cloning keyframes ----

VidCloneTimelineBrush::VidCloneTimelineBrush(editor::EditorMain* owner, VidObjBase* target)
    : VidObjectBrush(owner, target) {
  Video* video = GetVideo();
  if (video == nullptr || m_Owner == nullptr) return;
  std::vector<std::string> names;
  // The target's own name is left out regardless of case, so an object sharing that name is not
  // offered as a source either.
  for (const VidObjBase* o : video->m_Objects)
    if (m_Object == nullptr || !util::EqualsIgnoreCase(o->m_Name, m_Object->m_Name)) names.push_back(o->m_Name);
  m_Owner->OpenTextSelection(this, "Objects")->SetEntries(names, false);
}

void VidCloneTimelineBrush::Render(const Vec2&, float) {
  Video* video = GetVideo();
  if (video != nullptr && m_Object != nullptr) video->m_Selected = m_Object;
}

void VidCloneTimelineBrush::OnLeftClick() {
  const VideoEditor* e = Editor();
  // A click changes the target that receives the keyframes, not the source. A click on empty
  // canvas keeps the current target, and the list of names stays as it was built.
  if (VidObjBase* hit = e != nullptr ? e->ObjectAt(GetCursorPos(), false) : nullptr) m_Object = hit;
}

void VidCloneTimelineBrush::OnSelect(const std::string& name) {
  Video* video = GetVideo();
  const VideoEditor* e = Editor();
  if (video == nullptr || e == nullptr || m_Object == nullptr) return;
  // Every object with the chosen name is copied from, in list order. The target itself is skipped,
  // which matters when a click has made a listed object the target.
  for (const VidObjBase* o : video->m_Objects)
    if (o != m_Object && util::EqualsIgnoreCase(o->m_Name, name))
      m_Object->CopyKeyframesFrom(*o, e->m_KeepSourcePositions);
  m_Done = true;
}

// Registers the editor and its timeline panel together, since the editor finds its timeline by
// asking the video for its panel.
void InstallVideoEditor() { Video::SetEditorFactory(&MakeEditor, &MakePanel); }

}  // namespace cutscene
