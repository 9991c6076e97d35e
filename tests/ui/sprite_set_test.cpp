// The sprite registry: reading sprite-set scripts, frame grids, clips and
// flips, localised images, the animation clock and the reset operations.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/image.h"
#include "engine/render/surface.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;
using ui::eSpriteFlags;
using ui::SpriteInstance;

// Images and sprite-set scripts are written to the test's folder, loaded through the registry with
// AddSet, and the resulting sprites are checked for rectangles, flags, images and log lines. The
// registry is one shared instance, which the base fixture clears before and after each test. Sheet
// registers its sprite under the same name each time, and the first entry of a name wins, so a
// test has to call Clear before using Sheet again and then work with the newly returned pointer.
class SpriteSetTest : public spritetest::SpriteTest {
 protected:
  // A sprite over a 64 x 32 sheet with the given keys.
  SpriteInstance* Sheet(const std::string& keys) {
    Solid("sheet.png", 64, 32);
    Script("one.lua", "{ Name = \"s\", ImageFile = \"sheet.png\", " + keys + " },");
    // Passing false loads the script untracked, so the same file name can be read any number of
    // times.
    EXPECT_TRUE(Set().AddSet("one.lua", false));
    return Set().GetSprite("s");
  }
};

TEST_F(SpriteSetTest, FrameGridsRunAlongTheRowsOrDownTheColumns) {
  // With a 4 x 2 grid, frame 5 along the rows is column 5 % 4 = 1, row 5 / 4 = 1. A negative
  // SpriteC runs down the columns: column 5 / 2 = 2, row 5 % 2 = 1. Frames 13 and -3 both wrap to
  // 5 of 8, and reversed, frame 2 becomes 7 - 2 = 5.
  struct Case {
    std::string keys;
    int32_t frame;
    int32_t column, row;
  } cases[] = {
      {"SpriteC = 8, GridU = 4, GridV = 2", 5, 1, 1},
      {"SpriteC = -8, GridU = 4, GridV = 2", 5, 2, 1},
      {"SpriteC = 8, GridU = 4, GridV = 2", 13, 1, 1},  // modulo the frame count
      {"SpriteC = 8, GridU = 4, GridV = 2", -3, 1, 1},
      {"SpriteC = 8, GridU = 4, GridV = 2, ReverseAnim = true", 2, 1, 1},
      {"SpriteC = 6", 4, 4, 0},  // no grid: one row of six
      {"SpriteC = -4", 3, 0, 3},  // no grid, down the columns: one column
  };
  for (const Case& c : cases) {
    Set().Clear();
    SpriteInstance* s = Sheet(c.keys);
    ASSERT_NE(s, nullptr) << c.keys;
    // No expected corner is negative, so an output that was left unwritten cannot pass.
    Vec2 a(-1, -1), b(-1, -1);
    s->GetFrameRect(c.frame, &a, &b);
    // The cell size is taken from the sprite's own grid, which also covers the cases without grid
    // keys, where the grid is derived from SpriteC.
    const float cw = 1.0f / static_cast<float>(s->m_GridU), ch = 1.0f / static_cast<float>(s->m_GridV);
    EXPECT_FLOAT_EQ(a.x, static_cast<float>(c.column) * cw) << c.keys << " frame " << c.frame;
    EXPECT_FLOAT_EQ(a.y, static_cast<float>(c.row) * ch) << c.keys << " frame " << c.frame;
    EXPECT_FLOAT_EQ(b.x, a.x + cw) << c.keys;
    EXPECT_FLOAT_EQ(b.y, a.y + ch) << c.keys;
  }
  Set().Clear();
  SpriteInstance* s = Sheet("SpriteC = 8, GridU = 4, GridV = 2, FrameTime = 4");
  Vec2 a, b;
  // FrameTime is a rate in frames per second: 1.3 x 4 = 5.2, so frame 5, at column 1 and row 1.
  s->GetFrameRectAt(1.3f, &a, &b);  // frame 5
  EXPECT_FLOAT_EQ(a.x, 0.25f);
  EXPECT_FLOAT_EQ(a.y, 0.5f);
  Vec2 size;
  s->GetFrameSize(&size);
  // A frame is 64 / 4 = 16 by 32 / 2 = 16 texels, given as a fraction of the 1000 x 500 screen the
  // fixture sets.
  EXPECT_FLOAT_EQ(size.x, 16.0f / 1000.0f);
  EXPECT_FLOAT_EQ(size.y, 16.0f / 500.0f);
}

