/*
 * Pulls pages out of an Ogg file, sorts them into a Theora and a Vorbis packet stream, and decodes
 * each on request. Open reads the headers and must succeed before decoding; DecodeFrame and
 * DecodeSoundUntil then draw packets through NextPacket, which asks ReadPage for more of the file
 * when its stream runs dry. Both sides share one file position, so a page read for one may be
 * queued for the other. SeekToFrame looks up a key frame in an index built on first need, rewinds
 * both streams to its page and sets the marks below which pictures and samples are dropped.
 */
#include "engine/platform/video/ogg_video_reader.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>

#include "engine/platform/video/yuv_rows.h"

namespace video {

namespace {

constexpr size_t kReadChunk = 16384;
// Headers that take more than this are no clip worth playing.
constexpr int64_t kMaxHeaderBytes = 4 << 20;
// Pictures larger than a texture could hold are refused before the decoder
// allocates room for several of them.
constexpr uint32_t kMaxWidth = 8192;
constexpr uint32_t kMaxHeight = 4096;
// Limits the coded frame, padding included, where the two limits above bound the visible picture.
// A coded frame of 8192 by 4096 passes each side's limit but has 33554432 pixels, twice what is
// allowed here.
constexpr uint64_t kMaxPixels = uint64_t{8192} * 2048;
// The sound side stops pulling pages once this many picture pages wait for
// the picture side, so a sound stream that ends early cannot make it buffer
// the rest of the file.
constexpr int32_t kMaxPicturePagesWaiting = 64;
// Also the size of the channel pointer array in DecodeSoundUntil, so Open must not enable sound
// with more channels than this.
constexpr int32_t kMaxChannels = 8;

// The next page from the file through the sync layer; offset follows the
// bytes consumed (skipped garbage included) and start gets where the page
// began. False at the end of the file.
bool PullPage(ogg_sync_state* sync, std::FILE* file, ogg_page* page, int64_t* offset, int64_t* start) {
  for (;;) {
    // A positive result is the length of a whole page, a negative one the count of bytes skipped
    // to reach a possible page start, and 0 asks for more data.
    const long n = ogg_sync_pageseek(sync, page);
    if (n > 0) {
      *start = *offset;
      *offset += n;
      return true;
    }
    if (n < 0) {
      *offset -= n;
      continue;
    }
    char* buffer = ogg_sync_buffer(sync, kReadChunk);
    // A failed buffer allocation counts as no data, so it ends the reading just as the end of the
    // file does.
    const size_t got = buffer ? std::fread(buffer, 1, kReadChunk, file) : 0;
    if (got == 0) return false;
    ogg_sync_wrote(sync, static_cast<long>(got));
  }
}

}  // namespace

// Owns the C library states. The streams, the block and the DSP state are set up late or not at
// all, so a flag beside them tells the destructor whether they may be cleared.
struct OggVideoReader::Codecs {
  ogg_sync_state sync;
  ogg_stream_state video;
  ogg_stream_state sound;
  bool videoOpen = false;
  bool soundOpen = false;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  bool dspOpen = false;

