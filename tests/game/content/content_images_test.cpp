// The images the build draws for the game's content, read back from the
// packed archive the game mounts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

// One picture of the mounted archive, decoded.
void Decode(const std::string& name, gpu::DecodedImage* out) {
  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile(name, file)) << name;
  ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, name, out)) << name;
}

TEST(SampleImages, DecodeFromThePackedArchive) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  const struct {
    const char* m_Name;
    uint32_t m_Width, m_Height, m_Format;
    int32_t m_Kind;
  } images[] = {
      {"images/gradient.png", 300, 200, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/shapes.png", 128, 128, gpu::eImageFormat::A8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/tiles.png", 256, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/quadrants.png", 64, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/backdrop.jpg", 256, 128, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Jpg},
      {"ui_img/blue.png", 64, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.m_Name);
    util::MemoryReader file;
    ASSERT_TRUE(v.GetFile(image.m_Name, file));
    gpu::DecodedImage decoded;
    ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, image.m_Name, &decoded));
    EXPECT_EQ(decoded.m_Width, image.m_Width);
    EXPECT_EQ(decoded.m_Height, image.m_Height);
    EXPECT_EQ(decoded.m_Format, image.m_Format);
    EXPECT_EQ(decoded.m_FileFormat, image.m_Kind);
    if (decoded.m_Format == gpu::eImageFormat::A8R8G8B8) {
      EXPECT_EQ(decoded.m_Levels[0].Texels()[127] >> 24, 0u) << "a clear corner";
      EXPECT_EQ(decoded.m_Levels[0].Texels()[36 * 128 + 36], 0xFFE63333u) << "the disc's centre";
    }
  }
  v.UnmountAll();
}

// The result popups' hero fills the top 320 of its 512 rows, which the
// layouts show, feet on that edge, at least as many texels as the popup's box
// has pixels at 1920 x 1080; nothing is drawn below.
TEST(SampleImages, TheResultHeroStandsInTheShownPartOfItsPicture) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  constexpr uint32_t kShown = 320;
  for (const char* hero : {"jorr", "vix"}) {
    for (const char* pose : {"", "_1star", "_2star", "_3star"}) {
      const std::string name = std::string("ui_img/result/") + hero + pose + ".png";
      SCOPED_TRACE(name);
      util::MemoryReader file;
      ASSERT_TRUE(v.GetFile(name, file));
      gpu::DecodedImage picture;
      ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, name, &picture));
      ASSERT_EQ(picture.m_Width, 256u);
      ASSERT_EQ(picture.m_Height, 512u);
      const uint32_t* texels = picture.m_Levels[0].Texels();
      uint32_t lowest = 0, below = 0;
      for (uint32_t y = 0; y < picture.m_Height; ++y)
        for (uint32_t x = 0; x < picture.m_Width; ++x)
          if (texels[y * picture.m_Width + x] >> 24 > 0x80u) {
            lowest = std::max(lowest, y);
            if (y >= kShown) ++below;
          }
      EXPECT_EQ(below, 0u);
      EXPECT_GE(lowest, kShown - 16) << "the feet stand on the shown part's bottom";
    }
  }
  v.UnmountAll();
}

