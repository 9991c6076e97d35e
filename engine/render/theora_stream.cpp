/*
 * Plays video clips into textures. A stream looks its clip up by name in a shared list, has the
 * one video manager open it, and on each Tick moves the frame that is due into a texture made by
 * the derived class. Load leads to Recreate, which sizes the worker pool, opens the clip and calls
 * CreateTexture; Tick then drives SynchTexture, the end notice and the restart. Streams also stand
 * in a static list, so that ShutdownManager can clear their clip pointers before it deletes the
 * manager. The two sound values are atomics because the main thread writes them while decoding
 * threads read them.
 */
#include "engine/render/theora_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/platform/gpu/gpu_types.h"
#include "engine/platform/video/video_player.h"
#include "engine/render/graphics.h"
#include "engine/render/theora_audio.h"
#include "engine/util/file_list.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/path.h"
#include "engine/util/string_utils.h"
#include "engine/util/disk.h"

// Null means the folders are not listed yet; the next FindStreamInfo lists them.
num::NamedSet<StreamInfo*>* TheoraStream::s_StreamInfos = nullptr;
std::atomic<bool> TheoraStream::s_SoundAudible{false};
std::atomic<float> TheoraStream::s_SoundVolume{1.0f};

namespace {

// Clips give up when no frame has come this long after they were made.
constexpr float kFirstFrameTimeout = 10.0f;
// A worker decodes a frame in a small part of a frame's time, so a few keep
// many clips ahead; more would only take cores from the game while a screen
// full of clips starts. One core stays the game's own.
constexpr int32_t kMostWorkers = 8;
// std::thread::hardware_concurrency may return 0 when the count cannot be told.
constexpr uint32_t kCoresWhenUnknown = 2;

// Every stream there is, whichever device it was made under: the manager's
// clips go with the manager, so each stream must learn it lost its own.
std::vector<TheoraStream*>& LiveStreams() {
  // Being local, the vector is made on first use, so it is ready even for a stream built during
  // static initialisation.
  static std::vector<TheoraStream*> streams;
  return streams;
}

// The player speaks only of clips it cannot play.
void LogUnplayable(const std::string& text) { KL3_LOG(MSG_BADDATA, text); }

// Clips are read from the video folders only: a name from content may not
// reach anywhere else on the disk.
bool InsideVideoFolders(const std::string& name) {
  // Backslashes become slashes first, so the checks below see one separator only. The colon test
  // refuses drive paths, both C:/x and C:x.
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  // Compares whole path parts: video/../x is refused at its second part, while video/a..b.ogv
  // passes. The min turns npos into the path's length; without it end + 1 would wrap to 0 and the
  // loop would start over.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  // The slash at the end of each folder keeps a name such as videos/x out, and rfind from position
  // 0 matches at the start of the path only.
  const std::string lower = util::ToLower(path);
  for (const char* folder : {"video/", "ce_video/", "distro/"})
    if (lower.rfind(folder, 0) == 0) return true;
  return false;
}

}  // namespace

TheoraStream::TheoraStream() {
  LiveStreams().push_back(this);
  if (Graphics* g = Graphics::Instance()) g->RegisterStream(this);
}

// By now the derived part is gone, so an override of ReleaseClip cannot run from here; whatever it
// adds must be done in the derived destructor.
TheoraStream::~TheoraStream() {
  if (Graphics* g = Graphics::Instance()) g->UnregisterStream(this);
  TheoraStream::ReleaseClip();
  std::vector<TheoraStream*>& streams = LiveStreams();
  streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
}

// Leaves one core free within 1 to kMostWorkers: 0 cores count as 2 and give 1 worker, 1 core
// gives 1, 4 give 3, 16 give 8. As known is never 0, the unsigned subtraction cannot wrap.
int32_t TheoraStream::MaxWorkers(uint32_t cores) {
  const uint32_t known = cores == 0 ? kCoresWhenUnknown : cores;
  return static_cast<int32_t>(std::clamp<uint32_t>(known - 1, 1, kMostWorkers));
}

int32_t TheoraStream::MaxWorkers() { return MaxWorkers(std::thread::hardware_concurrency()); }

