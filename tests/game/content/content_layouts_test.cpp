// The layouts of the game's content run as scripts from the packed archive
// and name the widgets the application binds; the result popups leave the
// level screen's buttons in sight and show a star's empty place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_layer.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

TEST(SampleLayouts, TheMainMenuNamesEveryButtonTheApplicationBinds) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_NE(state, nullptr);
  {
    ASSERT_TRUE(script::ScriptHelper::DoFile(state, "ui/main_menu.ui"));
    const LuaPlus::LuaObject panel = state->GetGlobal("Panel");
    ASSERT_TRUE(panel.IsTable());
    EXPECT_EQ(script::ScriptHelper::GetTableString(panel, "Name", ""), "main_menu");
    const LuaPlus::LuaObject children = panel.GetByName("Children");
    ASSERT_TRUE(children.IsTable());
    const auto namesOf = [](const LuaPlus::LuaObject& list) {
      std::vector<std::string> names;
      for (int i = 1; i <= list.GetCount(); ++i) {
        names.push_back(script::ScriptHelper::GetTableString(list.GetByIndex(i), "Name", ""));
      }
      return names;
    };
    EXPECT_EQ(namesOf(children), (std::vector<std::string>{"backdrop", "character_video", "version"}));
    EXPECT_EQ(namesOf(children.GetByIndex(1).GetByName("Children")),
              (std::vector<std::string>{"title", "play", "setting_btn", "exit_btn", "profile_name_slot", "vix_video",
                                        "jorr_video", "CLICK_TO_CHANGE_BG", "rating_btn", "btn_holder", "CE_LOGO",
                                        "ce_btn", "expert_levels"}));
  }
  LuaPlus::LuaState::Destroy(state);
  v.UnmountAll();
}

TEST(SampleLayouts, EveryLayoutLoadsThroughTheManagerWithoutComplaint) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1920, 1080);
  testutil::LogCapture log;
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.RemoveAllPanels();
  ui.m_BrokenFiles.Clear();

  EXPECT_EQ(ui.AddPanel("ui/tips.ui"), nullptr);
  ASSERT_NE(ui.GetTipsPanel(), nullptr);
  EXPECT_FALSE(ui.GetTipsPanel()->FindChild("tip_play")->IsVisible());
  ui::UIWidget* menu = ui.AddPanel("ui/menu.ui");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->FindChild("PLAY")->m_Tip, "tip_play");
  ui::UIWidget* mainMenu = ui.AddPanel("ui/main_menu.ui");
  ASSERT_NE(mainMenu, nullptr);
  {
    // The hero on the broom rides inside the title's backdrop, not in the black margin beside it.
    const ui::UIWidget* backdrop = mainMenu->FindChild("backdrop");
    const ui::UIWidget* hero = mainMenu->FindChild("character_video");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(hero, nullptr);
    const math::Vec2 b0 = backdrop->GetPosition(), b1 = b0 + backdrop->GetSize();
    const math::Vec2 h0 = hero->GetPosition(), h1 = h0 + hero->GetSize();
    EXPECT_TRUE(h0.x >= b0.x && h0.y >= b0.y && h1.x <= b1.x && h1.y <= b1.y)
        << h0.x << ", " << h0.y << " - " << h1.x << ", " << h1.y << " outside the backdrop " << b0.x << ", " << b0.y
        << " - " << b1.x << ", " << b1.y;
  }
  // Authored 768 high, the options dialog keeps its pixel size on a 1080-high screen.
  ui::UIWidget* options = ui.AddPanel("ui/options.ui");
  ASSERT_NE(options, nullptr);
  EXPECT_NEAR(options->GetPosition().x, 0.25f * 768.0f / 1080.0f, 1e-6f);
  EXPECT_NEAR(options->GetSize().y, 0.6f * 768.0f / 1080.0f, 1e-6f);
  EXPECT_EQ(options->FindChild("sound")->m_Prev, "music");

  ui::UIPanelLayer& layers = ui::UIPanelLayer::Instance();
  layers.LoadData();
  EXPECT_EQ(layers.GetLayer("options"), 5);
  EXPECT_EQ(layers.GetLayer("loading"), 6);
  ui.BringPanelToFront(options);
  ui.BringPanelToFront(menu);
  EXPECT_EQ(ui.GetTopPanel(false), options);  // the menu band stays below the dialog

  // The controls panel holds one of each standard control, their pictures found.
  ui::UIWidget* settings = ui.AddPanel("ui/controls.ui");
  ASSERT_NE(settings, nullptr);
  const struct {
    const char* name;
    int32_t kind, slot;
  } controls[] = {{"fullscreen", ui::eWidgetKind::CheckBox, 7}, {"loading", ui::eWidgetKind::Progress, 3},
                  {"music", ui::eWidgetKind::Slider, 5}, {"detail", ui::eWidgetKind::DropDown, 5}};
  for (const auto& c : controls) {
    ui::UIWidget* w = settings->FindChild(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->GetType(), c.kind) << c.name;
    EXPECT_TRUE(w->HasImage(c.slot)) << c.name;
  }

  // On a small screen the phone layout stands in, named after the file.
  ui.RemoveAllPanels();
  ui.AddVariant("phone");
  ui::UIWidget* phone = ui.AddPanel("ui/menu.ui");
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->GetName(), "menu");
  EXPECT_EQ(phone->m_SourceFile, "ui/menu_phone.ui");
  EXPECT_EQ(phone->FindChild("backdrop"), nullptr);
  ui.m_Variants.clear();
  ui.RemoveAllPanels();

  EXPECT_EQ(log.At(util::MSG_BADDATA).size(), 0u);
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 0u);
  res::ResMan::Instance().DeleteAll();
  Graphics::Shutdown();
  v.UnmountAll();
}

