/*
 * Decodes still and animated cursor files from memory into 32-bit ARGB frames, a play sequence and
 * a duration in seconds for each step. ReadCursor picks the reader by the leading tag; the
 * animated reader walks the RIFF chunks and hands each embedded icon to ReadStillCursor, which
 * finds the first picture and has it decoded as PNG or as a headerless bitmap. Sizes and offsets
 * come from the file, so they are compared with the buffer before the data is used. A refusal is
 * logged with its reason, and the caller's output is filled only on success.
 */
#include "engine/platform/window/cursor_file.h"

#include <cstring>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

// Rates in animated cursors count sixtieths of a second.
constexpr float kJiffy = 1.0f / 60.0f;
// Caps the frames, the steps and the entries kept of the rate and sequence lists, so a file's own
// counts cannot make them grow without bound.
constexpr uint32_t kMaxFrames = 1024;

// Built byte by byte, so neither the alignment of p nor the host's byte order matters; the caller
// makes sure the bytes are there.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool Refuse(const std::string& name, const char* why) {
  KL3_LOG(MSG_BADDATA, "Cursor file '", name, "' refused: ", why);
  return false;
}

// An icon picture: its header says twice the height (colour bits, then a
// one-bit mask). The BMP reader gets a file header in front and the real
// height, so it reads the colour bits alone; the mask gives the transparency
// of pictures without an alpha channel.
bool DecodeDib(const uint8_t* dib, size_t size, const std::string& name, CursorImage* out) {
  if (size < 40) return Refuse(name, "picture header cut short");
  const uint32_t headerSize = U32(dib);
  if (headerSize < 40 || headerSize > size) return Refuse(name, "bad picture header");
  const int32_t width = static_cast<int32_t>(U32(dib + 4));
  const int32_t doubled = static_cast<int32_t>(U32(dib + 8));
  const uint32_t bits = U16(dib + 14);
  if (width <= 0 || doubled <= 0 || doubled % 2 != 0) return Refuse(name, "bad picture size");
  const uint32_t height = static_cast<uint32_t>(doubled) / 2;
  uint32_t colours = U32(dib + 32);
  // A count of 0 means a full palette: 256 entries, or 1024 bytes, at 8 bits.
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  if (bits > 8) colours = 0;
  const uint64_t pixelsAt = uint64_t{headerSize} + uint64_t{colours} * 4;
  // Rows are padded to whole 32-bit words: 33 pixels of 24 bits take 99 bytes and are stored in
  // 100.
  const uint64_t colourStride = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
  const uint64_t maskAt = pixelsAt + colourStride * height;
  if (maskAt > size) return Refuse(name, "picture beyond the file");
  // A missing or short mask is no error; the picture then counts as opaque unless it has alpha.
  const bool hasMask = maskAt + maskStride * height <= size;

  std::vector<uint8_t> file(14 + size);
  file[0] = 'B';
  file[1] = 'M';
  Put32(&file[2], static_cast<uint32_t>(file.size()));
  // Where the colour bits start, counted from the new 14-byte file header: 14 + 40 + 1024 = 1078
  // for a 40-byte header and 256 colours.
  Put32(&file[10], static_cast<uint32_t>(14 + pixelsAt));
  std::memcpy(&file[14], dib, size);
  // Has to follow the copy, which brings in the doubled height: a 32-pixel icon says 64 there.
  Put32(&file[14 + 8], height);
  gpu::DecodedImage image;
  if (!gpu::DecodeBmp(file.data(), static_cast<uint32_t>(file.size()), name, &image) || image.m_Levels.empty())
    return Refuse(name, "picture does not decode");
  const gpu::ImageLevel& level = image.Level(0, 0);
  out->m_Width = level.m_Width;
  out->m_Height = level.m_Height;
  out->m_Pixels.assign(level.Texels(), level.Texels() + size_t{level.m_Width} * level.m_Height);
  // Icon pictures of 32 bits carry their alpha whatever the header says;
  // all-zero alpha means an old picture that relies on the mask.
  bool alphaFromBits = false;
  if (bits == 32) {
    // One non-zero alpha byte settles it, so the scan stops there; row order does not matter for
    // this.
    for (uint32_t y = 0; y < height && !alphaFromBits; ++y)
      for (uint32_t x = 0; x < out->m_Width && !alphaFromBits; ++x)
        alphaFromBits = dib[pixelsAt + colourStride * y + x * 4 + 3] != 0;
  }
  if (alphaFromBits) {
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < out->m_Width; ++x) {
        // The file's last row is the top one, so y = 0 reads row height - 1. The decoded colour
        // stays and only the alpha is replaced.
        const uint32_t a = dib[pixelsAt + colourStride * (height - 1 - y) + x * 4 + 3];
        uint32_t& p = out->m_Pixels[size_t{y} * out->m_Width + x];
        p = (p & 0x00FFFFFFu) | (a << 24);
      }
  } else if (image.m_Format != gpu::eImageFormat::A8R8G8B8) {
    for (uint32_t y = 0; y < height; ++y) {
      // Rows are stored bottom up.
      const uint8_t* row = hasMask ? dib + maskAt + maskStride * (height - 1 - y) : nullptr;
      for (uint32_t x = 0; x < out->m_Width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 looks at bit 5 of byte 1. A set bit makes
        // the texel fully transparent, colour included.
        const bool clear = row && ((row[x >> 3] >> (7 - (x & 7))) & 1);
        uint32_t& p = out->m_Pixels[size_t{y} * out->m_Width + x];
        p = clear ? 0u : (p | 0xFF000000u);
      }
    }
  }
  return true;
}

