// Packs a folder into an archive that the engine mounts:
//   arcpack [--plain] [--plain-suffix <end>]... <folder> <archive>
// Every file is stored under the lower-cased lookup key of its path (last
// folder and file name), zlib-packed unless that would not make it smaller;
// files whose names end in a --plain-suffix are stored as they are.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/vfs/archive_writer.h"

int main(int argc, char** argv) {
  using vfs::ArchiveWriter;
  ArchiveWriter::eStorage::Val storage = ArchiveWriter::eStorage::Smallest;
  ArchiveWriter writer;
  std::vector<std::string> args;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      storage = ArchiveWriter::eStorage::Plain;
    } else if (std::strcmp(argv[i], "--plain-suffix") == 0) {
      if (i + 1 < argc) writer.m_PlainSuffixes.emplace_back(argv[++i]);
      else usage = true;
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (usage || args.size() != 2) {
    std::fprintf(stderr, "usage: arcpack [--plain] [--plain-suffix <end>]... <folder> <archive>\n");
    return 2;
  }
  std::vector<std::string> collisions;
  if (!writer.AddFolder(args[0], storage, &collisions)) {
    std::fprintf(stderr, "arcpack: cannot read every file of %s\n", args[0].c_str());
    return 1;
  }
  for (const std::string& c : collisions) {
    std::fprintf(stderr, "arcpack: warning: %s left out, its key is taken by an earlier file\n", c.c_str());
  }
  if (!writer.WriteFile(args[1])) {
    std::fprintf(stderr, "arcpack: cannot write %s\n", args[1].c_str());
    return 1;
  }
  std::printf("arcpack: %zu entries in %s\n", writer.Count(), args[1].c_str());
  return 0;
}