// The packed archive on the recording device, for the popups' layouts.
class PopupLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
  }
  void TearDown() override {
    ui::UIManager::Instance().RemoveAllPanels();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
  }
};

// The start and result popups' empty star places show a picture drawn for
// them: at least as many texels as a place has pixels (0.05 x 0.07 of the
// design screen), clear around a five-pointed star with a pale solid rim and
// a hollow one sees the popup through, narrow at its top point.
TEST_F(PopupLayouts, ThePopupsEmptyStarPlacesShowAHollowStar) {
  vfs::VFS& v = vfs::VFS::Instance();
  ui::UIManager& ui = ui::UIManager::Instance();
  for (const char* popup : {"ui/playconfirm.ui", "ui/level_win.ui"}) {
    SCOPED_TRACE(popup);
    ui.RemoveAllPanels();
    ui::UIWidget* root = ui.AddPanel(popup);
    ASSERT_NE(root, nullptr);
    for (const char* place : {"star_place_1", "star_place_2", "star_place_3"}) {
      const ui::UIWidget* w = root->FindChild(place);
      ASSERT_NE(w, nullptr) << place;
      const std::string name = w->m_StateImages[0].GetName();
      util::MemoryReader file;
      ASSERT_TRUE(v.GetFile(name, file)) << name;
      gpu::DecodedImage picture;
      ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, name, &picture));
      const uint32_t width = picture.m_Width, height = picture.m_Height;
      EXPECT_GE(width, 68u) << name;
      EXPECT_GE(height, 54u) << name;
      const uint32_t* texels = picture.m_Levels[0].Texels();
      const auto alpha = [&](uint32_t x, uint32_t y) { return texels[y * width + x] >> 24; };
      for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{width - 1, 0u}, std::pair{0u, height - 1},
                                 std::pair{width - 1, height - 1}, std::pair{width / 2, height - 1}})
        EXPECT_EQ(alpha(x, y), 0u) << name << " at " << x << ", " << y;
      EXPECT_GT(alpha(width / 2, height / 2), 0x40u) << name;
      EXPECT_LT(alpha(width / 2, height / 2), 0xA0u) << name;
      // Down the middle from the top: clear, then the rim of the top point.
      uint32_t top = 0;
      while (top < height / 2 && alpha(width / 2, top) < 0xC0u) ++top;
      ASSERT_LT(top, height / 4) << name;
      uint32_t across = 0;
      for (uint32_t x = 0; x < width; ++x) across += alpha(x, top + height / 10) > 0x40u ? 1 : 0;
      EXPECT_LT(across, width / 5) << name << ": the top point is " << across << " texels wide";
    }
  }
}

// Every popup's close X is a button with the buttons' picture under its
// letter, never a bare letter over the frame.
TEST_F(PopupLayouts, ThePopupsCloseXsShowTheButtonPicture) {
  ui::UIManager& ui = ui::UIManager::Instance();
  const struct {
    const char* popup;
    const char* close;
  } cases[] = {{"ui/yesno.ui", "close_btn"},
               {"ui/playconfirm.ui", "closebutton"},
               {"ui/spellselection_vert.ui", "close"},
               {"ui/prompt.ui", "close_btn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    ui.RemoveAllPanels();
    ui::UIWidget* root = ui.AddPanel(c.popup);
    ASSERT_NE(root, nullptr);
    const ui::UIWidget* x = root->FindChild(c.close);
    ASSERT_NE(x, nullptr) << c.close;
    EXPECT_TRUE(x->HasImage(0)) << c.close;
    EXPECT_EQ(x->m_StateImages[0].GetName(), "ui_img/button_normal.png") << c.close;
    EXPECT_EQ(x->GetText(), c.popup == std::string("ui/prompt.ui") ? "x" : "X");
  }
}

// A start popup slot's add button is the round green plus drawn for it, on
// the corner of that slot's icon: not a blank button with a letter below it.
TEST_F(PopupLayouts, TheStartPopupsAddButtonsWearTheRoundPlusOnTheirSlotsIcon) {
  ui::UIWidget* root = ui::UIManager::Instance().AddPanel("ui/playconfirm.ui");
  ASSERT_NE(root, nullptr);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const ui::UIWidget* add = root->FindChild("add_button_" + std::to_string(k));
    const ui::UIWidget* icon = root->FindChild("slot" + std::to_string(k) + "_icon");
    ASSERT_NE(add, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(add->m_StateImages[0].GetName(), "ui_img/spells/add_spell.png");
    EXPECT_EQ(add->GetText(), "");
    const math::Vec2 a0 = add->GetPos(true, true), a1 = a0 + add->GetSize();
    const math::Vec2 i0 = icon->GetPos(true, true), i1 = i0 + icon->GetSize();
    // Over the icon's lower right quarter, and square on the screen.
    EXPECT_TRUE(a0.x < i1.x && a1.x > (i0.x + i1.x) * 0.5f && a0.y < i1.y && a1.y > (i0.y + i1.y) * 0.5f)
        << a0.x << ", " << a0.y << " - " << a1.x << ", " << a1.y << " beside the icon " << i0.x << ", " << i0.y
        << " - " << i1.x << ", " << i1.y;
    EXPECT_NEAR(add->GetSize().x * 1366.0f, add->GetSize().y * 768.0f, 1.0f);
  }
  // The picture: clear corners, a green disc, a white plus at its middle.
  util::MemoryReader file;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile("ui_img/spells/add_spell.png", file));
  gpu::DecodedImage picture;
  ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, "add_spell", &picture));
  const uint32_t w = picture.m_Width, h = picture.m_Height;
  ASSERT_GE(w, 34u);
  const uint32_t* texels = picture.m_Levels[0].Texels();
  const auto at = [&](uint32_t x, uint32_t y) { return texels[y * w + x]; };
  const auto channel = [](uint32_t c, int shift) { return (c >> shift) & 0xFFu; };
  EXPECT_EQ(at(0, 0) >> 24, 0u);
  EXPECT_EQ(at(w - 1, h - 1) >> 24, 0u);
  const uint32_t middle = at(w / 2, h / 2);
  EXPECT_EQ(middle >> 24, 0xFFu);
  EXPECT_GT(std::min({channel(middle, 0), channel(middle, 8), channel(middle, 16)}), 0xE0u) << std::hex << middle;
  // Between the plus's arm and the rim: green.
  const uint32_t disc = at(w / 2 + w * 3 / 20, h / 2 + h * 3 / 20);
  EXPECT_EQ(disc >> 24, 0xFFu);
  EXPECT_GT(channel(disc, 8), channel(disc, 0) + 0x40u) << std::hex << disc;
  EXPECT_GT(channel(disc, 8), channel(disc, 16) + 0x40u) << std::hex << disc;
}