  Codecs() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
  }
  ~Codecs() {
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    // The block goes before the DSP state it belongs to, and both before vi, which the DSP state
    // still points to.
    if (dspOpen) {
      vorbis_block_clear(&vb);
      vorbis_dsp_clear(&vd);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (videoOpen) ogg_stream_clear(&video);
    if (soundOpen) ogg_stream_clear(&sound);
    ogg_sync_clear(&sync);
  }
};

OggVideoReader::OggVideoReader() : m_Codecs(std::make_unique<Codecs>()) {}

OggVideoReader::~OggVideoReader() {
  m_Codecs.reset();
  if (m_File) std::fclose(m_File);
}

bool OggVideoReader::Open(const std::string& path, bool wantSound) {
  Codecs& c = *m_Codecs;
  m_File = std::fopen(path.c_str(), "rb");
  if (!m_File) {
    m_Error = "cannot open " + path;
    return false;
  }
  std::fseek(m_File, 0, SEEK_END);
  m_FileSize = std::ftell(m_File);
  std::fseek(m_File, 0, SEEK_SET);

  int32_t videoHeaders = 0, soundHeaders = 0;
  ogg_page page;
  ogg_packet op;
  for (;;) {
    // Theora and Vorbis both begin with exactly three header packets. A file without a kept sound
    // stream counts as done on the sound side.
    const bool videoDone = c.videoOpen && videoHeaders == 3;
    const bool soundDone = !c.soundOpen || soundHeaders == 3;
    if (videoDone && soundDone) break;
    int64_t start;
    if (!PullPage(&c.sync, m_File, &page, &m_PageOffset, &start) || m_PageOffset > kMaxHeaderBytes) {
      m_Error = c.videoOpen ? "the headers are incomplete" : "no Theora stream";
      return false;
    }
    const int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page)) {
      // The first page of a stream does not say which codec it holds, so a temporary stream offers
      // its first packet to Theora, then to Vorbis. Peeking leaves the packet in place for the
      // second try. A kept probe is copied by structure, which hands its buffers to c.video or
      // c.sound; clearing it as well would free them twice.
      ogg_stream_state probe;
      ogg_stream_init(&probe, serial);
      ogg_stream_pagein(&probe, &page);
      bool kept = false;
      if (ogg_stream_packetpeek(&probe, &op) == 1) {
        if (!c.videoOpen && th_decode_headerin(&c.info, &c.comment, &c.setup, &op) > 0) {
          ogg_stream_packetout(&probe, &op);
          c.video = probe;
          c.videoOpen = kept = true;
          videoHeaders = 1;
        } else if (wantSound && !c.soundOpen && vorbis_synthesis_idheader(&op) == 1 &&
                   vorbis_synthesis_headerin(&c.vi, &c.vc, &op) == 0) {
          ogg_stream_packetout(&probe, &op);
          c.sound = probe;
          c.soundOpen = kept = true;
          soundHeaders = 1;
        }
      }
      if (!kept) ogg_stream_clear(&probe);
      continue;
    }
    if (c.videoOpen && serial == c.video.serialno) ogg_stream_pagein(&c.video, &page);
    if (c.soundOpen && serial == c.sound.serialno) ogg_stream_pagein(&c.sound, &page);
    // One page may complete several headers, or none. Stopping at three leaves a picture packet
    // that shares the page in the stream for the first DecodeFrame.
    while (c.videoOpen && videoHeaders < 3) {
      const int r = ogg_stream_packetpeek(&c.video, &op);
      if (r == 0) break;
      if (r < 0 || th_decode_headerin(&c.info, &c.comment, &c.setup, &op) <= 0) {
        m_Error = "bad Theora headers";
        return false;
      }
      ogg_stream_packetout(&c.video, &op);
      ++videoHeaders;
    }
    while (c.soundOpen && soundHeaders < 3) {
      const int r = ogg_stream_packetpeek(&c.sound, &op);
      if (r == 0) break;
      if (r < 0 || vorbis_synthesis_headerin(&c.vi, &c.vc, &op) != 0) {
        // A damaged sound stream leaves the clip silent, not unplayable.
        ogg_stream_clear(&c.sound);
        c.soundOpen = false;
        break;
      }
      ogg_stream_packetout(&c.sound, &op);
      ++soundHeaders;
    }
  }

  const th_info& info = c.info;
  if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > kMaxWidth || info.pic_height > kMaxHeight ||
      uint64_t{info.frame_width} * info.frame_height > kMaxPixels || info.pic_x + info.pic_width > info.frame_width ||
      info.pic_y + info.pic_height > info.frame_height || info.fps_numerator == 0 || info.fps_denominator == 0 ||
      (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444)) {
    m_Error = "unsupported picture format";
    return false;
  }
  c.decoder = th_decode_alloc(&c.info, c.setup);
  if (!c.decoder) {
    m_Error = "the Theora decoder refused the headers";
    return false;
  }
  m_Width = static_cast<int32_t>(info.pic_width);
  m_Height = static_cast<int32_t>(info.pic_height);
  m_Fps = static_cast<double>(info.fps_numerator) / static_cast<double>(info.fps_denominator);

  // Sound that fails these tests does not fail Open: m_HasSound stays false and the clip plays
  // silent.
  if (c.soundOpen && c.vi.channels >= 1 && c.vi.channels <= kMaxChannels && c.vi.rate > 0 &&
      vorbis_synthesis_init(&c.vd, &c.vi) == 0) {
    vorbis_block_init(&c.vd, &c.vb);
    c.dspOpen = true;
    m_HasSound = true;
    m_Channels = c.vi.channels;
    m_Rate = static_cast<int32_t>(c.vi.rate);
  }
  // Has to follow th_decode_alloc, since turning a granule into a frame number needs the decoder.
  if (!ScanDuration()) {
    m_Error = "the clip is cut short (its picture stream does not end)";
    return false;
  }
  return true;
}

