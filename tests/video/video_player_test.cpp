/*
 * Encodes small striped clips, plays them through a video manager and checks which picture appears
 * at which time. Worker threads decode in the background while the test thread moves the clock
 * with Manager::Update, so the checks wait for decoding in real time but judge frames by clip time
 * alone. Each picture carries its own frame number as stripes, which lets a test tell a wrong
 * picture from a wrong label. A frame has to be popped before the next one can be seen. Further
 * tests cover seeking, sound, damaged files and changing the number of workers.
 */
#include "engine/platform/video/video_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/video/video_test_support.h"

namespace {

using videotest::ReadStripeNumber;
using videotest::WriteClip;

// The clips are encoded at 15 frames a second, so one update by this much makes exactly one more
// frame due.
constexpr float kFrame = 1.0f / 15.0f;

// Polls until the condition holds or two seconds of wall time have gone.
bool Eventually(const std::function<bool()>& condition) {
  // The steady clock is used because a change of the system time must not shorten or stretch the
  // wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Looks once more after the deadline, since the condition may have come true during the last
  // sleep.
  return condition();
}

// Encodes a clip once for each key frame interval and hands out the stored path afterwards. The
// interval is the index into the array, so it must lie between 0 and 64. At 2 seconds and 15
// frames a second each clip holds frames 0 to 29.
const std::string& StripeClip(int32_t keyFrameInterval) {
  static std::string paths[65];
  std::string& path = paths[keyFrameInterval];
  if (path.empty()) {
    videowrite::ClipSpec spec = videowrite::StripeClip(64, 36, 2.0f, 15, false);
    spec.m_KeyFrameInterval = keyFrameInterval;
    path = WriteClip("stripes_k" + std::to_string(keyFrameInterval) + ".ogv", videowrite::EncodeClip(spec));
  }
  return path;
}

// The number shown by the next frame once it is due, -1 when none comes.
int32_t NextNumber(video::Clip* clip) {
  // A null frame means that none is decoded yet or that the next is not due, so the clip is
  // polled. If the clock stands before the next frame's time, the poll runs its full two seconds
  // before giving up.
  video::Frame* frame = nullptr;
  if (!Eventually([&] { return (frame = clip->GetNextFrame()) != nullptr; })) return -1;
  const int32_t shown = ReadStripeNumber(frame->GetBuffer(), clip->GetStride(), clip->GetWidth(), clip->GetHeight());
  EXPECT_EQ(shown, frame->GetFrameNumber()) << "the picture shows another number than its frame's";
  // Looking at a frame leaves it at the front of the queue. Without the pop the next call would
  // get the same picture again, and the buffer must be read before this point.
  clip->PopFrame();
  return shown;
}

TEST(VideoPlayerTest, StripeClipDecodesEveryFrameInOrderAndEnds) {
  video::Manager manager(1);
  video::Clip* clip = manager.CreateVideoClip(StripeClip(64), video::kOutputBGRX, 0, true);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetWidth(), 64);
  EXPECT_EQ(clip->GetHeight(), 36);
  EXPECT_EQ(clip->GetStride(), 64);
  EXPECT_FLOAT_EQ(clip->GetDuration(), 2.0f);
  for (int32_t n = 0; n < 30; ++n) {
    ASSERT_EQ(NextNumber(clip), n);
    EXPECT_FALSE(clip->IsDone());
    // Not due before its time.
    EXPECT_EQ(clip->GetNextFrame(), nullptr);
    // Moves the clock to the time of frame n + 1. Since each frame is popped before the step, none
    // is ever late enough to be skipped.
    manager.Update(kFrame);
  }
  EXPECT_TRUE(Eventually([&] { return clip->IsDone(); }));
  clip->Restart();
  EXPECT_FALSE(clip->IsDone());
  EXPECT_EQ(NextNumber(clip), 0);
  manager.DestroyVideoClip(clip);
}

// A long wait returns as soon as a frame is queued, and at the end of the
// clip says so rather than waiting for a frame that will not come (a broken
// wake-up shows as a test that hangs).
TEST(VideoPlayerTest, WaitsForAFrameEndWhenOneIsQueuedOrDecodingHasEnded) {
  // Long enough that a wait which only returns on its timeout cannot pass for one that was woken.
  constexpr int32_t kLong = 600000;
  video::Manager manager(1);
  video::Clip* clip = manager.CreateVideoClip(StripeClip(64), video::kOutputBGRX, 2, true);
  ASSERT_NE(clip, nullptr);
  for (int32_t n = 0; n < 30; ++n) {
    // The clock is never moved in this test. Waiting and popping go by what is queued and not by
    // what is due, so all thirty frames pass while the clip stands at time zero.
    ASSERT_EQ(clip->WaitForQueuedFrame(kLong), video::Clip::Wait::kQueued) << "frame " << n;
    clip->PopFrame();
  }
  EXPECT_EQ(clip->WaitForQueuedFrame(kLong), video::Clip::Wait::kEnded);
  EXPECT_EQ(clip->WaitForQueuedFrame(0), video::Clip::Wait::kEnded);
  clip->Restart();
  EXPECT_EQ(clip->WaitForQueuedFrame(kLong), video::Clip::Wait::kQueued);
  EXPECT_EQ(NextNumber(clip), 0);
  manager.DestroyVideoClip(clip);
}

