/*
 * Decodes MP3 bytes held in memory to float stereo at the stream's own rate, using mpg123. OpenMp3
 * first walks the raw bytes frame by frame and builds a decoder for those that pass. That
 * decoder's Open learns the rate, channel count and length that Read and Seek depend on, so it has
 * to succeed before either is called. The library fetches its input through two callbacks on the
 * decoder's own cursor, while a separate position counts the frames handed out.
 */
#include "engine/platform/sound/mp3_decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace sound {
namespace {

// ---- the frame walk ----

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct FrameHeader {
  uint32_t m_Bytes = 0;
  uint32_t m_Rate = 0;
  bool m_Mpeg1 = false;
  bool m_Mono = false;
  bool m_Crc = false;
};

// A layer III frame header at p; false for anything else.
bool ReadHeader(const uint8_t* p, FrameHeader& out) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const uint32_t version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const uint32_t layer = (p[1] >> 1) & 3;    // 1: layer III
  const uint32_t bitrateIndex = p[2] >> 4;
  const uint32_t rateIndex = (p[2] >> 2) & 3;
  // Bitrate index 0 states no bitrate, so no frame length could be worked out; index 15 and rate
  // index 3 would read past the tables below.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static constexpr uint32_t kMpeg1Kbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr uint32_t kMpeg2Kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr uint32_t kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  // MPEG 2 halves the base rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
  const uint32_t rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  const uint32_t bitrate = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex] * 1000;
  const uint32_t padding = (p[2] >> 1) & 1;
  // The length includes the four header bytes. 128 kbit/s at 44100 Hz gives 144 * 128000 / 44100 =
  // 417, or 418 with padding.
  out.m_Bytes = (mpeg1 ? 144 : 72) * bitrate / rate + padding;
  out.m_Rate = rate;
  out.m_Mpeg1 = mpeg1;
  out.m_Mono = (p[3] >> 6) == 3;
  out.m_Crc = (p[1] & 1) == 0;
  return out.m_Bytes > 4;
}

// The frame count an info frame ("Xing", "Info") states, or -1 without one.
int64_t StatedFrames(const uint8_t* frame, const FrameHeader& h) {
  // The info tag follows the header, the optional CRC and the side information, whose size depends
  // on version and channels: byte 36 for MPEG 1 stereo without a CRC. The caller has already
  // checked that the whole frame is there.
  const uint32_t side = h.m_Mpeg1 ? (h.m_Mono ? 17 : 32) : (h.m_Mono ? 9 : 17);
  const uint32_t at = 4 + (h.m_Crc ? 2 : 0) + side;
  if (at + 12 > h.m_Bytes) return -1;
  if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0) return -1;
  // Bit 0 of the flags says that a frame count follows them.
  if ((BigEndian32(frame + at + 4) & 1) == 0) return -1;
  return BigEndian32(frame + at + 8);
}

// Every byte must belong to the leading tag, a whole frame or the closing tag.
bool IsCompleteMp3(const uint8_t* data, uint32_t size, std::string& error) {
  uint32_t pos = 0;
  if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
    // Its size is written seven bits a byte; a footer adds ten bytes.
    const uint32_t body = (uint32_t{data[6]} << 21) | (uint32_t{data[7]} << 14) | (uint32_t{data[8]} << 7) | data[9];
    if ((data[6] | data[7] | data[8] | data[9]) & 0x80) {
      error = "MP3 with a damaged tag";
      return false;
    }
    // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so frames start at 267. With 28 bits of size
    // the sum cannot overflow.
    pos = 10 + body + ((data[5] & 0x10) ? 10 : 0);
    if (pos > size) {
      error = "MP3 cut short inside its tag";
      return false;
    }
  }
  uint32_t end = size;
  // The closing tag has no frame header, so it is taken off before the walk.
  if (end - pos >= 128 && std::memcmp(data + end - 128, "TAG", 3) == 0) end -= 128;
  uint64_t frames = 0;
  // Stays -1 when no count is stated, which skips the final comparison; a stated 100 needs 101
  // frames walked.
  int64_t stated = -1;
  FrameHeader first;
  while (pos < end) {
    FrameHeader h;
    // ReadHeader looks at four bytes without knowing the size, so the length test must come first.
    if (end - pos < 4 || !ReadHeader(data + pos, h)) {
      error = frames == 0 ? "not an MPEG layer III stream" : "MP3 damaged between frames";
      return false;
    }
    if (end - pos < h.m_Bytes) {
      error = "MP3 cut short inside a frame";
      return false;
    }
    // The stream plays at one rate and channel count: the decoder would go on at
    // the first frame's, playing the rest too fast or too slow.
    if (frames == 0) {
      stated = StatedFrames(data + pos, h);
      first = h;
    } else if (h.m_Rate != first.m_Rate || h.m_Mono != first.m_Mono) {
      error = h.m_Rate != first.m_Rate ? "MP3 whose sample rate changes between frames"
                                       : "MP3 whose channel count changes between frames";
      return false;
    }
    ++frames;
    pos += h.m_Bytes;
  }
  // The info frame counts the frames after itself.
  if (frames == 0 || (stated >= 0 && static_cast<uint64_t>(stated) + 1 != frames)) {
    error = frames == 0 ? "MP3 without frames" : "MP3 cut short: fewer frames than it states";
    return false;
  }
  return true;
}

// ---- decoding from memory ----

