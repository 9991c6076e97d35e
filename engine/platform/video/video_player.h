#pragma once
// Our video player: one manager whose worker threads decode every clip ahead
// of display into a small queue of frames, and hand the clip's decoded sound to
// an audio interface the program supplies. The main thread creates and
// destroys clips, moves their clocks with Update and takes frames as they fall
// due. Frames are 32-bit texels, blue in the lowest byte, then green, then
// red (the top byte is unused), rows stride texels apart.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/video/yuv_rows.h"
#include "engine/util/engine_thread.h"

namespace video {

class Clip;
class Manager;
class OggVideoReader;

// Frames come only as BGRX texels.
inline constexpr int32_t kOutputBGRX = 5;

// Receives a clip's decoded sound on the decoding threads.
class AudioInterface {
 public:
  AudioInterface(Clip* clip, int32_t channels, int32_t frequency)
      : m_Clip(clip), m_Channels(channels), m_Frequency(frequency) {}
  virtual ~AudioInterface() = default;
  AudioInterface(const AudioInterface&) = delete;
  AudioInterface& operator=(const AudioInterface&) = delete;

  // channels planar float arrays of samples each.
  virtual void InsertData(float** channels, int32_t samples) = 0;

  Clip* m_Clip;
  int32_t m_Channels;
  int32_t m_Frequency;
};

// Asked on a decoding thread for one interface per clip with sound.
class AudioInterfaceFactory {
 public:
  virtual ~AudioInterfaceFactory() = default;
  virtual AudioInterface* CreateInterface(Clip* clip, int32_t channels, int32_t frequency) = 0;
};

// A clip's clock. It moves only by the seconds the manager's Update hands
// it, so whoever calls Update (a test included) decides what time it is.
class Timer {
 public:
  bool IsPaused() const { return m_Paused; }
  void Play() { m_Paused = false; }
  void Pause() { m_Paused = true; }
  float GetTime() const { return static_cast<float>(m_Time); }

 private:
  friend class Clip;
  friend class Manager;
  double m_Time = 0.0;
  bool m_Paused = false;
};

// A decoded picture, kept as its planes until its texels are wanted.
class Frame {
 public:
  // The picture's rows first .. first + rows - 1 as texels, straight into
  // rows stride texels apart (a texture's memory).
  void Convert(int32_t first, int32_t rows, uint32_t* out, int32_t stride) const {
    m_Picture.Convert(first, rows, out, stride);
  }
  // The whole picture as texels in rows the clip's stride apart, made at the
  // first call after each decode.
  uint32_t* GetBuffer();
  int64_t GetFrameNumber() const { return m_Number; }

 private:
  friend class Clip;
  YuvPicture m_Picture;
  std::unique_ptr<uint32_t[]> m_Pixels;
  int32_t m_Stride = 0;
  int32_t m_Height = 0;
  bool m_Converted = false;
  int64_t m_Number = 0;
  double m_Time = 0.0;  // when it falls due, in clip seconds
  double m_End = 0.0;   // when the next one does
};

class Clip {
 public:
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetStride() const { return m_Stride; }
  float GetDuration() const { return m_Duration; }
  float GetTimePosition() const { return m_Timer.GetTime(); }
  // Decoding reached the end and the last frame has been shown for its time.
  bool IsDone();
  void Restart();
  // Clip seconds; the next frames are those from that time on.
  void Seek(float seconds);
  // The frame due now (older due ones are dropped), or null. It stays valid
  // until PopFrame.
  Frame* GetNextFrame();
  void PopFrame();
  // The end of the display time of the frame at the head of the queue: above
  // 0 whenever a decoded frame waits, 0 when none does.
  float GetTimeToFirstQueuedFrame();
  // Blocks until a decoded frame waits in the queue, decoding has ended
  // (no frame will come until a reposition) or the milliseconds have passed.
  enum class Wait { kNone, kQueued, kEnded };
  Wait WaitForQueuedFrame(int32_t milliseconds);
  Timer* GetTimer() { return &m_Timer; }
  bool HasSound() const { return m_HasSound; }

 private:
  friend class Manager;
  Clip(Manager* manager, std::unique_ptr<OggVideoReader> reader, bool powerOfTwoStride, int32_t queueLength);

  // Worker side, one worker at a time. Gives the frames queued too.
  bool NeedsWork(size_t* queued);
  void DecodeStep(AudioInterfaceFactory* factory);
  void Reposition(int64_t frame);
  void Wake();
  // Under m_Lock: decoding reached the end of what there is to show.
  void EndDecoding();

  Manager* m_Manager;
  std::unique_ptr<OggVideoReader> m_Reader;
  std::unique_ptr<AudioInterface> m_Audio;
  bool m_AudioAsked = false;
  int32_t m_Width = 0;
  int32_t m_Height = 0;
  int32_t m_Stride = 0;
  float m_Duration = 0.0f;
  double m_Fps = 1.0;
  bool m_HasSound = false;
  Timer m_Timer;  // main thread only

  std::mutex m_Lock;  // the queue and the requests below
  std::condition_variable m_Queued;  // a frame joined the queue
  int32_t m_QueueWaiters = 0;
  std::deque<std::unique_ptr<Frame>> m_Queue;
  std::vector<std::unique_ptr<Frame>> m_Spare;
  size_t m_QueueLength;
  // Once the queue is full, workers come back only when it has run down to
  // half: a wake-up then decodes several frames, not one.
  bool m_Filling = true;
  int64_t m_PendingFrame = -1;  // a reposition the workers have still to make
  uint64_t m_Generation = 0;    // counts repositions, so a frame decoded before one is dropped
  bool m_Ended = false;
  double m_LastEnd = 0.0;
  bool m_Busy = false;  // under the manager's lock: a worker holds the clip
};

class Manager {
 public:
  static Manager* Instance() { return s_Instance; }
  static std::string GetVersionString();

  explicit Manager(int32_t workerThreads);
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  using LogFunction = void (*)(const std::string& text);
  void SetLogFunction(LogFunction log) { m_Log = log; }
  // Not owned; it must outlive the clips.
  void SetAudioInterfaceFactory(AudioInterfaceFactory* factory);
  int32_t GetNumWorkerThreads();
  void SetNumWorkerThreads(int32_t count);
  // Null when the file is no playable clip. A queue length of 0 takes the default.
  Clip* CreateVideoClip(const std::string& path, int32_t outputMode, int32_t queueLength, bool powerOfTwoStride);
  void DestroyVideoClip(Clip* clip);
  // Moves the clock of every clip that is not paused.
  void Update(float seconds);

 private:
  friend class Clip;
  void WorkerLoop(size_t index);
  // The clip most in need of frames; last, the one the worker decoded before,
  // when it still wants them and no other clip has run dry.
  Clip* PickClip(const Clip* last);
  void Log(const std::string& text) const {
    if (m_Log) m_Log(text);
  }

  static Manager* s_Instance;
  std::mutex m_Lock;
  std::condition_variable m_Wake;      // work for an idle worker, or a change of their number
  std::condition_variable m_Released;  // a worker let go of a clip that is waited for
  size_t m_ReleaseWaiters = 0;
  std::vector<std::unique_ptr<Clip>> m_Clips;
  std::vector<util::EngineThread> m_Workers;
  size_t m_WantedWorkers = 0;
  size_t m_IdleWorkers = 0;
  AudioInterfaceFactory* m_Factory = nullptr;
  LogFunction m_Log = nullptr;
};

}  // namespace video