// Searches backwards in growing windows with a sync state of its own, so the bytes already
// buffered in c.sync stay valid once the file position is put back. For a file of 100000 bytes the
// windows start at 91808, 67232 and 0. A window may open in the middle of a page; PullPage skips
// to the next one.
bool OggVideoReader::ScanDuration() {
  Codecs& c = *m_Codecs;
  const long resume = std::ftell(m_File);
  ogg_int64_t last = -1;
  bool ended = false;
  // The last page is a few kilobytes: a window that small finds it, without
  // reading (and checking) a large part of a short clip at every open.
  for (int64_t window = 8192;; window *= 4) {
    const int64_t start = std::max<int64_t>(0, m_FileSize - window);
    std::fseek(m_File, static_cast<long>(start), SEEK_SET);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    int64_t offset = start, at;
    while (PullPage(&sync, m_File, &page, &offset, &at)) {
      if (ogg_page_serialno(&page) != c.video.serialno) continue;
      // A page on which no packet ends has granule -1 and leaves the earlier value. The end flag
      // is overwritten by every picture page, so the last one decides.
      if (ogg_page_granulepos(&page) >= 0) last = ogg_page_granulepos(&page);
      ended = ogg_page_eos(&page) != 0;
    }
    ogg_sync_clear(&sync);
    if (last >= 0 || start == 0) break;
  }
  std::fseek(m_File, resume, SEEK_SET);
  if (last >= 0) {
    // Frame numbers start at 0, hence the added one below: a last frame of 299 gives a count of
    // 300.
    const ogg_int64_t frame = th_granule_frame(c.decoder, last);
    // A damaged granule must not claim an absurd length.
    m_FrameCount = frame < 0 ? 0 : std::min<int64_t>(frame + 1, int64_t{1} << 31);
  }
  return ended;
}

// Queues one page of either stream and returns, whichever side asked; the caller tries its own
// stream again. Pages of other streams are passed over, as are sound pages when m_HasSound is
// false, since nothing would drain them.
bool OggVideoReader::ReadPage(bool forSound) {
  Codecs& c = *m_Codecs;
  ogg_page page;
  int64_t start;
  while (PullPage(&c.sync, m_File, &page, &m_PageOffset, &start)) {
    const int serial = ogg_page_serialno(&page);
    if (serial == c.video.serialno) {
      ogg_stream_pagein(&c.video, &page);
      if (forSound) ++m_PicturePagesWaiting;
      return true;
    }
    if (m_HasSound && serial == c.sound.serialno) {
      ogg_stream_pagein(&c.sound, &page);
      return true;
    }
  }
  return false;
}

// The packet's bytes belong to the stream's buffer, so they must be used before more pages are
// added to that stream.
bool OggVideoReader::NextPacket(bool sound, void* packet) {
  Codecs& c = *m_Codecs;
  auto* op = static_cast<ogg_packet*>(packet);
  ogg_stream_state* stream = sound ? &c.sound : &c.video;
  for (;;) {
    const int r = ogg_stream_packetout(stream, op);
    if (r > 0) {
      // Headers come round again after a rewind to the start.
      const bool header = sound ? (op->bytes > 0 && (op->packet[0] & 1) != 0) : th_packet_isheader(op) != 0;
      if (!header) return true;
      continue;
    }
    if (r < 0) {
      // A hole: the lost packet still held a frame.
      if (!sound) ++m_NextFrame;
      continue;
    }
    // The picture stream has just run dry, so none of the pages counted for it are waiting any
    // more.
    if (!sound) m_PicturePagesWaiting = 0;
    // Gives up for now without setting m_SoundEnded: a later call can go on once the picture side
    // has drained its pages.
    if (sound && m_PicturePagesWaiting > kMaxPicturePagesWaiting) return false;
    if (!ReadPage(sound)) {
      // When the sound side meets the end of the file, m_VideoEnded keeps its value, because
      // picture packets may still be queued.
      m_VideoEnded = !sound || m_VideoEnded;
      if (sound) m_SoundEnded = true;
      return false;
    }
  }
}

