#pragma once
// One Ogg file with a Theora picture and an optional Vorbis sound, read page by
// page from disk: the headers at Open, then one picture at a time in display
// order, the sound decoded alongside it, and repositioning to any frame from
// the key frame before it. Not thread-safe: the clip that owns a reader lets
// one worker at a time use it. Damaged input ends the stream; it never crashes.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace video {

class YuvPicture;

class OggVideoReader {
 public:
  // Planar float channels, samples per channel.
  using SoundSink = std::function<void(float** channels, int32_t samples)>;

  OggVideoReader();
  ~OggVideoReader();
  OggVideoReader(const OggVideoReader&) = delete;
  OggVideoReader& operator=(const OggVideoReader&) = delete;

  // Reads every header; false (with the reason in Error) when the file is no
  // readable Theora clip. wantSound false ignores the Vorbis stream.
  bool Open(const std::string& path, bool wantSound);
  const std::string& Error() const { return m_Error; }

  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  double FramesPerSecond() const { return m_Fps; }
  // Frames in the file, from the granule of its last picture page; 0 when no
  // page carries one.
  int64_t FrameCount() const { return m_FrameCount; }
  bool HasSound() const { return m_HasSound; }
  int32_t Channels() const { return m_Channels; }
  int32_t Rate() const { return m_Rate; }

  // Decodes the next picture into out's planes, or only advances past it when
  // out is null. Gives its frame number; false at the end of the stream or
  // when it cannot go on.
  bool DecodeFrame(YuvPicture* out, int64_t* frameNumber);
  // Hands the decoded sound up to that clip time to the sink; sound before
  // the last reposition's target is dropped.
  void DecodeSoundUntil(double seconds, const SoundSink& sink);
  // The next DecodeFrame gives this frame (or the end of the stream).
  bool SeekToFrame(int64_t frame);

 private:
  struct KeyFrame {
    int64_t m_Offset;      // the page on which the key frame's packet begins
    int64_t m_FirstFrame;  // the frame of the first picture packet beginning there
    int64_t m_Frame;       // the key frame's own number
  };
  struct Codecs;

  bool ReadPage(bool forSound);
  bool NextPacket(bool sound, void* packet);
  // The length from the last picture page; false when no picture page ends the
  // stream, as in a file cut short.
  bool ScanDuration();
  void BuildKeyFrameIndex();
  bool Rewind(int64_t offset);
  void KeepPicture(YuvPicture* out);

  std::unique_ptr<Codecs> m_Codecs;
  std::FILE* m_File = nullptr;
  int64_t m_FileSize = 0;
  int64_t m_PageOffset = 0;  // where the next page read from the sync layer began
  std::string m_Error;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  double m_Fps = 0.0;
  int64_t m_FrameCount = 0;
  bool m_HasSound = false;
  int32_t m_Channels = 0;
  int32_t m_Rate = 0;
  bool m_VideoEnded = false;
  bool m_SoundEnded = false;
  // Picture pages read while looking for sound, not yet drained by the picture side.
  int32_t m_PicturePagesWaiting = 0;
  int64_t m_NextFrame = 0;
  int64_t m_SkipBelowFrame = 0;
  bool m_HavePicture = false;
  // Sound position in samples at the start of what the decoder holds; -1 until
  // a granule says where the stream is after a reposition.
  int64_t m_SoundPosition = 0;
  int64_t m_SoundSkipBelow = 0;
  std::vector<KeyFrame> m_KeyFrames;
  bool m_Indexed = false;
};

}  // namespace video