bool DecodePicture(const uint8_t* data, size_t size, const std::string& name, CursorImage* out) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A PNG is known by its signature and keeps the texels its decoder gives; it has no mask to
  // apply.
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
    gpu::DecodedImage image;
    if (!gpu::DecodePng(data, static_cast<uint32_t>(size), name, &image) || image.m_Levels.empty())
      return Refuse(name, "picture does not decode");
    const gpu::ImageLevel& level = image.Level(0, 0);
    out->m_Width = level.m_Width;
    out->m_Height = level.m_Height;
    out->m_Pixels.assign(level.Texels(), level.Texels() + size_t{level.m_Width} * level.m_Height);
    return true;
  }
  return DecodeDib(data, size, name, out);
}

}  // namespace

bool ReadStillCursor(const uint8_t* data, size_t size, const std::string& name, CursorImage* out) {
  if (size < 6) return Refuse(name, "directory cut short");
  // Type 1 is an icon and type 2 a cursor; both pass.
  if (U16(data) != 0 || (U16(data + 2) != 2 && U16(data + 2) != 1)) return Refuse(name, "not a cursor");
  const uint32_t count = U16(data + 4);
  if (count == 0) return Refuse(name, "no pictures");
  if (6 + size_t{count} * 16 > size) return Refuse(name, "directory beyond the file");
  // The first picture is the one shown.
  const uint8_t* entry = data + 6;
  const uint32_t bytes = U32(entry + 8);
  const uint32_t offset = U32(entry + 12);
  // Added in 64 bits, since offset and length can together exceed 32.
  if (bytes == 0 || uint64_t{offset} + bytes > size) return Refuse(name, "picture beyond the file");
  CursorImage image;
  if (!DecodePicture(data + offset, bytes, name, &image)) return false;
  // Set after decoding, which fills in only the size and the texels.
  image.m_HotX = U16(entry + 4);
  image.m_HotY = U16(entry + 6);
  if (image.m_HotX >= static_cast<int32_t>(image.m_Width) || image.m_HotY >= static_cast<int32_t>(image.m_Height))
    return Refuse(name, "hot spot outside the picture");
  *out = std::move(image);
  return true;
}

