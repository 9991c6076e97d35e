/*
 * Builds a scene actor from a type name, moves its state to and from Lua tables, and hands its
 * playback on to one owned visual. Creation runs through a factory whose entries differ just in
 * the visual they attach, and LoadState then replaces that visual with the one the table names.
 * During playback ApplyAtTime asks the keyframe sequence for the state at a time and copies the
 * switched properties of a newly reached keyframe, while SetKeyframe goes the other way and stores
 * the current state in a keyframe. An actor may have no visual, so the methods test for null
 * before using it.
 */
#include "engine/cutscene/vid_obj.h"

#include <algorithm>
#include <cmath>

#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/dd/manager.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

// The visual takes the new object as its owner, so the object has to exist first. The caller owns
// the result.
template <const char* kVis>
VidObjBase* MakeObject(Video* video) {
  auto* object = new VidObjBase(video);
  object->m_Visual = VideoVisBase::CreateFromName(kVis, object);
  return object;
}

// Named arrays with static storage, because a string literal cannot be a template argument.
constexpr char kBiped[] = "biped";
constexpr char kSprite[] = "sprite";
constexpr char kP2D[] = "p2d";
constexpr char kAlphaBiped[] = "alpha_biped";
constexpr char kSoftbody[] = "softbody";
constexpr char kVAnim[] = "vanim";
constexpr char kOgv[] = "ogv";

}  // namespace

// Registration runs once, on the first call, inside the initialiser of a local static, so it does
// not depend on the order in which globals are built. A key and its visual's name can differ:
// "partsys" starts with the "p2d" visual.
VidObjBase::Factory& VidObjBase::GetFactory() {
  static Factory s_Factory;
  static const bool s_Registered = [] {
    s_Factory.Register("biped", &MakeObject<kBiped>, false);
    s_Factory.Register("sprite", &MakeObject<kSprite>, false);
    s_Factory.Register("partsys", &MakeObject<kP2D>, false);
    s_Factory.Register("alpha_biped", &MakeObject<kAlphaBiped>, false);
    s_Factory.Register("softbody", &MakeObject<kSoftbody>, false);
    s_Factory.Register("vanim", &MakeObject<kVAnim>, false);
    s_Factory.Register("ogv", &MakeObject<kOgv>, false);
    return true;
  }();
  (void)s_Registered;
  return s_Factory;
}

VidObjBase::VidObjBase(Video* video) : m_Video(video), m_Keyframes(video) {}

VidObjBase::~VidObjBase() { delete m_Visual; }

VidObjBase* VidObjBase::CreateFromName(const std::string& type, Video* video) {
  VidObjBase* object = GetFactory().Create(type, video);
  if (object == nullptr) {
    KL3_LOG(MSG_ERROR, "unable to create physics object ", type);
    return nullptr;
  }
  // Stored here because MakeObject never sees the key. SaveState writes it as "Type", the name a
  // later load looks up in the factory.
  object->m_Type = type;
  return object;
}

void VidObjBase::ListKinds(std::vector<std::string>& out) {
  std::vector<const Factory::MetaData*> kinds;
  GetFactory().List(kinds);
  for (const Factory::MetaData* k : kinds) out.push_back(k->m_Name);
}

math::Vec2 VidObjBase::GetViewPosition() const {
  const float zoom = m_Video != nullptr ? m_Video->m_ViewZoom : 1.0f;
  const math::Vec2 pan = m_Video != nullptr ? m_Video->m_ViewPan : math::Vec2();
  return math::Vec2((m_Position.x - 0.5f) * zoom + 0.5f + pan.x, (m_Position.y - 0.5f) * zoom + 0.5f + pan.y);
}

math::Vec2 VidObjBase::GetViewScale() const {
  const float zoom = m_Video != nullptr ? m_Video->m_ViewZoom : 1.0f;
  return math::Vec2(m_Scale.x * zoom, m_Scale.y * zoom);
}

bool VidObjBase::HitTest(const math::Vec2& point) const {
  if (m_Visual != nullptr) return m_Visual->HitTest(point);
  const math::Vec2 centre = GetViewPosition();
  // A negative scale would turn the box inside out and nothing would hit it: scale -2 and size 0.1
  // must give a half width of 0.1, not -0.1.
  const float hx = std::fabs(m_Scale.x * m_Size.x) * 0.5f;
  const float hy = std::fabs(m_Scale.y * m_Size.y) * 0.5f;
  return point.x >= centre.x - hx && point.x <= centre.x + hx && point.y >= centre.y - hy && point.y <= centre.y + hy;
}

void VidObjBase::Render(const math::Vec2& offset, float scale) {
  if (m_Visual != nullptr && m_Visual->m_Owner == this && m_Visible) m_Visual->Render(offset, scale);
}

