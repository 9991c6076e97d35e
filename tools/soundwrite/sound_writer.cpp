#include "tools/soundwrite/sound_writer.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace soundwrite {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Wave Tone(float hz, float seconds, float amplitude, uint32_t rate) {
  Wave w;
  w.m_Rate = rate;
  const uint32_t n = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  w.m_Samples.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    w.m_Samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
  return w;
}

Wave Constant(float value, float seconds, uint32_t chans, uint32_t rate) {
  Wave w;
  w.m_Rate = rate;
  w.m_Chans = chans;
  w.m_Samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)) * chans, value);
  return w;
}

Wave Noise(float seconds, float amplitude, uint32_t seed, uint32_t rate) {
  Wave w;
  w.m_Rate = rate;
  const uint32_t n = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  w.m_Samples.resize(n);
  uint32_t x = seed ? seed : 1;
  for (uint32_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    w.m_Samples[i] = amplitude * (static_cast<float>(x & 0xFFFF) / 32767.5f - 1.0f);
  }
  return w;
}

std::vector<uint8_t> EncodeWav(const Wave& wave) {
  const uint32_t dataBytes = static_cast<uint32_t>(wave.m_Samples.size() * 2);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, wave.m_Chans);
  Put32(out, wave.m_Rate);
  Put32(out, wave.m_Rate * wave.m_Chans * 2);
  Put16(out, wave.m_Chans * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : wave.m_Samples) {
    const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

std::vector<uint8_t> EncodeOgg(const Wave& wave, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, static_cast<long>(wave.m_Chans), static_cast<long>(wave.m_Rate), quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial keeps the generated content the same from build to build.
  ogg_stream_init(&os, 0x6B6C33);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

  const uint32_t frames = wave.Frames();
  const uint32_t chunk = 4096;
  for (uint32_t at = 0;; at += chunk) {
    const uint32_t n = at < frames ? std::min(chunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (uint32_t i = 0; i < n; ++i)
        for (uint32_t c = 0; c < wave.m_Chans; ++c) buffer[c][i] = wave.m_Samples[size_t{at + i} * wave.m_Chans + c];
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<uint8_t> EncodeMp3(const Wave& wave, int32_t kbps) {
  if (wave.m_Chans < 1 || wave.m_Chans > 2 || wave.Frames() == 0) return {};
  lame_t lame = lame_init();
  if (!lame) return {};
  lame_set_in_samplerate(lame, static_cast<int>(wave.m_Rate));
  lame_set_out_samplerate(lame, static_cast<int>(wave.m_Rate));
  lame_set_num_channels(lame, static_cast<int>(wave.m_Chans));
  lame_set_mode(lame, wave.m_Chans == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, kbps);
  lame_set_bWriteVbrTag(lame, 1);
  lame_set_quality(lame, 5);
  std::vector<uint8_t> out;
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return out;
  }
  const uint32_t frames = wave.Frames();
  std::vector<float> left(frames), right(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    left[i] = wave.m_Samples[size_t{i} * wave.m_Chans];
    right[i] = wave.m_Samples[size_t{i} * wave.m_Chans + (wave.m_Chans - 1)];
  }
  // The encoder's own bound for its output: 1.25 x samples + 7200.
  std::vector<uint8_t> buffer(frames + frames / 4 + 7200);
  const int coded = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), static_cast<int>(frames),
                                                  buffer.data(), static_cast<int>(buffer.size()));
  if (coded >= 0) {
    out.assign(buffer.begin(), buffer.begin() + coded);
    const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed >= 0) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    // The info frame goes over the placeholder the encoder wrote first.
    const size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (flushed < 0 || tag == 0 || tag > out.size()) out.clear();
    else std::copy(buffer.begin(), buffer.begin() + static_cast<long>(tag), out.begin());
  }
  lame_close(lame);
  return out;
}

namespace {

// The one-cycle sine every module plays, as signed 8-bit samples.
constexpr uint32_t kCycle = 32;
std::vector<int8_t> SineCycle() {
  std::vector<int8_t> cycle(kCycle);
  for (uint32_t i = 0; i < kCycle; ++i)
    cycle[i] = static_cast<int8_t>(std::lround(std::sin(2.0 * 3.14159265358979323846 * i / kCycle) * 127.0));
  return cycle;
}

void PutText(uint8_t* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }
void Set16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  Set16(out, at, v & 0xFFFF);
  Set16(out, at + 2, v >> 16);
}

// A pattern of 64 packed rows, each closed by a 0: the first row's cells, and
// a break (the song's end) on the last row wanted.
std::vector<uint8_t> PackedRows(std::vector<uint8_t> first, const std::vector<uint8_t>& brk, uint32_t rows) {
  for (uint32_t r = 0; r < 64; ++r) {
    if (r == rows - 1) first.insert(first.end(), brk.begin(), brk.end());
    first.push_back(0);
  }
  return first;
}

}  // namespace