// The light scene's pictures: the darkness is black all over; the lights are
// white, bright in the middle and clear at the rim, the star reaching further
// along its axes than across its diagonals.
TEST(SampleImages, TheLightPicturesAndTheDarkness) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  auto decode = [&v](const char* name, gpu::DecodedImage* out) {
    util::MemoryReader file;
    ASSERT_TRUE(v.GetFile(name, file)) << name;
    ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, name, out)) << name;
    EXPECT_EQ(out->m_Width, 64u) << name;
    EXPECT_EQ(out->m_Height, 64u) << name;
  };
  gpu::DecodedImage dark, disc, star;
  decode("ui_img/black_bg.png", &dark);
  decode("effects/light_disc.png", &disc);
  decode("effects/light_star.png", &star);
  if (HasFatalFailure()) return;
  for (uint32_t i = 0; i < 64 * 64; ++i) ASSERT_EQ(dark.m_Levels[0].Texels()[i] & 0xFFFFFFu, 0u) << i;
  auto alpha = [](const gpu::DecodedImage& image, int32_t x, int32_t y) {
    return image.m_Levels[0].Texels()[y * 64 + x] >> 24;
  };
  for (const gpu::DecodedImage* light : {&disc, &star}) {
    EXPECT_EQ(light->m_Format, gpu::eImageFormat::A8R8G8B8);
    EXPECT_GT(alpha(*light, 32, 32), 240u);
    EXPECT_EQ(light->m_Levels[0].Texels()[32 * 64 + 32] & 0xFFFFFFu, 0xFFFFFFu) << "white, the light tints it";
    EXPECT_EQ(alpha(*light, 0, 0), 0u);
    EXPECT_EQ(alpha(*light, 63, 63), 0u);
  }
  EXPECT_EQ(alpha(disc, 16, 31), alpha(disc, 31, 16)) << "round";
  EXPECT_GT(alpha(disc, 16, 31), 100u);
  EXPECT_GT(alpha(star, 31, 5), 2 * alpha(star, 15, 15)) << "a point of the star outshines its diagonal";
  v.UnmountAll();
}

// The board's lantern and torch light: four cells of the design screen across
// (a cell is 64 texels), still above half its strength one cell out from the
// middle, so the neighbours of a lantern are lit, and clear at the rim.
TEST(SampleImages, TheBoardsLightReachesTheNeighbouringCells) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  gpu::DecodedImage light;
  ASSERT_TRUE(gametest::ArchiveImage("effects/light_falloff0.png", &light));
  ASSERT_EQ(light.m_Width, 256u);
  ASSERT_EQ(light.m_Height, 256u);
  const auto alpha = [&light](uint32_t x, uint32_t y) { return light.m_Levels[0].Texels()[y * 256 + x] >> 24; };
  EXPECT_GT(alpha(128, 128), 250u);
  EXPECT_GT(alpha(128 + 64, 128), 128u) << "one cell to the right";
  EXPECT_GT(alpha(128, 128 - 64), 128u) << "one cell up";
  EXPECT_EQ(alpha(0, 0), 0u);
  EXPECT_EQ(alpha(255, 128), 0u);
  v.UnmountAll();
}

// The score digits' zero, in the score font's sheet and the flying numbers'
// strip, is an oval: the corners of its cell stay clear where a box (the look
// of a missing glyph) would fill them, its sides are drawn, its middle clear.
TEST(SampleImages, TheScoreDigitsZeroIsAnOvalNotABox) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  const struct {
    const char* name;
    uint32_t left, top, right, bottom;  // the zero's drawn box
  } sheets[] = {{"fonts/digits.png", 0, 0, 10, 14}, {"effects/score_digits.png", 6, 4, 58, 60}};
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    gpu::DecodedImage image;
    ASSERT_TRUE(gametest::ArchiveImage(sheet.name, &image));
    const auto alpha = [&image](uint32_t x, uint32_t y) { return image.m_Levels[0].Texels()[y * image.m_Width + x] >> 24; };
    const uint32_t midX = (sheet.left + sheet.right) / 2, midY = (sheet.top + sheet.bottom) / 2;
    for (const auto& [x, y] : {std::pair{sheet.left + 1, sheet.top + 1}, std::pair{sheet.right - 2, sheet.top + 1},
                               std::pair{sheet.left + 1, sheet.bottom - 2}, std::pair{sheet.right - 2, sheet.bottom - 2}}) {
      EXPECT_LT(alpha(x, y), 64u) << "corner " << x << ", " << y;
    }
    EXPECT_GT(alpha(sheet.left, midY), 128u) << "left side";
    EXPECT_GT(alpha(sheet.right - 1, midY), 128u) << "right side";
    EXPECT_GT(alpha(midX, sheet.top), 128u) << "top";
    EXPECT_EQ(alpha(midX, midY), 0u) << "middle";
  }
  v.UnmountAll();
}

