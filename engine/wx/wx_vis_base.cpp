/*
 * Makes board objects by registered kind name, gives them default cell, health and save behaviour,
 * and keeps them in a list that can change while it is walked. An object gets its kind from
 * CreateFromName and its id, cell and data from Load before it joins a list. Tick, Retire and
 * Render raise a flag that turns additions and removals into queued requests, and Flush applies
 * those when the walk ends. Finished objects move to a second list through Retire instead of being
 * deleted on the spot.
 */
#include "engine/wx/wx_vis_base.h"

#include <algorithm>
#include <cmath>

#include "engine/num/hash.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/logger.h"
#include "engine/wx/wx_well.h"

namespace wx {

WXObjFactory& GetObjFactory() {
  static WXObjFactory factory;
  return factory;
}

void WXVisBase::Tick(float dt) {
  // The key is the cell's y plus the box height, so of two objects in one row the taller box sorts
  // later and is drawn over the other.
  m_DepthKey = GetWorldPosition().y + (m_BoxMax - m_BoxMin).y;
  m_IdleTimer.Step(dt);
  if (m_IdleTimer.m_Remaining < 0.0f) m_IdleTimer.m_Remaining = m_IdleTimer.m_Duration;
}

void WXVisBase::SetData(const std::string& data) {
  m_Data = data;
  m_MoveClass = 2;
}

void WXVisBase::Save(script::WriteLua& writer) {
  writer.WriteString("Type", m_TypeName);
  writer.WriteString("Data", m_Data);
  writer.WriteInt("ID", m_ID);
  writer.WriteInt("x", m_X);
  writer.WriteInt("y", m_Y);
  SaveExtra(writer);
}

void WXVisBase::Load(const LuaPlus::LuaObject& table) {
  using script::ScriptHelper::GetTableInt;
  if (!table.IsTable()) return;
  m_ID = GetTableInt(table, "ID", -1);
  // An entry without an id takes the smallest free one: with 0, 1 and 3 in use it gets 2.
  if (m_ID < 0) m_ID = m_Well != nullptr ? FindFreeID(m_Well->m_Objects) : -1;
  SetCell(GetTableInt(table, "x", m_X), GetTableInt(table, "y", m_Y));
  m_Data = script::ScriptHelper::GetTableString(table, "Data", "");
  SetData(m_Data);
  LoadExtra(table);
}

bool WXVisBase::OccupiesCell(int32_t x, int32_t y) const {
  return m_X <= x && x <= m_X + m_CellsWide - 1 && m_Y <= y && y <= m_Y + m_CellsHigh - 1;
}

bool WXVisBase::ContainsPoint(const math::Vec2& p) const {
  return m_BoxMin.x <= p.x && p.x <= m_BoxMax.x && m_BoxMin.y <= p.y && p.y <= m_BoxMax.y;
}

void WXVisBase::SetCell(int32_t x, int32_t y) {
  m_X = x;
  m_Y = y;
}

math::Vec2 WXVisBase::GetWorldPosition() const {
  if (m_Well == nullptr) return math::Vec2(0.0f, 0.0f);
  return m_Well->GetCellPosition(m_X, m_Y);
}

// The amount loses its fraction first, so 2.9 takes 2 points and 0.5 takes none. An object already
// at zero returns early, which keeps later hits from running Die again.
void WXVisBase::Damage(float amount) {
  if (m_Health <= 0.0f) return;
  m_Health -= std::trunc(amount);
  m_Health = std::clamp(m_Health, 0.0f, m_MaxHealth);
  if (m_Health <= 0.0f) Die();
}

WXVisBase* WXVisBase::CreateFromName(const std::string& name, WXWell* well) {
  if (WXVisBase* object = GetObjFactory().Create(name, well)) {
    object->m_TypeHash = name.empty() ? -1 : static_cast<int32_t>(num::HashString(name, true));
    object->m_TypeName = name;
    return object;
  }
  KL3_LOG(MSG_BADDATA, "unable to create Visual object object ", name);
  return nullptr;
}

void WXVisBase::RegisterType(const std::string& name, CreateFunc create) {
  GetObjFactory().Register(name, create, true);
}

int32_t WXVisBase::FindFreeID(const WXVisList& list) {
  const auto& items = list.Items();
  for (int32_t id = 0;; ++id) {
    const bool used = std::any_of(items.begin(), items.end(), [id](const WXVisBase* o) { return o->m_ID == id; });
    if (!used) return id;
  }
}

void WXVisBase::Kill() {
  if (m_Finished) return;
  m_Health = -1.0f;
  Die();
}

math::Vec2 WXVisBase::GetScreenPosition() const {
  if (m_Well == nullptr) return GetWorldPosition();
  return (GetWorldPosition() - m_Well->GetScrollOffset()) * m_Well->GetZoom();
}

void WXVisList::Add(WXVisBase* item) {
  if (item == nullptr) return;
  (m_Walking ? m_Added : m_Items).push_back(item);
}

bool WXVisList::Remove(WXVisBase* item, bool deleteItem) {
  if (item == nullptr) return false;
  const bool found = std::find(m_Items.begin(), m_Items.end(), item) != m_Items.end();
  if (m_Walking) {
    // Queued even when not found, because the item may still be waiting in m_Added; Flush merges
    // additions before it applies removals.
    m_Removed.push_back({item, deleteItem});
    return found;
  }
  EraseNow(item, deleteItem);
  return found;
}

void WXVisList::EraseNow(WXVisBase* item, bool deleteItem) {
  for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) {
    if (*it != item) continue;
    // The base of the next reverse iterator points at this same element, which is the form erase
    // needs.
    m_Items.erase(std::next(it).base());
    if (m_Owns && deleteItem) delete item;
    return;
  }
}

