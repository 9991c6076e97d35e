/*
 * Recognises a sound by its first bytes and turns it into interleaved stereo floats at the
 * source's own rate. OpenDecoder hands back an object that is read piece by piece, while DecodeAll
 * fills one buffer and refuses sounds whose real length differs from the stated one. Ogg data
 * passes two checks before vorbisfile opens it; WAV is converted whole and then served by
 * PcmDecoder. Reasons for a refusal travel back in the error string.
 */
#include "engine/platform/sound/decoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/sound/module_decoder.h"
#include "engine/platform/sound/mp3_decoder.h"
#include "engine/platform/sound/vorbis_setup.h"

namespace sound {

PcmDecoder::PcmDecoder(std::shared_ptr<const Pcm> pcm, uint32_t rate, uint32_t chans) : m_Pcm(std::move(pcm)) {
  m_Rate = rate;
  m_Chans = chans;
  // Two floats make one frame. The argument was moved from in the initialiser, so the member is
  // read here.
  m_Frames = m_Pcm->size() / 2;
}

uint32_t PcmDecoder::Read(float* out, uint32_t frames) {
  // Nothing is left at or past the end, which also keeps the unsigned subtraction from wrapping.
  const uint64_t left = m_Pos < m_Frames ? m_Frames - m_Pos : 0;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, left));
  if (n > 0) std::memcpy(out, m_Pcm->data() + m_Pos * 2, size_t{n} * 2 * sizeof(float));
  m_Pos += n;
  return n;
}

bool PcmDecoder::Seek(uint64_t frame) {
  // A target past the end lands on the end, so the next Read gives 0 frames instead of a failure
  // here.
  m_Pos = std::min(frame, m_Frames);
  return true;
}

namespace {

// ---- Ogg Vorbis ----

// A page-by-page walk of the container: vorbisfile happily plays a file cut
// short at a page boundary, which would let a damaged sound pass as a short one.
bool IsCompleteOgg(const uint8_t* data, uint32_t size) {
  uint32_t pos = 0;
  uint8_t lastType = 0;
  while (pos < size) {
    // The size test comes first because the later tests read inside the 27-byte page header. Byte
    // 4 is the container version, which must be 0.
    if (size - pos < 27 || std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0) return false;
    const uint32_t segments = data[pos + 26];
    if (size - pos - 27 < segments) return false;
    uint32_t body = 0;
    // The body length is the sum of the lacing bytes in the segment table. Two segments of 255 and
    // 10 give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
    for (uint32_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
    const uint32_t page = 27 + segments + body;
    // Testing against what remains, rather than adding to pos, cannot overflow; pos therefore
    // never passes size and the loop ends exactly on it.
    if (size - pos < page) return false;
    lastType = data[pos + 5];
    pos += page;
  }
  // The last page must close the stream.
  return pos > 0 && (lastType & 0x04) != 0;
}

// Follows the contract of fread: the result counts whole items, so the request is first cut to the
// items that still fit. With 10 bytes left and items of 4, two are copied and 2 bytes stay unread.
size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  auto* s = static_cast<MemoryCursor*>(source);
  const size_t n = std::min(count, (s->m_Size - s->m_Pos) / size);
  return s->Read(ptr, n * size) / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  return static_cast<MemoryCursor*>(source)->Seek(offset, whence) ? 0 : -1;
}

// The bytes belong to whoever opened the decoder, so closing has nothing to release.
int CloseMemory(void*) { return 0; }
long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryCursor*>(source)->m_Pos); }

// Streams Ogg Vorbis from memory. vorbisfile keeps the address of m_Source, so the object must
// stay where it was built once Open has run; OpenDecoder builds it on the heap for its whole life.
class OggDecoder : public Decoder {
 public:
  OggDecoder(const uint8_t* data, uint32_t size) : m_Source{data, size, 0} {}
  ~OggDecoder() override {
    // ov_clear is for a file that opened; after a failed open vorbisfile has already cleaned up.
    if (m_Open) ov_clear(&m_File);
  }

