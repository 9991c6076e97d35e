#pragma once
// The process-wide set of biped animations by name (case ignored). On first
// use it loads the pack "anim/mega.pak"; without one it collects the compiled
// (".bpp") and source (".sbp") animations of "anim" and "bganim" and writes
// the pack, which every later start reads instead of the sources.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bones/biped_animation.h"
#include "engine/num/named_set.h"

namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

namespace bones {

class BipedAnimationSet {
 public:
  static constexpr const char* kMegaPak = "anim/mega.pak";
  // Compiled animation: "bpib", the word 8, version 2, then the counts.
  static constexpr uint32_t kFileMagic = 0x62697062u;
  static constexpr uint32_t kFileWord = 8;
  static constexpr uint32_t kFileVersion = 2;
  static constexpr uint32_t kHeaderSize = 40;
  static constexpr uint32_t kBoneRecordSize = 136;
  static constexpr uint32_t kFrameSize = 16;
  // Pack: "BGIB", version 2, the entry count, then each entry's name, size and image.
  static constexpr uint32_t kPackMagic = 0x42494742u;
  static constexpr uint32_t kPackVersion = 2;
  static constexpr uint32_t kPackHeaderSize = 12;
  static constexpr uint32_t kEntrySize = 68;

  // Made on first use, which loads (or builds) the pack.
  static BipedAnimationSet& Instance();

  // An empty set; the singleton is one of these after LoadOrBuild.
  BipedAnimationSet();
  ~BipedAnimationSet();
  BipedAnimationSet(const BipedAnimationSet&) = delete;
  BipedAnimationSet& operator=(const BipedAnimationSet&) = delete;

  // The pack at that path (or its copy in the animation build folder); else
  // the folders' animations, written as a pack into the build folder unless
  // one of them failed.
  bool LoadOrBuild(const std::string& packPath);
  // False when the source cannot be run or its name does not fit the files;
  // a name already present is skipped without a word.
  bool AddAnimationLua(const std::string& path);
  // Reads one compiled image from the file's position, which ends after it.
  // False when the image is refused (its header, counts or name); a name
  // already present is logged and the image left unread.
  bool AddAnimationBin(const std::string& path, util::MemoryReader& file);
  bool LoadPAK(const std::string& path);
  // Nothing is written for an empty set (false).
  bool SavePAK(const std::string& path) const;
  // "anim" and then "bganim".
  bool AddAll();
  // Every compiled animation of the folders, then every source; one that
  // fails is logged and skipped, and the result is false.
  bool AddFolders(const std::vector<std::string>& folders);
  static bool WriteAnimation(const BipedAnimation& anim, util::AbstractFile& out);
  // The whole compiled image, as WriteAnimation writes it.
  static void Serialize(const BipedAnimation& anim, std::vector<uint8_t>& out);
  // The pack's bytes, as SavePAK writes them.
  void SerializePack(std::vector<uint8_t>& out) const;

  BipedAnimation* Find(const std::string& name) const { return m_Set.Find(name); }
  // In the set's own order; null past the end.
  BipedAnimation* GetAt(uint32_t i) const { return i < m_Set.Count() ? m_Set.ValueAt(i) : nullptr; }
  uint32_t Count() const { return m_Set.Count(); }

 private:
  num::NamedSet<BipedAnimation*> m_Set;
};

}  // namespace bones