void VidObjBase::RenderEditor(const math::Vec2& offset, float scale) {
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddBox2D(m_BoundsMin, m_BoundsMax, 0xFFFFFFFFu, false);
  if (m_Visual != nullptr) m_Visual->RenderSelected(offset, scale);
  const auto& keys = m_Keyframes.GetKeyframes();
  if (keys.empty()) return;
  // The path is drawn frame by frame between the first and last keyframe, so the list has to be
  // sorted by frame. Each line takes the colour sampled at its far end.
  math::Vec2 previous = m_Keyframes.SamplePosition(static_cast<float>(keys.front()->m_Frame) / 30.0f);
  for (int32_t i = keys.front()->m_Frame; i <= keys.back()->m_Frame; ++i) {
    const float t = static_cast<float>(i) / 30.0f;
    const math::Vec2 p = m_Keyframes.SamplePosition(t);
    dd.AddLine2D(previous, p, m_Keyframes.SampleColour(t), false);
    previous = p;
  }
}

void VidObjBase::Tick(float dt) {
  if (m_Visual != nullptr) m_Visual->Tick(dt);
}

bool VidObjBase::ApplyAtTime(float seconds, bool fireEvents, bool playSounds) {
  bool inRange = false;
  // The sequence compares the previous time with the new one to find a newly reached keyframe, so
  // m_LastTime may change only after this call.
  VidKeyframe* k = m_Keyframes.Update(m_LastTime, seconds, this, &inRange);
  if (k != nullptr) {
    const bool visibleChanged = m_Visible != k->m_IsVisible;
    SetImage(k->m_Image);
    m_Visible = k->m_IsVisible;
    m_Additive = k->m_IsAdditive;
    m_Flipped = k->m_IsFlipped;
    if (inRange && m_Video != nullptr) {
      if (playSounds && !k->m_TriggerSound.empty()) m_Video->PlayKeyframeSound(this, k);
      if (fireEvents && !k->m_TriggerEvent.empty()) m_Video->OnKeyframeEvent(this, k);
    }
    // Told last, and only on a real change, so the visual finds the new flags already stored in
    // its owner.
    if (visibleChanged && m_Visual != nullptr) m_Visual->OnVisibleChanged(m_Visible);
  }
  m_LastTime = seconds;
  return k != nullptr;
}

void VidObjBase::SetImage(const std::string& name) {
  // A keyframe without an image keeps the current one, and a name differing only in case does not
  // load the resource again.
  if (m_Visual == nullptr || name.empty()) return;
  if (util::EqualsIgnoreCase(m_Visual->m_ResourceName, name)) return;
  m_Visual->SetResource(name);
}

void VidObjBase::Stop() {
  if (m_Visual != nullptr) m_Visual->Release();
}

void VidObjBase::Start() {
  if (m_Visual != nullptr) m_Visual->Renew();
  m_Keyframes.SetChanged();
}

void VidObjBase::SendToVisual(const math::Vec2& origin, float scale) {
  if (m_Visual != nullptr) m_Visual->UpdateLayout(origin, scale);
}

// Takes the lowest ID no other object in the video's list holds: with 0, 1 and 3 taken the result
// is 2. Without a video it is 0.
void VidObjBase::AssignFreeID() {
  for (int32_t id = 0;; ++id) {
    bool taken = false;
    if (m_Video != nullptr)
      for (const VidObjBase* o : m_Video->m_Objects) taken = taken || (o != this && o->m_ID == id);
    if (!taken) {
      m_ID = id;
      return;
    }
  }
}

void VidObjBase::ReplaceVisual(const std::string& kind) {
  delete m_Visual;
  // Cleared before the test, so that an empty kind leaves no visual instead of a deleted one.
  m_Visual = nullptr;
  if (!kind.empty()) m_Visual = VideoVisBase::CreateFromName(kind, this);
}

bool VidObjBase::LoadState(const LuaPlus::LuaObject& table) {
  if (!table.IsTable()) return false;
  m_ID = helper::GetTableInt(table, "ID", -1);
  // A missing or negative ID gets a free one. During a load the list holds only the entries read
  // before this one.
  if (m_ID < 0) AssignFreeID();
  m_Name = helper::GetTableString(table, "Name", std::string());
  const math::Vec2 pos = helper::GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f));
  const math::Vec2 size = helper::GetTableVec2(table, "Size", math::Vec2(0.0f, 0.0f));
  m_Position = m_Video != nullptr ? m_Video->PosToScreen(pos) : pos;
  m_Size = m_Video != nullptr ? m_Video->SizeToScreen(size) : size;
  m_CanClick = helper::GetTableBool(table, "CanClick", false);
  m_CanMask = helper::GetTableBool(table, "CanMask", true);
  ReplaceVisual(helper::GetTableString(table, "Vis", std::string()));
  if (m_Visual != nullptr) {
    m_Visual->SetResource(helper::GetTableString(table, "VisImage", std::string()));
    m_Visual->m_Mask = helper::GetTableBool(table, "Mask", false);
  }
  m_Keyframes.Load(table);
  // Path modes outside 0 to 2 are pulled to the nearest end, so 7 loads as 2.
  m_Keyframes.SetPathMode(std::clamp(helper::GetTableInt(table, "UseSpline", 0), 0, 2));
  LoadExtra(table);
  // Taken after LoadExtra, so a size changed by an override is the one recorded.
  m_BaseSize = m_Size;
  return true;
}

