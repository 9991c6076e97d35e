/*
 * Plays vector animations picked at random from a list for each visual state of the widget. Tick
 * compares the visual state with the last one handled, starts a new pick when needed and advances
 * the instance. At the end of a clip it fires an event and, when looping, requests another pick
 * through the pending flag, which the next shown Tick serves. Render places the instance at the
 * widget's anchor and then draws the child widgets with the same offset and scale.
 */
#include "engine/bones/ui_vanim_widget.h"

#include <algorithm>
#include <cmath>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace {

namespace helper = script::ScriptHelper;

// Indexed by visual state, for loading and saving alike, so the order must agree with
// kPressedState.
const char* const kStateKeys[UIVAnimWidget::kStateLists] = {"VAnimMouseOff", "VAnimMouseOver", "VAnimMouseClick"};
constexpr int32_t kPressedState = 2;
constexpr float kScaleEpsilon = 0.00001f;

}  // namespace

UIVAnimWidget::UIVAnimWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::VAnim;
  // The instance stops on its last frame, so that the widget sees the end
  // and makes its own next pick.
  m_Instance.m_Loop = false;
}

const char* UIVAnimWidget::RenderTypeName(int32_t type) {
  return type == kRenderAtPos ? "RenderAtPos" : "RenderAtCenter";
}

int32_t UIVAnimWidget::RenderTypeFromName(const std::string& name) {
  // An unknown or missing name gives the centred placement.
  return name == "RenderAtPos" ? kRenderAtPos : kRenderAtCenter;
}

const util::NameList& UIVAnimWidget::StateList(int32_t state) const {
  return m_StateAnims[state >= 0 && state < kStateLists ? state : 0];
}

math::Vec2 UIVAnimWidget::Anchor() const {
  // At position (100, 50) with size (40, 20) the centred anchor is (120, 60).
  return m_RenderType == kRenderAtPos ? m_Position : m_Position + m_Size * 0.5f;
}

bool UIVAnimWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  for (int32_t i = 0; i < kStateLists; ++i) m_StateAnims[i].Parse(helper::GetTableString(table, kStateKeys[i], ""));
  m_Looping = helper::GetTableBool(table, "Looping", true);
  m_VideoScale = helper::GetTableFloat(table, "VideoScale", 1.0f);
  m_RenderType = RenderTypeFromName(helper::GetTableString(table, "RenderType", ""));
  return true;
}

bool UIVAnimWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  for (int32_t i = 0; i < kStateLists; ++i) {
    if (!m_StateAnims[i].m_Entries.empty()) w.WriteString(kStateKeys[i], m_StateAnims[i].Join());
  }
  w.WriteString("RenderType", RenderTypeName(m_RenderType));
  // Looping and VideoScale are written only when they differ from the defaults Load uses, so
  // leaving them out reads back the same.
  if (!m_Looping) w.WriteInt("Looping", 0);
  if (std::fabs(m_VideoScale - 1.0f) > kScaleEpsilon) w.WriteFloat("VideoScale", m_VideoScale);
  return true;
}

void UIVAnimWidget::StartVAnim(const std::string& name) {
  if (name.empty()) {
    m_Instance.SetAnimation("");
    return;
  }
  // A name that failed once is not tried or logged again by this widget, whatever its case; the
  // early return leaves the instance as it is.
  const auto failed = std::find_if(m_FailedNames.begin(), m_FailedNames.end(),
                                   [&name](const std::string& f) { return util::EqualsIgnoreCase(f, name); });
  if (failed != m_FailedNames.end()) return;
  if (!m_Instance.SetAnimation(name)) {
    KL3_LOG(MSG_BADDATA, "Cannot load animation ", name);
    m_FailedNames.push_back(name);
    m_Instance.SetAnimation("");
    return;
  }
  m_Instance.m_Position = Anchor();
}