// The minimap's floor square is drawn with a darker rim, so that a board
// all of floor shows as a grid of its cells, not as an empty box, and its
// middle stands out from the frame's middle the map lies on.
TEST(SampleImages, TheMinimapsFloorShowsItsCells) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  const auto difference = [](uint32_t a, uint32_t b) {
    int sum = 0;
    for (const int shift : {0, 8, 16})
      sum += std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
    return sum;
  };
  const uint32_t middle = gametest::ArchiveTexel("ui_img/minimap/map_inside.png", 8, 8);
  const uint32_t rim = gametest::ArchiveTexel("ui_img/minimap/map_inside.png", 0, 8);
  const uint32_t frame = gametest::ArchiveTexel("ui_img/skin_frame.png", 16, 16);
  EXPECT_GT(difference(middle, rim), 120) << std::hex << middle << " and its rim " << rim;
  EXPECT_GT(difference(middle, frame), 150) << std::hex << middle << " on the frame's " << frame;
  v.UnmountAll();
}

// The language screen's flags: each read at points where its own colours
// stand (not a stripe of three bands), and drawn with soft edges, so a
// texel on the Japanese disc's rim lies between the red and the white.
TEST(SampleImages, TheLanguageFlagsShowTheirOwnPatternsWithSoftEdges) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  const struct {
    const char* language;
    double x, y;  // parts of the width and the height
    uint32_t rgb;
  } cases[] = {
      {"japanese", 0.5, 0.5, 0xBC002D},  {"japanese", 0.5, 0.12, 0xFFFFFF},  {"japanese", 0.2, 0.5, 0xFFFFFF},
      {"english", 0.5, 0.5, 0xC8102E},   {"english", 0.1, 0.5, 0xC8102E},    {"english", 0.25, 0.12, 0x012169},
      {"german", 0.5, 0.15, 0x000000},   {"german", 0.5, 0.5, 0xDD0000},     {"german", 0.5, 0.85, 0xFFCE00},
      {"french", 0.15, 0.5, 0x0055A4},   {"french", 0.5, 0.5, 0xFFFFFF},     {"french", 0.85, 0.5, 0xEF4135},
      {"korean", 0.5, 0.3, 0xCD2E3A},    {"korean", 0.5, 0.7, 0x0047A0},     {"korean", 0.5, 0.1, 0xFFFFFF},
      {"vietnamese", 0.5, 0.52, 0xFFFF00}, {"vietnamese", 0.15, 0.2, 0xDA251D},
      {"brazilian_portuguese", 0.5, 0.2, 0xFFDF00}, {"brazilian_portuguese", 0.1, 0.15, 0x009C3B},
      {"bisaya", 0.05, 0.5, 0xFFFFFF},   {"bisaya", 0.8, 0.2, 0x0038A8},     {"bisaya", 0.8, 0.8, 0xCE1126},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    gpu::DecodedImage flag;
    ASSERT_NO_FATAL_FAILURE(Decode(std::string("settings/lang_") + c.language + ".png", &flag));
    const uint32_t x = static_cast<uint32_t>(c.x * flag.m_Width), y = static_cast<uint32_t>(c.y * flag.m_Height);
    const uint32_t texel = flag.m_Levels[0].Texels()[y * flag.m_Width + x];
    for (int shift : {16, 8, 0}) {
      const int got = static_cast<int>((texel >> shift) & 0xFF), want = static_cast<int>((c.rgb >> shift) & 0xFF);
      EXPECT_NEAR(got, want, 2) << std::hex << texel;
    }
  }
  gpu::DecodedImage japanese;
  ASSERT_NO_FATAL_FAILURE(Decode("settings/lang_japanese.png", &japanese));
  const uint32_t w = japanese.m_Width, h = japanese.m_Height;
  // Along the middle row, from the centre outward: red, some texels between, white.
  int between = 0;
  for (uint32_t x = w / 2; x < w * 3 / 4; ++x) {
    const uint32_t green = (japanese.m_Levels[0].Texels()[(h / 2) * w + x] >> 8) & 0xFF;
    if (green > 8 && green < 248) ++between;
  }
  EXPECT_GE(between, 1) << "a soft rim";
  EXPECT_LE(between, 2) << "a sharp picture";
  v.UnmountAll();
}

