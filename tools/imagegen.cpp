// Draws the sample images of the game's content, written with the engine's
// own image writers so the content never carries opaque binary files:
//   imagegen <root> [<cursor folder>] [--expect <list file>]
// Each area of tools/imagegen/ draws its pictures under <root>; the pointers
// (".cur", ".ani" and the software cursor's ".png") go to the cursor folder
// when one is given. With --expect, the files written under <root> must be
// exactly those the list names (one path a line, relative to <root>), so the
// build's list of outputs cannot drift from what is drawn.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace {

bool MatchesList(const std::string& root, const std::vector<std::string>& written, const std::string& listFile) {
  std::ifstream in(listFile);
  if (!in) {
    std::fprintf(stderr, "imagegen: cannot read %s\n", listFile.c_str());
    return false;
  }
  std::vector<std::string> expected, drawn;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) expected.push_back(line);
  for (const std::string& path : written)
    if (path.rfind(root + "/", 0) == 0) drawn.push_back(path.substr(root.size() + 1));
  std::sort(expected.begin(), expected.end());
  std::sort(drawn.begin(), drawn.end());
  bool same = true;
  for (const std::string& path : drawn)
    if (!std::binary_search(expected.begin(), expected.end(), path)) {
      std::fprintf(stderr, "imagegen: %s is drawn but not in the build's list\n", path.c_str());
      same = false;
    }
  for (const std::string& path : expected)
    if (!std::binary_search(drawn.begin(), drawn.end(), path)) {
      std::fprintf(stderr, "imagegen: %s is in the build's list but not drawn\n", path.c_str());
      same = false;
    }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string expect;
  auto flag = std::find(args.begin(), args.end(), "--expect");
  if (flag != args.end() && flag + 1 != args.end()) {
    expect = *(flag + 1);
    args.erase(flag, flag + 2);
  }
  if (args.size() != 1 && args.size() != 2) {
    std::fprintf(stderr, "usage: imagegen <root> [<cursor folder>] [--expect <list file>]\n");
    return 2;
  }
  const std::string& root = args[0];
  for (const imagegen::AreaEntry& area : imagegen::Areas()) {
    if (!area.writer(root)) {
      std::fprintf(stderr, "imagegen: the %s pictures failed\n", area.name.c_str());
      return 1;
    }
  }
  if (!expect.empty() && !MatchesList(root, imagegen::Written(), expect)) return 1;
  if (args.size() == 2 && !imagegen::WriteCursors(args[1])) return 1;
  return 0;
}