void TheoraStream::BuildStreamInfos() {
  delete s_StreamInfos;
  s_StreamInfos = new num::NamedSet<StreamInfo*>();
  // The order sets which file wins when several share a base name: distro beats ce_video, which
  // beats video, and within a folder oga beats ogv.
  const char* const pairs[][2] = {{"video", "ogv"},    {"video", "oga"},  {"ce_video", "ogv"},
                                  {"ce_video", "oga"}, {"distro", "ogv"}, {"distro", "oga"}};
  for (const auto& pair : pairs) {
    util::FileList list;
    list.Find(std::string(pair[0]) + "/*." + pair[1]);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const util::FileList::Record* record = list.GetRecord(i);
      if (record->m_Attributes & util::eFileAttributes::Directory) continue;
      const std::string key = list.GetBaseName(i);
      if (StreamInfo* known = s_StreamInfos->Find(key)) {
        known->m_Path = record->m_Path;  // a later folder or extension wins
        continue;
      }
      // Taken as valid without being opened; Recreate clears the flag when the player cannot open
      // the file, and from then on every stream's lookup of it gives null.
      s_StreamInfos->Add(key, new StreamInfo{key, record->m_Path, true, 0});
    }
  }
}

void TheoraStream::ClearStreamInfos() {
  delete s_StreamInfos;
  s_StreamInfos = nullptr;
}

// Tries the name as it stands, then its base name, then the name as a file path. With intro in the
// list, video/intro.ogv is found at the second step. A plain name without slash or dot can only
// come from the list, so it ends early and leaves no record.
StreamInfo* TheoraStream::FindStreamInfo(const std::string& name) {
  if (!s_StreamInfos) BuildStreamInfos();
  if (name.empty()) return nullptr;
  if (StreamInfo* info = s_StreamInfos->Find(name)) return info->m_Valid ? info : nullptr;
  if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) return nullptr;
  if (StreamInfo* info = s_StreamInfos->Find(util::GetBaseName(name))) return info->m_Valid ? info : nullptr;
  if (!InsideVideoFolders(name)) {
    KL3_LOG(MSG_ERROR, "Refusing to play ", name, ": clips play from video/, ce_video/ and distro/ only");
    return nullptr;
  }
  // A missing file gets a record too, marked invalid, so the next lookup of that name is answered
  // by the first Find without asking the disk.
  auto* info = new StreamInfo{name, name, util::FileExists(name), 0};
  if (!s_StreamInfos->Add(name, info)) {
    delete info;
    return nullptr;
  }
  return info->m_Valid ? info : nullptr;
}

// While the device cannot be used only the name is kept, and Tick loads it later; true then means
// the request was taken, not that the clip exists.
bool TheoraStream::Load(const std::string& name) {
  Graphics* g = Graphics::Instance();
  if (!g || !g->IsDeviceUsable()) {
    m_PendingName = name;
    return !name.empty();
  }
  m_Info = FindStreamInfo(name);
  m_Name = m_Info ? m_Info->m_Path : name;
  // With m_Loaded false, Recreate ignores m_CurrentTime, which still belongs to the previous clip,
  // and begins at the range start instead.
  m_Loaded = false;
  ReleaseClip();
  Recreate();
  m_Loaded = true;
  return m_Clip != nullptr;
}