std::vector<uint8_t> EncodeMod(uint32_t volume, uint32_t rows) {
  constexpr uint32_t kChannels = 4, kRowBytes = kChannels * 4;
  rows = std::clamp<uint32_t>(rows, 1, 64);
  std::vector<uint8_t> out(1084 + 64 * kRowBytes + kCycle, 0);
  PutText(out.data(), "kl3 test module");
  // Sample 1: the cycle, at full volume, looped whole; lengths count words.
  uint8_t* sample = out.data() + 20;
  PutText(sample, "sine");
  sample[22] = 0;
  sample[23] = kCycle / 2;
  sample[25] = 64;
  sample[29] = kCycle / 2;
  out[950] = 1;    // one position in the order list, pattern 0
  out[951] = 127;  // no restart
  PutText(out.data() + 1080, "M.K.");
  uint8_t* pattern = out.data() + 1084;
  // Row 0, channel 1: sample 1 at period 428 (C-2) with its volume set (effect C).
  constexpr uint32_t kPeriod = 428;
  pattern[0] = static_cast<uint8_t>(kPeriod >> 8);
  pattern[1] = static_cast<uint8_t>(kPeriod & 0xFF);
  pattern[2] = 0x10 | 0x0C;
  pattern[3] = static_cast<uint8_t>(std::min<uint32_t>(volume, 64));
  // The last row breaks out of the pattern (effect D on channel 2), which ends the song.
  if (rows < 64) pattern[(rows - 1) * kRowBytes + 4 + 2] = 0x0D;
  const std::vector<int8_t> cycle = SineCycle();
  std::memcpy(out.data() + 1084 + 64 * kRowBytes, cycle.data(), kCycle);
  return out;
}

std::vector<uint8_t> EncodeXm(uint32_t volume, uint32_t rows) {
  rows = std::clamp<uint32_t>(rows, 1, 64);
  volume = std::min<uint32_t>(volume, 64);
  std::vector<uint8_t> out(336, 0);
  PutText(out.data(), "Extended Module: ");
  PutText(out.data() + 17, "kl3 test module");
  out[37] = 0x1A;
  PutText(out.data() + 38, "kl3 soundwrite");
  Set16(out, 58, 0x0104);
  Set32(out, 60, 276);  // the rest of the header, from here
  Set16(out, 64, 1);    // one order
  Set16(out, 68, 2);    // channels
  Set16(out, 70, 1);    // patterns
  Set16(out, 72, 1);    // instruments
  Set16(out, 74, 1);    // linear frequencies
  Set16(out, 76, 6);    // ticks a row
  Set16(out, 78, 125);  // beats a minute: 0.12 s a row
  // One pattern of that many rows, packed: row 0 starts C-4 of instrument 1
  // on channel 1 with its volume; every other note is empty.
  std::vector<uint8_t> cells = {0x87, 49, 1, static_cast<uint8_t>(0x10 + volume), 0x80};
  for (uint32_t r = 1; r < rows; ++r) cells.insert(cells.end(), {0x80, 0x80});
  Put32(out, 9);
  out.push_back(0);
  Put16(out, rows);
  Put16(out, static_cast<uint32_t>(cells.size()));
  out.insert(out.end(), cells.begin(), cells.end());
  // The instrument: one sample, every note mapped to it, no envelopes.
  const size_t instrument = out.size();
  out.resize(instrument + 263, 0);
  Set32(out, instrument, 263);
  PutText(out.data() + instrument + 4, "sine");
  Set16(out, instrument + 27, 1);
  Set32(out, instrument + 29, 40);
  // The sample: the cycle looped forward whole, at full volume, centred.
  const size_t header = out.size();
  out.resize(header + 40, 0);
  Set32(out, header, kCycle);
  Set32(out, header + 8, kCycle);
  out[header + 12] = 64;
  out[header + 14] = 1;
  out[header + 15] = 128;
  PutText(out.data() + header + 18, "sine");
  // Stored as differences from the sample before.
  const std::vector<int8_t> cycle = SineCycle();
  int8_t last = 0;
  for (const int8_t v : cycle) {
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(v - last)));
    last = v;
  }
  return out;
}

