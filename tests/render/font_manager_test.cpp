// The font registry: one-level aliases and their caches, taken names and the
// queued debug texts with their fallback font, on the recording device.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font_manager.h"
#include "engine/render/null/null_graphics.h"
#include "tests/util/log_capture.h"

namespace {

// Runs each test on an empty registry. The manager is a process-wide singleton, so fonts, aliases,
// queued texts and the default font would otherwise leak from one test into the next.
class FontManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    fonts.Shutdown();
  }
  void TearDown() override {
    // Fonts go first, while the device they were made on still exists.
    fonts.Shutdown();
    Graphics::Shutdown();
  }
  // A scalable font whose face file does not exist: registered all the same.
  Font* Make(const std::string& name) { return fonts.CreateFont(name, "fonts/none.ttf", 0, 20, false, 500, 1, 0); }

  FontManager& fonts = FontManager::Instance();
  NullGraphics* graphics = nullptr;
};

TEST_F(FontManagerTest, AliasResolvesOnceItsTargetExistsAndLosesItWhenTheTargetGoes) {
  // An alias may be added before its target, and null is returned as long as there is none. Names
  // are matched without regard to case throughout.
  EXPECT_EQ(fonts.AddAlias("Title", "Big"), nullptr);
  EXPECT_EQ(fonts.GetFont("title"), nullptr) << "no target yet";
  Font* big = Make("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(fonts.GetFont("TITLE"), big);
  fonts.RemoveFont("big");
  EXPECT_EQ(fonts.GetFont("Title"), nullptr) << "the cache went with the target";
  Font* again = Make("Big");
  // The alias itself survived the removal and finds the new font under the old name, not the old
  // pointer.
  EXPECT_EQ(fonts.GetFont("Title"), again);
  // One level only: an alias of an alias finds nothing.
  fonts.AddAlias("Chain", "Title");
  EXPECT_EQ(fonts.GetFont("Chain"), nullptr);
}

TEST_F(FontManagerTest, TakenNamesAndEmptyArgumentsChangeNothing) {
  Font* body = Make("Body");
  // A font keeps its name against a later alias, which is refused rather than put in front of it.
  EXPECT_EQ(fonts.AddAlias("Body", "Other"), nullptr);
  EXPECT_EQ(fonts.GetFont("Body"), body);
  EXPECT_EQ(Make("body"), body) << "the existing font comes back";
  EXPECT_EQ(fonts.CreateFont("", "fonts/none.ttf", 0, 20, false, 500, 1, 0), nullptr);
  EXPECT_EQ(fonts.CreateFont("Empty", "", 0, 20, false, 500, 1, 0), nullptr);
  EXPECT_EQ(fonts.GetFont("Empty"), nullptr);
  // Only Body is registered, so none of the refused calls left an entry behind.
  EXPECT_EQ(fonts.GetEntries().size(), 1u);
}

TEST_F(FontManagerTest, RenderCacheFallsBackToSmallFontThenTheFirstEntry) {
  struct Case {
    bool withSmall;
    const char* expected;
  } cases[] = {{true, "SmallFont"}, {false, "First"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    fonts.Shutdown();
    Make("First");
    if (c.withSmall) Make("SmallFont");
    // No default font is set after Shutdown, so drawing this text forces the choice of a fallback.
    fonts.PrintColor(math::Vec2(0.1f, 0.2f), 0x80FF0000u, "%d points", 12);
    testutil::LogCapture log;
    fonts.RenderCache();
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid default font!"), 1);
    // The fallback is not just used for one pass: it becomes the default font. SmallFont wins
    // although First was registered earlier.
    EXPECT_EQ(fonts.GetDefaultFont(), fonts.GetFont(c.expected));
    EXPECT_TRUE(fonts.GetDebugTexts().empty());
  }
}

TEST_F(FontManagerTest, RenderCacheWithoutFontsWarnsAndKeepsTheQueue) {
  fonts.Print(math::Vec2(0.0f, 0.0f), "kept %s", "text");
  testutil::LogCapture log;
  fonts.RenderCache();
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid default font!"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "No valid fonts!!"), 1);
  // Without a font nothing can be drawn, and the text waits in the queue for a later pass.
  ASSERT_EQ(fonts.GetDebugTexts().size(), 1u);
  EXPECT_EQ(fonts.GetDebugTexts()[0].m_Text, "kept text");
}

TEST_F(FontManagerTest, DebugTextsTakeColourFontAndAnyLengthAndTheColourResets) {
  Font* small = Make("Small");
  fonts.SetDebugColor(0xFF00FF00u);
  fonts.Print(math::Vec2(0.5f, 0.5f), "%s", std::string(1000, 'x').c_str());
  // The format is expanded exactly once: "%%d" becomes "%d" and is not read as a format again.
  fonts.PrintFont(small, math::Vec2(0.25f, 0.75f), "%%d stays %s", "literal");
  fonts.PrintColor(math::Vec2(0.0f, 0.0f), 0x11223344u, "c");
  const auto& texts = fonts.GetDebugTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].m_Text.size(), 1000u) << "a long text is neither cut nor overrun";
  EXPECT_EQ(texts[0].m_Colour, 0xFF00FF00u);
  // Null stands for the default font, which is looked up when the queue is drawn and not when the
  // text is queued.
  EXPECT_EQ(texts[0].m_Font, nullptr);
  EXPECT_EQ(texts[1].m_Text, "%d stays literal");
  EXPECT_EQ(texts[1].m_Font, small);
  EXPECT_EQ(texts[1].m_Position.x, 0.25f);
  EXPECT_EQ(texts[2].m_Colour, 0x11223344u);
  // RenderCache needs a usable font here, since without one it would keep the three texts and
  // index 0 below would not be "after".
  fonts.SetDefaultFont(small);
  fonts.RenderCache();
  fonts.Print(math::Vec2(0.0f, 0.0f), "after");
  // Drawing the queue also sets the debug colour back to opaque white.
  EXPECT_EQ(fonts.GetDebugTexts()[0].m_Colour, 0xFFFFFFFFu);
}

TEST_F(FontManagerTest, RemovingTheDefaultFontClearsItAndItsQueuedTexts) {
  Font* font = Make("Default");
  fonts.SetDefaultFont(font);
  // This entry points at the font itself, so it has to leave the queue with the font; the next one
  // names no font and can stay.
  fonts.PrintFont(font, math::Vec2(0.0f, 0.0f), "gone");
  fonts.Print(math::Vec2(0.0f, 0.0f), "stays");
  fonts.RemoveFont("Default");
  EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
  ASSERT_EQ(fonts.GetDebugTexts().size(), 1u);
  EXPECT_EQ(fonts.GetDebugTexts()[0].m_Text, "stays");
}

TEST_F(FontManagerTest, InitMakesTheDefaultFromAFaceAndNoneWithoutOne) {
  // An empty face name is not a failure: Init succeeds and simply leaves no default font.
  EXPECT_TRUE(fonts.Init("", 10, 14));
  EXPECT_EQ(fonts.GetDefaultFont(), nullptr);
  EXPECT_TRUE(fonts.Init("verdana", 10, 14));
  ASSERT_NE(fonts.GetDefaultFont(), nullptr);
  EXPECT_EQ(fonts.GetDefaultFont(), fonts.GetFont("Default"));
  // The height comes from the third argument; the 10 does not show up here.
  EXPECT_EQ(fonts.GetDefaultFont()->m_Height, 14);
}

}  // namespace