// Opens the clip of m_Info anew. Called outside Load, it finds m_Loaded set and goes back to the
// time last shown, so a clip carries on where it was.
void TheoraStream::Recreate() {
  if (m_Clip) ReleaseClip();
  if (!m_Info || !m_Info->m_Valid) return;
  video::Manager* manager = video::Manager::Instance();
  if (!manager) {
    manager = new video::Manager(1);
    manager->SetLogFunction(&LogUnplayable);
    manager->SetAudioInterfaceFactory(&AudioInterfaceFac::Instance());
    KL3_LOG(MSG_INIT, "Theora video manager [", video::Manager::GetVersionString(), "] initialized!!");
  }
  Graphics* g = Graphics::Instance();
  // The one added stands for the clip about to be made. The pool only grows here, for example to
  // min(2 + 1, 7) = 3 workers with two active streams on eight cores; ReleaseClip brings it back
  // to one.
  const int32_t active = g ? g->CountActiveStreams() : 0;
  const int32_t wanted = std::min(active + 1, MaxWorkers());
  if (wanted > manager->GetNumWorkerThreads()) {
    manager->SetNumWorkerThreads(wanted);
    KL3_LOG(MSG_COMMENT, "Increased video worker threads to ", wanted, " to handle multiple streams");
  }
  m_Clip = manager->CreateVideoClip(m_Info->m_Path, video::kOutputBGRX, 0, true);
  if (!m_Clip) {
    // Said once: the clip's later uses find it gone and go on without it.
    m_Info->m_Valid = false;
    return;
  }
  ++m_Info->m_UseCount;
  // An oga clip carries its picture in the left half of the frame and its alpha in the right half;
  // CopyFrame joins the two.
  m_HasAlpha = util::GetExtension(m_Info->m_Path) == "oga";
  m_Width = static_cast<uint32_t>(m_Clip->GetWidth());
  m_Height = static_cast<uint32_t>(m_Clip->GetHeight());
  m_Duration = m_Clip->GetDuration();
  m_StartTime = util::FrameTimer::Instance().m_TotalTime;
  m_WaitingForFirstFrame = true;
  m_EndNotified = false;
  m_Aborted = false;
  m_Stride = m_Clip->GetStride();
  CreateTexture();
  // Must come after CreateTexture, because Seek runs a Tick that may already copy a frame into the
  // texture.
  if (m_Loaded && m_CurrentTime > 0.0f) Seek(m_CurrentTime);
  else if (m_RangeStart > 0.0f) Seek(m_RangeStart);
}

void TheoraStream::ReleaseClip() {
  video::Clip* clip = m_Clip;
  m_Clip = nullptr;
  m_Frame = nullptr;
  // Without a manager there is nothing to destroy, since its clips were deleted along with it.
  video::Manager* manager = video::Manager::Instance();
  if (!manager) return;
  if (clip) manager->DestroyVideoClip(clip);
  // The last clip gone, one worker stays for the next; the others end.
  Graphics* g = Graphics::Instance();
  if ((!g || g->CountActiveStreams() == 0) && manager->GetNumWorkerThreads() > 1) {
    manager->SetNumWorkerThreads(1);
  }
}

// Advances the stream by one step. It returns true on every path, so callers learn of the end from
// IsFinished or m_OnEnd, not from the result.
bool TheoraStream::Tick() {
  Graphics* g = Graphics::Instance();
  if (!g || !g->IsDeviceUsable()) return true;
  if (!m_PendingName.empty()) {
    std::string name;
    // Emptied before Load, which stores the name again if the device is still unusable; left in
    // place, it would be loaded anew on every Tick.
    name.swap(m_PendingName);
    Load(name);
    return true;
  }
  if (!m_Clip) return true;
  video::Frame* frame = m_Clip->GetNextFrame();
  // A paused clip must still get its first picture, so its timer runs for the length of this check
  // and is paused again after it. A queue time of 0 or less is taken as no frame yet, and only
  // then does the timeout count. An abort falls through to the end handling below, which tells the
  // listeners but does not restart.
  if (m_WaitingForFirstFrame && !frame) {
    video::Timer* timer = m_Clip->GetTimer();
    const bool paused = timer->IsPaused();
    if (paused) timer->Play();
    if (m_Clip->GetTimeToFirstQueuedFrame() <= 0.0f) {
      if (util::FrameTimer::Instance().m_TotalTime - m_StartTime > kFirstFrameTimeout) {
        KL3_LOG(MSG_ERROR, "Waited too long to start, aborting clip ", m_Name);
        m_Aborted = true;
      }
    } else {
      frame = m_Clip->GetNextFrame();
      m_WaitingForFirstFrame = frame == nullptr;
    }
    if (paused) timer->Pause();
  } else {
    m_WaitingForFirstFrame = false;
  }
  if (frame) {
    // CopyFrame writes by the stored sizes into a texture planned from them, so all three must
    // agree with the clip before the frame is copied.
    if (static_cast<uint32_t>(m_Clip->GetWidth()) != m_Width || static_cast<uint32_t>(m_Clip->GetHeight()) != m_Height ||
        m_Clip->GetStride() != m_Stride) {
      KL3_LOG(MSG_WARNING, "frame dimensions changed mid-frame!! recreating texture...");
      ReleaseTexture();
      m_Width = static_cast<uint32_t>(m_Clip->GetWidth());
      m_Height = static_cast<uint32_t>(m_Clip->GetHeight());
      m_Stride = m_Clip->GetStride();
      CreateTexture();
    }
    m_Frame = frame;
    // The texture is filled before PopFrame takes the frame off the clip's queue.
    SynchTexture();
    m_Clip->PopFrame();
  }
  // A range end of 0 or less means no limit, so the clip then runs to its own end.
  const bool ended = m_Aborted || m_Clip->IsDone() || (m_RangeEnd > 0.0f && m_Clip->GetTimePosition() > m_RangeEnd);
  if (ended) {
    m_WaitingForFirstFrame = false;
    // Listeners hear of each end once, however many Ticks follow it. Restart clears the flag, so a
    // looping clip reports every round.
    if (!m_EndNotified) {
      m_EndNotified = true;
      m_OnEnd.Notify(this);
    }
    if (m_AutoRestart && !m_Aborted) Restart();
  }
  // A listener may have let the clip go.
  if (m_Clip) m_CurrentTime = m_Clip->GetTimePosition();
  return true;
}

