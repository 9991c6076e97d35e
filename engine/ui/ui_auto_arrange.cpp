/*
 * Keeps widgets in named groups and places each group's visible members along one axis. AddGroup
 * makes a group, AddWidget fills it, Measure records the span and gaps from the home positions,
 * and Arrange can then lay it out again whenever visibility changes. Measure has to come before
 * Arrange, which works from the stored span and gaps. The registry owns the groups and the groups
 * own their axis adapters, but neither deletes a widget; a notice from UIManager drops the
 * adapters of a widget that is destroyed.
 */
#include "engine/ui/ui_auto_arrange.h"

#include <algorithm>

#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/string_utils.h"

namespace ui {

namespace {

// The registry's listener on the widget-destroyed notice.
constexpr int32_t kDestroyedListenerId = 0x41524E47;

// Kept outside the registry, so that IsAlive can be asked without creating the registry and after
// its destructor has run.
bool g_RegistryAlive = false;

// Both tables are indexed by the enum values, so their order must match eArrangeMethod and
// eArrangeDirection.
const char* const kMethodNames[] = {"expand", "begin", "middle", "end"};
const char* const kDirectionNames[] = {"vert", "horz"};

// An unknown name answers 0, which stands for "expand" or "vert".
template <size_t N>
int32_t IndexOfName(const char* const (&names)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (util::EqualsIgnoreCase(names[i], name)) return static_cast<int32_t>(i);
  return 0;
}

template <size_t N>
const char* NameOfIndex(const char* const (&names)[N], int32_t index) {
  // The sign is tested before the cast, since a negative index would become a huge size_t.
  return index >= 0 && static_cast<size_t>(index) < N ? names[index] : "unknown";
}

}  // namespace

// The home is the layout position at this moment. A widget whose layout changes later has to be
// added to a new group to be measured from its new place.
UIAutoArrangeObj::UIAutoArrangeObj(UIWidget* widget) : m_Widget(widget), m_Home(widget->m_LayoutPos) {}

void UIAutoArrangeObj::RestorePosition() { m_Widget->SetPosition(m_Home); }

// Only the axis coordinate varies; the other one is put back to its home value on each call.
void UIAutoArrangeObjVert::SetAxisPosition(float v) { m_Widget->SetPosition(math::Vec2(m_Home.x, v)); }
float UIAutoArrangeObjVert::GetAxisPosition() const { return m_Widget->GetLocalPos().y; }
float UIAutoArrangeObjVert::GetAxisSize() const { return m_Widget->GetSize().y; }

void UIAutoArrangeObjHorz::SetAxisPosition(float v) { m_Widget->SetPosition(math::Vec2(v, m_Home.y)); }
float UIAutoArrangeObjHorz::GetAxisPosition() const { return m_Widget->GetLocalPos().x; }
float UIAutoArrangeObjHorz::GetAxisSize() const { return m_Widget->GetSize().x; }

UIAutoArrangeInfo::~UIAutoArrangeInfo() {
  for (UIAutoArrangeObj* item : m_Items) delete item;
}

UIAutoArrange& UIAutoArrange::Instance() {
  static UIAutoArrange s_Registry;
  return s_Registry;
}

bool UIAutoArrange::IsAlive() { return g_RegistryAlive; }

UIAutoArrange::UIAutoArrange() {
  g_RegistryAlive = true;
  UIManager::Instance().m_WidgetNotify[0].Add(
      kDestroyedListenerId,
      [](UIWidget* widget, int32_t, void* registry) { static_cast<UIAutoArrange*>(registry)->ForgetWidget(widget); },
      this);
}

UIAutoArrange::~UIAutoArrange() {
  g_RegistryAlive = false;
  // At exit the manager may be gone first, and there is then nothing to unregister from.
  if (UIManager::IsAlive()) UIManager::Instance().m_WidgetNotify[0].Remove(kDestroyedListenerId);
}

void UIAutoArrange::ForgetWidget(const UIWidget* widget) {
  for (uint32_t i = 0; i < Count(); ++i) {
    ArrangeInfo* group = ValueAt(i);
    // RemoveGroup leaves null entries behind, so an entry is tested before use.
    if (!group) continue;
    auto& items = group->m_Items;
    for (auto it = items.begin(); it != items.end();) {
      if ((*it)->m_Widget == widget) {
        delete *it;
        it = items.erase(it);
      } else {
        ++it;
      }
    }
  }
}

bool UIAutoArrange::AddGroup(const std::string& name, int32_t method, int32_t direction) {
  RemoveGroup(name);
  auto* group = new ArrangeInfo();
  group->m_Name = name;
  group->m_Method = method;
  group->m_Direction = direction;
  Add(name, group);
  return true;
}

// Does nothing for a null widget, an unknown group, a widget already in the group or a direction
// outside the enum. With measure false the caller runs Measure after the last widget, which sorts
// the group once instead of per widget.
void UIAutoArrange::AddWidget(const std::string& name, UIWidget* widget, bool measure) {
  ArrangeInfo* group = widget ? Find(name) : nullptr;
  if (!group) return;
  const auto& items = group->m_Items;
  if (std::any_of(items.begin(), items.end(), [widget](const UIAutoArrangeObj* o) { return o->m_Widget == widget; }))
    return;
  if (group->m_Direction == eArrangeDirection::Vert) group->m_Items.push_back(new UIAutoArrangeObjVert(widget));
  else if (group->m_Direction == eArrangeDirection::Horz) group->m_Items.push_back(new UIAutoArrangeObjHorz(widget));
  else return;
  if (measure) Measure(name);
}

void UIAutoArrange::Measure(const std::string& name) {
  ArrangeInfo* group = Find(name);
  if (!group || group->m_Items.empty()) return;
  auto& items = group->m_Items;
  // The gaps below are taken between neighbours, so the items must be in home order first. The
  // stable sort keeps widgets with equal homes in the order they were added.
  std::stable_sort(items.begin(), items.end(), [](const UIAutoArrangeObj* a, const UIAutoArrangeObj* b) {
    return a->GetHomeAxisPosition() < b->GetHomeAxisPosition();
  });
  // Three widgets of size 10 with homes 0, 30 and 50 give start 0, end 60 and gaps of 20 and 10.
  // Overlapping homes give a negative gap.
  group->m_Start = items.front()->GetHomeAxisPosition();
  group->m_End = items.back()->GetHomeAxisPosition() + items.back()->GetAxisSize();
  for (size_t i = 0; i < items.size(); ++i) {
    UIAutoArrangeObj& item = *items[i];
    item.m_GapBefore = i == 0 ? 0.0f
                              : item.GetHomeAxisPosition() - items[i - 1]->GetHomeAxisPosition() -
                                    items[i - 1]->GetAxisSize();
    item.m_GapAfter = i + 1 == items.size()
                          ? 0.0f
                          : items[i + 1]->GetHomeAxisPosition() - item.GetHomeAxisPosition() - item.GetAxisSize();
  }
}

bool UIAutoArrange::Arrange(const std::string& name) {
  ArrangeInfo* group = Find(name);
  if (!group || group->m_Items.empty()) return false;
  // Hidden widgets keep their position and take no room. Sizes are read afresh here, while the
  // span and gaps stay as measured.
  std::vector<UIAutoArrangeObj*> shown;
  for (UIAutoArrangeObj* item : group->m_Items)
    if (item->m_Widget->IsVisible()) shown.push_back(item);
  const float start = group->m_Start, end = group->m_End;
  const size_t n = shown.size();
  float total = 0.0f;
  for (const UIAutoArrangeObj* item : shown) total += item->GetAxisSize();
  auto centreSingle = [&]() { shown.front()->SetAxisPosition((start + end - shown.front()->GetAxisSize()) * 0.5f); };
  // Each item is followed by its measured gap to the next item of the group, even when that
  // neighbour is hidden.
  auto pack = [&](float p) {
    for (UIAutoArrangeObj* item : shown) {
      item->SetAxisPosition(p);
      p += item->GetAxisSize() + item->m_GapAfter;
    }
  };
  switch (group->m_Method) {
    case eArrangeMethod::Expand: {
      if (n == 0) break;
      // A single item has no gap to share out, and n - 1 would divide by zero below.
      if (n == 1) {
        centreSingle();
        break;
      }
      // The room left over is shared equally. In a span of 0 to 60 with two shown widgets of size
      // 10 the gap is 40, so they land at 0 and 50. Sizes that exceed the span give a negative gap
      // and an overlap.
      const float gap = (end - start - total) / static_cast<float>(n - 1);
      float p = start;
      for (UIAutoArrangeObj* item : shown) {
        item->SetAxisPosition(p);
        p += item->GetAxisSize() + gap;
      }
      break;
    }
    case eArrangeMethod::Begin: pack(start); break;
    case eArrangeMethod::Middle: {
      if (n == 0) break;
      if (n == 1) {
        centreSingle();
        break;
      }
      float used = 0.0f;
      for (const UIAutoArrangeObj* item : shown) used += item->GetAxisSize() + item->m_GapBefore;
      pack(start + ((end - start) - used) * 0.5f);
      break;
    }
    case eArrangeMethod::End: {
      // Works backwards, so the last shown item ends exactly at the end. With homes 0, 30 and 50,
      // size 10 and the middle one hidden, the last goes to 50 and the first to 60 - 10 - 10 - 10
      // = 30.
      float p = end;
      for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        (*it)->SetAxisPosition(p - (*it)->GetAxisSize());
        p -= (*it)->GetAxisSize() + (*it)->m_GapBefore;
      }
      break;
    }
    // A method outside the enum moves nothing, yet the answer is still true.
    default: break;
  }
  return true;
}

void UIAutoArrange::RemoveGroup(const std::string& name) {
  const int32_t index = m_Map.IndexOf(Hash(name));
  if (index < 0) return;
  // The emptied entry is a hole the next group of the name fills.
  auto& slot = m_Map.At(static_cast<uint32_t>(index)).m_Value;
  delete slot;
  slot = nullptr;
}

const char* UIAutoArrange::MethodName(int32_t method) { return NameOfIndex(kMethodNames, method); }
int32_t UIAutoArrange::MethodFromName(const std::string& name) { return IndexOfName(kMethodNames, name); }
const char* UIAutoArrange::DirectionName(int32_t direction) { return NameOfIndex(kDirectionNames, direction); }
int32_t UIAutoArrange::DirectionFromName(const std::string& name) { return IndexOfName(kDirectionNames, name); }

}  // namespace ui
