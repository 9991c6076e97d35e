// Chunk streams: walking nested chunks always moves forward and ends, every
// chunk found starts where the reader stood, and ending it lands on its end.
#include <vector>

#include "engine/util/chunk_stream.h"
#include "engine/util/memory_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kMaxDepth = 32;

void Walk(util::MemoryReader& reader, uint32_t end, int depth) {
  while (reader.m_Position < end) {
    const uint32_t before = reader.m_Position;
    util::ChunkReader chunk(reader);
    uint32_t id = 0;
    uint32_t version = 0;
    const int32_t found = chunk.BeginChunkHeader(&id, &version, true);
    if (found == util::eChunkResult::NotFound) {
      FUZZ_CHECK(reader.m_Position == before);
      return;
    }
    if (found == util::eChunkResult::Truncated) return;
    FUZZ_CHECK(chunk.ChunkStart() == before && chunk.ChunkLength() >= 8);
    // A chunk of a bare header (length 8) already stands at its end.
    FUZZ_CHECK(chunk.DistanceToEnd(reader.m_Position) <= 0);
    const uint64_t chunkEnd = uint64_t{before} + chunk.ChunkLength();
    if (depth < kMaxDepth && chunkEnd <= reader.m_Size) Walk(reader, static_cast<uint32_t>(chunkEnd), depth + 1);
    chunk.EndChunk();
    FUZZ_CHECK(reader.m_Position == (chunkEnd > UINT32_MAX ? UINT32_MAX : chunkEnd));
    FUZZ_CHECK(chunk.DistanceToEnd(reader.m_Position) == 0);
    chunk.RewindChunk();
    FUZZ_CHECK(reader.m_Position == before);
    chunk.EndChunk();
    FUZZ_CHECK(reader.m_Position > before);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::vector<uint8_t> copy(data, data + size);
  util::MemoryReader reader;
  reader.m_OwnsData = false;
  reader.m_Data = copy.data();
  reader.m_Size = static_cast<uint32_t>(copy.size());
  Walk(reader, reader.m_Size, 0);
  // The store's own reading: the first id-checked chunk, refused or found.
  reader.m_Position = 0;
  util::ChunkReader first(reader);
  uint32_t version = 0;
  first.BeginChunkWithId(0x56575343u, version, false);
  reader.m_Data = nullptr;
  return 0;
}
