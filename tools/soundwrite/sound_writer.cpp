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

std::vector<uint8_t> EncodeMod(uint32_t volume, uint32_t rows) {
  constexpr uint32_t kChannels = 4, kRowBytes = kChannels * 4, kCycle = 32;
  rows = std::clamp<uint32_t>(rows, 1, 64);
  std::vector<uint8_t> out(1084 + 64 * kRowBytes + kCycle, 0);
  std::memcpy(out.data(), "kl3 test module", 15);
  // Sample 1: the cycle, at full volume, looped whole; lengths count words.
  uint8_t* sample = out.data() + 20;
  std::memcpy(sample, "sine", 4);
  sample[22] = 0;
  sample[23] = kCycle / 2;
  sample[25] = 64;
  sample[29] = kCycle / 2;
  out[950] = 1;    // one position in the order list, pattern 0
  out[951] = 127;  // no restart
  std::memcpy(out.data() + 1080, "M.K.", 4);
  uint8_t* pattern = out.data() + 1084;
  // Row 0, channel 1: sample 1 at period 428 (C-2) with its volume set (effect C).
  constexpr uint32_t kPeriod = 428;
  pattern[0] = static_cast<uint8_t>(kPeriod >> 8);
  pattern[1] = static_cast<uint8_t>(kPeriod & 0xFF);
  pattern[2] = 0x10 | 0x0C;
  pattern[3] = static_cast<uint8_t>(std::min<uint32_t>(volume, 64));
  // The last row breaks out of the pattern (effect D on channel 2), which ends the song.
  if (rows < 64) pattern[(rows - 1) * kRowBytes + 4 + 2] = 0x0D;
  for (uint32_t i = 0; i < kCycle; ++i) {
    const double v = std::sin(2.0 * 3.14159265358979323846 * i / kCycle) * 127.0;
    out[1084 + 64 * kRowBytes + i] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(v)));
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundwrite
