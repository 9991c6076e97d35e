#include "engine/platform/video/video_player.h"

#include <theora/codec.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/platform/video/ogg_video_reader.h"

namespace video {

namespace {

// Frames decoded ahead of display per clip.
constexpr int32_t kDefaultQueueLength = 6;
// Clock readings this close to a frame's time count as having reached it.
constexpr double kEpsilon = 1e-6;

int32_t PowerOfTwoAtLeast(int32_t v) {
  int32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

}  // namespace

Manager* Manager::s_Instance = nullptr;

// Frame -----------------------------------------------------------------------

uint32_t* Frame::GetBuffer() {
  if (!m_Pixels) m_Pixels.reset(new uint32_t[static_cast<size_t>(m_Stride) * static_cast<size_t>(m_Height)]());
  if (!m_Converted) Convert(0, m_Height, m_Pixels.get(), m_Stride);
  m_Converted = true;
  return m_Pixels.get();
}

// Clip ------------------------------------------------------------------------

Clip::Clip(Manager* manager, std::unique_ptr<OggVideoReader> reader, bool powerOfTwoStride, int32_t queueLength)
    : m_Manager(manager), m_Reader(std::move(reader)), m_QueueLength(static_cast<size_t>(queueLength)) {
  m_Width = m_Reader->Width();
  m_Height = m_Reader->Height();
  m_Stride = powerOfTwoStride ? PowerOfTwoAtLeast(m_Width) : m_Width;
  m_Fps = m_Reader->FramesPerSecond();
  m_Duration = static_cast<float>(static_cast<double>(m_Reader->FrameCount()) / m_Fps);
  m_HasSound = m_Reader->HasSound();
}

Clip::~Clip() {
  m_Audio.reset();
  m_Reader.reset();
}

void Clip::Wake() {
  // Under the manager's lock no worker is between looking for work and
  // waiting for it, so the notification cannot be lost. A clip a worker holds
  // is looked at again when it is let go, and one idle worker is enough for
  // one clip: waking them all would only send the rest back to sleep.
  std::lock_guard<std::mutex> guard(m_Manager->m_Lock);
  size_t queued;
  if (m_Manager->m_IdleWorkers > 0 && !m_Busy && NeedsWork(&queued)) m_Manager->m_Wake.notify_one();
}

bool Clip::IsDone() {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_PendingFrame < 0 && m_Ended && m_Queue.empty() && m_Timer.m_Time + kEpsilon >= m_LastEnd;
}

void Clip::Reposition(int64_t frame) {
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    for (auto& f : m_Queue) m_Spare.push_back(std::move(f));
    m_Queue.clear();
    m_PendingFrame = frame;
    ++m_Generation;
    m_Ended = false;
    m_Filling = true;
    m_LastEnd = static_cast<double>(frame) / m_Fps;
  }
  Wake();
}

void Clip::Restart() {
  m_Timer.m_Time = 0.0;
  Reposition(0);
}

void Clip::Seek(float seconds) {
  const double t = std::max(0.0, static_cast<double>(seconds));
  m_Timer.m_Time = t;
  Reposition(static_cast<int64_t>(std::floor(t * m_Fps + kEpsilon)));
}

Frame* Clip::GetNextFrame() {
  bool dropped = false;
  Frame* due = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_PendingFrame >= 0) return nullptr;
    const double now = m_Timer.m_Time + kEpsilon;
    // A frame whose successor is due too was missed: drop it.
    while (m_Queue.size() >= 2 && m_Queue[1]->m_Time <= now) {
      m_Spare.push_back(std::move(m_Queue.front()));
      m_Queue.pop_front();
      dropped = true;
    }
    if (!m_Queue.empty() && m_Queue.front()->m_Time <= now) due = m_Queue.front().get();
  }
  if (dropped) Wake();
  return due;
}

void Clip::PopFrame() {
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_PendingFrame >= 0 || m_Queue.empty()) return;
    m_Spare.push_back(std::move(m_Queue.front()));
    m_Queue.pop_front();
  }
  Wake();
}

float Clip::GetTimeToFirstQueuedFrame() {
  std::lock_guard<std::mutex> guard(m_Lock);
  if (m_PendingFrame >= 0 || m_Queue.empty()) return 0.0f;
  return static_cast<float>(m_Queue.front()->m_End);
}

Clip::Wait Clip::WaitForQueuedFrame(int32_t milliseconds) {
  std::unique_lock<std::mutex> lock(m_Lock);
  ++m_QueueWaiters;
  m_Queued.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [this] { return m_PendingFrame < 0 && (m_Ended || !m_Queue.empty()); });
  --m_QueueWaiters;
  if (m_PendingFrame >= 0) return Wait::kNone;
  return !m_Queue.empty() ? Wait::kQueued : m_Ended ? Wait::kEnded : Wait::kNone;
}

void Clip::EndDecoding() {
  m_Ended = true;
  if (m_QueueWaiters > 0) m_Queued.notify_all();
}

bool Clip::NeedsWork(size_t* queued) {
  std::lock_guard<std::mutex> guard(m_Lock);
  *queued = m_Queue.size();
  if (m_Queue.size() * 2 <= m_QueueLength) m_Filling = true;
  return m_PendingFrame >= 0 || (!m_Ended && m_Filling && m_Queue.size() < m_QueueLength);
}

void Clip::DecodeStep(AudioInterfaceFactory* factory) {
  int64_t target;
  uint64_t generation;
  std::unique_ptr<Frame> frame;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    target = m_PendingFrame;
    m_PendingFrame = -1;
    generation = m_Generation;
  }
  if (target >= 0 && !m_Reader->SeekToFrame(target)) {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (generation == m_Generation) EndDecoding();
    return;
  }
  if (m_HasSound && !m_AudioAsked && factory) {
    m_AudioAsked = true;
    m_Audio.reset(factory->CreateInterface(this, m_Reader->Channels(), m_Reader->Rate()));
  }
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Ended || m_Queue.size() >= m_QueueLength) return;
    if (!m_Spare.empty()) {
      frame = std::move(m_Spare.back());
      m_Spare.pop_back();
    }
  }
  if (!frame) {
    frame = std::make_unique<Frame>();
    frame->m_Stride = m_Stride;
    frame->m_Height = m_Height;
  }
  int64_t number = 0;
  const bool decoded = m_Reader->DecodeFrame(&frame->m_Picture, &number);
  frame->m_Converted = false;
  frame->m_Number = number;
  frame->m_Time = static_cast<double>(number) / m_Fps;
  frame->m_End = static_cast<double>(number + 1) / m_Fps;
  // The sound keeps pace with the pictures; after the last picture the rest of it goes.
  const auto sink = [this](float** channels, int32_t samples) {
    if (m_Audio) m_Audio->InsertData(channels, samples);
  };
  m_Reader->DecodeSoundUntil(decoded ? frame->m_End : 1e12, sink);

  std::lock_guard<std::mutex> guard(m_Lock);
  if (generation != m_Generation || !decoded) {
    // Decoded for a position that has since been left, or nothing more to show.
    if (generation == m_Generation) EndDecoding();
    m_Spare.push_back(std::move(frame));
    return;
  }
  m_LastEnd = frame->m_End;
  m_Queue.push_back(std::move(frame));
  if (m_Queue.size() >= m_QueueLength) m_Filling = false;
  // Only a waiter needs the wake-up: most frames are taken by a thread that never waits.
  if (m_QueueWaiters > 0) m_Queued.notify_all();
}

// Manager ---------------------------------------------------------------------

std::string Manager::GetVersionString() { return std::string("kl3 video 1.0 on ") + th_version_string(); }

Manager::Manager(int32_t workerThreads) {
  s_Instance = this;
  SetNumWorkerThreads(workerThreads);
}

Manager::~Manager() {
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_WantedWorkers = 0;
  }
  m_Wake.notify_all();
  for (util::EngineThread& worker : m_Workers) worker.Join();
  m_Workers.clear();
  m_Clips.clear();
  if (s_Instance == this) s_Instance = nullptr;
}

void Manager::SetAudioInterfaceFactory(AudioInterfaceFactory* factory) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Factory = factory;
}

int32_t Manager::GetNumWorkerThreads() { return static_cast<int32_t>(m_Workers.size()); }

void Manager::SetNumWorkerThreads(int32_t count) {
  const size_t wanted = static_cast<size_t>(std::max(count, 1));
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_WantedWorkers = wanted;
  }
  m_Wake.notify_all();
  while (m_Workers.size() > wanted) {
    m_Workers.back().Join();
    m_Workers.pop_back();
  }
  while (m_Workers.size() < wanted) {
    const size_t index = m_Workers.size();
    m_Workers.emplace_back([this, index] { WorkerLoop(index); });
  }
}

Clip* Manager::CreateVideoClip(const std::string& path, int32_t outputMode, int32_t queueLength,
                               bool powerOfTwoStride) {
  if (outputMode != kOutputBGRX) {
    Log("unsupported output mode for " + path);
    return nullptr;
  }
  AudioInterfaceFactory* factory;
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    factory = m_Factory;
  }
  auto reader = std::make_unique<OggVideoReader>();
  if (!reader->Open(path, factory != nullptr)) {
    Log(path + ": " + reader->Error() + "; the clip is not played");
    return nullptr;
  }
  std::unique_ptr<Clip> clip(
      new Clip(this, std::move(reader), powerOfTwoStride, queueLength > 0 ? queueLength : kDefaultQueueLength));
  Clip* made = clip.get();
  {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Clips.push_back(std::move(clip));
  }
  m_Wake.notify_one();
  return made;
}

void Manager::DestroyVideoClip(Clip* clip) {
  std::unique_ptr<Clip> owned;
  {
    std::unique_lock<std::mutex> lock(m_Lock);
    ++m_ReleaseWaiters;
    m_Released.wait(lock, [clip] { return !clip->m_Busy; });
    --m_ReleaseWaiters;
    auto it = std::find_if(m_Clips.begin(), m_Clips.end(), [clip](const auto& c) { return c.get() == clip; });
    if (it == m_Clips.end()) return;
    owned = std::move(*it);
    m_Clips.erase(it);
  }
  // Deleted outside the lock: its audio interface may take the mixer's.
  owned.reset();
}

void Manager::Update(float seconds) {
  // Clips are added and removed on this thread only, so the list can be read here without the lock.
  for (auto& clip : m_Clips)
    if (!clip->m_Timer.IsPaused()) clip->m_Timer.m_Time += seconds;
}

Clip* Manager::PickClip(const Clip* last) {
  Clip* best = nullptr;
  size_t fewest = SIZE_MAX;
  bool lastWants = false;
  size_t lastQueued = 0;
  for (auto& clip : m_Clips) {
    size_t queued;
    if (clip->m_Busy || !clip->NeedsWork(&queued)) continue;
    if (clip.get() == last) {
      lastWants = true;
      lastQueued = queued;
    }
    if (queued < fewest) {
      fewest = queued;
      best = clip.get();
    }
  }
  // The clip a worker has just decoded keeps it while it wants frames, unless
  // another one has none left: its decoder's pictures are still in this
  // core's cache, where another clip's would have to be fetched.
  if (lastWants && (fewest > 0 || lastQueued == 0)) return const_cast<Clip*>(last);
  return best;
}

void Manager::WorkerLoop(size_t index) {
  std::unique_lock<std::mutex> lock(m_Lock);
  const Clip* last = nullptr;  // compared only: it may be gone
  for (;;) {
    if (index >= m_WantedWorkers) return;
    Clip* clip = PickClip(last);
    last = clip;
    if (!clip) {
      ++m_IdleWorkers;
      m_Wake.wait(lock);
      --m_IdleWorkers;
      continue;
    }
    clip->m_Busy = true;
    AudioInterfaceFactory* factory = m_Factory;
    lock.unlock();
    clip->DecodeStep(factory);
    lock.lock();
    clip->m_Busy = false;
    if (m_ReleaseWaiters > 0) m_Released.notify_all();
  }
}

}  // namespace video
