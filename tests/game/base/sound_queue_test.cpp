// The tiles' queued sounds on the null audio output with the sample sound
// bank: a burst of one tile event waits once, queued sounds are heard one
// after another and never on top of each other, and a sample that cannot
// start gives the next one its turn on the following tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demos/bms/base/sound_queue.h"
#include "demos/bms/board/tiles.h"
#include "engine/audio/bass_audio.h"
#include "engine/platform/sound/mixer.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/content/content_archive.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SoundQueueTest : public tiletest::TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    util::Logger::Instance().m_QueueUntilOpen = false;
    sound::Mixer::Instance().UseOutput("null");
    Device().Init("sounds/soundbank.lua", false);
    ASSERT_TRUE(Device().m_Ready);
  }
  void TearDown() override {
    Device().FreeDevice();
    board.reset();
    gametest::DropArchivePanels();
    vfs::VFS::Instance().UnmountAll();
    TilesTest::TearDown();
  }
  static audio::BassAudio& Device() { return audio::BassAudio::Instance(); }

  // One frame: the output mixes the frame's sound, then the queue steps.
  // Returns how many of the queue's channels were playing after the step.
  static int32_t Frame(KL3SoundQueue& queue, std::vector<int32_t>& started) {
    sound::Mixer::Instance().Render(static_cast<uint32_t>(kFrame * sound::kMixRate));
    std::vector<uint32_t> before;
    for (int32_t id = 0; id < eTileSound::Count; ++id) before.push_back(queue.GetChannel(id));
    queue.Tick(kFrame);
    int32_t playing = 0;
    for (int32_t id = 0; id < eTileSound::Count; ++id) {
      const uint32_t channel = queue.GetChannel(id);
      if (channel != 0u && before[static_cast<size_t>(id)] == 0u) started.push_back(id);
      playing += channel != 0u && Device().IsChannelPlaying(channel) ? 1 : 0;
    }
    return playing;
  }
};

TEST_F(SoundQueueTest, FiveTileEventsOfOneIdInOneFrameWaitOnceAndPlayOnce) {
  MakeBoard(5, 1);
  for (int32_t x = 0; x < 5; ++x) Tile(x, 0).SetWeb(true);
  KL3SoundQueue& queue = board->m_Tiles.m_Sounds;
  for (int32_t x = 0; x < 5; ++x) Tile(x, 0).SetWeb(false);
  EXPECT_EQ(queue.GetWaitingCount(), 1u);
  EXPECT_TRUE(queue.IsWaiting(eTileSound::WebRemoved));

  std::vector<int32_t> started;
  for (int i = 0; i < 60; ++i) Frame(queue, started);
  EXPECT_EQ(started, std::vector<int32_t>{eTileSound::WebRemoved});
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
  EXPECT_EQ(queue.GetCurrent(), 0) << "heard to its end";
}

TEST_F(SoundQueueTest, QueuedSoundsPlayOneAfterAnotherNeverOverlapping) {
  KL3SoundQueue queue;
  queue.Resize(eTileSound::Count);
  const char* names[] = {"", "remove_block_01", "remove_block_02", "remove_block_03", "grow_block_03"};
  for (int32_t id = 1; id < eTileSound::Count; ++id) queue.SetName(id, names[id]);
  for (int32_t id : {1, 2, 3, 4, 1}) queue.Enqueue(id);
  EXPECT_EQ(queue.PopFront(), 1);
  queue.Enqueue(1);

  std::vector<int32_t> started;
  int32_t most = 0;
  int32_t framesPlaying = 0;
  for (int i = 0; i < 240; ++i) {
    const int32_t playing = Frame(queue, started);
    most = std::max(most, playing);
    framesPlaying += playing;
  }
  EXPECT_EQ(started, (std::vector<int32_t>{2, 3, 4, 1, 1}));
  EXPECT_EQ(most, 1) << "never two at once";
  // Each pair of notes lasts about 0.14 s: about eight frames each.
  EXPECT_GT(framesPlaying, 5 * 6);
  EXPECT_EQ(queue.GetWaitingCount(), 0u);
}

TEST_F(SoundQueueTest, ASampleThatCannotStartIsSkippedOnTheNextTick) {
  KL3SoundQueue queue;
  queue.Resize(3);
  queue.SetName(1, "no_such_sample");
  queue.SetName(2, "remove_block_02");
  queue.Enqueue(1);
  queue.Enqueue(2);
  queue.Enqueue(7);  // outside the table
  queue.Tick(kFrame);
  EXPECT_EQ(queue.GetCurrent(), 0) << "dropped at once";
  EXPECT_EQ(queue.GetChannel(1), 0u);
  queue.Tick(kFrame);
  EXPECT_EQ(queue.GetCurrent(), 2);
  EXPECT_TRUE(Device().IsChannelPlaying(queue.GetChannel(2)));
  for (int i = 0; i < 30; ++i) {
    sound::Mixer::Instance().Render(static_cast<uint32_t>(kFrame * sound::kMixRate));
    queue.Tick(kFrame);
  }
  EXPECT_EQ(queue.GetCurrent(), 0);
  EXPECT_EQ(queue.GetWaitingCount(), 0u) << "the unknown id passed without a sound";
  EXPECT_EQ(queue.PopFront(), 0) << "an empty queue answers no sound";
}

}  // namespace