TEST(VideoPlayerTest, SeeksLandOnTheFrameOfThatTime) {
  struct Case {
    int32_t m_KeyFrames;
    float m_Seconds;
    int32_t m_First;
  };
  // One key frame for the whole clip, and one every eighth frame.
  const Case cases[] = {{64, 1.0f, 15}, {64, 0.5f, 7}, {8, 1.0f, 15}, {8, 0.55f, 8}, {8, 1.9f, 28}, {8, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key frames every " << c.m_KeyFrames << ", seek to " << c.m_Seconds);
    video::Manager manager(1);
    video::Clip* clip = manager.CreateVideoClip(StripeClip(c.m_KeyFrames), video::kOutputBGRX, 0, true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(NextNumber(clip), 0);
    clip->Seek(c.m_Seconds);
    // The position changes as soon as Seek returns, before any frame of the new place has been
    // decoded.
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), c.m_Seconds);
    EXPECT_EQ(NextNumber(clip), c.m_First);
    manager.Update(kFrame);
    EXPECT_EQ(NextNumber(clip), c.m_First + 1);
  }
}

// Every picture from the clip's position to its end, hashed texel by texel
// (its columns only), by frame number.
std::vector<uint64_t> HashesToTheEnd(video::Manager& manager, video::Clip* clip) {
  // Indexed by frame number, not by the order of arrival. Frames that were never shown keep a hash
  // of zero, so a pass that starts in the middle ends up the same length as a full one.
  std::vector<uint64_t> hashes;
  while (clip->WaitForQueuedFrame(5000) == video::Clip::Wait::kQueued) {
    // Moves the clock only about as far as the front frame, and never backwards. A larger step
    // could make several frames due at once, and the clip would then show only the last of them.
    manager.Update(std::max(clip->GetTimeToFirstQueuedFrame() - clip->GetTimePosition() - 1e-3f, 0.0f));
    video::Frame* f = clip->GetNextFrame();
    if (!f) break;
    hashes.resize(static_cast<size_t>(f->GetFrameNumber()) + 1);
    uint64_t hash = 0xCBF29CE484222325ull;
    const uint32_t* texels = f->GetBuffer();
    for (int32_t y = 0; y < clip->GetHeight(); ++y)
      for (int32_t x = 0; x < clip->GetWidth(); ++x) hash = (hash ^ texels[y * clip->GetStride() + x]) * 0x100000001B3ull;
    // The resize above made this frame's slot the last one, so back() is the entry for its number.
    hashes.back() = hash;
    clip->PopFrame();
  }
  return hashes;
}

// The decoder is kept across a restart or a seek, still holding the pictures
// of where it was: what it shows after one must be the very texels of the
// first pass, frame for frame.
TEST(VideoPlayerTest, RestartsAndSeeksShowTheTexelsOfTheFirstPass) {
  for (const int32_t keyFrames : {64, 8}) {
    SCOPED_TRACE(testing::Message() << "key frames every " << keyFrames);
    video::Manager manager(1);
    video::Clip* clip = manager.CreateVideoClip(StripeClip(keyFrames), video::kOutputBGRX, 0, true);
    ASSERT_NE(clip, nullptr);
    const std::vector<uint64_t> first = HashesToTheEnd(manager, clip);
    ASSERT_EQ(first.size(), 30u);
    clip->Restart();
    EXPECT_EQ(HashesToTheEnd(manager, clip), first);
    // Into the middle of a group of frames, from the end and from further on.
    for (const float seconds : {1.1f, 0.3f}) {
      // Neither time falls on a key frame: 1.1 lies in frame 16 and 0.3 in frame 4. With a single
      // key frame in the clip, both have to be reached by decoding from the very start.
      clip->Seek(seconds);
      const std::vector<uint64_t> after = HashesToTheEnd(manager, clip);
      // The small addition keeps a product that lands just under a whole number from being rounded
      // down to the frame before.
      const size_t from = static_cast<size_t>(std::floor(seconds * 15.0f + 1e-4f));
      ASSERT_EQ(after.size(), first.size()) << seconds;
      // Entries before the starting frame hold no picture in this pass and are left out of the
      // comparison.
      for (size_t n = from; n < first.size(); ++n) EXPECT_EQ(after[n], first[n]) << seconds << " frame " << n;
    }
    manager.DestroyVideoClip(clip);
  }
}

