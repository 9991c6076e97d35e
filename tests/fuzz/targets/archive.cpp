// Archives: a mounted archive hands out each entry's bytes with a 0 after the
// last, and extraction writes nothing outside its folder.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/util/memory_reader.h"
#include "engine/vfs/archive.h"
#include "tests/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string path = fuzz::WriteScratch("input.arc", data, size);
  vfs::Archive archive;
  if (!archive.LoadArchive(path, 0)) {
    FUZZ_CHECK(archive.GetEntryCount() == 0);
    return 0;
  }
  const fs::path root = fs::path(fuzz::ScratchDir()) / "extract";
  const fs::path out = root / "inside";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(out, ec);
  archive.ExtractAll(out.string());
  // Nothing beside the target folder, and nothing in it that is not a plain file or folder.
  for (const auto& e : fs::directory_iterator(root, ec)) FUZZ_CHECK(e.path() == out);
  for (const auto& e : fs::recursive_directory_iterator(out, ec)) {
    FUZZ_CHECK(!e.is_symlink());
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), out, ec).generic_string();
    util::MemoryReader record;
    FUZZ_CHECK(archive.GetEntryByName(name, record));
    std::ifstream in(e.path(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(written.size() == record.m_Size);
    FUZZ_CHECK(written.empty() || std::memcmp(written.data(), record.m_Data, written.size()) == 0);
    FUZZ_CHECK(record.m_Data != nullptr && record.m_Data[record.m_Size] == 0);
  }
  fs::remove_all(root, ec);
  return 0;
}
