#pragma once
// The process-wide store of decoded vector animations: packs are loaded (or
// built from their sources) once, and each animation is decompressed the
// first time it is asked for and shared by every instance after that.

#include <memory>
#include <string>
#include <vector>

#include "engine/bones/anim_build_folder.h"
#include "engine/bones/vanim_data.h"
#include "engine/bones/vanim_file.h"
#include "engine/num/named_set.h"

namespace bones {

class VAnimCache {
 public:
  static constexpr const char* kMegaPak = "vanim/mega.p2k";

  // Made on first use, which loads (or builds) the mega pack; loaded again
  // when the mounted archives have changed since.
  static VAnimCache& Instance();

  // An empty cache; the singleton is one of these with the mega pack loaded.
  VAnimCache();
  ~VAnimCache();
  VAnimCache(const VAnimCache&) = delete;
  VAnimCache& operator=(const VAnimCache&) = delete;

  // Null when no pack has it; a miss is not remembered.
  VAnimData* GetAnimation(const std::string& name);
  // Loads the pack, or with the build flag compiles the sources of its folder
  // into a pack under the build folder and loads that.
  bool LoadMegaPak(const std::string& path, bool build);
  // Packs from the last loaded to the first.
  void ListAnimationNames(std::vector<std::string>& out) const;

  // Where packs built at run time go (the program's own data are read-only):
  // the user folder's cache. Empty writes them at the path as given.
  static void SetBuildFolder(const std::string& folder) { SetAnimationBuildFolder(folder); }
  static const std::string& GetBuildFolder() { return GetAnimationBuildFolder(); }

  uint32_t GetPackCount() const { return static_cast<uint32_t>(m_Packs.size()); }

 private:
  // Lets go of the packs and of what they gave: instances may still play an
  // animation decoded before, so those records live on, out of reach of new
  // lookups.
  void RetirePacks();

  num::NamedSet<VAnimData*> m_Animations;
  std::vector<std::unique_ptr<VAnimData>> m_Retired;
  std::vector<std::unique_ptr<VAnimFile>> m_Packs;
};

}  // namespace bones