TEST(VideoPlayerTest, PausedClockHoldsAndLateFramesAreSkipped) {
  video::Manager manager(1);
  video::Clip* clip = manager.CreateVideoClip(StripeClip(64), video::kOutputBGRX, 0, true);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(NextNumber(clip), 0);
  clip->GetTimer()->Pause();
  manager.Update(1.0f);
  EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
  clip->GetTimer()->Play();
  // Three frames fall due at once: the last of them is shown.
  EXPECT_TRUE(Eventually([&] { return clip->GetTimeToFirstQueuedFrame() > 0.0f; }));
  // The wait above only proves that one frame is queued. The pause gives the worker time to queue
  // the frames after it too, so that frame 3 is there when the clock jumps.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  manager.Update(3 * kFrame);
  EXPECT_EQ(NextNumber(clip), 3);
}

TEST(VideoPlayerTest, StrideIsThePowerOfTwoAtOrAboveTheWidthWhenAsked) {
  const std::string path = WriteClip("wide.ogv", videowrite::EncodeClip(videowrite::StripeClip(100, 20, 0.2f, 15, false)));
  video::Manager manager(1);
  for (const bool powerOfTwo : {true, false}) {
    video::Clip* clip = manager.CreateVideoClip(path, video::kOutputBGRX, 0, powerOfTwo);
    ASSERT_NE(clip, nullptr);
    // For a width of 100 the next power of two is 128; otherwise the rows are packed at the width
    // itself. Reading the number afterwards shows that the pixels really lie at that stride.
    EXPECT_EQ(clip->GetStride(), powerOfTwo ? 128 : 100);
    EXPECT_EQ(NextNumber(clip), 0);
    manager.DestroyVideoClip(clip);
  }
  EXPECT_EQ(manager.CreateVideoClip(path, 1, 0, true), nullptr) << "only BGRX frames are offered";
}

// Ignores the sound itself and only adds up how many samples arrive. The total lives in the
// factory, so it stays readable after the clip and its interface are gone, provided the factory
// outlives them.
class RecordingAudio : public video::AudioInterface {
 public:
  RecordingAudio(video::Clip* clip, int32_t channels, int32_t frequency, std::atomic<int64_t>* samples)
      : AudioInterface(clip, channels, frequency), m_Samples(samples) {}
  void InsertData(float**, int32_t samples) override { *m_Samples += samples; }
  std::atomic<int64_t>* m_Samples;
};

class RecordingFactory : public video::AudioInterfaceFactory {
 public:
  video::AudioInterface* CreateInterface(video::Clip* clip, int32_t channels, int32_t frequency) override {
    // The call arrives on a worker thread while the test thread reads the same fields, so both
    // sides take the lock. The sample count is atomic instead because InsertData adds to it
    // without locking.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Channels = channels;
    m_Frequency = frequency;
    m_Thread = std::this_thread::get_id();
    ++m_Made;
    return new RecordingAudio(clip, channels, frequency, &m_Samples);
  }
  std::mutex m_Lock;
  int32_t m_Channels = 0, m_Frequency = 0, m_Made = 0;
  std::thread::id m_Thread;
  std::atomic<int64_t> m_Samples{0};
};

TEST(VideoPlayerTest, DecodedSoundReachesTheInterfaceOnTheWorkers) {
  const std::string path = WriteClip("tone.ogv", videowrite::EncodeClip(videowrite::StripeClip(64, 36, 1.0f, 15, true)));
  // Declared before the manager so that it is destroyed after it: the manager holds a pointer to
  // the factory, and its interfaces write to the factory's counter.
  RecordingFactory factory;
  video::Manager manager(1);
  manager.SetAudioInterfaceFactory(&factory);
  video::Clip* clip = manager.CreateVideoClip(path, video::kOutputBGRX, 0, true);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->HasSound());
  for (int32_t n = 0; n < 15; ++n) {
    ASSERT_EQ(NextNumber(clip), n);
    manager.Update(kFrame);
  }
  ASSERT_TRUE(Eventually([&] { return clip->IsDone(); }));
  std::lock_guard<std::mutex> guard(factory.m_Lock);
  EXPECT_EQ(factory.m_Made, 1);
  EXPECT_EQ(factory.m_Channels, 2);
  EXPECT_EQ(factory.m_Frequency, 44100);
  EXPECT_NE(factory.m_Thread, std::this_thread::get_id());
  // One second at 44100 a second. With two channels the count still comes to 44100 and not 88200,
  // so a sample here means one moment across all channels.
  EXPECT_NEAR(static_cast<double>(factory.m_Samples.load()), 44100.0, 1024.0);
  manager.DestroyVideoClip(clip);
}

