/*
 * Plays small clips, encoded on the spot, through the null device's video streams and checks what
 * reaches the texture, the log and the mixer. The fixture writes clips into a temporary working
 * folder, opens them by name and owns the streams. Frames are decoded on worker threads, so a test
 * moves the manager's clock, waits for a frame and then calls Tick, which takes it into the
 * texture. Stripe clips carry their frame number in the picture, which lets a test read back
 * exactly which frame is shown. The manager, the stream records, the sound state, the game clock
 * and the working folder are shared by the whole process, so setup and teardown put them in order.
 */
#include "engine/render/theora_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/gpu/gpu_types.h"
#include "engine/platform/sound/mixer.h"
#include "engine/platform/video/video_player.h"
#include "engine/render/null/null_graphics.h"
#include "engine/render/null/null_theora.h"
#include "engine/render/theora_audio.h"
#include "engine/util/frame_timer.h"
#include "tests/render/render_test_support.h"
#include "tests/util/temp_dir.h"
#include "tests/video/video_test_support.h"

namespace {

// The clips are encoded at 15 frames per second, so a step of this length makes one new frame due.
constexpr float kFrame = 1.0f / 15.0f;

// The bytes of a clip, encoded once per run.
const std::vector<uint8_t>& Encoded(const std::string& kind) {
  // Kept for the whole process, since encoding is slow compared with a lookup. References into a
  // std::map stay valid when other clips are added. A kind not listed below yields an empty
  // vector.
  static std::map<std::string, std::vector<uint8_t>> clips;
  std::vector<uint8_t>& bytes = clips[kind];
  if (bytes.empty()) {
    if (kind == "stripes") bytes = videowrite::EncodeClip(videowrite::StripeClip(64, 36, 2.0f, 15, false));
    // Six seconds at 15 frames per second, so the frames are numbered 0 to 89.
    if (kind == "long") bytes = videowrite::EncodeClip(videowrite::StripeClip(64, 36, 6.0f, 15, false));
    if (kind == "tone") bytes = videowrite::EncodeClip(videowrite::StripeClip(64, 36, 1.0f, 15, true));
    if (kind == "alpha") bytes = videowrite::EncodeClip(videowrite::AlphaClip(64, 36, 0.4f, 15));
    if (kind == "wide") bytes = videowrite::EncodeClip(videowrite::StripeClip(640, 360, 0.1f, 15, false));
    if (kind == "wide_alpha") bytes = videowrite::EncodeClip(videowrite::AlphaClip(640, 360, 0.1f, 15));
  }
  return bytes;
}

// A null device and a working folder of the test's own, where the video
// folders are made; the player's manager goes with the test.
class TheoraStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clip paths are relative to the working folder, which belongs to the process; it is
    // remembered here so that TearDown can put it back.
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    m_Graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(m_Graphics, nullptr);
    Graphics::SetScreenSize(1280, 720);
    // Clips are given up by this clock, so each test starts it from zero. The stream records are
    // cleared too, or names found by an earlier test would still resolve.
    util::FrameTimer::Instance().m_TotalTime = 0.0f;
    TheoraStream::ClearStreamInfos();
  }
  void TearDown() override {
    // The streams go first, while the graphics and the manager they use still exist. The working
    // folder is left before m_Dir is destroyed.
    m_Streams.clear();
    Graphics::Shutdown();
    TheoraStream::ClearStreamInfos();
    std::filesystem::current_path(m_Previous);
  }

  // An empty kind writes a file of no bytes, which is enough for tests that look up names and
  // never decode.
  void Put(const std::string& path, const std::string& kind) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(videowrite::WriteFile(path, kind.empty() ? std::vector<uint8_t>() : Encoded(kind)));
  }
  // The fixture owns the stream and the caller borrows it; the pointer is dead once m_Streams lets
  // the stream go. A null result is passed on and not stored.
  NullTheora* Open(const std::string& name) {
    auto* stream = static_cast<NullTheora*>(m_Graphics->CreateTheoraStream(name));
    if (stream) m_Streams.emplace_back(stream);
    return stream;
  }
  // The number the texture shows.
  static int32_t Shown(const NullTheora* s) {
    // Rows are m_TextureWidth apart, which is more than the picture's width when the texture is
    // padded. The texels are read as 32-bit at full size, so this does not suit 16-bit or
    // half-size textures.
    return videotest::ReadStripeNumber(reinterpret_cast<const uint32_t*>(s->m_Texels.data()), s->m_TextureWidth,
                                       static_cast<int32_t>(s->m_Width), static_cast<int32_t>(s->m_Height));
  }
  // One frame of the game: the clip's clock moves on, then the stream takes what is due.
  static void Step(NullTheora* s, float seconds = kFrame) {
    TheoraStream::UpdateManager(seconds);
    s->WaitForFrame(1, 200);
    s->Tick();
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_Previous;
  NullGraphics* m_Graphics = nullptr;
  std::vector<std::unique_ptr<TheoraStream>> m_Streams;
};

