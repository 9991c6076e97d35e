// Writes the checksum companion of a file, as the content server offers it
// beside every download:
//   arccrc <file>       writes <file>.crc: the checksum in decimal, no line break
#include <cstdio>
#include <string>

#include "engine/web/download_base.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arccrc <file>\n");
    return 2;
  }
  uint32_t checksum = 0;
  uint32_t size = 0;
  if (!web::DownloadBase::ChecksumPath(argv[1], checksum, size)) {
    std::fprintf(stderr, "arccrc: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string out = std::string(argv[1]) + web::DownloadBase::kChecksumSuffix;
  std::FILE* f = std::fopen(out.c_str(), "wb");
  if (f == nullptr || std::fprintf(f, "%u", checksum) < 0 || std::fclose(f) != 0) {
    std::fprintf(stderr, "arccrc: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("arccrc: %s is %u bytes, checksum %u\n", argv[1], size, checksum);
  return 0;
}
