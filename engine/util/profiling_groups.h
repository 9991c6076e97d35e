#pragma once
// Named per-frame time accumulators for the profiling overlay. Everything is
// off until m_Enabled is set; nothing in the program sets it by default.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace util {

struct ProfilingGroup {
  // Total time per counted frame; 0 before the first frame.
  float Average() const { return m_FrameCount < 1 ? 0.0f : m_TotalTime / static_cast<float>(m_FrameCount); }

  uint32_t m_Scratch = 0;
  float m_FrameTime = 0.0f;
  float m_LastFrameTime = 0.0f;
  float m_MaxTime = 0.0f;
  float m_TotalTime = 0.0f;
  int32_t m_FrameCount = 0;
  std::string m_Name;
};

class ProfilingGroups {
 public:
  static ProfilingGroups& Instance();

  // Starts with the groups "Render" and "UI".
  ProfilingGroups();
  ProfilingGroups(const ProfilingGroups&) = delete;
  ProfilingGroups& operator=(const ProfilingGroups&) = delete;

  void FrameBegin();
  void FrameEnd();
  // Adds to the group's time of this frame, creating the group on first use.
  void AddTime(std::string_view name, float seconds);
  // The group of that name (case ignored), created when missing.
  ProfilingGroup* GetGroup(std::string_view name);

  // The groups in name order, for the overlay.
  const std::vector<ProfilingGroup*>& Sorted() const { return m_Sorted; }
  // Frame duration per counted frame; 0 before the first frame.
  float AverageFrameTime() const {
    return m_FrameCount < 1 ? 0.0f : m_TotalFrameTime / static_cast<float>(m_FrameCount);
  }

  float m_FrameStart = 0.0f;
  float m_LastFrameTime = 0.0f;
  float m_TotalFrameTime = 0.0f;
  float m_LongestFrame = 0.0f;
  int32_t m_FrameCount = 0;
  uint8_t m_Enabled = 0;
  // Where the overlay's text starts, as fractions of the screen.
  float m_TextX = 0.8f;
  float m_TextY = 0.1f;

 private:
  // Owned, keyed by the case-ignoring name hash as every named registry is; the
  // registries themselves sit above the ground, so a plain map stands in here.
  std::unordered_map<uint32_t, std::unique_ptr<ProfilingGroup>> m_Groups;
  std::vector<ProfilingGroup*> m_Sorted;
};

// Adds the seconds between its construction and destruction to a group.
class ProfilingScope {
 public:
  explicit ProfilingScope(std::string_view name);
  ~ProfilingScope();
  ProfilingScope(const ProfilingScope&) = delete;
  ProfilingScope& operator=(const ProfilingScope&) = delete;

 private:
  std::string_view m_Name;
  float m_Start;
};

}  // namespace util