// Where the meadow meets the ash on the world map there is no straight edge:
// the ash tile beside the meadow starts in the meadow's own rim colour, so
// the two meet without a seam, and turns to ash along a shore that wanders
// and fades, never in one step.
TEST(SampleImages, TheAshTileBesideTheMeadowTakesUpItsColourAndTurnsToAshAlongAnUnevenShore) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  gpu::DecodedImage meadow, shore;
  ASSERT_NO_FATAL_FAILURE(Decode("map/tile_meadow.png", &meadow));
  ASSERT_NO_FATAL_FAILURE(Decode("map/tile_shore_3_0.png", &shore));
  ASSERT_EQ(meadow.m_Width, 256u);
  ASSERT_EQ(shore.m_Width, 256u);
  const auto green = [](const gpu::DecodedImage& image, uint32_t x, uint32_t y) {
    return static_cast<int>((image.m_Levels[0].Texels()[y * 256 + x] >> 8) & 0xFF);
  };
  int lowest = 256, highest = -1;
  for (uint32_t y = 0; y < 256; ++y) {
    EXPECT_NEAR(green(shore, 0, y), green(meadow, 255, y), 3) << "row " << y << ": the meadow's rim runs on";
    // Where the row has turned half way from its green rim to its ash end.
    const int from = green(shore, 0, y), to = green(shore, 255, y);
    EXPECT_GT(from - to, 20) << "row " << y;
    int half = -1;
    for (uint32_t x = 1; x < 256; ++x) {
      EXPECT_LE(std::abs(green(shore, x, y) - green(shore, x - 1, y)), 6) << "row " << y << " at " << x;
      if (half < 0 && green(shore, x, y) * 2 <= from + to) half = static_cast<int>(x);
    }
    ASSERT_GE(half, 0) << "row " << y;
    lowest = std::min(lowest, half);
    highest = std::max(highest, half);
  }
  EXPECT_GE(highest - lowest, 16) << "the shore wanders";
  v.UnmountAll();
}

