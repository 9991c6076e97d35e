#pragma once
// A developer panel of where the memory for pictures goes: the textures on the
// device, the render-target and alpha-mask caches, the archives' cached entries
// and the visual-effect cache. Nothing in the game makes one; while one is
// shown, every UI state ticks and draws it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/counter.h"
#include "engine/math/vector.h"

namespace gameflow {

class TexMemOverlay {
 public:
  static constexpr float kDefaultPeriod = 1.0f;
  // One line of the default font with a little space between lines.
  static constexpr float kLineHeight = 0.028f;

  // The figures of one refresh.
  struct Figures {
    uint32_t m_AvailableEstimate = 0;
    uint32_t m_TextureCount = 0;
    uint32_t m_TextureBytes = 0;
    uint32_t m_CompressedKB = 0;
    uint32_t m_FullColourKB = 0;
    uint32_t m_PalettizedKB = 0;
    int32_t m_TargetsUsed = 0;
    int32_t m_TargetsFree = 0;
    int32_t m_TargetBytesUsed = 0;
    int32_t m_TargetBytesFree = 0;
    uint32_t m_MasksUsed = 0;
    uint32_t m_MasksFree = 0;
    uint32_t m_MaskBytesUsed = 0;
    uint32_t m_MaskBytesFree = 0;
    uint32_t m_ArchiveEntries = 0;
    uint64_t m_ArchiveBytes = 0;
    int32_t m_EffectsUsed = 0;
    int32_t m_EffectsFree = 0;
  };

  // The effect cache lives above this layer: its owner hands in how to count it
  // (used, free).
  using EffectCounts = std::function<void(int32_t& used, int32_t& free)>;

  explicit TexMemOverlay(float period = kDefaultPeriod, EffectCounts effects = {});

  // The one shown, or null.
  static TexMemOverlay* Shown();
  // Replaces the shown one; null hides it.
  static void Show(std::unique_ptr<TexMemOverlay> overlay);

  // The first tick refreshes; afterwards once every period.
  void Tick(float dt);
  void Refresh();
  // One debug text a line, from the position plus the offset downwards.
  void Render(const math::Vec2& position) const;

  const Figures& GetFigures() const { return m_Figures; }
  uint32_t RefreshCount() const { return m_Refreshes; }

  math::Counter m_Counter;
  math::Vec2 m_Offset{0.0f, 0.0f};

 private:
  EffectCounts m_EffectCounts;
  Figures m_Figures;
  uint32_t m_Refreshes = 0;
};

}  // namespace gameflow