mpg123_ssize_t ReadStream(void* handle, void* out, size_t bytes) {
  return static_cast<mpg123_ssize_t>(static_cast<MemoryCursor*>(handle)->Read(out, bytes));
}

// mpg123 expects the new absolute position back, as from lseek, or -1 on failure.
off_t SeekStream(void* handle, off_t offset, int whence) {
  auto* s = static_cast<MemoryCursor*>(handle);
  return s->Seek(offset, whence) ? static_cast<off_t>(s->m_Pos) : -1;
}

class Mp3Decoder : public Decoder {
 public:
  Mp3Decoder(const uint8_t* data, uint32_t size) : m_Stream{data, size, 0} {}
  // Also releases the handle after an Open that failed partway.
  ~Mp3Decoder() override {
    if (m_Handle) mpg123_delete(m_Handle);
  }

  bool Open(std::string& error) {
    static std::once_flag s_Init;
    std::call_once(s_Init, [] { mpg123_init(); });
    m_Handle = mpg123_new(nullptr, nullptr);
    if (!m_Handle) {
      error = "no MP3 decoder";
      return false;
    }
    // Gapless mode drops the encoder's delay and padding where the stream states them, so length
    // and positions count the trimmed sound.
    mpg123_param(m_Handle, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0.0);
    // Float frames at the stream's own rate; the mixer resamples.
    mpg123_format_none(m_Handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int chans = 0, encoding = 0;
    if (mpg123_replace_reader_handle(m_Handle, ReadStream, SeekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_Handle, &m_Stream) != MPG123_OK ||
        mpg123_getformat(m_Handle, &rate, &chans, &encoding) != MPG123_OK || rate <= 0 || chans < 1 ||
        encoding != MPG123_ENC_FLOAT_32) {
      error = "not a readable MP3 stream";
      return false;
    }
    // The whole stream is read once for its exact length and a seek index.
    if (mpg123_scan(m_Handle) != MPG123_OK) {
      error = "MP3 that cannot be scanned";
      return false;
    }
    // Counted in samples per channel; an error comes back negative and is refused with the empty
    // stream.
    const off_t total = mpg123_length(m_Handle);
    if (total <= 0) {
      error = "MP3 without a length";
      return false;
    }
    m_Rate = static_cast<uint32_t>(rate);
    m_Chans = static_cast<uint32_t>(chans);
    m_Frames = static_cast<uint64_t>(total);
    return Seek(0);
  }

  // Answers fewer frames than asked at the end or on a failure; m_Fault marks the failure.
  uint32_t Read(float* out, uint32_t frames) override {
    uint32_t done = 0;
    m_Buffer.resize(size_t{frames} * m_Chans);
    while (done < frames && m_Pos < m_Frames) {
      // With 1000 frames in all and 900 played, a request for 512 asks the library for 100.
      const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(frames - done, m_Frames - m_Pos));
      size_t bytes = 0;
      const int rc = mpg123_read(m_Handle, m_Buffer.data(), size_t{want} * m_Chans * sizeof(float), &bytes);
      const uint32_t got = static_cast<uint32_t>(bytes / (m_Chans * sizeof(float)));
      for (uint32_t i = 0; i < got; ++i) {
        const float* f = m_Buffer.data() + size_t{i} * m_Chans;
        out[(done + i) * 2] = f[0];
        out[(done + i) * 2 + 1] = m_Chans >= 2 ? f[1] : f[0];
      }
      // Frames are counted before rc is looked at, because the library can deliver data along with
      // a code other than MPG123_OK.
      done += got;
      m_Pos += got;
      if (rc == MPG123_DONE) break;
      // The frame walk refuses a change of format; should the library still
      // see one, the sound ends rather than play on at the wrong rate.
      if (rc == MPG123_NEW_FORMAT && !FormatIsUnchanged()) {
        m_Fault = true;
        break;
      }
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
        m_Fault = true;
        break;
      }
      // Success without data would loop forever. A new-format notice may come without data too,
      // and then the loop goes round again.
      if (got == 0 && rc == MPG123_OK) break;
    }
    return done;
  }

  bool FormatIsUnchanged() {
    long rate = 0;
    int chans = 0, encoding = 0;
    return mpg123_getformat(m_Handle, &rate, &chans, &encoding) == MPG123_OK && rate == static_cast<long>(m_Rate) &&
           chans == static_cast<int>(m_Chans) && encoding == MPG123_ENC_FLOAT_32;
  }

  bool Seek(uint64_t frame) override {
    // Seeking to exactly m_Frames is allowed; the next Read then answers 0.
    if (frame > m_Frames) return false;
    if (mpg123_seek(m_Handle, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
    // Moved only once the library has seeked, so a refused seek leaves the count as it was.
    m_Pos = frame;
    return true;
  }

 private:
  // mpg123 holds this member's address while open, so the decoder must stay where it was built.
  MemoryCursor m_Stream;
  mpg123_handle* m_Handle = nullptr;
  std::vector<float> m_Buffer;
  uint64_t m_Pos = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenMp3(const uint8_t* data, uint32_t size, std::string& error) {
  // mpg123 tends to skip damage and pick up at a later frame, so the walk has to refuse such bytes
  // beforehand.
  if (!IsCompleteMp3(data, size, error)) return nullptr;
  auto mp3 = std::make_unique<Mp3Decoder>(data, size);
  if (!mp3->Open(error)) return nullptr;
  return mp3;
}

}  // namespace sound