math::Vec2* TheoraStream::GetSize(math::Vec2* out) {
  const GraphicsScreen& screen = Graphics::Screen();
  // A frame with alpha is twice as wide as its picture: with m_InvWidth at 1/1280, a frame 1280
  // wide gives 0.5 with alpha and 1.0 without.
  out->x = static_cast<float>(m_Width) * screen.m_InvWidth * (m_HasAlpha ? 0.5f : 1.0f);
  out->y = static_cast<float>(m_Height) * screen.m_InvHeight;
  return out;
}

bool TheoraStream::ShownTexelForTexel(const Vertex2D* vertices, uint32_t count, int32_t kind) const {
  const bool quad = (kind == 3 && count == 6) || ((kind == 4 || kind == 5) && count == 4);
  if (!vertices || !quad || m_TextureWidth <= 0 || m_TextureHeight <= 0) return false;
  float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
  for (uint32_t i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].x), x1 = std::max(x1, vertices[i].x);
    y0 = std::min(y0, vertices[i].y), y1 = std::max(y1, vertices[i].y);
  }
  // Also keeps the divisions in exact away from a zero width or height.
  if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return false;
  // Unturned: every corner stands on the rectangle's corners, u follows x alone and v follows y alone.
  float u[2] = {}, v[2] = {};
  bool seenU[2] = {}, seenV[2] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const Vertex2D& p = vertices[i];
    const bool left = p.x == x0, top = p.y == y0;
    // Exact comparison works because x0, x1, y0 and y1 are copies of vertex values. A slanted quad
    // fails here; one turned by 90 degrees passes here but fails the next test, as its u changes
    // along y.
    if ((!left && p.x != x1) || (!top && p.y != y1)) return false;
    const int32_t cx = left ? 0 : 1, cy = top ? 0 : 1;
    if ((seenU[cx] && u[cx] != p.u) || (seenV[cy] && v[cy] != p.v)) return false;
    u[cx] = p.u, v[cy] = p.v;
    seenU[cx] = seenV[cy] = true;
  }
  // Texels a pixel (either way round), and the texel coordinate at a pixel
  // centre (whole numbers here) halfway between two texel edges.
  const auto exact = [](float t0, float t1, float size, float p0, float p1) {
    // With 256 texels, u from 0 to 0.5 and x from 99.5 to 227.5, step is 128 / 128 = 1 and atZero
    // is -99.5, whose offset of 0.5 passes. With x from 100 to 228 the offset is 0 and the quad is
    // refused. A mirrored quad has step -1 and may pass.
    const double step = (double(t1) - double(t0)) * size / (double(p1) - double(p0));
    if (std::abs(std::abs(step) - 1.0) > 1e-4) return false;
    const double atZero = double(t0) * size - double(p0) * step;
    const double offset = atZero - std::floor(atZero);
    return std::abs(offset - 0.5) < 1e-3;
  };
  return exact(u[0], u[1], float(m_TextureWidth), x0, x1) && exact(v[0], v[1], float(m_TextureHeight), y0, y1);
}

// A stream without a clip counts as finished, even while its name still waits to be loaded.
bool TheoraStream::IsFinished() { return !m_Clip || m_Aborted || m_Clip->IsDone(); }

