/*
 * Turns the tables of a Lua script into movers on a widget. A name is first resolved to a set of
 * alternatives, which is cached in m_Resolved; one of them is drawn and read as a global holding
 * the list of steps. Play then walks these steps and attaches their effects to the widget in one
 * go, and the UI runs them later. ClearAlias and AppendToAlias edit the cached set, not the
 * script, so an edit lasts until LoadFile empties the cache.
 */
#include "engine/gameflow/ui_popup_animations.h"

#include <cmath>
#include <cstdlib>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_widget.h"

namespace gameflow {

namespace {

constexpr const char* kAnimationFile = "infos/popup_anim.lua";
constexpr float kMoveTolerance = 0.00001f;

// The empty check also keeps the modulo from dividing by zero. With three entries, a random value
// of 7 picks index 1.
std::string PickFrom(const util::NameList& list) {
  if (list.m_Entries.empty()) return std::string();
  return list.m_Entries[static_cast<size_t>(std::rand()) % list.m_Entries.size()].m_Name;
}

}  // namespace

UIPopupAnimations& UIPopupAnimations::Instance() {
  static UIPopupAnimations s_Animations;
  return s_Animations;
}

UIPopupAnimations::UIPopupAnimations() {
  // Set before anything is added, because ResolvedSet allocates its sets with new and leaves their
  // release to m_Resolved.
  m_Resolved.m_OwnsValues = 1;
  m_Resolved.m_IgnoreCase = 1;
  LoadFile(kAnimationFile);
}

bool UIPopupAnimations::LoadFile(const std::string& path) {
  m_Resolved.Clear();
  return Load(path);
}

UIPopupAnimations::AnimationSet* UIPopupAnimations::ResolvedSet(const std::string& name) {
  if (AnimationSet* known = m_Resolved.Find(name)) return known;
  if (!m_State) return nullptr;
  const LuaPlus::LuaObject entry = m_State->GetGlobal(name.c_str());
  if (!entry.IsTable() || entry.GetCount() == 0) return nullptr;
  // The first element decides the kind: a table means the global is itself an animation, so its
  // own name becomes the sole alternative; a string means an alias.
  const LuaPlus::LuaObject first = entry.RawGetByIndex(1);
  if (!first.IsTable() && !first.IsString()) return nullptr;
  auto* set = new AnimationSet();
  set->m_Name = name;
  if (first.IsTable()) {
    set->m_Alternatives.Parse(name);
  } else {
    std::string joined;
    const int count = entry.GetCount();
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject item = entry.RawGetByIndex(i);
      if (!item.IsString()) continue;
      if (!joined.empty()) joined += ", ";
      joined += item.GetString();
    }
    set->m_Alternatives.Parse(joined);
  }
  m_Resolved.Add(name, set);
  return set;
}

std::string UIPopupAnimations::Resolve(const std::string& name) {
  const AnimationSet* set = ResolvedSet(name);
  return set ? PickFrom(set->m_Alternatives) : std::string();
}

// The emptied set stays cached, so Resolve returns "" instead of reading the script again.
// Clearing and then appending replaces the alternatives.
void UIPopupAnimations::ClearAlias(const std::string& name) {
  if (AnimationSet* set = ResolvedSet(name)) set->m_Alternatives = util::NameList();
}

void UIPopupAnimations::AppendToAlias(const std::string& name, const std::string& entry) {
  AnimationSet* set = ResolvedSet(name);
  if (!set) return;
  const std::string text = set->m_Alternatives.Join();
  set->m_Alternatives.Parse(text.empty() ? entry : text + "," + entry);
}

void UIPopupAnimations::Play(ui::UIWidget* widget, const std::string& name, float delay, bool hideAfter,
                             const DoneFunc& done) {
  namespace sh = script::ScriptHelper;
  if (!widget || !m_State || m_Resolved.Count() == 0) return;
  const std::string chosen = Resolve(name);
  // The drawn name is read directly as a step list. An alias naming another alias is not followed:
  // its strings fail the table check below.
  const LuaPlus::LuaObject steps = chosen.empty() ? LuaPlus::LuaObject() : m_State->GetGlobal(chosen.c_str());
  widget->StopMovers();
  math::Vec2 pos = widget->GetPosition();
  const int count = steps.IsTable() ? steps.GetCount() : 0;
  for (int i = 1; i <= count; ++i) {
    const LuaPlus::LuaObject step = steps.RawGetByIndex(i);
    if (!step.IsTable()) continue;
    const float duration = sh::GetTableFloat(step, "Duration", 1.0f);
    const std::string audio = sh::GetTableString(step, "Audio", "");
    // Missing values fall back in a chain: Pos to the last end point, From to Pos, To to From.
    // After a step ending at (100, 0), one with just To (100, 50) moves from (100, 0).
    const math::Vec2 base = sh::GetTableVec2(step, "Pos", pos);
    math::Vec2 from = sh::GetTableVec2(step, "From", base);
    math::Vec2 to = sh::GetTableVec2(step, "To", from);
    if (sh::GetTableBool(step, "RelativePos", false)) {
      const math::Vec2 absolute = widget->GetPos(true, true);
      from = from + absolute;
      to = to + absolute;
    }
    pos = to;
    if (i == 1) widget->SetPosition(from);
    const std::string particles = sh::GetTableString(step, "PartSys", "");
    if (!particles.empty()) widget->AddParticles(0.0f, duration, particles);
    const std::string anim = sh::GetTableString(step, "Anim", "");
    if (!anim.empty()) widget->AddSetImage(delay, anim);
    const math::Vec2 fade = sh::GetTableVec2(step, "XFade", math::Vec2(-2.0f, -2.0f));
    if (fade.x > -1.0f) widget->AddCrossFade(delay, duration, fade);
    // A step that stays in place gets no move, so done is not attached for it.
    if (std::fabs(from.x - to.x) > kMoveTolerance || std::fabs(from.y - to.y) > kMoveTolerance) {
      ui::UIMover* move = widget->AddMove(delay, duration, from, to);
      if (move && done.IsBound()) move->m_OnFinish = done;
    }
    if (!audio.empty()) GameFlowManager::Instance().Host().PlaySound(audio);
  }
  // Runs even when no steps were found, so the widget still gets hidden without an animation.
  if (hideAfter) widget->AddHide();
}

}  // namespace gameflow