TEST_F(SpriteSetTest, ClipsCutTheRectangleAndReportWhatIsWrongWithThem) {
  // On the 64 x 32 sheet a valid clip moves the edge in: (64 - 16) / 64 = 0.75. A clip over half
  // the size is applied but warned about. One that is negative or reaches the full size is logged
  // and ignored, so the edge stays at 1.
  struct Case {
    std::string keys;
    float right, bottom;
    int32_t level;
    std::string line;  // empty: nothing logged
  } cases[] = {
      {"SpriteC = 1, ClipX = 16, ClipY = 8", 0.75f, 0.75f, util::MSG_ERROR, ""},
      {"SpriteC = 1, ClipX = 40", 24.0f / 64.0f, 1.0f, util::MSG_WARNING,
       "Warning: sheet.png ClipX more than half image width, could have cropped further!"},
      {"SpriteC = 1, ClipY = 20", 1.0f, 12.0f / 32.0f, util::MSG_WARNING,
       "Warning: sheet.png ClipY more than half image height, could have cropped further!"},
      {"SpriteC = 1, ClipX = 64", 1.0f, 1.0f, util::MSG_ERROR,
       "Error: sheet.png ClipX equal to or more than width!"},
      {"SpriteC = 1, ClipY = 99", 1.0f, 1.0f, util::MSG_ERROR,
       "Error: sheet.png ClipY equal to or more than height!"},
      {"SpriteC = 1, ClipX = -5", 1.0f, 1.0f, util::MSG_BADDATA, "Error: sheet.png ClipX is negative!"},
      {"SpriteC = 1, ClipY = -1", 1.0f, 1.0f, util::MSG_BADDATA, "Error: sheet.png ClipY is negative!"},
  };
  for (const Case& c : cases) {
    Set().Clear();
    // One capture per case, made before the sprite is loaded, because the clip messages are logged
    // during loading.
    testutil::LogCapture log;
    SpriteInstance* s = Sheet(c.keys);
    ASSERT_NE(s, nullptr) << c.keys;
    EXPECT_FLOAT_EQ(s->m_Right, c.right) << c.keys;
    EXPECT_FLOAT_EQ(s->m_Bottom, c.bottom) << c.keys;
    if (c.line.empty()) {
      EXPECT_EQ(log.Count(util::MSG_WARNING, "Clip"), 0) << c.keys;
      EXPECT_EQ(log.Count(util::MSG_ERROR, "Clip"), 0) << c.keys;
    } else {
      EXPECT_EQ(log.Count(c.level, c.line), 1) << c.keys;
    }
  }
}

TEST_F(SpriteSetTest, SquareImagesCutOnOneSideOnlyAreNotWarnedAbout) {
  Solid("square.png", 32, 32);
  testutil::LogCapture log;
  // Cutting 20 of 32 texels is more than half, yet a square image cut on one axis gives no
  // warning. The 64 x 32 sheet of the clip test does get one for a single axis.
  ASSERT_NE(Set().CreateSprite("sq", "square.png", 1, 10, false, false, 20, 0, false, -1, false, false, 1, 1, false),
            nullptr);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "could have cropped further"), 0);
  ASSERT_NE(Set().CreateSprite("sq2", "square.png", 1, 10, false, false, 20, 20, false, -1, false, false, 1, 1, false),
            nullptr);
  // The capture still spans both sprites: none from the first and one per axis from the second.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "could have cropped further"), 2);
}

