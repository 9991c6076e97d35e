/*
 * Sums seconds per named group during a frame and folds them into running figures when it ends.
 * FrameBegin zeroes the sums and stamps the start, AddTime adds to them, also from a
 * ProfilingScope's destructor, and FrameEnd closes the frame.
 */
#include "engine/util/profiling_groups.h"

#include <algorithm>

#include "engine/util/clock.h"
#include "engine/util/hash.h"

namespace util {

ProfilingGroups& ProfilingGroups::Instance() {
  static ProfilingGroups groups;
  return groups;
}

ProfilingGroups::ProfilingGroups() {
  GetGroup("Render");
  GetGroup("UI");
}

ProfilingGroup* ProfilingGroups::GetGroup(std::string_view name) {
  // A new hash gets an empty slot here, so null means first use. The unique_ptr keeps the group's
  // address fixed when the map rehashes, which the pointers in m_Sorted rely on.
  std::unique_ptr<ProfilingGroup>& slot = m_Groups[HashString(name, true)];
  if (slot) return slot.get();
  slot = std::make_unique<ProfilingGroup>();
  ProfilingGroup* group = slot.get();
  group->m_Name.assign(name);
  m_Sorted.push_back(group);
  std::sort(m_Sorted.begin(), m_Sorted.end(),
            [](const ProfilingGroup* a, const ProfilingGroup* b) { return a->m_Name < b->m_Name; });
  return group;
}

void ProfilingGroups::AddTime(std::string_view name, float seconds) {
  if (!m_Enabled) return;
  GetGroup(name)->m_FrameTime += seconds;
}

void ProfilingGroups::FrameBegin() {
  if (!m_Enabled) return;
  for (ProfilingGroup* g : m_Sorted) {
    g->m_Scratch = 0;
    g->m_FrameTime = 0.0f;
  }
  m_FrameStart = GetTimeSeconds();
}

void ProfilingGroups::FrameEnd() {
  // A start still at 0 means FrameBegin has not stamped one; the duration would then be the whole
  // clock reading.
  if (!m_Enabled || m_FrameStart < 0.0001f) return;
  for (ProfilingGroup* g : m_Sorted) {
    ++g->m_FrameCount;
    g->m_LastFrameTime = g->m_FrameTime;
    g->m_TotalTime += g->m_FrameTime;
    g->m_MaxTime = std::max(g->m_MaxTime, g->m_FrameTime);
    g->m_FrameTime = 0.0f;
  }
  ++m_FrameCount;
  m_LastFrameTime = GetTimeSeconds() - m_FrameStart;
  m_TotalFrameTime += m_LastFrameTime;
  m_LongestFrame = std::max(m_LongestFrame, m_LastFrameTime);
}

ProfilingScope::ProfilingScope(std::string_view name) : m_Name(name), m_Start(GetTimeSeconds()) {}

ProfilingScope::~ProfilingScope() { ProfilingGroups::Instance().AddTime(m_Name, GetTimeSeconds() - m_Start); }

}  // namespace util
