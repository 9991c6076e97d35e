// Compiles the vector-animation sources of a folder into one pack:
//   vanimpack <folder> <pack>
// Every <folder>/*.va1 becomes one animation named after its file; the
// sources stay text in the content and only the pack is built from them.
#include <cstdio>
#include <string>

#include "engine/bones/vanim_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vanimpack <folder> <pack>\n");
    return 2;
  }
  bones::VAnimFile pack;
  if (!pack.BuildFromFolder(argv[2], argv[1])) {
    std::fprintf(stderr, "vanimpack: %s could not be built from %s (the log says why)\n", argv[2], argv[1]);
    return 1;
  }
  std::printf("vanimpack: %zu animations in %s\n", pack.GetCompiled().size(), argv[2]);
  return 0;
}
