/*
 * Writes and reads tagged chunks whose length is known only once the payload is complete.
 * ChunkWriter puts down a zero length and patches it in EndChunk; ChunkReader records the start
 * and length of the current chunk, which its skip, rewind and distance methods then use. Each
 * object remembers a single chunk, so a nested one needs its own writer or reader over the same
 * file or data.
 */
#include "engine/util/chunk_stream.h"

#include <algorithm>

#include "engine/util/abstract_file.h"
#include "engine/util/byte_order.h"
#include "engine/util/memory_reader.h"

namespace util {

namespace {

bool ReadU32(MemoryReader& reader, uint32_t& value) {
  uint8_t bytes[4];
  if (!reader.Read(bytes, 4)) return false;
  value = LoadU32LE(bytes);
  return true;
}

// More than eight bytes after the position; a position at or past the end has none.
bool MoreThanEightLeft(const MemoryReader& reader) {
  // Widened to 64 bits, since a position near the top of the range would wrap when 8 is added.
  return static_cast<uint64_t>(reader.m_Size) > static_cast<uint64_t>(reader.m_Position) + 8;
}

}  // namespace

bool ChunkWriter::WriteU32(uint32_t value) {
  uint8_t bytes[4];
  StoreU32LE(bytes, value);
  return m_File->Write(bytes, 4);
}

bool ChunkWriter::BeginChunk() {
  // The size, not the position: a chunk always starts at the end of the file.
  m_Start = m_File->Size();
  if (!WriteU32(kChunkTag) || !WriteU32(0)) return false;
  m_Open = 1;
  return true;
}

bool ChunkWriter::BeginChunkWithId(uint32_t id) { return BeginChunk() && WriteU32(id); }

bool ChunkWriter::BeginChunkWithIdVersion(uint32_t id, uint32_t version) {
  return BeginChunkWithId(id) && WriteU32(version);
}

bool ChunkWriter::EndChunk() {
  if (!m_Open) return true;
  const uint32_t end = m_File->Size();
  if (static_cast<uint64_t>(end) < static_cast<uint64_t>(m_Start) + 8) return false;
  // Start 100 and end 120 store 20 at offset 104. Going back to the end lets later writes append
  // instead of overwriting the payload.
  if (!m_File->SetPos(m_Start + 4) || !WriteU32(end - m_Start) || !m_File->SetPos(end)) return false;
  return m_File->Size() == end;
}

int32_t ChunkReader::BeginChunk() {
  // Cleared first, so after a failed begin there is no current chunk and EndChunk and RewindChunk
  // leave the position alone.
  m_Start = 0;
  m_Length = 0;
  const uint32_t p = m_Reader->m_Position;
  // A bare tag and length at the very end of the data is not a chunk.
  if (!MoreThanEightLeft(*m_Reader)) return eChunkResult::NotFound;
  uint32_t tag = 0;
  if (!ReadU32(*m_Reader, tag) || tag != kChunkTag) {
    m_Reader->m_Position = p;
    return eChunkResult::NotFound;
  }
  uint32_t length = 0;
  if (!ReadU32(*m_Reader, length) || length < 8) return eChunkResult::Truncated;
  m_Start = p;
  m_Length = length;
  return eChunkResult::Found;
}

int32_t ChunkReader::BeginChunkWithId(uint32_t expectedId, uint32_t& version, bool peek) {
  const int32_t result = BeginChunk();
  if (result != eChunkResult::Found) return result;
  uint32_t id = 0;
  if (!ReadU32(*m_Reader, id)) return eChunkResult::Truncated;
  // The chunk stays current on a mismatch: EndChunk skips it, RewindChunk returns to its tag for
  // another try.
  if (id != expectedId) return eChunkResult::Other;
  // Saved before the read below overwrites the caller's limit with the version found.
  const uint32_t highest = version;
  if (!ReadU32(*m_Reader, version)) return eChunkResult::Truncated;
  if (peek) m_Reader->m_Position -= 4;
  return version > highest ? eChunkResult::Other : eChunkResult::Found;
}

int32_t ChunkReader::BeginChunkHeader(uint32_t* id, uint32_t* version, bool peek) {
  const int32_t result = BeginChunk();
  if (result != eChunkResult::Found) return result;
  if (!MoreThanEightLeft(*m_Reader)) return eChunkResult::Other;
  uint32_t readId = 0;
  uint32_t readVersion = 0;
  if (!ReadU32(*m_Reader, readId)) return eChunkResult::Truncated;
  if (id) *id = readId;
  if (!ReadU32(*m_Reader, readVersion)) return eChunkResult::Truncated;
  if (version) *version = readVersion;
  // Goes back before the id, whereas the peek in BeginChunkWithId leaves the id consumed.
  if (peek) m_Reader->m_Position = m_Start + 8;
  return eChunkResult::Found;
}

uint32_t ChunkReader::ChunkEnd() const {
  const uint64_t end = static_cast<uint64_t>(m_Start) + m_Length;
  // Start 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits, sending the reader backwards;
  // it is held at 0xFFFFFFFF.
  return static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
}

bool ChunkReader::EndChunk() {
  if (m_Length != 0) m_Reader->m_Position = ChunkEnd();
  return true;
}

void ChunkReader::RewindChunk() {
  if (m_Length != 0) m_Reader->m_Position = m_Start;
}

int32_t ChunkReader::DistanceToEnd(uint32_t position) const {
  if (m_Length == 0) return 0;
  // For a chunk at 100 of length 20, position 110 gives -10 and 125 gives 5.
  const int64_t distance = static_cast<int64_t>(position) - static_cast<int64_t>(ChunkEnd());
  return static_cast<int32_t>(std::clamp<int64_t>(distance, INT32_MIN, INT32_MAX));
}

}  // namespace util