// Limits the time to the clip's length, not to the range. The timer runs during the Tick so that a
// paused clip can also take up the frame at its new place.
bool TheoraStream::Seek(float seconds) {
  if (!m_Clip) return false;
  const float t = std::clamp(seconds, 0.0f, m_Duration);
  video::Timer* timer = m_Clip->GetTimer();
  const bool paused = timer->IsPaused();
  if (paused) timer->Play();
  m_Clip->Seek(t);
  Tick();
  // The timer is fetched again because a listener called in Tick may have released or replaced the
  // clip.
  if (paused && m_Clip) m_Clip->GetTimer()->Pause();
  return true;
}

// Only waits: the frame stays queued for the next Tick, and the texture is not touched. With tries
// at 0 just the first check is made.
bool TheoraStream::WaitForFrame(int32_t sleepMilliseconds, int32_t tries) {
  if (!m_Clip) return false;
  if (m_Clip->GetNextFrame()) return true;
  video::Timer* timer = m_Clip->GetTimer();
  const bool paused = timer->IsPaused();
  if (paused) timer->Play();
  bool found = false;
  for (int32_t i = 0; i < tries; ++i) {
    found = m_Clip->GetTimeToFirstQueuedFrame() > 0.0f;
    if (found) break;
    // Each try waits for the decoder to queue a frame, not the whole sleep, and none
    // comes after the end. Without a sleep the decoder still gets the core: a spin
    // would hold it from the thread it waits on.
    if (sleepMilliseconds > 0) {
      if (m_Clip->WaitForQueuedFrame(sleepMilliseconds) == video::Clip::Wait::kEnded) break;
    } else {
      std::this_thread::yield();
    }
  }
  if (paused) timer->Pause();
  return found;
}

void TheoraStream::SetPaused(bool paused) {
  if (!m_Clip) return;
  if (paused) m_Clip->GetTimer()->Pause();
  else m_Clip->GetTimer()->Play();
}

void TheoraStream::ResetRange(bool autoRestart) {
  // Every test of the range asks for more than 0, so -1 switches both limits off.
  m_RangeStart = m_RangeEnd = -1.0f;
  m_AutoRestart = autoRestart;
}

void TheoraStream::Restart() {
  m_EndNotified = false;
  if (!m_Clip) return;
  m_Clip->Restart();
  if (m_RangeStart > 0.0f) {
    m_Clip->Seek(m_RangeStart);
    if (!m_WaitingForFirstFrame) m_Clip->PopFrame();
  }
}

void TheoraStream::UpdateManager(float seconds) {
  if (video::Manager* manager = video::Manager::Instance()) manager->Update(seconds);
}

// The pointers must be cleared before the delete. Otherwise a stream destroyed later could hand
// its freed clip to a manager that a new Recreate has made since.
void TheoraStream::ShutdownManager() {
  video::Manager* manager = video::Manager::Instance();
  if (!manager) return;
  // A stream kept past the manager has no clip left to show or hand back.
  for (TheoraStream* stream : LiveStreams()) {
    stream->m_Clip = nullptr;
    stream->m_Frame = nullptr;
  }
  delete manager;
}

void TheoraStream::SetSoundState(bool audible, float volume) {
  // Relaxed order is enough because each value stands alone: a reader may briefly pair the new
  // volume with the old flag, and no other data hangs on either.
  s_SoundVolume.store(volume, std::memory_order_relaxed);
  s_SoundAudible.store(audible, std::memory_order_relaxed);
}

uint32_t TheoraStream::PlanTexture() {
  m_Uploaded = false;
  m_HalfSize = false;
  // The width follows the decoder's stride, so rows can be written as they come; the height is the
  // next power of two from 2 up. A frame of 1280x720 with stride 1280 gets a 1280x1024 texture,
  // and the same picture with alpha, stride 2560, gets that size too.
  m_TextureWidth = m_HasAlpha ? m_Stride / 2 : m_Stride;
  m_TextureHeight = 2;
  while (static_cast<uint32_t>(m_TextureHeight) < m_Height) m_TextureHeight <<= 1;
  Graphics* g = Graphics::Instance();
  uint32_t format = gpu::eFormat::A8R8G8B8;
  m_SixteenBit = false;
  if (!m_HasAlpha) {
    m_SixteenBit = g && g->IsSixteenBitBackBuffer();
    format = m_SixteenBit ? gpu::eFormat::R5G6B5 : gpu::eFormat::X8R8G8B8;
  }
  // Only 32-bit textures are halved, and the 16-bit loop in CopyFrame relies on that: it writes
  // the full width of every row.
  if (!m_SixteenBit && g) {
    uint32_t bytes = 0;
    // For 1280x1024 this asks for 7,864,320 bytes; with less free, the texture becomes 640x512.
    // The 64-bit factors keep the product from overflowing.
    const uint64_t wanted = uint64_t(m_TextureWidth) * uint64_t(m_TextureHeight) * 6;
    if (g->IsLowTextureMemory() || (g->GetAvailableTextureMem(&bytes, false) && bytes < wanted)) {
      g->FlushImageCaches();
      m_HalfSize = true;
      m_TextureWidth /= 2;
      m_TextureHeight /= 2;
    }
  }
  return format;
}