void VidObjBase::SaveState(script::WriteLua& writer) {
  writer.BeginTable(nullptr);
  writer.WriteString("Type", m_Type);
  writer.WriteString("Name", m_Name);
  writer.WriteInt("ID", m_ID);
  writer.WriteVec2("Pos", m_Position);
  writer.WriteVec2("Size", m_Size);
  writer.WriteInt("CanClick", m_CanClick ? 1 : 0);
  writer.WriteInt("CanMask", m_CanMask ? 1 : 0);
  if (m_Visual != nullptr) {
    writer.WriteString("Vis", m_Visual->m_Name);
    writer.WriteString("VisImage", m_Visual->m_ResourceName);
    writer.WriteInt("Mask", m_Visual->m_Mask ? 1 : 0);
  }
  m_Keyframes.Save(writer);
  writer.WriteInt("UseSpline", m_Keyframes.GetPathMode());
  // Extra fields go inside the object's own table, so this must stay before EndTable.
  SaveExtra(writer);
  writer.EndTable(true);
}

VidKeyframe* VidObjBase::FindKeyframeAtTime() const {
  if (m_Video == nullptr) return nullptr;
  const int32_t frame = m_Video->GetFrame();
  for (VidKeyframe* k : m_Keyframes.GetKeyframes())
    if (k->m_Frame == frame) return k;
  return nullptr;
}

// Overwrites the keyframe at this frame or makes one. An existing keyframe keeps its triggers,
// easings and sort value, which are not touched here.
void VidObjBase::SetKeyframe(int32_t frame) {
  VidKeyframe* k = nullptr;
  for (VidKeyframe* each : m_Keyframes.GetKeyframes())
    if (each->m_Frame == frame) k = each;
  const bool created = k == nullptr;
  if (created) {
    k = new VidKeyframe;
    k->m_Frame = frame;
  }
  k->m_Pos = m_Position;
  k->m_Scale = m_Scale;
  k->m_Rotation = m_Rotation;
  k->m_IsVisible = m_Visible;
  k->m_IsAdditive = m_Additive;
  k->m_IsFlipped = m_Flipped;
  if (m_Visual != nullptr) k->m_Image = m_Visual->m_ResourceName;
  const math::Vec4 tint = m_Video != nullptr ? m_Video->m_Colour : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  const math::Vec4 own = ColourChannels(m_Colour);
  // The video's tint is multiplied into the stored colour: 0.5 under a tint of 0.5 is saved as
  // 0.25.
  k->m_Color = math::Vec4(own.x * tint.x, own.y * tint.y, own.z * tint.z, own.w * tint.w);
  if (created) {
    m_Keyframes.AddKeyframe(k);
  } else {
    // AddKeyframe takes ownership of a new keyframe; one edited in place is already in the list
    // and only needs the ramps baked again.
    m_Keyframes.Rebuild();
  }
}

void VidObjBase::CopyKeyframesFrom(const VidObjBase& other, bool keepPositions) {
  m_Keyframes.CopyFrom(other.m_Keyframes);
  if (!keepPositions)
    for (VidKeyframe* k : m_Keyframes.GetKeyframes()) k->m_Pos = m_Position;
  // The positions were written straight into the keyframes, so the ramps must be baked again to
  // match.
  m_Keyframes.Rebuild();
}

// The copy gets its own visual, since the destructor deletes it. Live state such as visibility,
// colour and last time starts at its defaults. The caller owns the copy and must add it to a list
// itself.
VidObjBase* VidObjBase::Clone(Video* video) const {
  auto* copy = new VidObjBase(video);
  copy->m_Type = m_Type;
  copy->m_Name = m_Name;
  copy->m_ID = m_ID;
  copy->m_Index = m_Index;
  copy->m_Position = m_Position;
  copy->m_Size = m_Size;
  copy->m_BaseSize = m_BaseSize;
  copy->m_CanClick = m_CanClick;
  copy->m_CanMask = m_CanMask;
  if (m_Visual != nullptr) {
    copy->m_Visual = VideoVisBase::CreateFromName(m_Visual->m_Name, copy);
    if (copy->m_Visual != nullptr) {
      copy->m_Visual->SetResource(m_Visual->m_ResourceName);
      copy->m_Visual->m_Mask = m_Visual->m_Mask;
    }
  }
  copy->m_Keyframes.CopyFrom(m_Keyframes);
  return copy;
}

}  // namespace cutscene