TEST_F(TheoraStreamTest, LaterFoldersAndOgaWinAndNamesStayInsideTheVideoFolders) {
  for (const char* path : {"video/intro.ogv", "distro/intro.ogv", "video/sky.ogv", "video/sky.oga", "video/logo.ogv",
                           "ce_video/logo.ogv", "video/extra/deep.ogv", "elsewhere/secret.ogv"})
    Put(path, "");
  // This file exists, so a refusal can only come from where it lies and not from its absence.
  const std::string outside = (std::filesystem::path(m_Dir.Path()) / "elsewhere/secret.ogv").string();
  struct Case {
    std::string m_Name;
    std::string m_Path;  // empty: no record
  };
  // A bare name is looked up in the video folders without regard to case, and a folder in front
  // that is not one of them is dropped, as with cutscenes/. A full path into a subfolder works if
  // the file exists. Paths that climb out with .. give no record, with either kind of slash.
  const Case cases[] = {
      {"intro", "distro/intro.ogv"},
      {"INTRO", "distro/intro.ogv"},
      {"cutscenes/intro.ogv", "distro/intro.ogv"},
      {"sky", "video/sky.oga"},
      {"logo", "ce_video/logo.ogv"},
      {"video/extra/deep.ogv", "video/extra/deep.ogv"},
      {"nothing", ""},
      {"", ""},
      {"video/extra/missing.ogv", ""},
      {outside, ""},
      {"elsewhere/secret.ogv", ""},
      {"video/../elsewhere/secret.ogv", ""},
      {"distro\\..\\elsewhere\\secret.ogv", ""},
  };
  rendertest::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    const StreamInfo* info = TheoraStream::FindStreamInfo(c.m_Name);
    // No record is turned into an empty string, so one comparison covers both outcomes.
    EXPECT_EQ(info ? info->m_Path : std::string(), c.m_Path);
  }
  EXPECT_TRUE(log.Has(util::MSG_ERROR, "Refusing to play " + outside +
                                            ": clips play from video/, ce_video/ and distro/ only"));
}

TEST_F(TheoraStreamTest, LoadWhileTheDeviceIsUnusableWaitsForTheFirstUsableTick) {
  Put("video/test.ogv", "stripes");
  m_Graphics->SetUsable(false);
  EXPECT_EQ(m_Graphics->CreateTheoraStream(""), nullptr);
  NullTheora* s = Open("test");
  ASSERT_NE(s, nullptr);
  // The stream exists without a clip and remembers the name it was asked for. A Tick on an
  // unusable device must leave that request waiting.
  EXPECT_FALSE(s->HasClip());
  s->Tick();
  EXPECT_FALSE(s->HasClip());
  EXPECT_EQ(s->m_PendingName, "test");
  m_Graphics->SetUsable(true);
  s->Tick();
  EXPECT_TRUE(s->HasClip());
  EXPECT_TRUE(s->m_PendingName.empty());
  // The name is now the path that was found, no longer the short name asked for.
  EXPECT_EQ(s->m_Name, "video/test.ogv");
  EXPECT_EQ(m_Graphics->CountActiveStreams(), 1);
  // An unknown clip gives no stream at all.
  EXPECT_EQ(m_Graphics->CreateTheoraStream("unknown"), nullptr);
}

