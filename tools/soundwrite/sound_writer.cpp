#include "tools/soundwrite/sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace soundwrite
