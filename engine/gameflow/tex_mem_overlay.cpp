/*
 * Samples memory figures at intervals and prints the last sample as lines of text. Tick counts
 * down and calls Refresh, which asks the resource manager, the caches and the archive system for
 * their numbers; Render reads the stored figures and queries nothing. The overlay on show lives in
 * a single slot that owns it, so showing another one destroys the previous one.
 */
#include "engine/gameflow/tex_mem_overlay.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/alpha_mask.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/res/res_man.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace gameflow {
namespace {

// A function-local static, made on first use, so it does not depend on the order in which other
// globals are initialised.
std::unique_ptr<TexMemOverlay>& ShownSlot() {
  static std::unique_ptr<TexMemOverlay> shown;
  return shown;
}

// Puts a comma between groups of three digits: 1234567 becomes 1,234,567.
std::string Grouped(uint64_t value) { return util::FormatInt64Grouped(static_cast<int64_t>(value), ',', 3); }

}  // namespace

TexMemOverlay::TexMemOverlay(float period, EffectCounts effects)
    : m_Counter(period), m_EffectCounts(std::move(effects)) {
  // Figures from the first frame on, not a period late.
  m_Counter.m_Remaining = 0.0f;
}

TexMemOverlay* TexMemOverlay::Shown() { return ShownSlot().get(); }

void TexMemOverlay::Show(std::unique_ptr<TexMemOverlay> overlay) { ShownSlot() = std::move(overlay); }

void TexMemOverlay::Tick(float dt) {
  m_Counter.Tick(dt);
  if (!m_Counter.HasElapsed()) return;
  Refresh();
  // Starts a full period again and drops any overshoot: with a period of 1 second, a tick of 3.5
  // seconds causes one refresh, not three.
  m_Counter.m_Remaining = m_Counter.m_Duration;
}

// Fills a fresh set and then stores it whole. A source that is absent, such as the graphics
// device, the mask cache or the effect counter, leaves zeros instead of old numbers.
void TexMemOverlay::Refresh() {
  Figures f;
  Graphics* graphics = Graphics::Instance();
  if (graphics) graphics->GetAvailableTextureMem(&f.m_AvailableEstimate, false);
  res::ResMan::Instance().GetTexMemory(&f.m_TextureCount, &f.m_TextureBytes, &f.m_CompressedKB, &f.m_FullColourKB,
                                       &f.m_PalettizedKB, false);
  if (ImageCachePool* targets = graphics ? graphics->GetImageCachePool() : nullptr)
    targets->GetStats(&f.m_TargetsUsed, &f.m_TargetsFree, &f.m_TargetBytesUsed, &f.m_TargetBytesFree);
  if (AlphaMaskCache::IsAlive())
    AlphaMaskCache::Instance().GetStats(&f.m_MaskBytesUsed, &f.m_MasksUsed, &f.m_MaskBytesFree, &f.m_MasksFree);
  vfs::VFS::Instance().GetCacheStats(f.m_ArchiveEntries, f.m_ArchiveBytes);
  if (m_EffectCounts) m_EffectCounts(f.m_EffectsUsed, f.m_EffectsFree);
  m_Figures = f;
  ++m_Refreshes;
}

void TexMemOverlay::Render(const math::Vec2& position) const {
  FontManager& fonts = FontManager::Instance();
  math::Vec2 at = position + m_Offset;
  auto line = [&](const std::string& text) {
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    fonts.Print(at, "%s", text.c_str());
    at.y += kLineHeight;
  };
  using util::Format;
  const Figures& f = m_Figures;
  line("TEXTURE MEMORY USAGE :");
  line("    * Available Est. : " + Grouped(f.m_AvailableEstimate));
  line(Format("    * TexC           : %d", static_cast<int>(f.m_TextureCount)));
  line("    * TexMem         : " + Grouped(f.m_TextureBytes));
  line("    * TexMemComp     : " + Grouped(f.m_CompressedKB));
  line("    * TexMemFullC    : " + Grouped(f.m_FullColourKB));
  line("    * TexMemPal      : " + Grouped(f.m_PalettizedKB));
  line("RENDER TARGET USAGE  :");
  line(Format("    * Used / Free    : %d / %d", f.m_TargetsUsed, f.m_TargetsFree));
  line(Format("    * Total          : %d", f.m_TargetsUsed + f.m_TargetsFree));
  // The byte counts are signed; read as unsigned, a count past 2147483647 that has wrapped to a
  // negative number prints as its true size.
  line("    * Used/Free MemC : " + Grouped(static_cast<uint32_t>(f.m_TargetBytesUsed)) + " / " +
       Grouped(static_cast<uint32_t>(f.m_TargetBytesFree)));
  // Added in 64 bits, because two 32-bit counts such as 3000000000 and 2000000000 would overflow.
  line("    * Total Mem      : " + Grouped(static_cast<uint64_t>(static_cast<uint32_t>(f.m_TargetBytesUsed)) +
                                       static_cast<uint32_t>(f.m_TargetBytesFree)));
  line("ALPHA MASKUSAGE  :");
  line(Format("    * Used / Free    : %d / %d", static_cast<int>(f.m_MasksUsed), static_cast<int>(f.m_MasksFree)));
  line(Format("    * Total          : %d", static_cast<int>(f.m_MasksUsed + f.m_MasksFree)));
  line("    * Used/Free MemC : " + Grouped(f.m_MaskBytesUsed));
  line("    * Total Mem      : " + Grouped(static_cast<uint64_t>(f.m_MaskBytesUsed) + f.m_MaskBytesFree));
  line("ARCHIVE CACHE USAGE  :");
  line(Format("    * EntryC         : %d", static_cast<int>(f.m_ArchiveEntries)));
  // Capped to fit %d: an archive cache of 3000000000 bytes shows as 2147483647.
  line(Format("    * Total size     : %d", static_cast<int>(std::min<uint64_t>(f.m_ArchiveBytes, INT32_MAX))));
  line("VFX CACHE USAGE  :");
  line(Format("    * Used / Free    : %d / %d", f.m_EffectsUsed, f.m_EffectsFree));
}

}  // namespace gameflow