TEST_F(TheoraStreamTest, EachSimultaneousClipGetsAWorkerAndTheLastOneGoneLeavesOne) {
  Put("video/test.ogv", "stripes");
  rendertest::LogCapture log;
  NullTheora* a = Open("test");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(video::Manager::Instance(), nullptr);
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 1);
  NullTheora* b = Open("test");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 2);
  EXPECT_TRUE(log.Has(util::MSG_COMMENT, "Increased video worker threads to 2 to handle multiple streams"));
  // One clip still plays: its workers stay.
  m_Streams.erase(std::find_if(m_Streams.begin(), m_Streams.end(), [a](const auto& s) { return s.get() == a; }));
  EXPECT_EQ(m_Graphics->CountActiveStreams(), 1);
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 2);
  m_Streams.clear();
  EXPECT_EQ(m_Graphics->CountActiveStreams(), 0);
  // The count falls back to one when no stream is left, not by one for each stream that goes.
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 1);
  // The next screen's clips grow them again from one, and play.
  log.Take();
  NullTheora* c = Open("test");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 1);
  NullTheora* d = Open("test");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), 2);
  EXPECT_TRUE(log.Has(util::MSG_COMMENT, "Increased video worker threads to 2 to handle multiple streams"));
  ASSERT_TRUE(d->WaitForFrame(1, 2000));
  d->Tick();
  EXPECT_EQ(Shown(d), 0);
}

// The manager's clips go with it: a stream kept past it holds none, and a
// later manager is never handed the old one to release.
TEST_F(TheoraStreamTest, AStreamKeptPastTheManagerHoldsNoClipOfIt) {
  Put("video/test.ogv", "stripes");
  NullTheora* kept = Open("test");
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(kept->HasClip());
  // Ends the manager while the stream is still alive, the reverse of the usual order.
  TheoraStream::ShutdownManager();
  EXPECT_EQ(video::Manager::Instance(), nullptr);
  EXPECT_FALSE(kept->HasClip());
  EXPECT_TRUE(kept->IsFinished());
  NullTheora* next = Open("test");
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->WaitForFrame(1, 2000));
  // Destroys both streams while the second manager is the current one, which is the moment a
  // leftover clip of the first would be handed to it.
  m_Streams.clear();
}

// The workers' cap follows the machine: one core stays the game's, within bounds.
TEST_F(TheoraStreamTest, TheWorkersCapFollowsTheMachinesCores) {
  const struct {
    uint32_t cores;
    // The cap is cores - 1, held between 1 and 8: 4 cores give 3 workers, and 15 give 8. Zero is a
    // real input, since hardware_concurrency returns 0 when it cannot tell.
    int32_t workers;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {9, 8}, {15, 8}, {256, 8}};
  for (const auto& c : cases) EXPECT_EQ(TheoraStream::MaxWorkers(c.cores), c.workers) << c.cores;
  EXPECT_EQ(TheoraStream::MaxWorkers(), TheoraStream::MaxWorkers(std::thread::hardware_concurrency()));
}

TEST_F(TheoraStreamTest, AScreenFullOfClipsSharesTheCappedWorkers) {
  Put("video/test.ogv", "stripes");
  std::vector<NullTheora*> streams;
  const int32_t cap = TheoraStream::MaxWorkers();
  // Four clips more than the cap, so workers must be shared on any machine. One worker is added
  // per clip until the cap is reached.
  for (int32_t i = 0; i < cap + 4; ++i) {
    streams.push_back(Open("test"));
    ASSERT_NE(streams.back(), nullptr);
    EXPECT_EQ(video::Manager::Instance()->GetNumWorkerThreads(), std::min(i + 1, cap)) << i;
  }
  // The workers keep every clip playing: each shows its frames in turn.
  for (int32_t frame = 0; frame < 3; ++frame) {
    // One call moves all the clips, so it stands outside the inner loop. The first round adds no
    // time because frame 0 is due at once.
    TheoraStream::UpdateManager(frame == 0 ? 0.0f : kFrame);
    for (NullTheora* s : streams) {
      ASSERT_TRUE(s->WaitForFrame(1, 2000));
      s->Tick();
      EXPECT_EQ(Shown(s), frame);
    }
  }
}

