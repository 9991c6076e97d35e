#include <algorithm>
#include <cctype>

#include "engine/console/console.h"
#include "engine/input/mouse.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_gadget_widgets.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/logger.h"

namespace ui {

namespace helper = script::ScriptHelper;

UIWidget* UIDragWidget::s_Dragged = nullptr;
math::Vec2 UIDragWidget::s_GrabOffset{0.0f, 0.0f};

UIDragWidget::UIDragWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::Drag;
}

UIDragWidget::~UIDragWidget() {
  // The target is the parent, which goes with its handle: no drag may outlive either.
  if (s_Dragged == this || (s_Dragged && s_Dragged == m_DragTarget)) s_Dragged = nullptr;
}

bool UIDragWidget::ParseCommand(const std::string& script, std::string* function, std::string* argument) {
  size_t i = 0;
  const size_t n = script.size();
  auto identChar = [&](size_t k, bool first) {
    const unsigned char c = static_cast<unsigned char>(script[k]);
    return c == '_' || std::isalpha(c) || (!first && std::isdigit(c));
  };
  if (n == 0 || !identChar(0, true)) return false;
  while (i < n && identChar(i, false)) ++i;
  *function = script.substr(0, i);
  argument->clear();
  if (i == n) return true;
  // Name(argument), the argument plain or quoted, handed over as a value.
  if (script[i] != '(' || script.back() != ')') return false;
  std::string inner = script.substr(i + 1, n - i - 2);
  if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front())
    inner = inner.substr(1, inner.size() - 2);
  if (inner.find_first_of("()\"'") != std::string::npos) return false;
  *argument = inner;
  return true;
}

void UIDragWidget::RunScript(const std::string& script) const {
  std::string function, argument;
  if (script.empty() || !ParseCommand(script, &function, &argument)) return;
  console::Console::Instance().Call(function, argument);
}

bool UIDragWidget::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_StartScript = helper::GetTableString(table, "StartDragScript", "");
  m_EndScript = helper::GetTableString(table, "EndDragScript", "");
  m_DoNotPushToFront = helper::GetTableBool(table, "DoNotPushToFront", false);
  std::string function, argument;
  for (const std::string* s : {&m_StartScript, &m_EndScript}) {
    if (!s->empty() && !ParseCommand(*s, &function, &argument))
      KL3_LOG(MSG_BADDATA, "drag widget ", m_Name, ": '", *s, "' is not a console command call and is not run");
  }
  // This kind moves its target itself.
  m_CanDrag = false;
  return true;
}

bool UIDragWidget::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  if (!m_StartScript.empty()) w.WriteString("StartDragScript", m_StartScript);
  if (!m_EndScript.empty()) w.WriteString("EndDragScript", m_EndScript);
  if (m_DoNotPushToFront) w.WriteInt("DoNotPushToFront", 1);
  return true;
}

bool UIDragWidget::OnMousePress(const math::Vec2& point, bool right) {
  const bool result = UIWidget::OnMouseDown(point, right ? 1 : 0);
  if (m_SetupPending || s_Dragged || right || !HitTest(point)) return result;
  s_Dragged = m_DragTarget;
  s_GrabOffset = point - m_DragTarget->GetPosition();
  if (!m_DoNotPushToFront) m_Manager->BringPanelToFront(m_Root);
  RunScript(m_StartScript);
  return result;
}

bool UIDragWidget::Tick(float dt) {
  if (m_SetupPending) {
    m_Root = GetRoot();
    // A handle directly on a panel drags itself.
    m_DragTarget = !m_Parent || m_Parent == m_Root ? this : m_Parent;
    m_SetupPending = false;
  }
  if (!UIWidget::Tick(dt)) return false;
  input::Mouse& mouse = input::Mouse::Instance();
  const bool held = mouse.m_Mice[0].m_Buttons[0].m_Down;
  if (s_Dragged && s_Dragged == m_DragTarget) {
    if (held) {
      const math::Vec2 size = m_DragTarget->GetSize();
      const math::Vec2 p = mouse.GetPosition(0) - s_GrabOffset;
      m_DragTarget->SetScreenPosition(math::Vec2(std::clamp(p.x, 0.0f, std::max(0.0f, 1.0f - size.x)),
                                                 std::clamp(p.y, 0.0f, std::max(0.0f, 1.0f - size.y))));
    } else {
      s_Dragged = nullptr;
      RunScript(m_EndScript);
    }
  } else if (s_Dragged && !held) {
    s_Dragged = nullptr;
  }
  return true;
}

bool UIDragWidget::Render(bool force) { return UIWidget::Render(force); }

UIWidget* UIDragWidget::CreateNew() {
  auto* w = new UIDragWidget(m_Parent, MakeCloneName());
  CopyTo(*w);
  w->m_StartScript = m_StartScript;
  w->m_EndScript = m_EndScript;
  w->m_DoNotPushToFront = m_DoNotPushToFront;
  return w;
}

}  // namespace ui