bool OggVideoReader::DecodeFrame(YuvPicture* out, int64_t* frameNumber) {
  Codecs& c = *m_Codecs;
  if (m_VideoEnded || !c.decoder) return false;
  ogg_packet op;
  for (;;) {
    if (!NextPacket(false, &op)) {
      m_VideoEnded = true;
      return false;
    }
    // The number is taken before decoding, so a packet that fails still uses one up and later
    // frames keep their times. After a seek to frame 25 from a key frame at 16, packets 16 to 24
    // are decoded because 25 builds on them, but they are not given out.
    const int64_t frame = m_NextFrame++;
    const int r = th_decode_packetin(c.decoder, &op, nullptr);
    // After a rewind the decoder still holds pictures of the old position:
    // none is shown before a key frame has replaced them.
    if (r == 0 && (m_HavePicture || th_packet_iskeyframe(&op) == 1)) m_HavePicture = true;
    // A packet that does not decode shows the picture before it again.
    if (frame < m_SkipBelowFrame || !m_HavePicture) continue;
    if (out) KeepPicture(out);
    if (frameNumber) *frameNumber = frame;
    return true;
  }
}

void OggVideoReader::KeepPicture(YuvPicture* out) {
  Codecs& c = *m_Codecs;
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(c.decoder, planes) != 0) return;
  YuvPlane yuv[3];
  for (int32_t i = 0; i < 3; ++i) yuv[i] = {planes[i].data, planes[i].stride};
  // The two values after the planes are 1 and 1 for 4:2:0, 1 and 0 for 4:2:2, and 0 and 0 for
  // 4:4:4: chroma halved across, then halved down.
  out->Assign(yuv, c.info.pixel_fmt == TH_PF_444 ? 0 : 1, c.info.pixel_fmt == TH_PF_420 ? 1 : 0,
              static_cast<int32_t>(c.info.pic_x), static_cast<int32_t>(c.info.pic_y), m_Width, m_Height);
}

// Alternates between emptying the decoder and feeding it a packet until the position reaches the
// target; 1.5 seconds at 44100 Hz is sample 66150. Whole blocks are delivered, so it may
// overshoot, and the next call then has less to do.
void OggVideoReader::DecodeSoundUntil(double seconds, const SoundSink& sink) {
  Codecs& c = *m_Codecs;
  if (!m_HasSound || m_SoundEnded) return;
  const int64_t target = static_cast<int64_t>(seconds * m_Rate);
  ogg_packet op;
  for (;;) {
    float** pcm = nullptr;
    int n;
    while ((n = vorbis_synthesis_pcmout(&c.vd, &pcm)) > 0) {
      if (m_SoundPosition >= 0) {
        // With the position at 1000, 1024 samples ready and a mark of 1500, the first 500 are
        // skipped and 524 go to the sink.
        const int64_t skip = std::clamp<int64_t>(m_SoundSkipBelow - m_SoundPosition, 0, n);
        if (skip < n && sink) {
          float* channels[kMaxChannels];
          for (int32_t ch = 0; ch < m_Channels; ++ch) channels[ch] = pcm[ch] + skip;
          sink(channels, static_cast<int32_t>(n - skip));
        }
        m_SoundPosition += n;
      }
      // Samples must be marked as consumed even when dropped, or the decoder would hand out the
      // same ones again.
      vorbis_synthesis_read(&c.vd, n);
    }
    if (m_SoundPosition >= 0 && m_SoundPosition >= target) return;
    if (!NextPacket(true, &op)) return;
    if (vorbis_synthesis(&c.vb, &op) == 0) vorbis_synthesis_blockin(&c.vd, &c.vb);
    // Packets without a granule carry -1, and output is discarded until one has it. A granule of
    // 50000 with 1024 samples ready puts the position at 48976.
    if (m_SoundPosition < 0 && op.granulepos >= 0) {
      // The granule counts the samples up to the end of this packet's output.
      m_SoundPosition = std::max<int64_t>(0, op.granulepos - vorbis_synthesis_pcmout(&c.vd, nullptr));
    }
  }
}