TEST_F(SpriteSetTest, PaddingOfTheTextureCountsAsClipping) {
  Solid("padded.png", 64, 64);
  SpriteInstance* s = Set().CreateSprite("p", "padded.png", 1, 10, false, false, 4, 0, false, -1, false, false, 1,
                                         1, false);
  ASSERT_NE(s, nullptr);
  Surface* surface = s->m_Image->GetSurface();
  surface->m_ImageWidth = 40;  // as if a 40 x 48 picture had been padded
  surface->m_ImageHeight = 48;
  // The sizes were changed behind the sprite's back, so its clips and edges stay stale until
  // Recalc derives them again.
  s->Recalc();
  // Padding and the sprite's own clip add up: (64 - 40) + 4 = 28 across, (64 - 48) + 0 = 16 down.
  // The right edge is then (64 - 28) / 64.
  EXPECT_EQ(s->m_ClipX, 28);
  EXPECT_EQ(s->m_ClipY, 16);
  EXPECT_FLOAT_EQ(s->m_Right, 36.0f / 64.0f);
  EXPECT_FLOAT_EQ(s->m_Bottom, 0.75f);
  // Half a texel is measured on the 64 texel texture, not on the 40 texel picture.
  EXPECT_FLOAT_EQ(s->m_HalfTexelU, 0.5f / 64.0f);
}

TEST_F(SpriteSetTest, FlipsSwapTheEdgesOfSingleFramesAndOfEachAnimationFrame) {
  SpriteInstance* s = Sheet("SpriteC = 1, FlipU = true");
  EXPECT_FLOAT_EQ(s->m_Left, 1.0f);
  EXPECT_FLOAT_EQ(s->m_Right, 0.0f);
  Set().Clear();
  s = Sheet("SpriteC = 1, FlipU = true, FlipV = true, ClipX = 16");
  // The clip is applied before the flip: the right edge moves to (64 - 16) / 64 = 0.75 and then
  // changes places with the left one.
  EXPECT_FLOAT_EQ(s->m_Left, 0.75f);
  EXPECT_FLOAT_EQ(s->m_Right, 0.0f);
  EXPECT_FLOAT_EQ(s->m_Top, 1.0f);
  EXPECT_FLOAT_EQ(s->m_Bottom, 0.0f);
  Set().Clear();
  s = Sheet("SpriteC = 8, GridU = 4, GridV = 2, FlipU = true");
  EXPECT_FLOAT_EQ(s->m_Left, 0.0f) << "an animation keeps its whole rectangle";
  Vec2 a, b;
  s->GetFrameRect(1, &a, &b);
  // Frame 1 covers 0.25 to 0.5 across. The swap is done inside that cell, so the order of the
  // frames does not change.
  EXPECT_FLOAT_EQ(a.x, 0.5f);
  EXPECT_FLOAT_EQ(b.x, 0.25f);
}

TEST_F(SpriteSetTest, TheClockStopsOrLoopsAtTheEndOfTheAnimation) {
  SpriteInstance* s = Sheet("SpriteC = 5, FrameTime = 10");
  // Five frames at ten per second.
  EXPECT_FLOAT_EQ(s->GetDuration(), 0.5f);
  int32_t loops = 0;
  float time = 0.0f;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(s->Advance(&loops, &time, 0.1f, false)) << i;
  // 0.4 + 0.15 passes the end: the time is held at the duration, the loop is counted, and false
  // reports the end.
  EXPECT_FALSE(s->Advance(&loops, &time, 0.15f, false));
  EXPECT_FLOAT_EQ(time, 0.5f);
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(s->Advance(&loops, &time, 0.1f, false));
  // A further step after the end returns true again and parks the time just short of it. 0.4999 x
  // 10 still falls in frame 4, while 0.5 x 10 is 5, which would wrap to frame 0.
  EXPECT_FLOAT_EQ(time, 0.4999f);

  loops = 0;
  time = 0.0f;
  EXPECT_TRUE(s->Advance(&loops, &time, 0.3f, true));
  // Reaching the duration exactly already counts as the end. When looping, false marks the step
  // that wrapped, and the time starts again from 0.
  EXPECT_FALSE(s->Advance(&loops, &time, 0.2f, true));
  EXPECT_EQ(time, 0.0f);
  EXPECT_EQ(loops, 1);

  // Without a rate the frame count is the duration; one frame keeps running.
  Set().Clear();
  s = Sheet("SpriteC = 1, FrameTime = 0");
  time = 0.0f;
  EXPECT_FLOAT_EQ(s->GetDuration(), 1.0f);
  // The step of 2.0 is past the duration of 1.0 and does not loop, yet a single frame never
  // reports an end.
  EXPECT_TRUE(s->Advance(&loops, &time, 2.0f, false));
}

TEST_F(SpriteSetTest, LocalizedImagesComeFromTheLanguageFolderOrFromEnglish) {
  // The two flags differ in size, so the width of the loaded image tells which language folder it
  // came from.
  Solid("english/flag.png", 8, 8, 0xFF0000FFu);
  Solid("german/flag.png", 16, 16, 0xFFFF0000u);
  Solid("english/only.png", 8, 8);
  Script("loc.lua",
         "{ Name = \"flag\", ImageFile = \"ui/Flag.PNG\", SpriteC = 1, Localized = true },\n"
         "{ Name = \"only\", ImageFile = \"only.png\", SpriteC = 1, Localized = true },\n"
         "{ Name = \"nowhere\", ImageFile = \"nowhere.png\", SpriteC = 1, Localized = true },");
  // The language is set before the script is read, because loading picks the folder from it.
  ui::UIManager::Instance().m_CurrentLanguage = "german";
  ASSERT_TRUE(Set().AddSet("loc.lua", true));
  // Names are found regardless of case. The image path is reduced as well: "ui/Flag.PNG" loses its
  // folder and capitals before the language folder is put in front.
  SpriteInstance* flag = Set().GetSprite("FLAG");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetImagePath(), "german/flag.png");
  ASSERT_NE(flag->m_Image, nullptr);
  EXPECT_EQ(flag->m_Image->m_Width, 16u);
  // There is no german/only.png, so the English file is used.
  EXPECT_EQ(Set().GetSprite("only")->GetImagePath(), "english/only.png");
  // Registered although its image is missing: another language may have it.
  SpriteInstance* nowhere = Set().GetSprite("nowhere");
  ASSERT_NE(nowhere, nullptr);
  EXPECT_TRUE(nowhere->Has(eSpriteFlags::Failed));

  ui::UIManager::Instance().m_CurrentLanguage = "english";
  // A change of language does not touch images already loaded. This drops them and clears the
  // failed mark, so the next LoadImage looks in the new folder; the sprite objects themselves
  // stay, and flag remains usable.
  Set().UnloadLocalized();
  EXPECT_EQ(flag->m_Image, nullptr);
  EXPECT_FALSE(nowhere->Has(eSpriteFlags::Failed));
  flag->LoadImage();
  ASSERT_NE(flag->m_Image, nullptr);
  EXPECT_EQ(flag->m_Width, 8);
}

TEST_F(SpriteSetTest, ResetFailedAndReleaseImagesTouchOnlyTheirSprites) {
  Set().m_LoadOnDemand = true;
  Solid("a.png", 8, 8);
  Solid("kept.png", 8, 8);
  Script("set.lua",
         "{ Name = \"a\", ImageFile = \"a.png\", SpriteC = 1 },\n"
         "{ Name = \"late\", ImageFile = \"late.png\", SpriteC = 1 },\n"
         "{ Name = \"kept\", ImageFile = \"kept.png\", SpriteC = 1, Force = true },");
  ASSERT_TRUE(Set().AddSet("set.lua", true));
  // Find only looks a sprite up, whereas GetSprite also loads its image. Using GetSprite here
  // would defeat the check.
  EXPECT_EQ(Set().Find("a")->m_Image, nullptr) << "on demand: nothing loaded yet";
  ASSERT_NE(Set().Find("kept")->m_Image, nullptr) << "Force loads at once";
  EXPECT_TRUE(Set().Find("kept")->m_Image->GetSurface()->m_Keep);
  // The file does not exist yet, so this first request fails and marks the sprite.
  SpriteInstance* late = Set().GetSprite("late");
  ASSERT_NE(late, nullptr);
  EXPECT_TRUE(late->Has(eSpriteFlags::Failed));
  Solid("late.png", 8, 8);
  late->LoadImage();
  // The file is there by now; the failed mark alone blocks the load until ResetFailed clears it.
  EXPECT_EQ(late->m_Image, nullptr) << "a failed image is not tried again";
  Set().ResetFailed();
  EXPECT_FALSE(late->Has(eSpriteFlags::Failed));
  ASSERT_NE(Set().GetSprite("late")->m_Image, nullptr);

  SpriteInstance* a = Set().GetSprite("a");
  ASSERT_NE(a->m_Image, nullptr);
  // A user count above zero protects the sprite from ReleaseImages(false), but not from
  // ReleaseImages(true).
  a->m_Users = 1;
  Set().ReleaseImages(false);
  EXPECT_EQ(a->m_Image->GetSurface()->m_LoadState, res::eLoadState::Ready) << "a sprite in use keeps its data";
  EXPECT_EQ(late->m_Image->GetSurface()->m_LoadState, res::eLoadState::Released);
  Set().ReleaseImages(true);
  EXPECT_EQ(a->m_Image->GetSurface()->m_LoadState, res::eLoadState::Released);
  ASSERT_NE(a->m_Image, nullptr) << "the image object stays";
  // The sprite loaded with Force survives even the full release, as its surface is marked m_Keep.
  EXPECT_EQ(Set().Find("kept")->m_Image->GetSurface()->m_LoadState, res::eLoadState::Ready);
  a->m_Users = 0;
}

TEST_F(SpriteSetTest, FilesAreReadOnceWhenTrackedAndDuplicatesAreReported) {
  Solid("a.png", 8, 8);
  Solid("b.png", 8, 8);
  Script("first.lua", "{ Name = \"a\", ImageFile = \"a.png\", SpriteC = 1 },");
  // "A" collides with "a" from the first file, since names ignore case; the rest of the file is
  // still read, so "b" is registered.
  Script("second.lua",
         "{ Name = \"A\", ImageFile = \"b.png\", SpriteC = 1 },\n{ Name = \"b\", ImageFile = \"b.png\", SpriteC = 1 },");
  testutil::LogCapture log;
  ASSERT_TRUE(Set().AddSet("first.lua", true));
  // A tracked file that is already loaded is refused with false and a log line.
  EXPECT_FALSE(Set().AddSet("first.lua", true));
  EXPECT_EQ(log.Count(util::MSG_LOAD, "Sprite set already loaded, ignoring: first.lua"), 1);
  ASSERT_TRUE(Set().AddSet("second.lua", true));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Duplicate sprite found A(b.png). Already exists as (a.png"), 1);
  EXPECT_EQ(Set().Find("a")->m_ImageFile, "a.png") << "the first entry of a name wins";
  // Sets are numbered from 0 in load order, and the refused second read of first.lua used up no
  // number.
  EXPECT_EQ(Set().Find("b")->m_SetNumber, 1);
  EXPECT_EQ(Set().GetLoadedFiles().size(), 2u);
  // Untracked, the file is read again and known names are skipped silently.
  ASSERT_TRUE(Set().AddSet("second.lua", false));
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Duplicate sprite found"), 1);
  EXPECT_EQ(Set().GetLoadedFiles().size(), 2u);
  Set().Clear();
  EXPECT_EQ(Set().Count(), 0u);
  // Clear also forgets which files were read, so they can be loaded again as tracked.
  EXPECT_TRUE(Set().GetLoadedFiles().empty());
}

TEST_F(SpriteSetTest, BadFilesAndEntriesAreLoggedAndSkipped) {
  Solid("a.png", 8, 8);
  Solid("grid.png", 32, 32);
  const std::string longName(80, 'n');
  Script("bad.lua",
         "{ ImageFile = \"a.png\", SpriteC = 1 },\n"
         "{ Name = \"noimage\", SpriteC = 1 },\n"
         "{ Name = \"noframes\", ImageFile = \"a.png\" },\n"
         "\"not a table\",\n"
         "{ Name = \"missing\", ImageFile = \"missing.png\", SpriteC = 1 },\n"
         "{ Name = \"grid\", ImageFile = \"grid.png\", SpriteC = 6, GridU = 2, GridV = 2 },\n"
         "{ Name = \"" + longName + "\", ImageFile = \"a.png\", SpriteC = 1 },");
  // Written directly, because Script would wrap the text in a complete table. The braces left open
  // make the script fail to parse.
  m_Dir.Write("broken.lua", "Sprites = { {");
  testutil::LogCapture log;
  EXPECT_FALSE(Set().AddSet("broken.lua", true));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Sprite set broken.lua!"), 1);
  EXPECT_FALSE(Set().AddSet("absent.lua", true));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Sprite set absent.lua!"), 1);
  // A file that fails to load is not put on the list, so a later AddSet is not turned away as a
  // repeat.
  EXPECT_TRUE(Set().GetLoadedFiles().empty());

  // Bad entries do not fail the file: each is dropped on its own and the following ones are still
  // read.
  ASSERT_TRUE(Set().AddSet("bad.lua", true));
  EXPECT_EQ(Set().Find("noimage"), nullptr);
  EXPECT_EQ(Set().Find("noframes"), nullptr);
  // An ordinary sprite whose image is missing is not registered at all, unlike a localised one,
  // which stays with its failed mark.
  EXPECT_EQ(Set().Find("missing"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Missing Sprite missing : missing.png"), 1);
  SpriteInstance* grid = Set().Find("grid");
  ASSERT_NE(grid, nullptr);
  // Six frames were asked for, but a 2 x 2 grid has room for 4, so the count is cut to the grid
  // and the sprite is kept.
  EXPECT_EQ(grid->m_FrameCount, 4);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Error: grid.png SpriteC or GridU/GridV are incorrect!"), 1);
  // Long names are kept whole.
  SpriteInstance* named = Set().Find(longName);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->m_Name, longName);
  // Only the grid sprite and the long-named one remain of the seven entries.
  EXPECT_EQ(Set().Count(), 2u);
}

TEST_F(SpriteSetTest, LoadingCallbackRunsForEveryLoadedImage) {
  Solid("a.png", 8, 8);
  Script("set.lua",
         "{ Name = \"a\", ImageFile = \"a.png\", SpriteC = 1 },\n{ Name = \"b\", ImageFile = \"a.png\", SpriteC = 1 },");
  int calls = 0;
  ui::UIManager& manager = ui::UIManager::Instance();
  // The counter is reached through the user pointer, as the lambda captures nothing.
  manager.m_LoadingCallback = [](void* user) { ++*static_cast<int*>(user); };
  manager.m_LoadingUserData = &calls;
  EXPECT_TRUE(Set().AddSet("set.lua", true));
  // The manager outlives this test while calls is a local, so both members are cleared before the
  // pointer to it goes stale.
  manager.m_LoadingCallback = nullptr;
  manager.m_LoadingUserData = nullptr;
  // Both sprites use a.png, so the callback runs per sprite loaded and not per distinct file.
  EXPECT_EQ(calls, 2);
}

}  // namespace
