// The dialog data sets from files of the test's own: the slot and option
// counts, who speaks a voice-over, widget visibilities, offsets as fractions
// of the render size, and a settings file that does not run.
#include "engine/cutscene/dialog_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/graphics.h"
#include "engine/vfs/vfs.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using cutscene::DialogScene;
using cutscene::DialogSceneData;

// The data set is one shared instance, so each test fills it through Load and TearDown empties its
// records. The settings are not cleared there; they last until a later load replaces them.
class DialogDataTest : public ::testing::Test {
 protected:
  // The data files are opened by relative path, so the working directory moves into the temporary
  // folder, and archives are unmounted so that none can supply a file of the same name. The screen
  // size of 1000 by 500 is what the offsets are divided by.
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    vfs::VFS::Instance().UnmountAll();
    std::filesystem::create_directories(m_Dir / "dialog");
    Graphics::SetScreenSize(1000, 500);
  }
  // The old directory is restored here, before the member m_Dir is destroyed, so the process does
  // not stand in a folder that is going away.
  void TearDown() override {
    data.GetRecords().Clear();
    std::filesystem::current_path(m_Previous);
  }

  // The settings and the scenes, then a load.
  void Load(const std::string& settings, const std::string& scenes) {
    m_Dir.Write("dialog/dialog_data.lua", "DialogData = {" + settings + "}\n");
    m_Dir.Write("dialog/dialog_scene.lua", "DialogScene = {" + scenes + "}\n");
    data.LoadData();
  }
  // A fatal assertion can't be used in a function that returns a value. A missing scene is
  // therefore recorded as a failure and an empty one returned, so the test can go on without a
  // null reference. The next load reads the records anew, so fetch the scene again after it.
  const DialogScene& Scene(const std::string& name) {
    const DialogScene* scene = data.Find(name);
    EXPECT_NE(scene, nullptr) << name;
    static const DialogScene s_None;
    return scene ? *scene : s_None;
  }

  testutil::TempDir m_Dir;
  testutil::LogCapture log;
  DialogSceneData& data = DialogSceneData::Instance();

 private:
  std::filesystem::path m_Previous;
};

TEST_F(DialogDataTest, TheSlotCountIsClampedAndOnlyThatManySlotsAreRead) {
  // All three slots are filled in every case, so SlotC alone decides what is read.
  const char* const kScene = R"({ Name = "s", Slot1 = "a", Slot2 = "b", Slot3 = "c", Animation3 = "wave",
                                  Type3 = "critter", Priority3 = 4 })";
  struct Case {
    const char* slotC;
    int32_t count;
    const char* slots[3];
  };
  // 5 is cut to 3, -1 is raised to 0, and a missing SlotC means 1. The last two cases also show
  // that a load does not keep slot positions from the one before.
  const Case cases[] = {
      {"SlotC = 5,", 3, {"a", "b", "c"}},
      {"SlotC = -1,", 0, {"", "", ""}},
      {"", 1, {"a", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slotC);
    Load(std::string(c.slotC) + " Slot1 = { 0.1, 0.2 }, Slot2 = { 0.3, 0.4 }, Slot3 = { 0.5, 0.6 }", kScene);
    const cutscene::DialogData& settings = data.GetSettings();
    EXPECT_EQ(settings.m_SlotCount, c.count);
    // A position beyond the count stays at zero although the settings file gives one.
    const float thirdX = c.count == 3 ? 0.5f : 0.0f;
    EXPECT_FLOAT_EQ(settings.m_SlotPositions[2].x, thirdX);
    const DialogScene& scene = Scene("s");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.m_SlotCharacters[i], c.slots[i]) << i;
    // Slots that are not read hold their defaults: no animation, the type "character" and priority
    // 0.
    EXPECT_EQ(scene.m_SlotAnimations[2], c.count == 3 ? "wave" : "");
    EXPECT_EQ(scene.m_SlotTypes[2], c.count == 3 ? "critter" : "character");
    EXPECT_EQ(scene.m_SlotPriorities[2], c.count == 3 ? 4 : 0);
  }
}