TEST_F(TheoraStreamTest, TextureSizesAndExtentsFollowTheStrideAndTheDeviceFlags) {
  Put("video/wide.ogv", "wide");
  Put("video/wide_alpha.oga", "wide_alpha");
  struct Case {
    const char* m_Clip;
    bool m_SixteenBit, m_LowMemory;
    uint32_t m_TextureMemory;
    int32_t m_Width, m_Height;
    uint32_t m_Format;
    bool m_Half;
  };
  // 512 MB, far above what these textures need, so memory decides only in the row that says
  // otherwise.
  const uint32_t plenty = 512u << 20;
  const Case cases[] = {
      {"wide", false, false, plenty, 1024, 512, gpu::eFormat::X8R8G8B8, false},
      {"wide", true, false, plenty, 1024, 512, gpu::eFormat::R5G6B5, false},
      {"wide", false, true, plenty, 512, 256, gpu::eFormat::X8R8G8B8, true},
      // 1024 x 512 x 6 bytes do not fit in 2 MB.
      {"wide", false, false, 2u << 20, 512, 256, gpu::eFormat::X8R8G8B8, true},
      {"wide_alpha", false, false, plenty, 1024, 512, gpu::eFormat::A8R8G8B8, false},
      {"wide_alpha", true, false, plenty, 1024, 512, gpu::eFormat::A8R8G8B8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_Clip << " 16-bit " << c.m_SixteenBit << " low " << c.m_LowMemory);
    // Set before Open, because the texture's size and format are chosen when the clip is loaded.
    m_Graphics->SetTextureFlags(c.m_SixteenBit, c.m_LowMemory);
    m_Graphics->m_TextureMemory = c.m_TextureMemory;
    NullTheora* s = Open(c.m_Clip);
    ASSERT_NE(s, nullptr);
    // Rows are padded to a power of two. A clip with alpha carries its colour and its alpha side
    // by side, so 640 becomes 1280 and is padded to 2048; without alpha, 640 is padded to 1024.
    EXPECT_EQ(s->m_Stride, s->m_HasAlpha ? 2048 : 1024);
    EXPECT_EQ(s->m_TextureWidth, c.m_Width);
    EXPECT_EQ(s->m_TextureHeight, c.m_Height);
    EXPECT_EQ(s->m_Format, c.m_Format);
    EXPECT_EQ(s->m_HalfSize, c.m_Half);
    // The used part of the texture: 640 / 1024 = 0.625 and 360 / 512 = 0.703125. Halving both
    // sides gives the same, as 320 / 512 and 180 / 256, so one value serves every case.
    EXPECT_FLOAT_EQ(s->m_UScale, 0.625f);
    EXPECT_FLOAT_EQ(s->m_VScale, 0.703125f);
    math::Vec2 size;
    s->GetSize(&size);
    // The size is a fraction of the 1280 x 720 screen set in SetUp, and a half-size texture does
    // not change it.
    EXPECT_FLOAT_EQ(size.x, 640.0f / 1280.0f);
    EXPECT_FLOAT_EQ(size.y, 360.0f / 720.0f);
  }
}

