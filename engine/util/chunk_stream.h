#pragma once
// Tagged, length-prefixed chunks that may nest: the framing of the binary save
// data, so a reader can skip what it does not know and find a chunk by id.
//
// Layout (u32 little-endian): tag "KNHC", length of the whole chunk counted from
// the tag (at least 8), then an optional id and an optional version, then the
// payload, which may hold further chunks.

#include <cstdint>

namespace util {

class AbstractFile;
class MemoryReader;

inline constexpr uint32_t kChunkTag = 0x43484E4Bu;  // the bytes 'K' 'N' 'H' 'C'

// Results of the reader's Begin operations.
struct eChunkResult {
  enum Val : int32_t {
    Truncated = -1,  // the data ends inside the header, or the length is below 8
    NotFound = 0,    // no chunk at the position; the position is unchanged
    Found = 1,
    Other = 2,       // another id, or a version newer than the caller supports
  };
};

// Writes chunks at the end of the file. The chunk runs from its tag to the end
// of the file at the moment it is ended, so inner chunks are begun and ended
// inside the outer one.
class ChunkWriter {
 public:
  explicit ChunkWriter(AbstractFile& file) : m_File(&file) {}

  bool BeginChunk();
  bool BeginChunkWithId(uint32_t id);
  bool BeginChunkWithIdVersion(uint32_t id, uint32_t version);
  // Patches the length; true when nothing is open. The chunk stays open, so
  // ending it again patches the length again.
  bool EndChunk();

 private:
  bool WriteU32(uint32_t value);

  AbstractFile* m_File;
  uint32_t m_Start = 0;
  uint8_t m_Open = 0;
};

class ChunkReader {
 public:
  explicit ChunkReader(MemoryReader& reader) : m_Reader(&reader) {}

  // Reads a tag and a length at the reader's position (eChunkResult).
  int32_t BeginChunk();
  // A header, then the id and the version. version holds the highest version
  // the caller supports and receives the chunk's; with peek the position goes
  // back to before the version.
  int32_t BeginChunkWithId(uint32_t expectedId, uint32_t& version, bool peek);
  // A header, then the two following numbers unchecked, into id and version
  // where given; with peek the position goes back to after the header.
  int32_t BeginChunkHeader(uint32_t* id, uint32_t* version, bool peek);
  // Moves to the end of the current chunk. The length is not checked against
  // the data, so this may leave the position past the end, where reads fail.
  bool EndChunk();
  void RewindChunk();
  // position minus the current chunk's end: negative while inside it, 0 with no chunk.
  int32_t DistanceToEnd(uint32_t position) const;

  bool HasChunk() const { return m_Length != 0; }
  uint32_t ChunkStart() const { return m_Start; }
  uint32_t ChunkLength() const { return m_Length; }

 private:
  // The current chunk's end, held at the largest position when a length runs past it.
  uint32_t ChunkEnd() const;

  MemoryReader* m_Reader;
  uint32_t m_Start = 0;
  uint32_t m_Length = 0;
};

}  // namespace util