TEST(VideoPlayerTest, DamagedClipsFailOrEndCleanly) {
  std::vector<uint8_t> good = videowrite::EncodeClip(videowrite::StripeClip(64, 36, 1.0f, 15, true));
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* m_Name;
    std::function<std::vector<uint8_t>()> m_Make;
    int32_t m_Opens;  // 0 never, 1 always, 2 when the damage spared the headers
  };
  const auto truncated = [&](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + keep); };
  // Leaves the first 300 bytes alone and then flips one bit in every so many. Both steps used
  // leave a remainder of 1 when divided by 8, so the flipped bit moves up one place each time:
  // byte 300 loses bit 4, byte 397 bit 5.
  const auto flipped = [&](size_t every) {
    std::vector<uint8_t> bytes = good;
    for (size_t i = 300; i < bytes.size(); i += every) bytes[i] ^= static_cast<uint8_t>(1u << (i % 8));
    return bytes;
  };
  const Case cases[] = {
      {"not ogg", [] { return std::vector<uint8_t>(4000, 0x5A); }, 0},
      {"empty", [] { return std::vector<uint8_t>(); }, 0},
      {"cut in the headers", [&] { return truncated(120); }, 0},
      // A clip whose picture stream does not end is refused whole: played, it would stop short.
      {"cut in half", [&] { return truncated(good.size() / 2); }, 0},
      {"cut one byte short", [&] { return truncated(good.size() - 1); }, 1},  // the sound's last page
      {"a flipped bit every 97 bytes", [&] { return flipped(97); }, 2},
      {"a flipped bit every 1001 bytes", [&] { return flipped(1001); }, 2},
  };
  RecordingFactory factory;
  video::Manager manager(2);
  manager.SetAudioInterfaceFactory(&factory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    video::Clip* clip = manager.CreateVideoClip(WriteClip("damaged.ogv", c.m_Make()), video::kOutputBGRX, 0, true);
    if (c.m_Opens == 0) {
      EXPECT_EQ(clip, nullptr);
      continue;
    }
    if (c.m_Opens == 1) {
      EXPECT_NE(clip, nullptr);
    }
    // A clip that opens plays what it can and ends.
    if (!clip) continue;
    // The condition does the playing as well as the asking: each poll drops the frames that are
    // due and moves the clock a quarter of a second. A clip that never ended would show as a
    // failure after two seconds and not as a hang.
    EXPECT_TRUE(Eventually([&] {
      while (clip->GetNextFrame()) clip->PopFrame();
      manager.Update(0.25f);
      return clip->IsDone();
    }));
    // Seeking in a clip that has ended, damage included, has to start it again and let it reach
    // its end a second time.
    clip->Seek(0.5f);
    EXPECT_TRUE(Eventually([&] {
      while (clip->GetNextFrame()) clip->PopFrame();
      manager.Update(0.25f);
      return clip->IsDone();
    }));
    manager.DestroyVideoClip(clip);
  }
  EXPECT_EQ(manager.CreateVideoClip("/nonexistent/clip.ogv", video::kOutputBGRX, 0, true), nullptr);
}

TEST(VideoPlayerTest, WorkerThreadsGrowAndShrinkWhileClipsPlay) {
  video::Manager manager(1);
  EXPECT_EQ(video::Manager::Instance(), &manager);
  video::Clip* a = manager.CreateVideoClip(StripeClip(8), video::kOutputBGRX, 0, true);
  video::Clip* b = manager.CreateVideoClip(StripeClip(8), video::kOutputBGRX, 0, true);
  ASSERT_TRUE(a && b);
  // Starts from one worker and goes up to three, down to one and up to two, with both clips open
  // throughout, so frames have to keep coming after threads are added and after they are taken
  // away.
  for (const int32_t count : {3, 1, 2}) {
    manager.SetNumWorkerThreads(count);
    EXPECT_EQ(manager.GetNumWorkerThreads(), count);
    const int32_t na = NextNumber(a), nb = NextNumber(b);
    EXPECT_EQ(na, nb);
    // Two clips that both stopped delivering would each give -1 and still compare equal, so the
    // number itself is checked too.
    EXPECT_GE(na, 0);
    manager.Update(kFrame);
  }
}

}  // namespace