// The frame as the player gives it, taken straight from a clip of our own.
std::vector<uint32_t> FirstFrame(const std::string& path, int32_t* stride) {
  video::Clip* clip = video::Manager::Instance()->CreateVideoClip(path, video::kOutputBGRX, 0, true);
  EXPECT_NE(clip, nullptr);
  if (!clip) return {};
  video::Frame* frame = nullptr;
  // Polls for about two seconds at a millisecond a turn, because decoding happens on another
  // thread. If no frame comes, the result is empty.
  for (int32_t i = 0; i < 2000 && !(frame = clip->GetNextFrame()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<uint32_t> pixels;
  // Copied before the clip is destroyed. The padding at the end of each row is included, so
  // callers must index by stride and not by width.
  if (frame) pixels.assign(frame->GetBuffer(), frame->GetBuffer() + size_t(clip->GetStride()) * clip->GetHeight());
  *stride = clip->GetStride();
  video::Manager::Instance()->DestroyVideoClip(clip);
  return pixels;
}

TEST_F(TheoraStreamTest, FramesReachTheTextureAsSixteenBitHalfSizeOrWithTheirAlpha) {
  Put("video/stripes.ogv", "stripes");
  Put("video/alpha.oga", "alpha");
  struct Case {
    const char* m_Clip;
    bool m_SixteenBit, m_LowMemory;
  };
  const Case cases[] = {{"stripes", false, false}, {"stripes", true, false}, {"stripes", false, true},
                        {"alpha", false, false},   {"alpha", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m_Clip << " 16-bit " << c.m_SixteenBit << " low " << c.m_LowMemory);
    m_Graphics->SetTextureFlags(c.m_SixteenBit, c.m_LowMemory);
    NullTheora* s = Open(c.m_Clip);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->WaitForFrame(1, 2000));
    s->Tick();
    ASSERT_TRUE(s->HasFrame());
    int32_t stride = 0;
    const std::vector<uint32_t> src = FirstFrame(s->m_Name, &stride);
    ASSERT_EQ(stride, s->m_Stride);
    const int32_t w = static_cast<int32_t>(s->m_Width), h = static_cast<int32_t>(s->m_Height);
    // "a" is where the alpha half begins in a source row. At half size every second pixel of every
    // second row is taken, with no averaging, so the comparison can be exact.
    const int32_t tw = s->m_TextureWidth, a = w / 2, step = c.m_LowMemory ? 2 : 1;
    const auto* t32 = reinterpret_cast<const uint32_t*>(s->m_Texels.data());
    const auto* t16 = reinterpret_cast<const uint16_t*>(s->m_Texels.data());
    int32_t mismatches = 0;
    for (int32_t y = 0; y * step < h; ++y) {
      const uint32_t* row = &src[size_t(y * step) * stride];
      const int32_t columns = (s->m_HasAlpha ? a : w) / step;
      for (int32_t x = 0; x < columns; ++x) {
        const uint32_t p = row[x * step];
        if (c.m_SixteenBit) {
          // Keeps the top 5, 6 and 5 bits of red, green and blue. For example 0xFF4080C0 gives
          // 0x4000 | 0x0400 | 0x18 = 0x4418.
          const uint16_t want = uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x1F));
          mismatches += t16[size_t(y) * tw + x] != want;
        } else if (s->m_HasAlpha) {
          // Colour comes from the left half, and the low byte of the matching pixel in the right
          // half is shifted up to become the alpha.
          mismatches += t32[size_t(y) * tw + x] != ((p & 0x00FFFFFFu) | (row[a + x * step] << 24));
        } else {
          mismatches += t32[size_t(y) * tw + x] != p;
        }
      }
    }
    // Differences are counted and checked once, so a wrong conversion gives one failure instead of
    // one per pixel.
    EXPECT_EQ(mismatches, 0);
    if (s->m_HasAlpha) {
      // The grey ramp became the alpha: clear at the left, opaque at the right.
      const int32_t last = a / step - 1;
      // Read on the middle row. The bounds leave room for the encoding, which is lossy, so exact 0
      // and 255 cannot be expected.
      EXPECT_LT(t32[size_t(h / 2 / step) * tw] >> 24, 24u);
      EXPECT_GT(t32[size_t(h / 2 / step) * tw + last] >> 24, 230u);
    }
    if (!c.m_SixteenBit && !c.m_LowMemory && !s->m_HasAlpha) {
      EXPECT_EQ(Shown(s), 0);
    }
  }
}

TEST_F(TheoraStreamTest, RangesEndOncePerPassAndRestartAtTheirStart) {
  Put("video/long.ogv", "long");
  NullTheora* s = Open("long");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->m_Duration, 6.0f);
  int32_t ends = 0;
  s->m_OnEnd.Add(1, [](TheoraStream*, int32_t, void* user) { ++*static_cast<int32_t*>(user); }, &ends);
  s->m_RangeStart = 2.0f;
  s->m_RangeEnd = 5.0f;
  std::vector<int32_t> shown;
  // The first pass starts at 0 and needs 75 steps to reach 5 s; the next, from 2 s to 5 s, needs
  // 45 more. The second end thus falls near step 120, and 130 steps stop well short of a third.
  for (int32_t i = 0; i < 130; ++i) {
    Step(s);
    shown.push_back(Shown(s));
    if (i == 76) {
      // Just past 5 s: told once, and playing again from 2 s.
      EXPECT_EQ(ends, 1);
      EXPECT_NEAR(s->m_CurrentTime, 2.1f, 0.1f);
    }
  }
  EXPECT_EQ(ends, 2);
  // The second pass shows frames from 2 s on, never those before.
  for (size_t i = 80; i < shown.size(); ++i) EXPECT_GE(shown[i], 30) << "tick " << i;

  // Without restarting the end is told once however long the stream ticks.
  s->ResetRange(false);
  s->m_RangeEnd = 1.0f;
  s->Restart();
  // Zeroed after Restart, so just the ticks below are counted. Forty steps are about 2.7 s, well
  // past the end at 1 s.
  ends = 0;
  for (int32_t i = 0; i < 40; ++i) Step(s);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(s->GetAutoRestart());
}

