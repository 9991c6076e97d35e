// Every picture of every clip the build encodes for the game, decoded by our
// player, hashed texel by texel: the decoding and colour conversion may get
// faster, but the pictures they make must stay exactly these.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/platform/video/video_player.h"

namespace {

// FNV-1a over the picture's texels (its columns only, not the row padding),
// in memory order.
uint64_t HashPicture(const uint32_t* texels, int32_t stride, int32_t width, int32_t height, uint64_t hash) {
  for (int32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(texels + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (size_t i = 0; i < static_cast<size_t>(width) * 4; ++i) hash = (hash ^ row[i]) * 0x100000001B3ull;
  }
  return hash;
}

struct Decoded {
  int32_t m_Frames = 0;
  uint64_t m_Hash = 0xCBF29CE484222325ull;
};

// Each picture in turn: the clock is moved just short of the end of the frame
// at the head of the queue, so that frame falls due and none is passed over.
Decoded DecodeAll(video::Manager& manager, const std::string& path) {
  Decoded out;
  video::Clip* clip = manager.CreateVideoClip(path, video::kOutputBGRX, 0, true);
  EXPECT_NE(clip, nullptr) << path;
  if (!clip) return out;
  while (clip->WaitForQueuedFrame(5000) == video::Clip::Wait::kQueued) {
    manager.Update(std::max(clip->GetTimeToFirstQueuedFrame() - clip->GetTimePosition() - 1e-3f, 0.0f));
    video::Frame* f = clip->GetNextFrame();
    if (!f) break;
    EXPECT_EQ(f->GetFrameNumber(), out.m_Frames) << path;
    out.m_Hash = HashPicture(f->GetBuffer(), clip->GetStride(), clip->GetWidth(), clip->GetHeight(), out.m_Hash);
    ++out.m_Frames;
    clip->PopFrame();
  }
  manager.DestroyVideoClip(clip);
  return out;
}

TEST(ClipFramesContentTest, EveryPictureOfTheGamesClipsKeepsItsTexels) {
  struct Case {
    const char* m_Name;
    int32_t m_Frames;
    uint64_t m_Hash;
  };
  const Case cases[] = {
      {"test_stripes.ogv", 30, 0xA5253DD0895CC3B5ull},
      {"test_alpha.oga", 15, 0xA8EF3730AA0B0ECAull},
      {"win_confetti.oga", 15, 0xF7A829747E70795Full},
      {"score_star.oga", 15, 0xDD4DBC4AAE9D20DDull},
      {"spell_charge.oga", 15, 0xC2BDDDB29AF8E510ull},
      {"spell_full.oga", 15, 0xCDE50579B7C2DF85ull},
      {"goal_done.oga", 15, 0x5C1AA3C54EA2AB07ull},
      {"fx_ember.oga", 15, 0xA1BBB3A973954882ull},
      {"fx_lightning_down.oga", 15, 0xC5B37CEC8170722Full},
      {"fx_lightning_up.oga", 15, 0xEC4212D3436A62A9ull},
      {"menu_vix.oga", 30, 0x59DC20102AF6A4ADull},
      {"menu_jorr.oga", 30, 0xEC7D9A9D8C652B0Cull},
  };
  video::Manager manager(1);
  for (const Case& c : cases) {
    const Decoded d = DecodeAll(manager, std::string(KL3_BINARY_DIR) + "/demos/bms/video/" + c.m_Name);
    EXPECT_EQ(d.m_Frames, c.m_Frames) << c.m_Name;
    EXPECT_EQ(d.m_Hash, c.m_Hash) << c.m_Name;
  }
}

}  // namespace