// Gives the part of the texture the picture fills: 720 rows in 1024 make m_VScale 0.703125.
// Halving changes nothing, as factor makes up for it. Needs the sizes set by PlanTexture.
void TheoraStream::ComputeScales() {
  const float factor = m_HalfSize ? 2.0f : 1.0f;
  m_UScale = static_cast<float>(m_Width) / (static_cast<float>(m_TextureWidth) * factor);
  m_VScale = static_cast<float>(m_Height) / (static_cast<float>(m_TextureHeight) * factor);
  if (m_HasAlpha) m_UScale *= 0.5f;
  m_UScale = std::clamp(m_UScale, 0.0f, 1.0f);
  m_VScale = std::clamp(m_VScale, 0.0f, 1.0f);
}

// Must match the loops in CopyFrame: halved columns round down and halved rows round up, so a 5x5
// picture without alpha covers 2x3 texels.
uint32_t TheoraStream::CoveredWidth() const {
  const uint32_t w = m_HasAlpha ? m_Width / 2 : m_Width;
  return m_HalfSize ? w / 2 : w;
}

// Needs a frame in m_Frame and room at destination for the planned texture, with rows
// m_TextureWidth texels apart.
void TheoraStream::CopyFrame(void* destination) {
  const video::Frame* frame = m_Frame;
  const size_t w = m_Width, h = m_Height, tw = static_cast<size_t>(m_TextureWidth);
  if (!m_SixteenBit && !m_HasAlpha && !m_HalfSize) {
    // The texels are the texture's as they are: made where they go.
    frame->Convert(0, static_cast<int32_t>(h), static_cast<uint32_t*>(destination), m_TextureWidth);
    return;
  }
  // Otherwise each row is made once and packed from there, while it is in the cache.
  m_Row.resize(w);
  // Taken after the resize, which may move the row's memory.
  const uint32_t* src = m_Row.data();
  const size_t step = m_HalfSize ? 2 : 1, a = w / 2;
  // y counts frame rows and row counts texture rows. Halving keeps frame rows 0, 2, 4 as rows 0,
  // 1, 2 and drops those between without averaging.
  for (size_t y = 0, row = 0; y < h; y += step, ++row) {
    frame->Convert(static_cast<int32_t>(y), 1, m_Row.data(), static_cast<int32_t>(w));
    if (m_SixteenBit) {
      uint16_t* dst = static_cast<uint16_t*>(destination) + row * tw;
      for (size_t x = 0; x < w; ++x) {
        const uint32_t p = src[x];
        // Keeps the top 5, 6 and 5 bits of red, green and blue: 0x00FF8040 becomes 0xF800 | 0x0400
        // | 0x0008 = 0xFC08.
        dst[x] = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
      }
      continue;
    }
    uint32_t* dst = static_cast<uint32_t*>(destination) + row * tw;
    if (m_HasAlpha && !m_HalfSize) {
      // The lowest byte of the right half's texel becomes the alpha: 0x102030 on the left with
      // 0x80 on the right gives 0x80102030.
      for (size_t x = 0; x < a; ++x) dst[x] = (src[x] & 0x00FFFFFFu) | (src[a + x] << 24);
    } else if (m_HasAlpha) {
      for (size_t i = 0; i < a / 2; ++i) dst[i] = (src[2 * i] & 0x00FFFFFFu) | (src[a + 2 * i] << 24);
    } else {
      for (size_t j = 0; j < w / 2; ++j) dst[j] = src[2 * j];
    }
  }
}