bool ReadAnimatedCursor(const uint8_t* data, size_t size, const std::string& name, CursorAnimation* out) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
    return Refuse(name, "not an animated cursor");
  if (uint64_t{U32(data + 4)} + 8 > size) return Refuse(name, "chunk beyond the file");
  // The RIFF length leaves out its own 8-byte header; bytes after this end are ignored.
  const size_t end = U32(data + 4) + 8;
  bool haveHeader = false;
  uint32_t frameCount = 0, steps = 0, defaultRate = 0, flags = 0;
  std::vector<uint32_t> rates, sequence;
  std::vector<CursorImage> frames;
  // Starts behind the RIFF tag, the length and the ACON tag.
  size_t at = 12;
  while (at + 8 <= end) {
    const uint8_t* chunk = data + at;
    const uint32_t length = U32(chunk + 4);
    if (uint64_t{at} + 8 + length > end) return Refuse(name, "chunk beyond the file");
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "anih", 4) == 0) {
      if (length < 36) return Refuse(name, "header cut short");
      frameCount = U32(body + 4);
      steps = U32(body + 8);
      defaultRate = U32(body + 28);
      flags = U32(body + 32);
      if (frameCount == 0 || frameCount > kMaxFrames || steps > kMaxFrames) return Refuse(name, "bad frame count");
      haveHeader = true;
    } else if (std::memcmp(chunk, "rate", 4) == 0 || std::memcmp(chunk, "seq ", 4) == 0) {
      std::vector<uint32_t>& into = chunk[0] == 'r' ? rates : sequence;
      // An incomplete last entry is dropped, and so are entries beyond the cap.
      for (uint32_t i = 0; i + 4 <= length && into.size() < kMaxFrames; i += 4) into.push_back(U32(body + i));
    } else if (std::memcmp(chunk, "LIST", 4) == 0 && length >= 4 && std::memcmp(body, "fram", 4) == 0) {
      // The first four bytes of the list are its type tag.
      size_t in = 4;
      while (in + 8 <= length) {
        const uint8_t* icon = body + in;
        const uint32_t iconLength = U32(icon + 4);
        if (uint64_t{in} + 8 + iconLength > length) return Refuse(name, "frame beyond the file");
        if (std::memcmp(icon, "icon", 4) == 0) {
          if (frames.size() >= kMaxFrames) return Refuse(name, "too many frames");
          CursorImage frame;
          // Each frame is a complete cursor file with its own directory and hot spot; a bad one
          // refuses the whole animation.
          if (!ReadStillCursor(icon + 8, iconLength, name, &frame)) return false;
          frames.push_back(std::move(frame));
        }
        in += 8 + iconLength + (iconLength & 1);
      }
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14. Unknown
    // chunks are skipped this way too.
    at += 8 + length + (length & 1);
  }
  if (!haveHeader) return Refuse(name, "no header");
  // Raw frames (no icon files) are not something any of our tools write.
  if ((flags & 1) == 0) return Refuse(name, "frames are not cursor files");
  if (frames.size() != frameCount) return Refuse(name, "frame count does not match the frames");
  // No step count means one step per frame.
  if (steps == 0) steps = frameCount;
  if (sequence.empty()) {
    // Plays the frames in file order; with more steps than frames the index check below refuses
    // the file.
    for (uint32_t i = 0; i < steps; ++i) sequence.push_back(i);
  }
  if (sequence.size() < steps) return Refuse(name, "sequence cut short");
  // Surplus entries go, so that sequence and durations have equal length: TickCursor wraps the
  // step by the durations and ShowStep uses it in the sequence.
  sequence.resize(steps);
  // ShowStep looks frames up without a check of its own, so each index has to be valid here.
  for (uint32_t index : sequence)
    if (index >= frameCount) return Refuse(name, "sequence index past the frames");
  if (!rates.empty() && rates.size() < steps) return Refuse(name, "rates cut short");
  CursorAnimation result;
  for (uint32_t i = 0; i < steps; ++i) {
    // Rates belong to steps, not frames, so a repeated frame can last longer the second time.
    const uint32_t rate = rates.empty() ? defaultRate : rates[i];
    // A duration of 0 would keep TickCursor's loop from ending.
    if (rate == 0) return Refuse(name, "zero rate");
    result.m_Durations.push_back(static_cast<float>(rate) * kJiffy);
  }
  result.m_Sequence = std::move(sequence);
  result.m_Frames = std::move(frames);
  *out = std::move(result);
  return true;
}

bool ReadCursor(const uint8_t* data, size_t size, const std::string& name, CursorAnimation* out) {
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return ReadAnimatedCursor(data, size, name, out);
  CursorAnimation still;
  still.m_Frames.resize(1);
  if (!ReadStillCursor(data, size, name, &still.m_Frames[0])) return false;
  still.m_Sequence = {0};
  // Never counted down, as TickCursor leaves cursors with fewer than two steps alone.
  still.m_Durations = {0.0f};
  *out = std::move(still);
  return true;
}

}  // namespace platform