  bool Open(std::string& error) {
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, CloseMemory, TellMemory};
    if (ov_open_callbacks(&m_Source, &m_File, nullptr, 0, callbacks) != 0) {
      error = "not a readable Ogg Vorbis stream";
      return false;
    }
    // Set before the format checks, so that a stream refused by them is still cleared by the
    // destructor.
    m_Open = true;
    const vorbis_info* info = ov_info(&m_File, -1);
    const ogg_int64_t total = ov_pcm_total(&m_File, -1);
    if (!info || info->channels < 1 || info->rate <= 0 || total < 0) {
      error = "Ogg Vorbis stream without a usable format";
      return false;
    }
    m_Rate = static_cast<uint32_t>(info->rate);
    m_Chans = static_cast<uint32_t>(info->channels);
    m_Frames = static_cast<uint64_t>(total);
    return true;
  }

  uint32_t Read(float* out, uint32_t frames) override { return ReadChecked(out, frames, nullptr); }

  // As Read; a decoding fault ends the sound and, when asked, is reported.
  uint32_t ReadChecked(float* out, uint32_t frames, bool* fault) {
    // vorbisfile may hand out fewer frames than asked, so the loop goes on until the request is
    // met, the stream ends (0) or a fault comes back (negative).
    uint32_t done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int section = 0;
      const long got = ov_read_float(&m_File, &pcm, static_cast<int>(std::min<uint32_t>(frames - done, 4096)), &section);
      // A hole is a gap in the data, after which decoding can go on. It sets no fault; DecodeAll
      // notices lost frames by the short count.
      if (got == OV_HOLE) continue;
      if (got < 0 && fault) *fault = true;
      if (got <= 0) break;
      const bool stereo = m_Chans >= 2;
      for (long i = 0; i < got; ++i) {
        out[(done + i) * 2] = pcm[0][i];
        // A mono source has just one plane, so its value goes to both sides.
        out[(done + i) * 2 + 1] = stereo ? pcm[1][i] : pcm[0][i];
      }
      done += static_cast<uint32_t>(got);
    }
    return done;
  }

  bool Seek(uint64_t frame) override { return ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) == 0; }

 private:
  MemoryCursor m_Source;
  OggVorbis_File m_File{};
  bool m_Open = false;
};

// ---- WAV ----

bool LoadWav(const uint8_t* data, uint32_t size, Pcm& out, uint32_t& rate, uint32_t& chans, std::string& error) {
  // A data chunk shorter than its header says is a damaged file, not a short sound.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the reader itself, on failure too.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = std::string("unreadable WAV (") + SDL_GetError() + ")";
    return false;
  }
  SDL_AudioCVT cvt;
  // Source and target rate are the same on purpose: only the sample format and channel count
  // change here, and the mixer resamples while playing.
  if (spec.channels < 1 || spec.freq <= 0 ||
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    error = "WAV in a format that cannot be converted";
    return false;
  }
  // Rounds down to whole frames: 16-bit mono has 2 bytes per frame, so 2001 bytes give 1000 frames
  // and the odd byte is dropped.
  const uint32_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  const uint32_t frames = frameBytes ? length / frameBytes : 0;
  out.assign(size_t{frames} * 2, 0.0f);
  // SDL converts in place, so the buffer must hold the largest intermediate result as well as the
  // input. An 8-bit mono frame, for instance, grows from 1 byte to 8.
  std::vector<Uint8> work(size_t{frames} * frameBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)) +
                          sizeof(float) * 2 * frames + 16);
  std::memcpy(work.data(), buffer, size_t{frames} * frameBytes);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(frames * frameBytes);
  // Nothing needs converting when the file already holds float stereo; the bytes are then copied
  // out as they are.
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    error = "WAV conversion failed";
    return false;
  }
  std::memcpy(out.data(), work.data(), std::min<size_t>(out.size() * sizeof(float), work.size()));
  rate = static_cast<uint32_t>(spec.freq);
  chans = spec.channels;
  return true;
}

enum class Kind { Ogg, Wav, Mp3, Module, Unknown };

// Each test checks the size before it reads, so short input falls through to Unknown. The order
// decides when several would match: the MOD tag lies far inside the file, at 1080, and is tried
// last.
Kind Sniff(const uint8_t* data, uint32_t size) {
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return Kind::Ogg;
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return Kind::Wav;
  if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return Kind::Mp3;
  // An MP3 without a tag starts with eleven set bits. 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0.
  if (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0) return Kind::Mp3;
  if (size >= 17 && std::memcmp(data, "Extended Module:", 16) == 0) return Kind::Module;
  if (size >= 4 && std::memcmp(data, "IMPM", 4) == 0) return Kind::Module;
  if (size >= 48 && std::memcmp(data + 44, "SCRM", 4) == 0) return Kind::Module;
  if (size >= 1084 && (std::memcmp(data + 1080, "M.K.", 4) == 0 || std::memcmp(data + 1080, "M!K!", 4) == 0))
    return Kind::Module;
  return Kind::Unknown;
}