bool OggVideoReader::Rewind(int64_t offset) {
  Codecs& c = *m_Codecs;
  if (std::fseek(m_File, static_cast<long>(offset), SEEK_SET) != 0) return false;
  // Bytes and packets buffered from the old position would otherwise be joined to those read at
  // the new one.
  ogg_sync_reset(&c.sync);
  ogg_stream_reset(&c.video);
  if (m_HasSound) {
    ogg_stream_reset(&c.sound);
    vorbis_synthesis_restart(&c.vd);
  }
  // The decoder is kept (making one again costs more than a short clip's
  // frame): a key frame replaces its pictures before the next one is shown.
  m_PageOffset = offset;
  m_VideoEnded = m_SoundEnded = false;
  m_PicturePagesWaiting = 0;
  m_HavePicture = false;
  return true;
}

// Walks the whole file once with its own sync and stream states. It leaves the file position at
// the end, so the caller has to rewind afterwards. m_Indexed is set first, so a failed attempt is
// not repeated at each seek.
void OggVideoReader::BuildKeyFrameIndex() {
  Codecs& c = *m_Codecs;
  m_Indexed = true;
  m_KeyFrames.clear();
  if (std::fseek(m_File, 0, SEEK_SET) != 0) return;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  ogg_stream_init(&stream, c.video.serialno);
  ogg_page page;
  ogg_packet op;
  int64_t offset = 0, at = 0, pendingStart = 0, lastStart = -1, firstAtStart = 0, frame = 0;
  while (PullPage(&sync, m_File, &page, &offset, &at)) {
    if (ogg_page_serialno(&page) != c.video.serialno) continue;
    // Packets that do not continue an earlier page begin on this one.
    if (!ogg_page_continued(&page)) pendingStart = at;
    ogg_stream_pagein(&stream, &page);
    int r;
    while ((r = ogg_stream_packetout(&stream, &op)) != 0) {
      if (r < 0) {
        // A hole counts as one frame, as in NextPacket, so both number the frames alike.
        ++frame;
        continue;
      }
      // The first packet completed on a page may have begun on an earlier one; those after it
      // begin here. If a packet starts on the page at 4000 and ends on the page at 8200, its start
      // is 4000 and the next packet's is 8200.
      const int64_t start = pendingStart;
      pendingStart = at;
      if (th_packet_isheader(&op)) continue;
      // Reading resumes at a page, not at a packet, so the number of the first picture packet
      // beginning there is kept too. If frames 10, 11 and 12 begin on the page at 4000 and 12 is
      // the key frame, the entry is 4000, 10, 12.
      if (start != lastStart) {
        lastStart = start;
        firstAtStart = frame;
      }
      if (th_packet_iskeyframe(&op) == 1) m_KeyFrames.push_back({start, firstAtStart, frame});
      ++frame;
    }
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
}

bool OggVideoReader::SeekToFrame(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  int64_t offset = 0, first = 0;
  if (frame > 0) {
    if (!m_Indexed) BuildKeyFrameIndex();
    // Entries are in file order with rising frame numbers, so the last one not above the target
    // wins. With none, decoding starts from the beginning of the file.
    for (const KeyFrame& key : m_KeyFrames) {
      if (key.m_Frame > frame) break;
      offset = key.m_Offset;
      first = key.m_FirstFrame;
    }
  }
  if (!Rewind(offset)) return false;
  // Counting resumes at the page's first frame, which can lie before the key frame; DecodeFrame
  // holds back pictures until the key frame is decoded.
  m_NextFrame = first;
  m_SkipBelowFrame = frame;
  // At the start of the file the sample position is known to be 0; elsewhere it waits for a
  // granule.
  m_SoundPosition = offset == 0 ? 0 : -1;
  // Frame 75 at 25 frames per second and 48000 Hz gives sample 144000, so the sound starts where
  // the picture does.
  m_SoundSkipBelow = static_cast<int64_t>(static_cast<double>(frame) / m_Fps * m_Rate);
  return true;
}

}  // namespace video