void WXVisList::Flush() {
  m_Walking = false;
  // Swapped out first: an addition made by a removed object's destructor lands in the list itself.
  std::vector<WXVisBase*> added;
  added.swap(m_Added);
  m_Items.insert(m_Items.end(), added.begin(), added.end());
  std::vector<Removal> removed;
  removed.swap(m_Removed);
  for (const Removal& r : removed) EraseNow(r.m_Item, r.m_Delete);
}

void WXVisList::Tick(float dt) {
  m_Walking = true;
  for (size_t i = m_Items.size(); i-- > 0;) m_Items[i]->Tick(dt);
  Flush();
}

// Ownership passes to the other list with the pointer. Going backwards keeps the indices still to
// be visited valid after an erase.
void WXVisList::Retire(WXVisList& into) {
  m_Walking = true;
  for (size_t i = m_Items.size(); i-- > 0;) {
    WXVisBase* item = m_Items[i];
    if (!item->IsFinished() || !item->CanRemove()) continue;
    into.Add(item);
    m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Flush();
}

void WXVisList::Render(const math::Vec2& camera, float zoom) {
  m_Walking = true;
  for (WXVisBase* item : m_Items) {
    const math::Vec2 min = (item->m_BoxMin - camera) * zoom;
    const math::Vec2 max = (item->m_BoxMax - camera) * zoom;
    // The screen runs from 0 to 1: a box from 1.2 to 1.4 with the camera at 0.5 and zoom 1 lands
    // at 0.7 to 0.9 and is drawn.
    if (min.x < 1.0f && min.y < 1.0f && max.x > 0.0f && max.y > 0.0f) item->Render(camera, zoom);
  }
  Flush();
}

void WXVisList::SortByDepth() {
  std::stable_sort(m_Items.begin(), m_Items.end(),
                   [](const WXVisBase* a, const WXVisBase* b) { return a->m_DepthKey < b->m_DepthKey; });
}

void WXVisList::Clear() {
  if (m_Owns)
    for (WXVisBase* item : m_Items) delete item;
  m_Items.clear();
  if (m_Owns)
    for (WXVisBase* item : m_Added) delete item;
  m_Added.clear();
  // Only dropped: an owning list has already freed these items through the two lists above.
  m_Removed.clear();
}

}  // namespace wx