// The pointing arrows (the markers, the tutorial's, the head of the hero's
// path): a shaft narrower than the head, the tip at the middle
// of the edge they point to, soft edges (texels between clear and opaque), a
// dark outline round a lighter fill, and the fill lit from the top left.
TEST(SampleImages, TheArrowsAreOutlinedShadedSmoothShaftsAndHeads) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  const struct {
    const char* name;
    bool down;
  } cases[] = {
      {"ui_img/btn_exit_marker_arrow.png", false},
      {"ui_img/btn_player_marker_arrow.png", false},
      {"ui_img/tutorial_arrow.png", true},
      {"walkers/arrow_right.png", false},
      {"walkers/arrow_down.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gpu::DecodedImage arrow;
    ASSERT_NO_FATAL_FAILURE(Decode(c.name, &arrow));
    const uint32_t w = arrow.m_Width, h = arrow.m_Height;
    const uint32_t* texels = arrow.m_Levels[0].Texels();
    // Parts along the pointing and across it; a down arrow's along is its height.
    const auto at = [&](double along, double across) {
      const uint32_t x = static_cast<uint32_t>((c.down ? across : along) * w);
      const uint32_t y = static_cast<uint32_t>((c.down ? along : across) * h);
      return texels[std::min(y, h - 1) * w + std::min(x, w - 1)];
    };
    const auto alpha = [](uint32_t t) { return static_cast<int>(t >> 24); };
    const auto light = [](uint32_t t) {
      return static_cast<int>(((t >> 16) & 0xFF) + ((t >> 8) & 0xFF) + (t & 0xFF));
    };
    const auto breadth = [&](double along) {
      int opaque = 0;
      for (int i = 0; i < 100; ++i) opaque += alpha(at(along, (i + 0.5) / 100.0)) > 128 ? 1 : 0;
      return opaque;
    };
    EXPECT_GT(alpha(at(0.9, 0.5)), 200) << "the tip";
    EXPECT_LT(alpha(at(0.9, 0.15)), 10) << "beside the tip";
    EXPECT_LT(breadth(0.25) * 2, breadth(0.55)) << "a shaft under a wider head";
    int between = 0;
    for (uint32_t i = 0; i < w * h; ++i) between += alpha(texels[i]) > 24 && alpha(texels[i]) < 232 ? 1 : 0;
    EXPECT_GE(between, static_cast<int>(w + h) / 2) << "soft edges all round";
    const uint32_t shaftRim = at(0.3, 0.5 - 0.15 + 0.015);
    EXPECT_GT(alpha(shaftRim), 128) << "the shaft's rim is drawn";
    EXPECT_LT(light(shaftRim) * 2, light(at(0.3, 0.5))) << "a dark outline on the shaft";
    EXPECT_GT(light(at(0.62, 0.35)), light(at(0.62, 0.65)) + 40) << "lit from the top left";
  }
  // The hero's path: a straight piece meets itself and the arrow in the next
  // cell texel for texel, so the trail has no seams.
  gpu::DecodedImage band, head;
  ASSERT_NO_FATAL_FAILURE(Decode("walkers/path_vertical.png", &band));
  ASSERT_NO_FATAL_FAILURE(Decode("walkers/arrow_right.png", &head));
  ASSERT_EQ(band.m_Width, head.m_Width);
  ASSERT_EQ(band.m_Height, head.m_Height);
  const uint32_t w = band.m_Width;
  for (uint32_t y = 0; y < band.m_Height; ++y) {
    EXPECT_EQ(band.m_Levels[0].Texels()[y * w], band.m_Levels[0].Texels()[y * w + w - 1]) << y;
    EXPECT_EQ(band.m_Levels[0].Texels()[y * w + w - 1], head.m_Levels[0].Texels()[y * w]) << y;
  }
  v.UnmountAll();
}

// The spark streams' ribbon: opaque along its middle at the head (the top),
// clear at both sides and at the tail, falling off smoothly between.
TEST(SampleImages, TheSparkRibbonFadesToItsSidesAndItsTail) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  gpu::DecodedImage ribbon;
  ASSERT_NO_FATAL_FAILURE(Decode("effects/spark_ribbon.png", &ribbon));
  const uint32_t w = ribbon.m_Width, h = ribbon.m_Height;
  ASSERT_GE(w, 16u);
  ASSERT_GE(h, 16u);
  const auto alpha = [&](uint32_t x, uint32_t y) { return static_cast<int>(ribbon.m_Levels[0].Texels()[y * w + x] >> 24); };
  EXPECT_GT(alpha(w / 2, 0), 230) << "the head's core";
  for (uint32_t y : {0u, h / 2}) {
    SCOPED_TRACE("row " + std::to_string(y));
    EXPECT_LT(alpha(0, y), 16);
    EXPECT_LT(alpha(w - 1, y), 16);
    for (uint32_t x = w / 2; x + 1 < w; ++x) EXPECT_GE(alpha(x, y), alpha(x + 1, y)) << "falling to the right at " << x;
    for (uint32_t x = 1; x < w / 2; ++x) EXPECT_LE(alpha(x - 1, y), alpha(x, y)) << "rising to the middle at " << x;
  }
  for (uint32_t y = 0; y + 1 < h; ++y) EXPECT_GE(alpha(w / 2, y), alpha(w / 2, y + 1)) << "falling toward the tail at " << y;
  EXPECT_LT(alpha(w / 2, h - 1), 16) << "the tail's end";
  const int half = alpha(w / 2, h / 2), quarter = alpha(w / 4, 0);
  EXPECT_GT(half, 40) << "a fade, not a cut";
  EXPECT_LT(half, 200);
  EXPECT_GT(quarter, 40);
  EXPECT_LT(quarter, 230);
  v.UnmountAll();
}

}  // namespace