bool UIVAnimWidget::Tick(float dt) {
  if (IsShownInTree()) {
    const int32_t state = m_VisualState >= 0 && m_VisualState < kStateLists ? m_VisualState : 0;
    if (!m_RestartPending && state != m_LastState) {
      // Leaving the pressed state (a release), a state that lists what plays
      // now, or one with nothing of its own keeps the animation going.
      const util::NameList& list = m_StateAnims[state];
      // Going from state 0 to 1 with a filled list that lacks the current name restarts; going
      // from 2 to 1 never does. State 0 is left out of the empty-list case, so entering it from 1
      // with an empty list also restarts.
      const bool keep = m_LastState == kPressedState || list.Contains(m_Instance.GetName()) ||
                        (list.m_Entries.empty() && state != 0);
      // Recording the state even when nothing restarts keeps the same change from being judged
      // again on the next tick.
      if (keep) m_LastState = state;
      else m_RestartPending = true;
    }
    // Serves a change found just above as well as a request left by a clip's end or by
    // RefreshMedia. The pick uses the present state, with list 0 standing in for an empty one.
    if (m_RestartPending) {
      const util::NameList& own = m_StateAnims[state];
      StartVAnim((own.m_Entries.empty() ? m_StateAnims[0] : own).PickRandom());
      m_RestartPending = false;
      m_LastState = state;
    }
  }
  UIWidget::Tick(dt);
  if (!m_Active || !m_Visible || (m_Parent && !m_Parent->IsEnabledInTree()) || !IsShownInTree()) return false;
  if (!m_Instance.GetAnimation()) return true;
  const float duration = m_Instance.GetDuration();
  // Taken before the clock moves, so the event fires only on the tick that crosses the end; a
  // finished clip that does not loop stays silent afterwards.
  const bool wasRunning = m_Instance.GetTime() < duration;
  m_Instance.Tick(dt);
  if (wasRunning && m_Instance.GetTime() >= duration) {
    FireEvent(eWidgetEvent::ClipEnded);
    // The next pick waits for a later Tick, which reads the visual state afresh.
    if (m_Looping) m_RestartPending = true;
  }
  return true;
}

void UIVAnimWidget::RefreshImages(bool recursive) {
  StartVAnim(StateList(m_VisualState).PickRandom());
  m_Instance.Tick(0.0f);
  UIWidget::RefreshImages(recursive);
}

bool UIVAnimWidget::Render(bool force) {
  if (!UIWidget::Render(force)) return true;
  // At scale 0 there is nothing to see (and no position to divide out).
  if (std::fabs(m_VideoScale) > kScaleEpsilon) {
    // The instance scales its placement with its drawing, so both the anchor
    // and the render offset are given in its scaled space: its origin lands
    // on the anchor, mapped like every other point of the widget.
    m_Instance.m_Position = Anchor() / m_VideoScale;
    m_Instance.Render(m_RenderOffset / m_VideoScale, m_VideoScale * m_RenderScale);
  }
  // Children come after the animation, so they are drawn over it, and they are drawn even when the
  // video scale is 0.
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    child->m_RenderOffset = m_RenderOffset;
    child->m_RenderScale = m_RenderScale;
    child->Render(force);
  }
  return true;
}

void UIVAnimWidget::ReleaseCache(bool free) {
  m_Instance.ResetSprites();
  UIWidget::ReleaseCache(free);
}

void UIVAnimWidget::RefreshMedia() {
  if (IsShownInTree()) {
    const std::string name = m_Instance.GetName();
    // Name and time are read before the restart, so that the reloaded animation can be put back at
    // the same point.
    const float time = m_Instance.GetTime();
    StartVAnim(name);
    m_Instance.SetTime(time);
  } else {
    m_Instance.SetAnimation("");
    // Else the widget would stay empty once shown again.
    m_RestartPending = true;
  }
  UIWidget::RefreshMedia();
}

bool UIVAnimWidget::HasImage(int32_t slot) const {
  return slot >= 0 && slot < kStateLists && !m_StateAnims[slot].m_Entries.empty();
}

UIWidget* UIVAnimWidget::CreateNew() {
  auto* w = new UIVAnimWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_RenderType = m_RenderType;
  // The clone inherits the failed names and so does not try them again. No animation is started
  // here.
  w->m_FailedNames = m_FailedNames;
  w->m_VideoScale = m_VideoScale;
  w->m_Looping = m_Looping;
  for (int32_t i = 0; i < kStateLists; ++i) w->m_StateAnims[i] = m_StateAnims[i];
  return w;
}

}  // namespace ui
