// Makes the sample clips with our own encoder:
//   videogen OUTDIR   ->   OUTDIR/video/test_stripes.ogv, OUTDIR/video/test_alpha.oga
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/videowrite/video_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: videogen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "video";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct Clip {
    const char* m_Name;
    videowrite::ClipSpec m_Spec;
  };
  const Clip clips[] = {
      {"test_stripes.ogv", videowrite::StripeClip(64, 36, 2.0f, 15, true)},
      {"test_alpha.oga", videowrite::AlphaClip(64, 36, 1.0f, 15)},
  };
  for (const Clip& clip : clips) {
    const std::vector<uint8_t> bytes = videowrite::EncodeClip(clip.m_Spec);
    const std::string path = (folder / clip.m_Name).string();
    if (bytes.empty() || !videowrite::WriteFile(path, bytes)) {
      std::fprintf(stderr, "videogen: cannot make %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
