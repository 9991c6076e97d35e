/*
 * Holds one process-wide folder prefix and joins it to pack paths, making the directories on the
 * way.
 */
#include "engine/bones/anim_build_folder.h"

#include "engine/util/disk.h"

namespace bones {

namespace {

std::string& BuildFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetAnimationBuildFolder(const std::string& folder) { BuildFolder() = folder; }

const std::string& GetAnimationBuildFolder() { return BuildFolder(); }

std::string PrepareBuildTarget(const std::string& path) {
  if (BuildFolder().empty()) return path;
  const std::string target = BuildFolder() + path;
  // With folder "cache/" and path "anim/mega.pak" this makes "cache", then "cache/anim"; parents
  // must come first.
  for (size_t at = target.find('/', 1); at != std::string::npos; at = target.find('/', at + 1)) {
    util::CreateDirectory(target.substr(0, at));
  }
  return target;
}

}  // namespace bones
