// Packs folders into an archive that the engine mounts:
//   arcpack [--plain] <folder>... <archive>
// Every file is stored under the lower-cased lookup key of its path (last
// folder and file name), zlib-packed unless that would not make it smaller.
// Folders are packed in the order given (hand-made content, then what the
// build generated), and the reader keeps the first entry of a key.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/vfs/archive_writer.h"

int main(int argc, char** argv) {
  using vfs::ArchiveWriter;
  ArchiveWriter::eStorage::Val storage = ArchiveWriter::eStorage::Smallest;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) storage = ArchiveWriter::eStorage::Plain;
    else args.emplace_back(argv[i]);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: arcpack [--plain] <folder>... <archive>\n");
    return 2;
  }
  const std::string archive = args.back();
  args.pop_back();
  ArchiveWriter writer;
  std::vector<std::string> collisions;
  for (const std::string& folder : args) {
    if (!writer.AddFolder(folder, storage, &collisions)) {
      std::fprintf(stderr, "arcpack: cannot read every file of %s\n", folder.c_str());
      return 1;
    }
  }
  for (const std::string& c : collisions) {
    std::fprintf(stderr, "arcpack: warning: %s left out, its key is taken by an earlier file\n", c.c_str());
  }
  if (!writer.WriteFile(archive)) {
    std::fprintf(stderr, "arcpack: cannot write %s\n", archive.c_str());
    return 1;
  }
  std::printf("arcpack: %zu entries in %s\n", writer.Count(), archive.c_str());
  return 0;
}
