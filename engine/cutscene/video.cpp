/*
 * Plays a scene of keyframed objects: loads them from Lua, advances one clock, applies the
 * keyframes at that time and draws the result, with some objects optionally cut out by mask
 * shapes. Tick is the centre: it gathers small steps, rebuilds the order and length when m_Built
 * is false, moves m_Time, applies and ticks the objects, and then redraws the mask target, which
 * Render later puts on the screen. Start copies the settings as loaded into the live ones, and
 * Stop drops callbacks and resources but keeps the objects. The video owns its objects, the mask
 * target and the optional editor and panel, and m_Time is the time the objects are applied at.
 */
#include "engine/cutscene/video.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/bass_audio.h"
#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video_vis.h"
#include "engine/editor/base/editor_main.h"
#include "engine/math/next_pow2.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

namespace {

// Raises a value to a guard for as long as an operation runs, then puts the old one back.
class Guard {
 public:
  // The old value is read before the flag is raised, and put back on any way out of the scope.
  // Nested guards on one flag therefore leave it raised until the outermost one ends.
  explicit Guard(bool& flag) : m_Flag(flag), m_Old(flag) { m_Flag = true; }
  ~Guard() { m_Flag = m_Old; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool& m_Flag;
  bool m_Old;
};

math::Vec2 Min(const math::Vec2& a, const math::Vec2& b) { return math::Vec2(std::min(a.x, b.x), std::min(a.y, b.y)); }
math::Vec2 Max(const math::Vec2& a, const math::Vec2& b) { return math::Vec2(std::max(a.x, b.x), std::max(a.y, b.y)); }

// Minimum into 0..1, maximum not below it and at most 1.
void ClampArea(math::Vec2& min, math::Vec2& max) {
  min.x = std::clamp(min.x, 0.0f, 1.0f);
  min.y = std::clamp(min.y, 0.0f, 1.0f);
  max.x = std::min(std::max(max.x, min.x), 1.0f);
  max.y = std::min(std::max(max.y, min.y), 1.0f);
}

// An area that no box was added to is still inverted and becomes the whole screen.
void ResetIfInverted(math::Vec2& min, math::Vec2& max) {
  if (max.x < min.x || max.y < min.y) {
    min = math::Vec2(0.0f, 0.0f);
    max = math::Vec2(1.0f, 1.0f);
  }
}

}  // namespace

// Both may stay null. Without an editor factory ToggleEditor only stops the scene; without a panel
// factory the editor opens alone.
Video::EditorFactory Video::s_EditorFactory = nullptr;
Video::PanelFactory Video::s_PanelFactory = nullptr;

Video::Video() {
  m_FrameCount = 300;
  m_Objects.reserve(100);
  Graphics* graphics = Graphics::Instance();
  m_RenderTargetsAvailable = graphics != nullptr && graphics->SupportsRenderTargets();
}

Video::~Video() {
  // The editor's brushes hold objects: they go first.
  m_Editor.reset();
  m_Panel.reset();
  // Sounds and the mask target are let go while the members they need are still alive.
  StopSounds();
  ReleaseMaskTarget();
  DeleteObjects();
}

VFXEntry* Video::Create() { return new Video; }

void Video::DeleteObjects() {
  for (VidObjBase* o : m_Objects) delete o;
  m_Objects.clear();
  // The selection points into the list just deleted, so it must not outlive it.
  m_Selected = nullptr;
}

// Rescales a position from the native screen to the current one, keeping the layout's pixel size
// and centring it unless the scene converts from the top left. Native width 800 on a 1600 wide
// screen gives e = 0.5, so x 0 becomes 0.25 and 0.5 stays 0.5; from the top left they become 0 and
// 0.25. A zero screen size returns the input, which avoids a division by zero.
math::Vec2 Video::PosToScreen(const math::Vec2& p) const {
  const GraphicsScreen& screen = Graphics::Screen();
  if (m_AbsoluteRes || screen.m_Width == 0 || screen.m_Height == 0) return p;
  const float e = static_cast<float>(m_NativeWidth) / static_cast<float>(screen.m_Width);
  const float f = static_cast<float>(m_NativeHeight) / static_cast<float>(screen.m_Height);
  if (m_ConvertTopLeft) return math::Vec2(p.x * e, p.y * f);
  return math::Vec2(p.x * e + (1.0f - e) * 0.5f, p.y * f + (1.0f - f) * 0.5f);
}

// Sizes scale by the same ratios but have no centring offset: 0.4 at native width 800 on a 1600
// wide screen becomes 0.2.
math::Vec2 Video::SizeToScreen(const math::Vec2& s) const {
  const GraphicsScreen& screen = Graphics::Screen();
  if (m_AbsoluteRes || screen.m_Width == 0 || screen.m_Height == 0) return s;
  return math::Vec2(s.x * static_cast<float>(m_NativeWidth) / static_cast<float>(screen.m_Width),
                    s.y * static_cast<float>(m_NativeHeight) / static_cast<float>(screen.m_Height));
}

bool Video::Clear() {
  StopSounds();
  ReleaseMaskTarget();
  m_Time = 0.0f;
  m_StepAccumulator = 0.0f;
  m_TotalMin = m_MaskMin = math::Vec2(0.0f, 0.0f);
  m_TotalMax = m_MaskMax = math::Vec2(1.0f, 1.0f);
  m_ViewZoom = 1.0f;
  DeleteObjects();
  return true;
}

bool Video::LoadState(LuaPlus::LuaState* state) {
  // Raised for the whole load, so a Tick that runs meanwhile fires no events or sounds.
  Guard loading(m_Loading);
  Clear();
  const LuaPlus::LuaObject settings = helper::GetGlobalTable(state, "VideoSettings");
  if (settings.IsBound() && settings.IsTable()) {
    const GraphicsScreen& screen = Graphics::Screen();
    // The screen the scene was laid out on; one no window system makes is damage.
    constexpr int kWidest = 16384;
    m_NativeWidth = helper::GetCheckedInt(settings, "NativeWidth", static_cast<int>(screen.m_Width), 1, kWidest);
    m_NativeHeight = helper::GetCheckedInt(settings, "NativeHeight", static_cast<int>(screen.m_Height), 1, kWidest);
    m_Looping = m_LoopedAsLoaded = helper::GetTableBool(settings, "Looping", false);
    m_CanSkip = m_CanSkipAsLoaded = helper::GetTableBool(settings, "CanSkip", false);
    m_DisableMask = m_DisableMaskAsLoaded = helper::GetTableBool(settings, "DisableMask", false);
    m_ContainAudio = m_ContainAudioAsLoaded = helper::GetTableBool(settings, "ContainAudio", false);
    // The defaults are deliberately inverted, minimum 1 and maximum -1, so a table without a total
    // area ends up in the test below and gets the whole screen.
    m_TotalMin = helper::GetTableVec2(settings, "TotalMin", math::Vec2(1.0f, 1.0f));
    m_TotalMax = helper::GetTableVec2(settings, "TotalMax", math::Vec2(-1.0f, -1.0f));
    m_MaskMin = helper::GetTableVec2(settings, "MaskMin", m_TotalMin);
    m_MaskMax = helper::GetTableVec2(settings, "MaskMax", m_TotalMax);
    m_AbsoluteRes = helper::GetTableBool(settings, "AbsoluteRes", false);
    m_ConvertTopLeft = helper::GetTableBool(settings, "ConvertTopLeft", false);
    if (m_TotalMax.x < m_TotalMin.x || m_TotalMax.y < m_TotalMin.y) {
      m_TotalMin = m_MaskMin = math::Vec2(0.0f, 0.0f);
      m_TotalMax = m_MaskMax = math::Vec2(1.0f, 1.0f);
    }
  }
  // Settings come first because each object's LoadState converts its position and size with the
  // native size read above. An entry of an unknown type is skipped and the rest still load.
  helper::ForEachEntryTable(helper::GetCheckedGlobalTable(state, "VideoObjects"), [this](const LuaPlus::LuaObject& entry) {
    VidObjBase* object = VidObjBase::CreateFromName(helper::GetTableString(entry, "Type", std::string()), this);
    if (object == nullptr) return;
    object->LoadState(entry);
    object->m_Index = static_cast<int32_t>(m_Objects.size());
    m_Objects.push_back(object);
  });
  // Order, frame count and first keyframe state are left to the Rebuild in the next Tick that
  // advances.
  m_Built = false;
  return true;
}

bool Video::SaveState(script::WriteLua& writer) {
  // The areas are measured by playing through the frames, so this has to precede the writing of
  // the settings.
  ComputeBounds(m_TotalMin, m_TotalMax, m_MaskMin, m_MaskMax);
  ClampArea(m_TotalMin, m_TotalMax);
  ClampArea(m_MaskMin, m_MaskMax);
  const GraphicsScreen& screen = Graphics::Screen();
  writer.BeginTable("VideoSettings");
  writer.WriteInt("Looping", m_Looping ? 1 : 0);
  writer.WriteInt("CanSkip", m_CanSkip ? 1 : 0);
  writer.WriteInt("DisableMask", m_DisableMask ? 1 : 0);
  // The current screen is written, not the native size that was loaded, because the objects'
  // positions and sizes were already converted to it. Loading on the same screen then gives a
  // ratio of 1.
  writer.WriteUInt("NativeWidth", screen.m_Width);
  writer.WriteUInt("NativeHeight", screen.m_Height);
  writer.WriteVec2("TotalMin", m_TotalMin);
  writer.WriteVec2("TotalMax", m_TotalMax);
  writer.WriteVec2("MaskMin", m_MaskMin);
  writer.WriteVec2("MaskMax", m_MaskMax);
  writer.WriteInt("AbsoluteRes", m_AbsoluteRes ? 1 : 0);
  writer.WriteInt("ConvertTopLeft", m_ConvertTopLeft ? 1 : 0);
  writer.EndTable(false);
  writer.BeginTable("VideoObjects");
  for (VidObjBase* o : m_Objects) o->SaveState(writer);
  writer.EndTable(false);
  // Saving also ends playback: the event callback and end listeners are gone afterwards and must
  // be set again by whoever needs them.
  Stop();
  m_TotalMin = m_MaskMin = math::Vec2(0.0f, 0.0f);
  m_TotalMax = m_MaskMax = math::Vec2(1.0f, 1.0f);
  Rebuild(true, true, false);
  return true;
}

// Sorts by ID, with the previous index deciding between equal IDs, then renumbers the indices and
// applies the current time. The length is the last keyframe's frame plus one, so a last keyframe
// at 90 gives 91 frames. Objects without keyframes add no length and are not applied. As this
// reorders m_Objects, do not call it from a loop over that list.
int32_t Video::Rebuild(bool fireEvents, bool playSounds, bool seekVisuals) {
  std::stable_sort(m_Objects.begin(), m_Objects.end(), [](const VidObjBase* a, const VidObjBase* b) {
    return a->m_ID != b->m_ID ? a->m_ID < b->m_ID : a->m_Index < b->m_Index;
  });
  m_FrameCount = 0;
  for (size_t i = 0; i < m_Objects.size(); ++i) {
    VidObjBase* o = m_Objects[i];
    o->m_Index = static_cast<int32_t>(i);
    if (seekVisuals && o->m_Visual != nullptr) o->m_Visual->SetPlayPosition(m_Time);
    const auto& keys = o->m_Keyframes.GetKeyframes();
    if (keys.empty()) continue;
    m_FrameCount = std::max(m_FrameCount, keys.back()->m_Frame + 1);
    o->ApplyAtTime(m_Time, fireEvents, playSounds);
  }
  m_Built = true;
  return static_cast<int32_t>(m_Objects.size());
}

void Video::MoveObjectUp(VidObjBase* object) {
  auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
  if (it == m_Objects.end() || it == m_Objects.begin()) return;
  // Only the IDs change places; the sort in Rebuild does the actual move. With IDs 3 and 5, the
  // object holding 5 takes 3 and lands in front of its neighbour in the list.
  std::swap(object->m_ID, (*(it - 1))->m_ID);
  Rebuild(true, true, false);
}

void Video::MoveObjectDown(VidObjBase* object) {
  auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
  if (it == m_Objects.end() || it + 1 == m_Objects.end()) return;
  std::swap(object->m_ID, (*(it + 1))->m_ID);
  Rebuild(true, true, false);
}

// Takes ownership of the object and puts it last. Its ID is not used for ordering until the next
// Rebuild.
void Video::AddObject(VidObjBase* object) {
  if (object == nullptr) return;
  object->m_Index = static_cast<int32_t>(m_Objects.size());
  m_Objects.push_back(object);
}

audio::Audio& Video::AudioDevice() const {
  return m_AudioDevice != nullptr ? *m_AudioDevice : static_cast<audio::Audio&>(audio::BassAudio::Instance());
}

void Video::PlayKeyframeSound(VidObjBase*, VidKeyframe* keyframe) {
  if (keyframe == nullptr || keyframe->m_TriggerSound.empty()) return;
  audio::Audio& device = AudioDevice();
  const uint32_t channel = device.PlaySampleByName(keyframe->m_TriggerSound, 1.0f, 0.0f);
  // The sound plays in any case. Only long ones in a scene that contains its audio are remembered,
  // so StopSounds leaves short ones to ring out.
  if (!m_ContainAudio || channel == 0 || device.GetChannelLength(channel) <= kLongSound) return;
  if (std::find(m_Sounds.begin(), m_Sounds.end(), channel) == m_Sounds.end()) m_Sounds.push_back(channel);
}

void Video::StopSounds() {
  // With nothing to stop, the audio device is not asked for at all, which matters when the
  // destructor runs without sound in use.
  if (!m_Sounds.empty()) {
    audio::Audio& device = AudioDevice();
    for (const uint32_t channel : m_Sounds) device.StopStream(channel);
  }
  m_Sounds.clear();
}

// Walks from the back of the list, so the object drawn last, on top, comes first. Hidden and
// unclickable objects are included, unlike in Video::HitTest.
void Video::FindObjectsAt(const math::Vec2& point, std::vector<VidObjBase*>& out) const {
  for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
    if ((*it)->HitTest(point)) out.push_back(*it);
}

int32_t Video::OnKeyframeEvent(VidObjBase* object, VidKeyframe* keyframe) {
  return m_EventCallback != nullptr ? m_EventCallback(object, keyframe, m_EventUserValue) : 0;
}

void Video::ApplyObjects(bool fireEvents, bool playSounds) {
  for (VidObjBase* o : m_Objects) o->ApplyAtTime(m_Time, fireEvents, playSounds);
}

// Small steps are gathered until they reach kMinimumStep. In a built scene with dt at a quarter of
// it, three ticks only add to the accumulator and the fourth moves time by the whole sum. An
// unbuilt scene advances at once, and force lets a tick with dt 0 apply its objects.
void Video::Tick(float dt, bool force) {
  const bool fireEvents = !m_Loading && dt > 0.0f;
  bool advance = !m_Built || dt > 0.0f;
  const bool advancedAtStart = advance;
  float step = 0.0f;
  if (advance) {
    const float gathered = m_StepAccumulator + dt;
    if (!m_Built || gathered >= kMinimumStep) {
      m_StepAccumulator = 0.0f;
      step = gathered;
    } else {
      m_StepAccumulator = gathered;
      advance = false;
    }
  }
  if (!advancedAtStart && force) {
    advance = true;
    step = dt;
  }
  // Must run before time moves, since the end test below uses the frame count found here. A forced
  // tick rebuilds even while paused.
  if ((!m_Paused && !m_Built && advance) || force) Rebuild(fireEvents, fireEvents, false);
  if (!m_Sounds.empty() && AudioDevice().m_Ready) {
    audio::Audio& device = AudioDevice();
    // Goes backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = m_Sounds.size(); i-- > 0;)
      if (!device.IsChannelPlaying(m_Sounds[i])) m_Sounds.erase(m_Sounds.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const int32_t frameBefore = GetFrame();
  if (!m_Objects.empty() && !m_Paused && advance) {
    m_Time += m_Speed * step;
    const float end = static_cast<float>(m_FrameCount) * m_FrameTime;
    if (m_Time > end) {
      // Listeners run before the time is wound back or held, so they still see m_Time beyond the
      // end. A loop starts again at exactly 0; the time past the end is dropped.
      m_EndEvent.Notify(this);
      if (m_Looping)
        Rewind();
      else
        m_Time = end;
    }
    ApplyObjects(fireEvents, fireEvents);
  }
  // Worked out anew in each tick, so a mask object that was removed or switched off stops masking.
  m_MaskActive = false;
  const float objectStep = advance ? step : 0.0f;
  for (VidObjBase* o : m_Objects) {
    o->Tick(objectStep);
    if (o->m_Visual != nullptr && o->m_Visual->m_Mask && m_RenderTargetsAvailable && !m_DisableMask)
      m_MaskActive = true;
  }
  // The mask is drawn after the objects and visuals have moved, otherwise it would show the state
  // of the tick before.
  UpdateMaskTarget(force, GetFrame() != frameBefore);
  if (!m_ComputingBounds)
    for (VidObjBase* o : m_Objects)
      if (o->m_Visual != nullptr) o->m_Visual->PreRender();
  // Deletion waits until the loops over the objects are done. The editor and panel tick afterwards
  // and see the shortened list.
  PruneObjectList();
  if (m_Editor) m_Editor->Tick(dt);
  if (m_Panel) m_Panel->Tick(dt);
}

void Video::PruneObjectList() {
  bool removed = false;
  for (size_t i = m_Objects.size(); i-- > 0;) {
    VidObjBase* o = m_Objects[i];
    // An object that is flagged but cannot go yet stays in the list and is asked again in the next
    // tick.
    if (!o->IsFlaggedForRemoval() || !o->CanRemove()) continue;
    if (m_Selected == o) m_Selected = nullptr;
    delete o;
    m_Objects.erase(m_Objects.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  if (removed)
    for (size_t i = 0; i < m_Objects.size(); ++i) m_Objects[i]->m_Index = static_cast<int32_t>(i);
}

void Video::ReleaseMaskTarget() {
  if (m_MaskTarget != nullptr) {
    // Turning render targets off deleted the pool and the target with it.
    Graphics* graphics = Graphics::Instance();
    if (graphics != nullptr && !graphics->IsRenderTargetsDisabled()) graphics->ReleaseImageCache(m_MaskTarget);
  }
  m_MaskTarget = nullptr;
  m_MaskDrawn = false;
}

// Creates the mask target when it is first needed and redraws it only when it is dirty, forced,
// not yet drawn or the frame has changed. Masking falls back to plain drawing when no target can
// be made.
void Video::UpdateMaskTarget(bool force, bool frameChanged) {
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr || graphics->IsRenderTargetsDisabled()) m_MaskTarget = nullptr;
  if (m_DisableMask || !m_RenderTargetsAvailable || graphics == nullptr) {
    ReleaseMaskTarget();
    m_MaskDirty = false;
  }
  if (m_MaskActive && m_MaskTarget == nullptr && !m_ComputingBounds && graphics != nullptr) {
    const GraphicsScreen& screen = Graphics::Screen();
    const float width = static_cast<float>(screen.m_Width);
    const float height = static_cast<float>(screen.m_Height);
    const auto w = static_cast<int32_t>(std::ceil((m_MaskMax.x - m_MaskMin.x) * width));
    const auto h = static_cast<int32_t>(std::ceil((m_MaskMax.y - m_MaskMin.y) * height));
    // Target sides are rounded up to powers of two, so only part may be filled. A mask area half
    // of a 1280 wide screen needs 640 pixels, gets 1024, and m_MaskTargetUsed.x is 640 / 1024 =
    // 0.625.
    const uint32_t W = math::NextPow2(w);
    const uint32_t H = math::NextPow2(h);
    m_MaskTargetUsed = math::Vec2(static_cast<float>(w) / static_cast<float>(W),
                                  static_cast<float>(h) / static_cast<float>(H));
    if (width > 0.0f) m_MaskTargetUsed.x = std::floor(m_MaskTargetUsed.x * width + 0.5f) / width;
    if (height > 0.0f) m_MaskTargetUsed.y = std::floor(m_MaskTargetUsed.y * height + 0.5f) / height;
    m_MaskTarget = graphics->CreateImageCache(W, H, 32, __FILE__, "cutscene::Video::Tick", __LINE__);
    m_MaskDrawn = false;
    if (m_MaskTarget == nullptr) m_MaskActive = false;
  }
  if (!m_MaskActive || m_MaskTarget == nullptr) return;
  // BeginRender is called only when a redraw is due. If it fails, the dirty flag stays set and the
  // next tick tries again.
  if (!(m_MaskDirty || force || !m_MaskDrawn || frameChanged) || !m_MaskTarget->BeginRender()) return;
  Guard drawing(m_DrawingMask);
  m_MaskOffset = m_LastOffset;
  m_MaskScale = m_LastScale;
  m_MaskDirty = false;
  // Shapes of the last frame must not stay in the alpha channel.
  m_MaskTarget->Clear(0x00000000u);
  // Mask shapes write only alpha and maskable objects only colour, so the target ends up with the
  // objects' colours cut by the shapes' alpha. Passing m_MaskMin as the offset puts the corner of
  // the mask area at the target's origin.
  for (VidObjBase* o : m_Objects) {
    if (o->m_Visual == nullptr) continue;
    if (o->m_Visual->m_Mask)
      graphics->SetRenderState(kColourWriteState, kWriteAlpha);
    else if (o->m_CanMask)
      graphics->SetRenderState(kColourWriteState, kWriteColour);
    else
      continue;
    o->Render(m_MaskMin, 1.0f);
  }
  m_MaskTarget->EndRender();
  // The write state is shared with later drawing, so full writing has to come back before leaving.
  graphics->SetRenderState(kColourWriteState, kWriteAll);
  m_MaskDrawn = true;
}

void Video::DrawMaskQuad(const math::Vec2& offset, float scale) {
  Graphics* graphics = Graphics::Instance();
  if (graphics == nullptr || m_MaskTarget == nullptr) return;
  const math::Vec2 corner0(0.0f, 0.0f);
  math::Vec2 uv0;
  math::Vec2 uv1;
  m_MaskTarget->ScaleUV(&uv0, &corner0);
  // Maps just the used part of the target onto the mask area, so the padding from the power of two
  // sizes is not shown.
  m_MaskTarget->ScaleUV(&uv1, &m_MaskTargetUsed);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count = Graphics::BuildQuad(vertices, (m_MaskMin - offset) * scale, (m_MaskMax - m_MaskMin) * scale,
                                             uv0, uv1, 0xFFFFFFFFu);
  m_MaskTarget->SetAsTexture(0);
  graphics->DrawVertex2D(vertices, count, 3);
}

void Video::Render(const math::Vec2& offset, float scale) {
  util::ProfilingScope profile("Render Video");
  // Kept for UpdateMaskTarget, which runs in Tick and has no view of its own.
  m_LastOffset = offset;
  m_LastScale = scale;
  const bool masking = m_RenderTargetsAvailable && !m_DisableMask;
  bool quadDrawn = false;
  for (VidObjBase* o : m_Objects) {
    if (o->m_Visual == nullptr) continue;
    const bool isMask = o->m_Visual->m_Mask;
    // The finished mask picture is drawn once, at the place of the first mask object in the list,
    // so that object's ID decides what lies behind and in front of it.
    if (masking && isMask && !quadDrawn) {
      if (m_MaskTarget != nullptr && m_MaskDrawn) {
        DrawMaskQuad(offset, scale);
        quadDrawn = true;
      }
      continue;
    }
    // These objects are already in the mask picture; drawing them here too would show them uncut.
    if (masking && m_MaskActive && o->m_CanMask) continue;
    // Without render targets the shapes are hidden. With masking merely disabled they are drawn
    // like ordinary objects.
    if (!m_RenderTargetsAvailable && isMask) continue;
    o->Render(offset, scale);
  }
  if (Graphics* graphics = Graphics::Instance()) graphics->EndStencil();
}

void Video::RenderEditor(const math::Vec2& offset, float scale) {
  m_LastOffset = offset;
  m_LastScale = scale;
  if (m_Selected != nullptr) m_Selected->RenderEditor(offset, scale);
  if (m_Editor) m_Editor->Render(offset, scale);
  if (m_Panel) m_Panel->Render();
}

void Video::ToggleEditor() {
  // Closing tells the editor before destroying it, then restores the earlier pause state and
  // returns the scene to time 0.
  if (m_Editor) {
    m_Editor->OnClose();
    m_Editor.reset();
    m_Panel.reset();
    Stop();
    m_Paused = m_PausedBeforeEditor;
    Rebuild(false, false, false);
    SetTime(0.0f);
    return;
  }
  Stop();
  if (s_EditorFactory == nullptr) return;
  m_Editor.reset(s_EditorFactory(this));
  if (!m_Editor) return;
  // While editing, time moves only by the timeline's keys and scrub.
  m_PausedBeforeEditor = m_Paused;
  m_Paused = true;
  m_Editor->Activate();
  if (s_PanelFactory != nullptr) m_Panel.reset(s_PanelFactory(this));
  if (m_Panel) m_Panel->UpdateScrub();
}

void Video::OnMouseMove(const math::Vec2& position) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}

void Video::OnMouseRelease(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMouseRelease(button, position);
  if (m_Panel) m_Panel->OnObjectsChanged();
}

void Video::OnMousePress(int32_t button, const math::Vec2& position) {
  if (m_Editor) m_Editor->OnMousePress(button, position);
}

void Video::OnMouseDrag(const math::Vec2& position, const math::Vec2&) {
  if (m_Editor) m_Editor->OnPointerMoved(position);
}

void Video::OnMouseWheel(const math::Vec2& position, float delta) {
  if (m_Editor) m_Editor->OnMouseWheel(static_cast<int32_t>(delta), position);
}

void Video::OnKeyHeld(int32_t key) {
  if (m_Editor) m_Editor->OnKeyHeld(key);
}

void Video::SetTime(float seconds) {
  // Limits the time to 0 through kLatestTime. Visuals seek to the new time, except during Restart,
  // which rewinds them itself.
  m_Time = std::clamp(seconds, 0.0f, kLatestTime);
  Rebuild(true, true, !m_Restarting);
}

void Video::SetColor(const math::Vec4& colour) {
  VFXEntry::SetColor(colour);
  // Applies the same time again so the objects are updated at once, without firing events or
  // sounds.
  ApplyObjects(false, false);
}

// With an editor open the keys belong to the panel and editor, so the playback keys below work
// only without one.
void Video::OnKeyDown(int32_t key) {
  if (m_Panel) m_Panel->OnKeyDown(key);
  if (m_Editor) {
    // X toggles a row; it never reaches the framework, whose Ctrl+X would redo.
    if (key == 'X') {
      if (m_Panel) m_Panel->ToggleRowUnderPointer(m_Editor->GetPointer());
    } else {
      m_Editor->OnKeyDown(key);
    }
    if (m_Panel) m_Panel->OnObjectsChanged();
    return;
  }
  switch (key) {
    case 80:  // P
      m_Paused = !m_Paused;
      break;
    case 82:  // R
      m_Time = 0.0f;
      ApplyObjects(true, true);
      break;
    case 90:  // Z
      m_CentreView = !m_CentreView;
      break;
    default:
      break;
  }
}

// Unlike Rewind, this cuts the remembered sounds and applies time 0 with events and sounds on.
void Video::Restart() {
  Guard restarting(m_Restarting);
  m_StepAccumulator = 0.0f;
  StopSounds();
  SetTime(0.0f);
  for (VidObjBase* o : m_Objects) {
    o->m_Keyframes.SetChanged();
    if (o->m_Visual != nullptr) o->m_Visual->Rewind();
  }
}

// Releases what playback holds but keeps the objects and m_Time. Callbacks set before this call
// are lost, so set them after it.
void Video::Stop() {
  m_EventCallback = nullptr;
  m_EventUserValue = 0;
  m_EndEvent.RemoveAll();
  ReleaseMaskTarget();
  for (VidObjBase* o : m_Objects) o->Stop();
  StopSounds();
}

// Puts the settings back as loaded, discarding changes made during play, and has the next
// advancing Tick rebuild the scene. It does not reset m_Time; use Restart or SetTime for that.
void Video::Start() {
  Graphics* graphics = Graphics::Instance();
  m_RenderTargetsAvailable = graphics != nullptr && graphics->SupportsRenderTargets();
  m_Speed = 1.0f;
  m_StepAccumulator = 0.0f;
  m_Looping = m_LoopedAsLoaded;
  m_CanSkip = m_CanSkipAsLoaded;
  m_DisableMask = m_DisableMaskAsLoaded;
  m_ContainAudio = m_ContainAudioAsLoaded;
  m_MaskDirty = false;
  m_Built = false;
  for (VidObjBase* o : m_Objects) o->Start();
}

void Video::Unload() {
  ReleaseMaskTarget();
  // The visuals have to be reached before Clear, which deletes them along with their objects.
  for (VidObjBase* o : m_Objects)
    if (o->m_Visual != nullptr) o->m_Visual->ReloadResources();
  Clear();
}

// Applies nothing itself: Tick calls it just before ApplyObjects, which then shows time 0 in the
// same tick.
void Video::Rewind() {
  m_Time = 0.0f;
  m_StepAccumulator = 0.0f;
  for (VidObjBase* o : m_Objects) {
    o->m_Keyframes.SetChanged();
    if (o->m_Visual != nullptr) o->m_Visual->Rewind();
  }
}

bool Video::HitTest(const math::Vec2& point, bool allObjects) {
  for (VidObjBase* o : m_Objects)
    if ((allObjects || o->m_CanClick) && o->m_Visible && o->HitTest(point)) return true;
  return false;
}

void Video::SendToObjects(const math::Vec2& origin, float scale) {
  for (VidObjBase* o : m_Objects) o->SendToVisual(origin, scale);
}

void Video::ObjectBox(const VidObjBase& o, math::Vec2* min, math::Vec2* max) const {
  const math::Vec2 p = o.GetViewPosition();
  const math::Vec2 v = o.GetViewScale();
  const math::Vec2 size(o.m_Size.x * v.x, o.m_Size.y * v.y);
  const math::Vec2 recorded = o.m_BoundsMax - o.m_BoundsMin;
  if (recorded.x > size.x || recorded.y > size.y) {
    *min = Min(o.m_BoundsMin, p);
    *max = Max(o.m_BoundsMax, p + size);
  } else {
    *min = p - size * 0.5f;
    *max = p + size * 1.5f;
  }
}

// Steps through the scene frame by frame without events or sounds and joins the boxes of the
// objects that have visuals. The starting areas are inverted so that the first box replaces them.
// The flag raised here keeps mask targets from being created and PreRender from running meanwhile.
void Video::ComputeBounds(math::Vec2& totalMin, math::Vec2& totalMax, math::Vec2& maskMin, math::Vec2& maskMax) {
  Guard computing(m_ComputingBounds);
  const float oldTime = m_Time;
  const math::Vec2 oldMin = m_BoundsMin;
  const math::Vec2 oldMax = m_BoundsMax;
  if (!m_Built) Rebuild(false, false, false);
  totalMin = maskMin = math::Vec2(1.0f, 1.0f);
  totalMax = maskMax = math::Vec2(-1.0f, -1.0f);
  for (int32_t i = 0; i < m_FrameCount; ++i) {
    m_Time = static_cast<float>(i) * m_FrameTime;
    ApplyObjects(false, false);
    m_BoundsMin = math::Vec2(1.0f, 1.0f);
    m_BoundsMax = math::Vec2(0.0f, 0.0f);
    for (const VidObjBase* o : m_Objects) {
      if (o->m_Visual == nullptr) continue;
      math::Vec2 min;
      math::Vec2 max;
      ObjectBox(*o, &min, &max);
      m_BoundsMin = Min(m_BoundsMin, min);
      m_BoundsMax = Max(m_BoundsMax, max);
      if (o->m_Visual->m_Mask) {
        // Clamped before joining, so a shape reaching off the screen cannot enlarge the mask area,
        // and with it the mask target, beyond the screen.
        ClampArea(min, max);
        maskMin = Min(maskMin, min);
        maskMax = Max(maskMax, max);
      }
    }
    ClampArea(m_BoundsMin, m_BoundsMax);
    totalMin = Min(totalMin, m_BoundsMin);
    totalMax = Max(totalMax, m_BoundsMax);
  }
  ResetIfInverted(totalMin, totalMax);
  ResetIfInverted(maskMin, maskMax);
  ClampArea(totalMin, totalMax);
  ClampArea(maskMin, maskMax);
  // The old time is rounded up to a whole frame: with a frame time of 1/30, 0.05 is frame 1.5 and
  // comes back as frame 2, about 0.067. Applying it returns the objects from the last measured
  // frame.
  m_Time = m_FrameTime > 0.0f ? std::ceil(oldTime / m_FrameTime) * m_FrameTime : oldTime;
  ApplyObjects(false, false);
  m_BoundsMin = oldMin;
  m_BoundsMax = oldMax;
}

void Video::Clone(VFXEntry* into) {
  Video* copy = into != nullptr ? into->AsVideo() : nullptr;
  // Cloning into itself must stop here, because Clear would delete the objects about to be copied.
  if (copy == nullptr || copy == this) return;
  copy->Clear();
  copy->m_Name = m_Name;
  copy->m_NativeWidth = m_NativeWidth;
  copy->m_NativeHeight = m_NativeHeight;
  // Only the values as loaded are copied; Start on the copy turns them into its live settings.
  copy->m_LoopedAsLoaded = m_LoopedAsLoaded;
  copy->m_CanSkipAsLoaded = m_CanSkipAsLoaded;
  copy->m_DisableMaskAsLoaded = m_DisableMaskAsLoaded;
  copy->m_ContainAudioAsLoaded = m_ContainAudioAsLoaded;
  copy->m_TotalMin = m_TotalMin;
  copy->m_TotalMax = m_TotalMax;
  copy->m_MaskMin = m_MaskMin;
  copy->m_MaskMax = m_MaskMax;
  copy->m_AbsoluteRes = m_AbsoluteRes;
  copy->m_ConvertTopLeft = m_ConvertTopLeft;
  // The objects are cloned with the copy as their video, so their view and sound calls go to it
  // and not to the source.
  for (const VidObjBase* o : m_Objects) copy->m_Objects.push_back(o->Clone(copy));
  copy->m_Built = false;
}

}  // namespace cutscene