TEST_F(DialogDataTest, TheVoiceOverNamesItsFileAndTheSpeakingSlot) {
  Load("SlotC = 3", R"(
    { Name = "second", Slot1 = "a", Slot2 = "b", Voiceover = "hello_there[2]" },
    { Name = "beyond", Slot1 = "a", Slot2 = "b", Voiceover = "hello_there[7]" },
    { Name = "nobody", Slot1 = "a", Slot2 = "b", Voiceover = "hello_there" },
    { Name = "alone", Slot3 = "c", Voiceover = "hello_there" },
    { Name = "silent", Slot3 = "c" },
    { Name = "zero", Slot1 = "a", Slot2 = "b", Voiceover = "hello_there[0]" })");
  struct Case {
    const char* scene;
    const char* file;
    int32_t slot;
  };
  // The number in brackets counts from one and the stored slot from zero, so [2] gives 1. [7] is
  // cut to the third slot, which is 2 even though nobody stands there, while [0] gives -1. Without
  // brackets a lone character speaks, here the one in slot 2, and with two characters nobody does.
  // The brackets are removed from the file name.
  const Case cases[] = {
      {"second", "hello_there", 1}, {"beyond", "hello_there", 2}, {"nobody", "hello_there", -1},
      {"alone", "hello_there", 2},  {"silent", "", -1},           {"zero", "hello_there", -1},
  };
  for (const Case& c : cases) {
    const DialogScene& scene = Scene(c.scene);
    EXPECT_EQ(scene.m_Voiceover, c.file) << c.scene;
    EXPECT_EQ(scene.m_SpeakingSlot, c.slot) << c.scene;
  }
}

TEST_F(DialogDataTest, OptionsEndAtTheFirstEmptyTextAndAtTheConfiguredCount) {
  Load("OptionC = 3", R"(
    { Name = "gap", OptionText1 = "Yes", OptionAction1 = "go", OptionCondition1 = "brave",
      OptionText3 = "Later", OptionAction3 = "wait" },
    { Name = "full", OptionText1 = "a", OptionText2 = "b", OptionText3 = "c" })");
  const DialogScene& gap = Scene("gap");
  // The missing OptionText2 ends the list, so the third option is not read although it has a text
  // and an action.
  EXPECT_EQ(gap.m_OptionCount, 1);
  EXPECT_EQ(gap.m_OptionTexts[0], "Yes");
  EXPECT_EQ(gap.m_OptionActions[0], "go");
  EXPECT_EQ(gap.m_OptionConditions[0], "brave");
  EXPECT_EQ(gap.m_OptionTexts[2], "");
  EXPECT_EQ(Scene("full").m_OptionCount, 3);

  // The same three texts with a count of 2: the limit ends the list before an empty text does.
  Load("OptionC = 2", R"({ Name = "full", OptionText1 = "a", OptionText2 = "b", OptionText3 = "c" })");
  EXPECT_EQ(Scene("full").m_OptionCount, 2);
}

TEST_F(DialogDataTest, WidgetVisibilitiesOffsetsParametersAndNamesAreRead) {
  // The visibility list mixes comma, semicolon and bar as separators. [0] hides a widget; [3] and
  // no brackets at all both show it.
  Load("", R"(
    { Name = "shown", WidgetVisibilities = "map_button[0], title;frame[3]|map_button", OffsetX = 100,
      OffsetY = -50, Parameters = "pause[1.5],mood['calm']", TextBubble = "Hello", TextTitle = "Tamsin" },
    { TextBubble = "no name" },
    { Name = "SHOWN", TextBubble = "a second of the name" })");
  // Of three entries one remains: the second has no name, and the third has the first one's name
  // in other case.
  ASSERT_EQ(data.GetRecords().Count(), 1u);
  const DialogScene& scene = Scene("shown");
  EXPECT_EQ(scene.m_TextBubble, "Hello");
  EXPECT_EQ(scene.m_TextTitle, "Tamsin");
  const num::NamedSet<cutscene::DialogSceneWidgetInfo*>& widgets = scene.m_WidgetVisibilities;
  ASSERT_EQ(widgets.Count(), 3u);
  ASSERT_NE(widgets.Find("map_button"), nullptr);
  EXPECT_FALSE(widgets.Find("map_button")->m_Visible);  // the first of a name stays
  ASSERT_NE(widgets.Find("title"), nullptr);
  EXPECT_TRUE(widgets.Find("title")->m_Visible);
  ASSERT_NE(widgets.Find("frame"), nullptr);
  EXPECT_TRUE(widgets.Find("frame")->m_Visible);
  // 100 of 1000 pixels across is 0.1, and -50 of 500 down is -0.1.
  EXPECT_FLOAT_EQ(scene.m_Offset[0], 0.1f);
  EXPECT_FLOAT_EQ(scene.m_Offset[1], -0.1f);
  EXPECT_FLOAT_EQ(scene.m_Parameters.GetFloat("pause", 0.0f), 1.5f);
  ASSERT_NE(scene.m_Parameters.Find("mood"), nullptr);
  EXPECT_EQ(scene.m_Parameters.Find("mood")->m_String, "calm");
}

TEST_F(DialogDataTest, SettingsThatDoNotLoadKeepTheLastOnesAndScenesAreReadAnew) {
  // A good load first, so that there are settings to keep when the next one fails.
  Load("Panel = 'dialog', SlotC = 2, OptionType = 'list', ClickAnywhere = true", R"({ Name = "one" })");
  EXPECT_EQ(data.GetSettings().m_Panel, "dialog");

  std::filesystem::remove(m_Dir / "dialog/dialog_data.lua");
  m_Dir.Write("dialog/dialog_scene.lua", R"(DialogScene = { { Name = "two" } })");
  data.LoadData();
  // Counted before the last load below, which runs without the settings file as well.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load dialog data dialog/dialog_data.lua!"), 1);
  const cutscene::DialogData& settings = data.GetSettings();
  EXPECT_EQ(settings.m_Panel, "dialog");
  EXPECT_EQ(settings.m_SlotCount, 2);
  EXPECT_EQ(settings.m_OptionType, "list");
  EXPECT_TRUE(settings.m_ClickAnywhere);
  // The failed settings do not stop the scenes from being replaced: "one" is gone and "two" is
  // there.
  EXPECT_EQ(data.Find("one"), nullptr);
  EXPECT_NE(data.Find("two"), nullptr);

  // Without the scenes file no scene is left.
  std::filesystem::remove(m_Dir / "dialog/dialog_scene.lua");
  data.LoadData();
  EXPECT_EQ(data.GetRecords().Count(), 0u);
}

TEST_F(DialogDataTest, TheAnimationSetStaysEmptyAndItsEntryReaderFilesDefaultsAndScenes) {
  m_Dir.Write("dialog/dialog_anim.lua", R"(DialogAnim = {
    { Name = "bramble", Enter = "hop_in", Leave = "hop_out", Slide = "slide" },
    { Name = "bramble", Scene = "alone", Enter = "drop_in" },
    { Name = "bramble", Scene = "alone", Enter = "second" },
    { Name = "bramble", Enter = "another_default" },
  })");
  cutscene::DialogCharAnimData& anims = cutscene::DialogCharAnimData::Instance();
  anims.LoadData();
  // LoadData leaves the records empty although the file is valid and has four entries. The reader
  // is therefore driven by hand below.
  EXPECT_EQ(anims.GetRecords().Count(), 0u);

  ASSERT_TRUE(anims.Load(cutscene::DialogCharAnimData::kFile));
  const LuaPlus::LuaObject table = anims.GetTable("DialogAnim");
  // Lua counts from one, so the loop includes GetCount(). The state may be closed only after the
  // loop, since the table lives in it.
  for (int i = 1; i <= table.GetCount(); ++i) anims.ReadEntry(table.GetByIndex(i));
  anims.CloseState();
  const cutscene::DialogCharAnimSet* set = anims.Find("Bramble");
  ASSERT_NE(set, nullptr);
  ASSERT_NE(set->m_Default, nullptr);
  EXPECT_EQ(set->m_Default->m_Enter, "hop_in");
  EXPECT_EQ(set->m_Default->m_Slide, "slide");
  // An entry without a scene is filed under "default" too, and m_Default points to that same
  // object.
  EXPECT_EQ(set->m_Scenes.Find("default"), set->m_Default);
  ASSERT_NE(set->m_Scenes.Find("alone"), nullptr);
  EXPECT_EQ(set->m_Scenes.Find("alone")->m_Enter, "drop_in");
  // Four entries leave two: the first default and the first for "alone". Later ones for the same
  // scene are dropped.
  EXPECT_EQ(set->m_Scenes.Count(), 2u);
  // TearDown clears the dialog scenes but not this second shared set, so the test empties it
  // itself.
  anims.GetRecords().Clear();
}

}  // namespace
