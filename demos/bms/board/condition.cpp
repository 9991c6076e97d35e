/*
 * Creates objectives from level entries and gives the kinds their shared progress and display
 * handling. CreateFromName asks the factory singleton for the kind, stamps its type on the new
 * object and then runs its virtual Init, which may refuse the data. SetProgress bounds and stores
 * a count, then Refresh passes the objective to the display. Without a well or a display, these
 * refreshes do nothing.
 */
#include "demos/bms/board/condition.h"

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/board/well.h"
#include "demos/bms/board/well_display.h"
#include "engine/util/logger.h"

KL3ConditionFactory& KL3ConditionFactory::Instance() {
  static KL3ConditionFactory factory;
  // The static flag makes registration run once, so a kind that a test registers later survives
  // further Instance calls.
  static const bool registered = (factory.RegisterGameKinds(), true);
  (void)registered;
  return factory;
}

bool KL3Condition::Init(const std::string& data) {
  m_Data = data;
  Refresh();
  return true;
}

void KL3Condition::SetProgress(int32_t n) {
  // With target 5, a request for 7 stores 5 and one for -2 stores 0; with m_Clamp off both are
  // kept as given.
  m_Progress = (m_Clamp && n <= 0) ? 0 : n;
  if (m_Clamp && m_Progress > m_Target) m_Progress = m_Target;
  Refresh();
}

KL3WellDisplay* KL3Condition::GetHud() const { return m_Well != nullptr ? m_Well->GetDisplay() : nullptr; }

void KL3Condition::FlyProgress(const math::Vec2& position) {
  if (KL3WellDisplay* hud = GetHud()) hud->FlyToGoal(position, this);
}

void KL3Condition::Refresh() {
  if (KL3WellDisplay* hud = GetHud()) hud->RefreshCondition(this);
}

bool KL3Condition::IsKind(const char* name) const {
  return static_cast<uint32_t>(m_TypeHash) == util::HashedName(name).m_Hash;
}

void KL3Condition::ShowNote() const {
  if (GetIconIndex() == kNoNotification) return;
  KL3NotificationManager* notices = KL3Utils::GetNotificationManager();
  if (notices == nullptr) return;
  KL3NotificationDesc note(GetIconIndex());
  if (const char* header = GetNoteHeader()) note.m_HeaderKey = header;
  if (const char* body = GetNoteBody()) note.m_BodyKey = body;
  if (const char* icon = GetIcon()) note.m_Icon = icon;
  notices->Queue(note);
}

KL3Condition* KL3Condition::CreateFromName(const util::NameValueEntry& entry, KL3Well* well) {
  KL3Condition* condition = KL3ConditionFactory::Instance().Create(entry.m_Name, well);
  if (condition == nullptr) {
    KL3_LOG(MSG_BADDATA, "unable to create Condition type ", entry.m_Name, "[", entry.m_Value, "]");
    return nullptr;
  }
  // The type is set before Init because Init's refresh already hands the objective to the display.
  // The caller owns the object that is returned.
  condition->m_TypeHash = static_cast<int32_t>(entry.m_Hash);
  condition->m_TypeName = entry.m_Name;
  if (!condition->Init(entry.m_Value)) {
    delete condition;
    KL3_LOG(MSG_BADDATA, "Bad data passed into condition: ", entry.m_Name, "[", entry.m_Value, "]");
    return nullptr;
  }
  condition->m_Data = entry.m_Value;
  return condition;
}
