// Save images of both layouts: an image that loads is written, and what was
// written loads again and writes the very same bytes.
#include <cstring>
#include <vector>

#include "engine/app/game_rms.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Takes one fuzz input through load, write, load and write again. The low bit of the first byte
// picks the layout and the rest is the image. An image refused on the first load ends the run
// quietly, but bytes the store itself wrote must load, so a refusal there is a failure. Both
// stores need the same layout flag, since the second reads what the first wrote.
class Store : public GameRMS {
 public:
  explicit Store(bool newFormat) : m_NewFormat(newFormat) {}
  bool IsNewFormat() override { return m_NewFormat; }
  bool m_NewFormat;
};

bool Load(Store& store, const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  util::MemoryReader reader;
  reader.m_OwnsData = false;
  reader.m_Data = copy.data();
  reader.m_Size = static_cast<uint32_t>(copy.size());
  store.Reset();
  const bool loaded = store.LoadData(reader);
  // The bytes belong to copy, so the reader lets go of them before both leave scope.
  reader.m_Data = nullptr;
  return loaded;
}

std::vector<uint8_t> Write(Store& store) {
  util::MemoryFile file;
  file.Open(std::string(), 0);
  FUZZ_CHECK(store.WriteImage(file));
  return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size < 1 || size > (64u << 20)) return 0;
  const bool newFormat = (data[0] & 1) != 0;
  Store first(newFormat);
  if (!Load(first, data + 1, size - 1)) return 0;
  const std::vector<uint8_t> written = Write(first);
  Store second(newFormat);
  FUZZ_CHECK(Load(second, written.data(), written.size()));
  FUZZ_CHECK(std::memcmp(&first.m_Header, &second.m_Header, sizeof(GameRMSHeader)) == 0);
  FUZZ_CHECK(std::memcmp(first.m_Profiles, second.m_Profiles, sizeof(first.m_Profiles)) == 0);
  FUZZ_CHECK(Write(second) == written);
  return 0;
}
