// Compiles biped animations with the code the game builds a missing pack with:
//   bipedpack pak <pack> <folder>...      every <folder>/*.bpp, then every
//                                         <folder>/*.sbp, into one pack
//   bipedpack bpp <source.sbp> <out.bpp>  one source into one compiled file
// The sources stay text in the content; the compiled forms are built from them.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bones/biped_animation_set.h"
#include "engine/util/file_io.h"
#include "engine/vfs/path.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: bipedpack pak <pack> <folder>... | bipedpack bpp <source.sbp> <out.bpp>\n");
  return 2;
}

int Pack(const std::string& pack, const std::vector<std::string>& folders) {
  bones::BipedAnimationSet set;
  if (!set.AddFolders(folders) || !set.SavePAK(pack)) {
    std::fprintf(stderr, "bipedpack: %s could not be built (the log says why)\n", pack.c_str());
    return 1;
  }
  std::printf("bipedpack: %u animations in %s\n", set.Count(), pack.c_str());
  return 0;
}

int Compile(const std::string& source, const std::string& target) {
  bones::BipedAnimationSet set;
  const bones::BipedAnimation* anim = nullptr;
  if (set.AddAnimationLua(source)) anim = set.Find(vfs::GetBaseName(source));
  util::FileIO file;
  if (!anim || !file.Open(target, util::eFileFlags::Write | util::eFileFlags::Binary) ||
      !bones::BipedAnimationSet::WriteAnimation(*anim, file) || !file.Flush()) {
    std::fprintf(stderr, "bipedpack: %s could not be compiled into %s (the log says why)\n", source.c_str(),
                 target.c_str());
    return 1;
  }
  file.Close();
  std::printf("bipedpack: %s compiled into %s\n", source.c_str(), target.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[1];
  if (mode == "pak") return Pack(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  if (mode == "bpp" && argc == 4) return Compile(argv[2], argv[3]);
  return Usage();
}