TEST_F(TheoraStreamTest, SeeksAreClampedToTheClip) {
  Put("video/stripes.ogv", "stripes");
  NullTheora* s = Open("stripes");
  ASSERT_NE(s, nullptr);
  // A clip that loops goes back to 0 at the first Tick that finds it at its
  // end, the one inside Seek included whenever the worker has got there
  // first; held to its end, the clip stays where the seek put it.
  s->ResetRange(false);
  // Pairs of the time asked for and the time reached. The clip is 2 s long, so -3 becomes 0 and 12
  // becomes 2.
  const std::pair<float, float> cases[] = {{-3.0f, 0.0f}, {1.0f, 1.0f}, {2.0f + 10.0f, 2.0f}};
  for (const auto& [asked, reached] : cases) {
    SCOPED_TRACE(asked);
    s->SetPaused(true);
    EXPECT_TRUE(s->Seek(asked));
    EXPECT_FLOAT_EQ(s->m_Clip->GetTimePosition(), reached);
    EXPECT_TRUE(s->m_Clip->GetTimer()->IsPaused()) << "a paused clip stays paused";
  }
  s->SetPaused(false);
  s->Seek(1.0f);
  // Steps of no length give the worker time to deliver while the clock stays at 1 s, where frame 1
  // x 15 = 15 is due.
  for (int32_t i = 0; i < 3; ++i) Step(s, 0.0f);
  EXPECT_EQ(Shown(s), 15);
}

// Holds the decoding thread in the clip's first step until released, so the
// clip produces no frame for as long as the test wants.
class HoldingFactory : public video::AudioInterfaceFactory {
 public:
  // Runs on the decoding thread. The wait gives up m_Lock while it sleeps, so WaitHeld and Release
  // can take it meanwhile. The flags make it harmless if a notification comes before the wait.
  video::AudioInterface* CreateInterface(video::Clip*, int32_t, int32_t) override {
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Held = true;
    m_Changed.notify_all();
    m_Changed.wait(lock, [this] { return m_Released; });
    return nullptr;
  }
  // Returns at once if the thread is already held. There is no time limit, so a clip whose
  // decoding never asks for a sound interface would hang the test.
  void WaitHeld() {
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Held; });
  }
  // The flag is never set back, so later calls to CreateInterface pass straight through.
  void Release() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Released = true;
    m_Changed.notify_all();
  }
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  bool m_Held = false, m_Released = false;
};

