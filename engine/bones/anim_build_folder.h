#pragma once
// Where the animation packs that are built at run time go: the program's own
// data are read-only, so the application points this at the user folder's
// cache. Shared by the vector and the biped animation packs.

#include <string>

namespace bones {

// Empty writes a pack at the path as given.
void SetAnimationBuildFolder(const std::string& folder);
const std::string& GetAnimationBuildFolder();
// The path a pack built at run time is written to, with every folder on the
// way made.
std::string PrepareBuildTarget(const std::string& path);

}  // namespace bones
