// Named colours with variants and named constants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/color.h"
#include "engine/script/script_colors.h"
#include "engine/script/script_constants.h"
#include "tests/script/script_fixture.h"

namespace {

using script::ScriptColors;
using script::ScriptConstants;

using ScriptColorsTest = kl3test::ScriptFileTest;

// Checks how colours are packed into ARGB and how named colours and constants are loaded from Lua
// files. ScriptColors and ScriptConstants read a fixed path when constructed, so each test writes
// its file first. Lookups then ignore case, the first entry of a name wins, and unusable entries
// are skipped.
TEST(ColorPacking, ChannelsTruncateAndKeepTheirLowByte) {
  // A half is 127.5 of 255 and is cut to 127, or 0x7F, not rounded up.
  EXPECT_EQ(math::ColorToARGB(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);
  // 1.2 * 255 is 306, whose low byte is 306 - 256 = 50; the excess does not spill into alpha.
  EXPECT_EQ(math::ColorToARGB(1.2f, 0.0f, 0.0f, 0.0f), 50u << 16);
  EXPECT_EQ(math::ColorToARGB(NAN, 1e30f, 0.0f, 1.0f), 0xFF00FF00u);  // saturated, then the low byte
}

TEST_F(ScriptColorsTest, ColoursVariantsAndTheirFallbacks) {
  WriteFile("infos/colors.lua", R"(Colors = {
    { Name = 'Red', Color = { 220, 45, 40 } },
    { Name = 'Grey', Color = { 128, 128, 128 } },
    { Name = 'Blue', Color = { 40, 110, 230 },
      Custom = { { Name = 'Dark', Color = { 20, 55, 140 } }, { Name = 'DARK', Color = { 1, 1, 1 } },
                 { Color = { 2, 2, 2 } }, { Name = 'Pale' }, 'junk' } },
    { Name = 'red', Color = { 1, 2, 3 } },
    { Color = { 9, 9, 9 } },
    { Name = 'White' },
    { Name = 'Odd', Color = { 1, 2 }, Custom = 'none' },
    7,
  })");
  ScriptColors colors;
  // Red, Grey, Blue, White and Odd remain. The second red, the entry without a name and the bare 7
  // are skipped.
  EXPECT_EQ(colors.GetColors().Count(), 5u);

  const uint32_t none = 0x12345678u;
  // An unknown variant falls back to its base colour, and an unknown base gives the caller's
  // default. An entry without three components is white, as White, Odd and Pale show.
  const struct {
    const char* text;
    uint32_t argb;
  } cases[] = {
      {"Red", 0xFFDC2D28u},       {"red[Dark]", 0xFFDC2D28u}, {"Blue[Dark]", 0xFF14378Cu},
      {"BLUE[dark]", 0xFF14378Cu}, {"Blue[Nope]", 0xFF286EE6u}, {"Blue[Pale]", 0xFFFFFFFFu},
      {"Blue", 0xFF286EE6u},      {"Grey", 0xFF808080u},      {"White", 0xFFFFFFFFu},
      {"Odd", 0xFFFFFFFFu},       {"Purple", none},           {"[Dark]", none},
      {"", none},
  };
  for (const auto& c : cases) EXPECT_EQ(colors.GetARGB(c.text, none), c.argb) << c.text;

  const ScriptColors::ColorInfo* grey = colors.Find("Grey", "");
  ASSERT_NE(grey, nullptr);
  // Components are stored from 0 to 1, so 128 is held as 128 / 255.
  EXPECT_NEAR(grey->m_Color.x, 0.50196f, 1e-5f);
  EXPECT_NEAR(grey->m_Color.z, 0.50196f, 1e-5f);
}

TEST_F(ScriptColorsTest, EveryComponentComesBackUnchangedWhenPacked) {
  std::string source = "Colors = {\n";
  // Packing truncates, so a component that came back a hair under its whole number would lose one.
  // All 256 values are tried, with green running the other way to catch swapped channels: 220 must
  // give 0xFFDC23DC.
  for (int i = 0; i < 256; ++i) {
    source += "{ Name = 'C" + std::to_string(i) + "', Color = { " + std::to_string(i) + ", " +
              std::to_string(255 - i) + ", " + std::to_string(i) + " } },\n";
  }
  WriteFile("infos/colors.lua", source + "}\n");
  ScriptColors colors;
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t expected = 0xFF000000u | i << 16 | (255 - i) << 8 | i;
    EXPECT_EQ(colors.GetARGB("C" + std::to_string(i), 0), expected) << i;
  }
  math::Vec3 c(255.0f, 0.0f, 51.0f);
  // Scales in place, by 255: 51 becomes 0.2.
  ScriptColors::ScaleToUnit(c);
  EXPECT_FLOAT_EQ(c.x, 1.0f);
  EXPECT_FLOAT_EQ(c.z, 0.2f);
}

TEST_F(ScriptColorsTest, AMissingFileLeavesNoColours) {
  ScriptColors colors;
  EXPECT_EQ(colors.GetColors().Count(), 0u);
  EXPECT_EQ(colors.GetARGB("Red", 7u), 7u);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load script infos/colors.lua!"), 1);
}

TEST_F(ScriptColorsTest, ConstantsNeedANameAndAValueField) {
  WriteFile("infos/constants.lua", R"(Constants = {
    { Name = 'A' },
    { Name = 'B', Data = 0 },
    { Name = 'C', ValueStr = 5 },
    { Name = 'D', ValueStr = 'text', Data = 2.5 },
    { Name = 'b', Data = 9 },
    { Data = 3 },
    'junk',
    { Name = 'E', ValueStr = '' },
    { Name = 'F', Data = 1/0 },
  })");
  ScriptConstants constants;
  EXPECT_EQ(constants.GetState(), nullptr);
  // Either field is enough to be kept, even a ValueStr that is not a string, which reads as empty
  // text. B keeps 0 because the later 'b' is a duplicate, and 1/0 is held at the largest float.
  const struct {
    const char* name;
    bool present;
    const char* text;
    float value;
  } cases[] = {
      {"A", false, "", 0}, {"B", true, "", 0}, {"C", true, "", 0}, {"d", true, "text", 2.5f},
      {"E", true, "", 0},  {"F", true, "", 3.4028235e38f},
  };
  for (const auto& c : cases) {
    const ScriptConstants::ValueSet* v = constants.Find(c.name);
    ASSERT_EQ(v != nullptr, c.present) << c.name;
    // An expected absence passes the assertion with a null pointer, which must not be read below.
    if (!v) continue;
    EXPECT_EQ(v->m_ValueStr, c.text) << c.name;
    EXPECT_EQ(v->m_Data, c.value) << c.name;
  }
  EXPECT_EQ(constants.GetValues().Count(), 5u);

  // An accepted object is left to the container, while a refused one still belongs to the caller,
  // who deletes it.
  auto* added = new ScriptConstants::ValueSet{"x", 1.0f};
  EXPECT_TRUE(constants.Insert("NEW", added));
  auto* refused = new ScriptConstants::ValueSet{"y", 2.0f};
  EXPECT_FALSE(constants.Insert("new", refused));
  delete refused;
  EXPECT_EQ(constants.Find("New"), added);

  // Reloading starts from the file again, and a missing file leaves nothing.
  constants.LoadData();
  EXPECT_EQ(constants.Find("NEW"), nullptr);
  EXPECT_NE(constants.Find("B"), nullptr);
  std::filesystem::remove(m_Dir / "infos/constants.lua");
  constants.LoadData();
  EXPECT_EQ(constants.GetValues().Count(), 0u);
}

}  // namespace