TEST_F(TheoraStreamTest, AClipWithoutAFrameForTenSecondsIsAbortedOnce) {
  Put("video/tone.ogv", "tone");
  // Outlives the test body: the released decoding thread still has to take
  // the factory's lock on its way out, which it may do after the body ends.
  static HoldingFactory factory;
  // Made before Open so that the factory is in place when the first clip starts decoding; Open
  // then uses this manager.
  auto* manager = new video::Manager(1);
  manager->SetAudioInterfaceFactory(&factory);
  // Let go of the decoding thread however the test ends.
  struct Releaser {
    HoldingFactory& m_Factory;
    // Locals are destroyed before TearDown, also after a failed ASSERT, so the thread is free
    // again by the time the streams are taken down.
    ~Releaser() { m_Factory.Release(); }
  } releaser{factory};
  NullTheora* s = Open("tone");
  ASSERT_NE(s, nullptr);
  factory.WaitHeld();
  int32_t ends = 0;
  s->m_OnEnd.Add(1, [](TheoraStream*, int32_t, void* user) { ++*static_cast<int32_t*>(user); }, &ends);
  // Capturing starts after the clip is open, so lines from opening it do not disturb the count at
  // the end.
  rendertest::LogCapture log;
  // The clip was opened at time 0: 9.5 s is still within the ten seconds, and 10.5 s is past them.
  util::FrameTimer::Instance().m_TotalTime = 9.5f;
  s->Tick();
  EXPECT_FALSE(s->IsFinished());
  util::FrameTimer::Instance().m_TotalTime = 10.5f;
  s->Tick();
  // A further Tick on an aborted clip must neither call the end handler nor log again.
  s->Tick();
  EXPECT_TRUE(s->IsFinished());
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(log.Has(util::MSG_ERROR, "Waited too long to start, aborting clip video/tone.ogv"));
  EXPECT_EQ(log.lines.size(), 1u) << "logged once";
}

TEST_F(TheoraStreamTest, TwoChannelSoundIsInterleavedAndHeardOnlyWhenAudible) {
  sound::Mixer& mixer = sound::Mixer::Instance();
  mixer.UseOutput("null");
  ASSERT_TRUE(mixer.Init(-1, 44100));
  {
    // The inner scope destroys both sound streams before mixer.Free below.
    BassStreamInterface stereo(nullptr, 2, 44100);
    ASSERT_NE(stereo.GetStream(), 0u);
    float left[3] = {0.1f, 0.2f, 0.3f}, right[3] = {-0.1f, -0.2f, -0.3f};
    float* channels[2] = {left, right};
    TheoraStream::SetSoundState(false, 1.0f);
    // Input is one array per channel; the mixer gets left and right in turn, so 3 samples per
    // channel become 6 values.
    stereo.InsertData(channels, 3);
    EXPECT_EQ(mixer.Render(3), std::vector<float>(6, 0.0f)) << "queued, not heard, while the window is away";
    TheoraStream::SetSoundState(true, 1.0f);
    stereo.InsertData(channels, 3);
    // Six frames of two channels: the three queued while silent come first and then the three new
    // ones, so nothing was lost or skipped.
    const std::vector<float> heard = mixer.Render(6);
    const float expected[12] = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    ASSERT_EQ(heard.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(heard[i], expected[i]) << i;
    float mono[2] = {0.5f, 0.25f};
    float* one[1] = {mono};
    BassStreamInterface single(nullptr, 1, 44100);
    TheoraStream::SetSoundState(true, 0.5f);
    single.InsertData(one, 2);
    const std::vector<float> quiet = mixer.Render(2);
    // Halved by the volume: 0.5 becomes 0.25 and 0.25 becomes 0.125. Index 0 is the first frame's
    // left and index 3 the second frame's right, so the single channel is heard on both sides.
    EXPECT_FLOAT_EQ(quiet[0], 0.25f);
    EXPECT_FLOAT_EQ(quiet[3], 0.125f);
  }
  // The sound state is static and would otherwise carry over to later tests.
  TheoraStream::SetSoundState(false, 1.0f);
  mixer.Free();
}

TEST_F(TheoraStreamTest, ClipFileNamesLoadAsStreams) {
  Put("video/test.ogv", "stripes");
  Put("video/test_alpha.oga", "alpha");
  rendertest::LogCapture log;
  for (const char* name : {"video/test.ogv", "video/test_alpha.oga"}) {
    // Owned here and not by m_Streams, so each stream is gone before the next file loads.
    std::unique_ptr<Image> image(m_Graphics->LoadImageFromFile(name));
    EXPECT_NE(dynamic_cast<TheoraStream*>(image.get()), nullptr) << name;
  }
  EXPECT_EQ(m_Graphics->LoadImageFromFile("sounds/click.wav"), nullptr);
  EXPECT_EQ(m_Graphics->LoadImageFromFile("video/absent.ogv"), nullptr);
  // Covers the two failed loads as well: a file of another kind and an absent clip give null
  // without a warning.
  for (const auto& line : log.lines) EXPECT_NE(line.level, util::MSG_WARNING) << line.text;
}

}  // namespace