bool Refused(Kind kind, std::string& error) {
  switch (kind) {
    case Kind::Unknown: error = "not an Ogg Vorbis, WAV, MP3 or tracker module (MOD, XM, S3M, IT) sound"; return true;
    default: return false;
  }
}

// The most frames a file of that kind and size can decode to. A Vorbis packet
// of one byte (behind its lacing byte) gives at most 4096 frames, an MPEG
// audio frame of its 4-byte header at most 1152; a module plays as long as
// its patterns say, whatever its size.
uint64_t FramesHeldAtMost(Kind kind, uint32_t size) {
  // Widening to 64 bits comes before the multiplication, which would overflow 32 bits for an Ogg
  // file of 1 MiB. An MP3 of 1,000,000 bytes is held to 288,000,000 frames.
  switch (kind) {
    case Kind::Ogg: return uint64_t{size} * 4096;
    case Kind::Mp3: return uint64_t{size} * 1152 / 4;
    default: return UINT64_MAX;
  }
}

}  // namespace

std::unique_ptr<Decoder> OpenDecoder(const uint8_t* data, uint32_t size, std::string& error) {
  // Guards the signature tests, which read the data without looking at the pointer.
  if (!data || size == 0) {
    error = "empty sound file";
    return nullptr;
  }
  const Kind kind = Sniff(data, size);
  if (Refused(kind, error)) return nullptr;
  if (kind == Kind::Mp3) return OpenMp3(data, size, error);
  if (kind == Kind::Module) return OpenModule(data, size, error);
  if (kind == Kind::Ogg) {
    if (!IsCompleteOgg(data, size)) {
      error = "Ogg stream cut short or damaged";
      return nullptr;
    }
    // Runs ahead of Open, so a stream refused here never reaches vorbisfile.
    if (!VorbisSetupIsSafe(data, size, error)) return nullptr;
    auto ogg = std::make_unique<OggDecoder>(data, size);
    if (!ogg->Open(error)) return nullptr;
    return ogg;
  }
  // WAV is small and cheap to convert, so it is decoded at once.
  auto pcm = std::make_shared<Pcm>();
  uint32_t rate = 0, chans = 0;
  if (!LoadWav(data, size, *pcm, rate, chans, error)) return nullptr;
  // The decoder owns the converted frames, so a WAV no longer needs the caller's bytes from here
  // on.
  return std::make_unique<PcmDecoder>(std::move(pcm), rate, chans);
}

bool DecodeAll(const uint8_t* data, uint32_t size, Pcm& out, uint32_t& rate, uint32_t& chans, std::string& error) {
  // WAV goes straight into out, which saves building a PcmDecoder and copying its frames. The
  // pointer test must precede Sniff.
  if (data && size > 0 && Sniff(data, size) == Kind::Wav) return LoadWav(data, size, out, rate, chans, error);
  std::unique_ptr<Decoder> decoder = OpenDecoder(data, size, error);
  if (!decoder) return false;
  // The memory is taken by the stated length, so that length is held to what
  // the file can hold and to what a sample may be.
  if (decoder->m_Frames > FramesHeldAtMost(Sniff(data, size), size)) {
    error = "sound states a length its file cannot hold";
    return false;
  }
  if (decoder->m_Frames > kMaxDecodedFrames) {
    error = "sound too long to be held in memory (over ten minutes)";
    return false;
  }
  out.assign(decoder->m_Frames * 2, 0.0f);
  // Fits in 32 bits, because the limit just checked is 44100 * 600 = 26,460,000 frames.
  const uint32_t frames = static_cast<uint32_t>(decoder->m_Frames);
  bool fault = false;
  uint32_t got = 0;
  // OggDecoder reports a fault through the argument and leaves m_Fault alone, so it needs its own
  // branch; the others are asked afterwards.
  if (auto* ogg = dynamic_cast<OggDecoder*>(decoder.get())) {
    got = ogg->ReadChecked(out.data(), frames, &fault);
  } else {
    got = decoder->Read(out.data(), frames);
    fault = decoder->m_Fault;
  }
  // A short count refuses the sound even without a fault. The buffer may be partly filled by then,
  // so its contents mean nothing after false.
  if (fault || got != decoder->m_Frames) {
    error = dynamic_cast<OggDecoder*>(decoder.get()) ? "Ogg Vorbis stream damaged inside" : "sound damaged inside";
    return false;
  }
  rate = decoder->m_Rate;
  chans = decoder->m_Chans;
  return true;
}

}  // namespace sound