std::vector<uint8_t> EncodeS3m(uint32_t volume, uint32_t rows) {
  rows = std::clamp<uint32_t>(rows, 1, 64);
  volume = std::min<uint32_t>(volume, 64);
  // Header, two orders, one instrument pointer, one pattern pointer; the
  // instrument at 112, its sample data at 192, the pattern at 224.
  constexpr uint32_t kInstrument = 112, kData = 192, kPattern = 224;
  std::vector<uint8_t> out(kPattern, 0);
  PutText(out.data(), "kl3 test module");
  out[28] = 0x1A;
  out[29] = 16;
  Set16(out, 32, 2);  // orders (an even count): pattern 0, then the end
  Set16(out, 34, 1);
  Set16(out, 36, 1);
  Set16(out, 40, 0x1320);
  Set16(out, 42, 2);  // unsigned samples
  PutText(out.data() + 44, "SCRM");
  out[48] = 64;    // global volume
  out[49] = 6;     // ticks a row
  out[50] = 125;   // tempo: 0.12 s a row
  out[51] = 0xB0;  // stereo
  std::memset(out.data() + 64, 255, 32);
  out[64] = 0;  // left 1
  out[65] = 8;  // right 1
  out[96] = 0;
  out[97] = 255;
  Set16(out, 98, kInstrument / 16);
  Set16(out, 100, kPattern / 16);
  // The instrument: the cycle looped whole, C-4 at 8363 Hz.
  out[kInstrument] = 1;
  PutText(out.data() + kInstrument + 1, "sine.smp");
  Set16(out, kInstrument + 14, kData / 16);
  Set32(out, kInstrument + 16, kCycle);
  Set32(out, kInstrument + 24, kCycle);
  out[kInstrument + 28] = 64;
  out[kInstrument + 31] = 1;  // looped
  Set32(out, kInstrument + 32, 8363);
  PutText(out.data() + kInstrument + 48, "sine");
  PutText(out.data() + kInstrument + 76, "SCRS");
  const std::vector<int8_t> cycle = SineCycle();
  for (uint32_t i = 0; i < kCycle; ++i) out[kData + i] = static_cast<uint8_t>(cycle[i] + 128);
  // The pattern (always 64 rows): C-4 of instrument 1 with its volume on
  // channel 1, and a break on the last row wanted, which ends the song.
  const std::vector<uint8_t> cells =
      PackedRows({0x20 | 0x40, 0x40, 1, static_cast<uint8_t>(volume)}, {0x80 | 1, 3, 0}, rows);
  Put16(out, static_cast<uint32_t>(cells.size() + 2));
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

std::vector<uint8_t> EncodeIt(uint32_t volume, uint32_t rows) {
  rows = std::clamp<uint32_t>(rows, 1, 64);
  volume = std::min<uint32_t>(volume, 64);
  // Header, two orders, one sample pointer, one pattern pointer; the sample
  // header at 208, its data at 288, the pattern at 320.
  constexpr uint32_t kSample = 208, kData = 288, kPattern = 320;
  std::vector<uint8_t> out(kPattern, 0);
  PutText(out.data(), "IMPM");
  PutText(out.data() + 4, "kl3 test module");
  Set16(out, 30, 0x1004);
  Set16(out, 32, 2);  // orders: pattern 0, then the end
  Set16(out, 36, 1);  // samples, no instruments
  Set16(out, 38, 1);
  Set16(out, 40, 0x0214);
  Set16(out, 42, 0x0214);
  Set16(out, 44, 1);  // stereo
  out[48] = 128;      // global volume
  out[49] = 48;       // mixing volume
  out[50] = 6;        // ticks a row
  out[51] = 125;      // tempo: 0.12 s a row
  out[52] = 128;
  for (uint32_t c = 0; c < 64; ++c) {
    out[64 + c] = c == 0 ? 32 : 32 + 128;  // only channel 1 plays, centred
    out[128 + c] = 64;
  }
  out[192] = 0;
  out[193] = 255;
  Set32(out, 194, kSample);
  Set32(out, 198, kPattern);
  // The sample: the cycle looped whole, signed, C-5 at 8363 Hz.
  PutText(out.data() + kSample, "IMPS");
  PutText(out.data() + kSample + 4, "sine.smp");
  out[kSample + 17] = 64;
  out[kSample + 18] = 0x01 | 0x10;
  out[kSample + 19] = 64;
  PutText(out.data() + kSample + 20, "sine");
  out[kSample + 46] = 1;
  Set32(out, kSample + 48, kCycle);
  Set32(out, kSample + 56, kCycle);
  Set32(out, kSample + 60, 8363);
  Set32(out, kSample + 72, kData);
  const std::vector<int8_t> cycle = SineCycle();
  std::memcpy(out.data() + kData, cycle.data(), kCycle);
  // The pattern, 64 rows: C-5 of sample 1 with its volume on channel 1, and a
  // break (command C) on the last row wanted, which ends the song.
  const std::vector<uint8_t> cells =
      PackedRows({0x80 | 1, 0x01 | 0x02 | 0x04, 60, 1, static_cast<uint8_t>(volume)}, {0x80 | 2, 0x08, 3, 0}, rows);
  Put16(out, static_cast<uint32_t>(cells.size()));
  Put16(out, 64);
  Put32(out, 0);
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundwrite
