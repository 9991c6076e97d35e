/*
 * Turns a clip description into the bytes of an Ogg file, and builds the test pictures and tones
 * that such descriptions carry. EncodeClip writes the header pages first, then runs the pictures
 * through Theora and the samples through Vorbis, each into its own Ogg stream. Finished pages of
 * both streams gather in one list, which is sorted by time and appended to the headers. StripeClip
 * and AlphaClip only fill in a description; their pictures are drawn later, when EncodeClip calls
 * the stored function once per frame.
 */
#include "tools/videowrite/video_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace videowrite {

namespace {

// One finished Ogg page with the keys it is sorted by; header pages bypass this and go straight to
// the output.
struct Page {
  std::vector<uint8_t> m_Bytes;
  double m_Time;
  int32_t m_Stream;  // 0 picture, 1 sound: at equal times the picture goes first
};

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Every page a stream still holds, timed by its granule (a page that ends no
// packet takes the time of the one before).
template <typename TimeOf>
void CollectPages(ogg_stream_state& stream, int32_t index, TimeOf timeOf, std::vector<Page>& pages) {
  ogg_page page;
  double last = 0.0;
  for (;;) {
    // Full pages come out first; the flush then forces out the remainder that is too short to fill
    // one. The loop ends when neither yields a page.
    if (ogg_stream_pageout(&stream, &page) == 0 && ogg_stream_flush(&stream, &page) == 0) break;
    const ogg_int64_t granule = ogg_page_granulepos(&page);
    // A granule of -1 marks a page on which no packet ends. Keeping the previous time lets the
    // stable sort leave it right behind its predecessor.
    if (granule >= 0) last = timeOf(granule);
    Page p{{}, last, index};
    // The page points into the stream's own buffers, which later calls reuse, so its bytes are
    // copied now.
    Append(p.m_Bytes, page);
    pages.push_back(std::move(p));
  }
}

// Forces everything queued onto pages, so whatever is queued next starts on a fresh page.
void FlushHeaders(ogg_stream_state& stream, std::vector<uint8_t>& out) {
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
}

uint8_t Luma(uint32_t c) {
  const int32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // Integer BT.601 weights in video range: black gives 16, white gives 16 + (56228 >> 8) = 235.
  return static_cast<uint8_t>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
}

// Fills the encoder's planes from the picture; the frame's padding repeats the edge.
void ToYCbCr(const std::vector<uint32_t>& rgb, int32_t w, int32_t h, int32_t fw, int32_t fh,
             std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
  // Coordinates past the picture are clamped to its last column or row: with a height of 36 padded
  // to 48, rows 36 to 47 repeat row 35.
  const auto at = [&](int32_t x, int32_t yy) {
    return rgb[static_cast<size_t>(std::min(yy, h - 1)) * w + std::min(x, w - 1)];
  };
  for (int32_t j = 0; j < fh; ++j)
    for (int32_t i = 0; i < fw; ++i) y[static_cast<size_t>(j) * fw + i] = Luma(at(i, j));
  const int32_t cw = fw / 2, ch = fh / 2;
  for (int32_t j = 0; j < ch; ++j) {
    for (int32_t i = 0; i < cw; ++i) {
      int32_t r = 0, g = 0, b = 0;
      for (int32_t k = 0; k < 4; ++k) {
        // Bit 0 of k picks the column and bit 1 the row, so the four reads cover the 2x2 block
        // that shares one chroma sample.
        const uint32_t c = at(2 * i + (k & 1), 2 * j + (k >> 1));
        r += (c >> 16) & 0xFF;
        g += (c >> 8) & 0xFF;
        b += c & 0xFF;
      }
      r /= 4;
      g /= 4;
      b /= 4;
      // Each set of weights sums to zero, so any grey lands on the neutral 128. Pure red at 224
      // gives cb 95 and cr 226.
      cb[static_cast<size_t>(j) * cw + i] = static_cast<uint8_t>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
      cr[static_cast<size_t>(j) * cw + i] = static_cast<uint8_t>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
    }
  }
}

}  // namespace

std::vector<uint8_t> EncodeClip(const ClipSpec& spec) {
  if (spec.m_Width <= 0 || spec.m_Height <= 0 || spec.m_Frames <= 0 || !spec.m_Draw) return {};
  th_info ti;
  th_info_init(&ti);
  // Theora codes whole 16-texel macroblocks, so the frame is rounded up (36 becomes 48) while the
  // picture size keeps the visible part.
  ti.frame_width = static_cast<ogg_uint32_t>((spec.m_Width + 15) & ~15);
  ti.frame_height = static_cast<ogg_uint32_t>((spec.m_Height + 15) & ~15);
  ti.pic_width = static_cast<ogg_uint32_t>(spec.m_Width);
  ti.pic_height = static_cast<ogg_uint32_t>(spec.m_Height);
  ti.pic_x = ti.pic_y = 0;
  ti.fps_numerator = static_cast<ogg_uint32_t>(spec.m_FpsNumerator);
  ti.fps_denominator = static_cast<ogg_uint32_t>(spec.m_FpsDenominator);
  ti.aspect_numerator = ti.aspect_denominator = 1;
  ti.colorspace = TH_CS_UNSPECIFIED;
  ti.pixel_fmt = TH_PF_420;
  ti.quality = spec.m_Quality;
  ti.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&ti);
  th_info_clear(&ti);
  if (!encoder) return {};
  int keyFrames = std::max(1, spec.m_KeyFrameInterval);
  th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyFrames, sizeof(keyFrames));

  std::vector<uint8_t> out;
  ogg_stream_state picture;
  ogg_stream_init(&picture, 0x6b6c3301);
  th_comment tc;
  th_comment_init(&tc);
  ogg_packet op;
  // The first header alone on the opening page, then the sound's opening page.
  bool first = true;
  // Ogg wants the opening page of every stream before any other page. The remaining picture
  // headers therefore stay queued until the sound's first page is out.
  while (th_encode_flushheader(encoder, &tc, &op) > 0) {
    ogg_stream_packetin(&picture, &op);
    if (first) FlushHeaders(picture, out);
    first = false;
  }
  th_comment_clear(&tc);

  const bool sound = spec.m_SoundChannels > 0;
  ogg_stream_state audio;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  if (sound) {
    vorbis_info_init(&vi);
    // On refusal only the info struct, the encoder and the picture stream are live, so just these
    // are released.
    if (vorbis_encode_init_vbr(&vi, spec.m_SoundChannels, spec.m_SoundRate, 0.3f) != 0) {
      vorbis_info_clear(&vi);
      th_encode_free(encoder);
      ogg_stream_clear(&picture);
      return {};
    }
    vorbis_comment_init(&vc);
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_init(&audio, 0x6b6c3302);
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
    ogg_stream_packetin(&audio, &id);
    FlushHeaders(audio, out);
    ogg_stream_packetin(&audio, &comments);
    ogg_stream_packetin(&audio, &books);
  }
  // All remaining headers must be paged before the first data packet is queued in either stream.
  FlushHeaders(picture, out);
  if (sound) FlushHeaders(audio, out);

  // Pictures.
  const int32_t fw = (spec.m_Width + 15) & ~15, fh = (spec.m_Height + 15) & ~15;
  std::vector<uint32_t> rgb(static_cast<size_t>(spec.m_Width) * spec.m_Height);
  std::vector<uint8_t> y(static_cast<size_t>(fw) * fh), cb(static_cast<size_t>(fw / 2) * (fh / 2)), cr(cb.size());
  th_ycbcr_buffer planes;
  // The planes hold raw pointers into the vectors, which must keep their size while frames are
  // encoded.
  planes[0] = {fw, fh, fw, y.data()};
  planes[1] = {fw / 2, fh / 2, fw / 2, cb.data()};
  planes[2] = {fw / 2, fh / 2, fw / 2, cr.data()};
  for (int32_t n = 0; n < spec.m_Frames; ++n) {
    // Texels the draw function leaves alone come out black rather than showing the previous frame.
    std::fill(rgb.begin(), rgb.end(), 0u);
    spec.m_Draw(n, rgb);
    ToYCbCr(rgb, spec.m_Width, spec.m_Height, fw, fh, y, cb, cr);
    th_encode_ycbcr_in(encoder, planes);
    while (th_encode_packetout(encoder, n == spec.m_Frames - 1, &op) > 0) ogg_stream_packetin(&picture, &op);
  }
  std::vector<Page> pages;
  // The time lookup needs the encoder, so the pages are collected before it is freed.
  CollectPages(picture, 0, [&](ogg_int64_t g) { return th_granule_time(encoder, g); }, pages);

  // Sound.
  if (sound) {
    const int32_t chans = spec.m_SoundChannels;
    // A trailing incomplete frame is dropped: five stereo samples make two frames.
    const size_t frames = spec.m_Sound.size() / static_cast<size_t>(chans);
    const auto drain = [&] {
      while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op) == 1) ogg_stream_packetin(&audio, &op);
      }
    };
    // Two seconds at 44100 Hz are 88200 frames: 86 blocks of 1024 and a last one of 136.
    for (size_t at = 0; at < frames; at += 1024) {
      const int32_t n = static_cast<int32_t>(std::min<size_t>(1024, frames - at));
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int32_t i = 0; i < n; ++i)
        for (int32_t c = 0; c < chans; ++c) buffer[c][i] = spec.m_Sound[(at + i) * chans + c];
      vorbis_analysis_wrote(&vd, n);
      drain();
    }
    // Zero samples tell Vorbis that the sound has ended; the drain after it fetches the final
    // packets.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    // A Vorbis granule counts sample frames, so dividing by the rate gives seconds.
    const double rate = spec.m_SoundRate;
    CollectPages(audio, 1, [rate](ogg_int64_t g) { return static_cast<double>(g) / rate; }, pages);
    ogg_stream_clear(&audio);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
  }
  th_encode_free(encoder);
  ogg_stream_clear(&picture);

  // Interleaved by time, as a player reading front to back wants them.
  std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) {
    return a.m_Time != b.m_Time ? a.m_Time < b.m_Time : a.m_Stream < b.m_Stream;
  });
  for (const Page& p : pages) out.insert(out.end(), p.m_Bytes.begin(), p.m_Bytes.end());
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing can fail too when buffered bytes are written out, so it counts towards the result. It
  // comes first in the test so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

void DrawStripes(int32_t frame, int32_t width, int32_t height, std::vector<uint32_t>& pixels) {
  const int32_t top = height / 4, bottom = height * 3 / 4;
  const uint32_t band = kStripeColours[frame % 3];
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t c = 0x808080u;
      if (y < top) {
        // The cell runs from 0 to 7 whatever the width. Frame 5 is binary 101, so cells 0 and 2
        // are white; the pattern repeats after 256 frames.
        const int32_t cell = x * 8 / width;
        c = (frame >> cell) & 1 ? 0xFFFFFFu : 0x000000u;
      } else if (y < bottom) {
        c = band;
      }
      pixels[static_cast<size_t>(y) * width + x] = c;
    }
  }
}

ClipSpec StripeClip(int32_t width, int32_t height, float seconds, int32_t fps, bool tone) {
  ClipSpec spec;
  spec.m_Width = width;
  spec.m_Height = height;
  spec.m_FpsNumerator = fps;
  // At least one frame, since EncodeClip returns nothing for a clip without any; 2 s at 15 frames
  // a second gives 30.
  spec.m_Frames = std::max(1, static_cast<int32_t>(std::lround(seconds * static_cast<float>(fps))));
  spec.m_Draw = [width, height](int32_t n, std::vector<uint32_t>& px) { DrawStripes(n, width, height, px); };
  if (tone) {
    spec.m_SoundChannels = 2;
    const size_t frames = static_cast<size_t>(seconds * static_cast<float>(spec.m_SoundRate));
    spec.m_Sound.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / spec.m_SoundRate;
      spec.m_Sound[2 * i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 440.0 * t));
      spec.m_Sound[2 * i + 1] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 660.0 * t));
    }
  }
  return spec;
}

ClipSpec AlphaClip(int32_t width, int32_t height, float seconds, int32_t fps) {
  // The clip is twice the given width, and the draw function set here is replaced by one that
  // knows the half width.
  ClipSpec spec = StripeClip(width * 2, height, seconds, fps, false);
  spec.m_Draw = [width, height](int32_t n, std::vector<uint32_t>& px) {
    // DrawStripes packs its rows at the half width, whereas rows in the clip are twice as long, so
    // it draws into a picture of its own that is copied across.
    std::vector<uint32_t> colour(static_cast<size_t>(width) * height);
    DrawStripes(n, width, height, colour);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // At width 64 the ramp runs from 0 through 129 at x = 32 to 255 at x = 63; the lower bound
        // avoids dividing by zero at width 1.
        const uint32_t grey = static_cast<uint32_t>(x * 255 / std::max(1, width - 1));
        px[static_cast<size_t>(y) * width * 2 + x] = colour[static_cast<size_t>(y) * width + x];
        px[static_cast<size_t>(y) * width * 2 + width + x] = grey << 16 | grey << 8 | grey;
      }
    }
  };
  return spec;
}

}  // namespace videowrite