// A popup's title stands centred over its frame (at the design size, where
// the layouts' units are the screen's).
TEST_F(PopupLayouts, ThePopupsTitlesStandCentredInTheirFrames) {
  ui::UIManager& ui = ui::UIManager::Instance();
  const struct {
    const char* popup;
    const char* title;
  } cases[] = {{"ui/store.ui", "store_title"}, {"ui/yesno.ui", "YesNoHeading"}, {"ui/playconfirm.ui", "levelcount"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup);
    ui.RemoveAllPanels();
    ui::UIWidget* root = ui.AddPanel(c.popup);
    ASSERT_NE(root, nullptr);
    const ui::UIWidget* frame = root->FindChild("frame");
    const ui::UIWidget* title = root->FindChild(c.title);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(title, nullptr) << c.title;
    ASSERT_EQ(title->m_Text.m_HJust, 0) << c.title << " is centred in its box";
    const float frameMid = frame->GetPos(true, true).x + frame->GetSize().x * 0.5f;
    const float titleMid = title->GetPos(true, true).x + title->GetSize().x * 0.5f;
    // Within half a pixel of the frame's middle.
    EXPECT_NEAR(titleMid, frameMid, 0.5f / 1366.0f) << c.title;
  }
}

// The result popups stand over the level screen: at the design size and at
// full HD their friends' panel leaves the minimap and pause buttons beside it
// uncovered.
TEST_F(PopupLayouts, TheResultPopupsFriendsPanelLeavesTheLevelScreensButtonsInSight) {
  ui::UIManager& ui = ui::UIManager::Instance();
  struct Box {
    math::Vec2 min, max;
  };
  const auto box = [](const ui::UIWidget* w) {
    const math::Vec2 p = w->GetPos(true, true);
    return Box{p, p + w->GetSize()};
  };
  for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1920, 1080}}) {
    Graphics::SetScreenSize(width, height);
    for (const char* popup : {"ui/level_win.ui", "ui/level_fail.ui"}) {
      SCOPED_TRACE(std::string(popup) + " at " + std::to_string(width) + " x " + std::to_string(height));
      ui.RemoveAllPanels();
      ui::UIWidget* screen = ui.AddPanel("ui/game_screen.ui");
      ui::UIWidget* result = ui.AddPanel(popup);
      ASSERT_NE(screen, nullptr);
      ASSERT_NE(result, nullptr);
      const ui::UIWidget* ranking = result->FindChild("ranking");
      ASSERT_NE(ranking, nullptr);
      const Box r = box(ranking);
      for (const char* button : {"mini_map", "pause_settings"}) {
        const ui::UIWidget* w = screen->FindChild(button);
        ASSERT_NE(w, nullptr) << button;
        const Box b = box(w);
        const bool apart = r.max.x <= b.min.x || b.max.x <= r.min.x || r.max.y <= b.min.y || b.max.y <= r.min.y;
        EXPECT_TRUE(apart) << button << " at " << b.min.x << ", " << b.min.y << " - " << b.max.x << ", " << b.max.y
                           << " under the panel " << r.min.x << ", " << r.min.y << " - " << r.max.x << ", " << r.max.y;
      }
    }
  }
}

}  // namespace
