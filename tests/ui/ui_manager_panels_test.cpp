// The UI manager's panels: layout files becoming listed panels, files that
// fail and stay remembered, variants, the tips panel, scaling from the
// authored size, keeping to a cropped screen, the panel order with its
// layers, deferred fitting, the loading callback and the drawing order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/ui_game_link.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/script/state_data_abstract.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_layer.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "tests/ui/panel_test_support.h"
#include "tests/vfs/archive_fixture.h"

namespace {

using math::Vec2;
using ui::UIWidget;

// Fixture for the panel tests: Panel() writes a layout file and Order() reads the list back as
// names, so a whole stacking can be compared in one line. What it uses beyond that (File, Manager,
// Marks, log, graphics) comes from the shared base.
class PanelManagerTest : public paneltest::PanelTest {
 protected:
  // A panel file holding one named root with the given extra keys.
  std::string Panel(const std::string& path, const std::string& name, const std::string& keys = "") {
    // keys goes into the table as raw Lua, so it must be a valid field list, such as "Tags =
    // 'phone'". With no keys the text ends in a stray comma, which Lua allows in a table. The name
    // sits in single quotes and so must not contain one.
    return File(path, "Panel = { Name = '" + name + "', " + keys + " }\n");
  }
  // The names run from the bottom panel to the top one: the last is the panel drawn last among
  // these and the first to be asked about input.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const UIWidget* p : Manager().GetPanels()) names.push_back(p->GetName());
    return names;
  }
};

// Follows a layout from its file to its place in the list, then the lookups, a repeated name and
// removal.
TEST_F(PanelManagerTest, AFileBecomesAListedPanelOnTop) {
  // The root and "a" leave marks as they load, which shows the order of the handlers. Only "a"
  // names its neighbour, so the link back from "b" has to be worked out by the loader.
  File("ui/first.ui", R"lua(System = { AssetWidth = 1000, AssetHeight = 500 }
Panel = { Name = "first", Size = { 1, 1 }, on_load = "Mark('root')", Children = {
  { Name = "a", Next = "b", on_load = "Mark('a')" }, { Name = "b" } } })lua");
  Panel("ui/second.ui", "second");
  UIWidget* first = Manager().AddPanel("ui/first.ui");
  UIWidget* second = Manager().AddPanel("ui/second.ui");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Order(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(first->m_IsPanel);
  EXPECT_TRUE(first->m_IsPanelRoot);
  EXPECT_EQ(first->m_SourceFile, "ui/first.ui");
  EXPECT_EQ(first->FindChild("b")->m_Prev, "a");  // PostLoad ran
  // The child's handler runs before its parent's, so a root's on_load can count on its children
  // having loaded. "b" has no handler and leaves no mark.
  EXPECT_EQ(Marks(), "a;root;");
  EXPECT_EQ(log.Count(util::MSG_LOAD, "UI panel first loaded from file ui/first.ui"), 1);
  // Panel names and file paths are both matched without regard to case, unlike the stored
  // m_SourceFile, which keeps the spelling it was asked for.
  EXPECT_EQ(Manager().FindPanel("FIRST"), first);
  EXPECT_EQ(Manager().FindPanelByFile("UI/Second.ui"), second);
  EXPECT_EQ(Manager().FindWidget("a"), first->FindChild("a"));
  EXPECT_EQ(Manager().GetPanelIndex(second), 1);
  EXPECT_EQ(Manager().GetTopPanel(false), second);
  // With the first argument true, hidden panels are passed over: "second" is still at index 1, but
  // the answer is "first" and the index written back is 0.
  second->SetVisible(false);
  int32_t index = -1;
  EXPECT_EQ(Manager().GetTopPanel(true, &index), first);
  EXPECT_EQ(index, 0);

  // The same name again returns the listed panel, though the file still runs.
  File("ui/again.ui", "LOG('again ran')\nPanel = { Name = 'First' }\n");
  // 'First' matches the listed "first" because names are compared without case. The name is known
  // once the script has run, which is why the log line appears although no second panel is made.
  EXPECT_EQ(Manager().AddPanel("ui/again.ui"), first);
  EXPECT_EQ(Manager().GetPanels().size(), 2u);
  EXPECT_EQ(log.Count(util::MSG_SCRIPT, "again ran"), 1);

  // With false the panel leaves the list but is not destroyed, so the caller owns it again and the
  // next line may still read it.
  EXPECT_TRUE(Manager().RemovePanel(second, false));
  EXPECT_FALSE(second->m_IsPanel);
  // The panel is no longer listed, so this refuses and must not destroy it despite the true;
  // otherwise the delete below would free it twice.
  EXPECT_FALSE(Manager().RemovePanel(second, true));
  delete second;
  EXPECT_EQ(Order(), (std::vector<std::string>{"first"}));
}

// A failure is reported once and then remembered by path, so a screen that asks for a bad layout
// over and over neither runs it nor fills the log again.
TEST_F(PanelManagerTest, BrokenFilesLogOnceAndAreNotRunAgain) {
  struct Case {
    const char* name;
    const char* path;
    const char* text;  // null: no file at all
  };
  // One row for each way to fail: the script does not parse, it ends in mid-table, it runs but
  // leaves Panel as something other than a table, there is nothing to open, or it calls what is
  // not provided.
  const Case cases[] = {
      {"script error", "ui/error.ui", "Panel = { Name = 'x' "},
      {"truncated", "ui/cut.ui", "Panel = { Name = 'cut', Children = { { Name = 'a', Pos = { 0.1,"},
      {"no Panel table", "ui/nopanel.ui", "System = { AssetWidth = 10 }\nPanel = 3\n"},
      {"missing file", "ui/missing.ui", nullptr},
      // The standard libraries are not there for a layout to call.
      {"a library call", "ui/lib.ui", "Panel = { Name = string.format('x%d', 1) }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    if (c.text) File(c.path, c.text);
    // The first try has to fail on its own merits, before the path is marked as broken.
    EXPECT_EQ(Manager().AddPanel(c.path), nullptr);
    EXPECT_EQ(log.Count(util::MSG_ERROR, std::string("Unable to load UI panel ") + c.path + "!"), 1);
    EXPECT_TRUE(Manager().IsBroken(c.path));
    // Remembered: the file is not run again, and nothing more is said.
    if (c.text) File(c.path, "Panel = { Name = 'fixed' }\n");
    log.Clear();
    // By now the path holds a valid layout wherever the row had text, so a null here can come only
    // from the remembered failure and not from reading the file.
    EXPECT_EQ(Manager().AddPanel(c.path), nullptr);
    EXPECT_EQ(log.Size(), 0u);
  }
  // A root factory that claims the root but builds none: null, not remembered.
  Panel("ui/root.ui", "r");
  // The factory reports that it handled the root, yet hands back null. It captures nothing, so the
  // unary plus below can turn it into the plain function pointer that AddPanelEx takes.
  const auto none = [](UIWidget** root, const LuaPlus::LuaObject&, void*) {
    *root = nullptr;
    return true;
  };
  log.Clear();
  // The refusal comes from the caller's factory and not from the layout, so no error is logged and
  // the path is not marked as broken.
  EXPECT_EQ(Manager().AddPanelEx("ui/root.ui", +none, nullptr), nullptr);
  EXPECT_FALSE(Manager().IsBroken("ui/root.ui"));
  EXPECT_EQ(log.At(util::MSG_ERROR).size(), 0u);
  // The same path loads normally without a factory, which it could not do had the previous call
  // been remembered as a failure.
  EXPECT_NE(Manager().AddPanel("ui/root.ui"), nullptr);
  log.Clear();
  // An empty path has its own message, because there is no file name to put in the usual one.
  EXPECT_EQ(Manager().AddPanel(""), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load empty UI file!"), 1);
  // Just "r" is listed: none of the failed layouts left a half-built panel behind.
  EXPECT_TRUE(Manager().GetPanels().size() == 1u);
}

// A layout that failed is tried again once the mounts change: a pack mounted
// later (a downloaded region's) may hold it, and what failed before it went
// says nothing of what is mounted after.
TEST_F(PanelManagerTest, AFailedFileIsTriedAgainOnceTheMountsChange) {
  // The file system is a single shared instance, so the pack mounted here has to be taken out
  // again before the test ends.
  vfs::VFS& files = vfs::VFS::Instance();
  EXPECT_EQ(Manager().AddPanel("ui/pack.ui"), nullptr);
  ASSERT_TRUE(Manager().IsBroken("ui/pack.ui"));
  // The pack holds a layout under exactly the path that has just failed; that match is what lets
  // the second try find it.
  const std::string pack = testutil::WriteBytes(
      m_Dir / "pack.arc", testutil::BuildArchive({{"ui/pack.ui", "Panel = { Name = 'pack' }\n"}}));
  ASSERT_NE(files.AddArchive(pack), nullptr);
  // The mark is gone as soon as the pack is mounted, with no load in between.
  EXPECT_FALSE(Manager().IsBroken("ui/pack.ui"));
  EXPECT_NE(Manager().AddPanel("ui/pack.ui"), nullptr);
  // The pack is removed by the same path string it was added with, which is why the string is
  // kept.
  EXPECT_TRUE(files.RemoveArchive(pack));

  // Gone with its pack and failing again, it is remembered again.
  Manager().RemoveAllPanels();
  // The log still holds the failure from before the pack was mounted. Clearing it lets the count
  // of 1 below stand for two calls: the first logs, the second is answered from memory.
  log.Clear();
  EXPECT_EQ(Manager().AddPanel("ui/pack.ui"), nullptr);
  EXPECT_EQ(Manager().AddPanel("ui/pack.ui"), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load UI panel ui/pack.ui!"), 1);
}

// A caller can supply the root widget itself, for instance as a class of its own, while the layout
// still provides the table it is built from.
TEST_F(PanelManagerTest, ARootFactoryBuildsTheRootWhenItSaysSo) {
  Panel("ui/made.ui", "ignored");
  // Static, because a lambda used as a plain function pointer can capture nothing; the prefix
  // travels through the data pointer instead.
  static int s_Calls = 0;
  // The factory receives the Panel table before any widget exists. It joins the prefix to the
  // table's Name, so "made_" and "ignored" give "made_ignored", and returning true tells the
  // manager to use that root.
  const auto factory = [](UIWidget** root, const LuaPlus::LuaObject& panel, void* data) {
    ++s_Calls;
    *root = new UIWidget(nullptr, *static_cast<std::string*>(data) +
                                      script::ScriptHelper::GetTableString(panel, "Name", ""));
    return true;
  };
  std::string prefix = "made_";
  // The prefix is passed by address, so it has to stay alive until the call returns.
  UIWidget* root = Manager().AddPanelEx("ui/made.ui", +factory, &prefix);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(s_Calls, 1);
  // The factory's name stands: the manager does not put the layout's own Name back over it.
  EXPECT_EQ(root->GetName(), "made_ignored");
  EXPECT_TRUE(Manager().IsPanel(root));
}

// A widget kind can be given another class from outside. The tests tell the two apart by
// dynamic_cast, since GetType answers the same for both.
TEST_F(PanelManagerTest, AnInstalledMakerBuildsItsKindUntilItIsTakenBack) {
  // A class of its own with no added behaviour, which inherits the constructors so that the maker
  // can pass on the parent.
  struct Dial : UIWidget {
    using UIWidget::UIWidget;
  };
  const auto maker = [](UIWidget* parent) -> UIWidget* { return new Dial(parent); };
  // Valid kinds run from 0 up to, but not including, Count, so both ends just outside that range
  // are refused.
  EXPECT_FALSE(Manager().SetWidgetMaker(-1, +maker));
  EXPECT_FALSE(Manager().SetWidgetMaker(ui::eWidgetKind::Count, +maker));
  ASSERT_TRUE(Manager().SetWidgetMaker(ui::eWidgetKind::Dial, +maker));
  // Declared before the widgets made below, so it is destroyed after them and their parent pointer
  // never outlives it.
  UIWidget parent(nullptr, "p");
  std::unique_ptr<UIWidget> made(Manager().CreateWidget(&parent, "DIAL"));
  EXPECT_NE(dynamic_cast<Dial*>(made.get()), nullptr);
  // The maker passes on nothing but the parent, so the kind has to be set on the finished widget
  // from the name, which is matched without case.
  EXPECT_EQ(made->GetType(), ui::eWidgetKind::Dial);
  EXPECT_EQ(made->GetParent(), &parent);
  // A maker answers for its own kind alone: a roller is still built the usual way.
  std::unique_ptr<UIWidget> other(Manager().CreateWidget(nullptr, "roller"));
  EXPECT_EQ(dynamic_cast<Dial*>(other.get()), nullptr);
  // Null takes the maker back. The kind stays known, and "dial" again gives the built-in widget
  // with the same type number.
  ASSERT_TRUE(Manager().SetWidgetMaker(ui::eWidgetKind::Dial, nullptr));
  std::unique_ptr<UIWidget> plain(Manager().CreateWidget(nullptr, "dial"));
  EXPECT_EQ(dynamic_cast<Dial*>(plain.get()), nullptr);
  EXPECT_EQ(plain->GetType(), ui::eWidgetKind::Dial);
}

// A variant is a suffix put before the extension: with "phone" set, a request for ui/menu.ui loads
// ui/menu_phone.ui if that exists.
TEST_F(PanelManagerTest, APhoneVariantReplacesTheFileAndTakesItsBaseName) {
  Panel("ui/menu.ui", "menu_big");
  Panel("ui/menu_phone.ui", "whatever", "Tags = 'phone'");
  Panel("solo.ui", "solo");
  Panel("solo_phone.ui", "solo_small");
  // An empty variant is dropped. As a suffix it would only name candidates that differ from the
  // plain file by an underscore.
  Manager().AddVariant("");
  Manager().AddVariant("phone");
  EXPECT_EQ(Manager().m_Variants, std::vector<std::string>{"phone"});
  // Asked for in capitals to show which parts keep the caller's spelling.
  UIWidget* menu = Manager().AddPanel("ui/MENU.UI");
  ASSERT_NE(menu, nullptr);
  // The root is named after the requested file, not after the variant's own Name "whatever". Code
  // that looks the panel up by its usual name therefore finds it whichever variant was loaded.
  EXPECT_EQ(menu->GetName(), "MENU");
  EXPECT_NE(menu->FindTag("phone"), nullptr);
  // The candidate is built from the folder and base name as requested, plus the suffix and a
  // lower-case ".ui", so "ui/MENU.UI" becomes "ui/MENU_phone.ui".
  EXPECT_EQ(menu->m_SourceFile, "ui/MENU_phone.ui");
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "Loaded OS or platform-specific panel for ui/MENU.UI"), 1);
  // Without a folder the candidate has none either.
  UIWidget* solo = Manager().AddPanel("solo.ui");
  ASSERT_NE(solo, nullptr);
  EXPECT_EQ(solo->m_SourceFile, "solo_phone.ui");
  // The path is both input and output: it is rewritten when a variant exists and left untouched,
  // with false returned, when none does.
  std::string path = "ui/menu.ui";
  EXPECT_TRUE(Manager().ResolveVariantFile(path));
  EXPECT_EQ(path, "ui/menu_phone.ui");
  path = "ui/other.ui";
  EXPECT_FALSE(Manager().ResolveVariantFile(path));
  EXPECT_EQ(path, "ui/other.ui");
}

// The name '_TipsPanel' sets a layout apart: it is held beside the panel list, one at a time, and
// a later one takes the place of the earlier.
TEST_F(PanelManagerTest, ASecondTipsPanelReplacesTheFirstWithEveryTipHidden) {
  File("ui/tips1.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 'old' } } }\n");
  File("ui/tips2.ui", "Panel = { Name = '_TipsPanel', Children = { { Name = 't1', Children = { { Name = 't2' } } } } }\n");
  // AddPanel returns null for a tips panel even when it loads, so success has to be read from
  // GetTipsPanel.
  EXPECT_EQ(Manager().AddPanel("ui/tips1.ui"), nullptr);
  ASSERT_NE(Manager().GetTipsPanel(), nullptr);
  EXPECT_EQ(Manager().AddPanel("ui/tips2.ui"), nullptr);
  UIWidget* tips = Manager().GetTipsPanel();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->FindChild("old"), nullptr);
  EXPECT_TRUE(Manager().GetPanels().empty());
  // The container stays visible while the tips inside are hidden at both depths. A single tip can
  // then be shown without touching its holder.
  EXPECT_TRUE(tips->IsVisible());
  EXPECT_FALSE(tips->FindChild("t1")->IsVisible());
  EXPECT_FALSE(tips->FindChild("t2")->IsVisible());
  EXPECT_EQ(tips->m_SourceFile, "ui/tips2.ui");
  EXPECT_EQ(log.Count(util::MSG_LOAD, "TIPS panel loaded from file ui/tips2.ui"), 1);
}

// The factor is the authored height over the screen height, here 750 / 500 = 1.5, and it applies
// to both axes. A root that fills the screen and has no picture keeps its own size, but its
// children are still scaled.
TEST_F(PanelManagerTest, PanelsScaleFromTheirAuthoredHeight) {
  // The test screen is 1000 x 500; a panel authored 750 high grows by 1.5.
  struct Case {
    const char* name;
    const char* system;
    const char* root;
    float childX, rootX;
  };
  // In the first row the kid starts at 0.1 + 0.1 = 0.2 on the screen and ends at 0.2 x 1.5 = 0.3.
  // In the second the root stays at 0, so the kid gets 0.1 x 1.5 = 0.15. The last two rows lack a
  // usable authored size and are not scaled.
  const Case cases[] = {
      {"authored 1000 x 750", "AssetWidth = 1000, AssetHeight = 750", "Pos = { 0.1, 0 }, Size = { 0.5, 0.5 }", 0.3f,
       0.15f},
      {"a full-screen root without a picture stays", "AssetWidth = 1000, AssetHeight = 750", "Size = { 1, 1 }", 0.15f,
       0.0f},
      {"authored for this screen", "AssetWidth = 1000, AssetHeight = 500", "Pos = { 0.1, 0 }, Size = { 0.5, 0.5 }",
       0.2f, 0.1f},
      {"no width", "AssetWidth = 0, AssetHeight = 750", "Pos = { 0.1, 0 }, Size = { 0.5, 0.5 }", 0.2f, 0.1f},
      {"no System table", "", "Pos = { 0.1, 0 }, Size = { 0.5, 0.5 }", 0.2f, 0.1f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own name, because a name that is already listed would return the earlier
    // panel, with the earlier row's scaling.
    const std::string path = "ui/scale" + std::to_string(n) + ".ui";
    const std::string name = "scale" + std::to_string(n++);
    // An empty system text leaves the whole System table out, which is a different case from a
    // table with a zero in it.
    File(path, std::string(*c.system ? "System = { " + std::string(c.system) + " }\n" : "") + "Panel = { Name = '" +
                   name + "', " + c.root + ", Children = { { Name = 'kid', Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 } } } }\n");
    UIWidget* panel = Manager().AddPanel(path);
    ASSERT_NE(panel, nullptr);
    UIWidget* kid = panel->FindChild("kid");
    EXPECT_FLOAT_EQ(panel->GetPosition().x, c.rootX);
    EXPECT_FLOAT_EQ(kid->GetPosition().x, c.childX);
  }
  // A full-screen root with a picture is scaled, unless it is the popups' backdrop.
  Solid("back.png", 4, 4);
  // The picture is the one thing that sets this root apart from the full-screen row above, and it
  // turns the size of 1 into 1.5.
  File("ui/backed.ui", "System = { AssetWidth = 1000, AssetHeight = 750 }\nPanel = { Name = 'backed', Size = { 1, 1 }, MouseOff = 'back.png' }\n");
  UIWidget* backed = Manager().AddPanel("ui/backed.ui");
  ASSERT_NE(backed, nullptr);
  EXPECT_FLOAT_EQ(backed->GetSize().x, 1.5f);
  gameflow::InstallUIHooks();
  // The backdrop is recognised by being the popup manager's background panel: its size and picture
  // are the same as those of "backed", yet it stays at 1.0.
  gameflow::UIPopupManager::Instance().m_BackgroundPanel = new UIWidget(nullptr, "backdrop");
  UIWidget* backdrop = gameflow::UIPopupManager::Instance().m_BackgroundPanel;
  backdrop->Init("backdrop", Vec2(0, 0), Vec2(1, 1));
  backdrop->SetImage(0, "back.png");
  // Called directly, since this widget was made by hand and did not pass through AddPanel, where
  // scaling normally happens.
  Manager().ScalePanelToScreen(backdrop, 1000, 750);
  EXPECT_FLOAT_EQ(backdrop->GetSize().x, 1.0f);
  // The popup manager outlives this test, so its pointer is cleared before the widget goes.
  gameflow::UIPopupManager::Instance().m_BackgroundPanel = nullptr;
  delete backdrop;
}

// The tag decides, not the name: the child tagged 'upsell' is hidden as the panel loads, and its
// untagged sibling stays visible.
TEST_F(PanelManagerTest, TheGameLinksHideUpsellWidgetsOfNewPanels) {
  gameflow::InstallUIHooks();
  File("ui/shop.ui", "Panel = { Name = 'shop', Children = { { Name = 'ad', Tags = 'upsell' }, { Name = 'buy' } } }\n");
  UIWidget* shop = Manager().AddPanel("ui/shop.ui");
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->FindChild("ad")->IsVisible());
  EXPECT_TRUE(shop->FindChild("buy")->IsVisible());
}

// Bringing a panel to the front puts it just below the lowest visible panel of a higher layer, or
// on top when there is none. The orders below are worked out from that rule step by step.
TEST_F(PanelManagerTest, BringingToTheFrontKeepsEachPanelBelowHigherLayers) {
  // Besides three plain entries, the table holds a second entry for "menu", one with an empty
  // panel name and one that is not a table. None of those three may change the result or stop the
  // load.
  File("infos/ui_layer.lua", R"lua(UILayer = {
  { Panel = "menu", Layer = "menu" }, { Panel = "sys", Layer = "SYSTEM" }, { Panel = "msg", Layer = "menu_message" },
  { Panel = "menu", Layer = "room" }, { Panel = "", Layer = "menu" }, "skipped",
})lua");
  ui::UIPanelLayer& layers = ui::UIPanelLayer::Instance();
  layers.LoadData();
  ASSERT_TRUE(layers.IsLoaded());
  EXPECT_EQ(layers.GetLayer("MENU"), 4);  // the first entry of a name stays
  EXPECT_EQ(layers.GetLayer("sys"), 6);
  EXPECT_EQ(layers.GetLayer("free"), ui::UIPanelLayer::kNoLayer);

  // Each new panel goes on top, so the starting order is the order of these calls and breaks the
  // layer rule on purpose: "sys" begins at the bottom.
  UIWidget* sys = Manager().CreateEmptyPanel("sys");
  UIWidget* menu = Manager().CreateEmptyPanel("menu");
  UIWidget* free = Manager().CreateEmptyPanel("free");
  UIWidget* msg = Manager().CreateEmptyPanel("msg");
  Manager().AddExistingPanel(menu);  // already listed: nothing
  EXPECT_EQ(Order(), (std::vector<std::string>{"sys", "menu", "free", "msg"}));
  // Both "sys" and "msg" outrank "menu". The lower of them is "sys" at index 0, so "menu" goes to
  // the very bottom although it was brought to the front.
  Manager().BringPanelToFront(menu);
  EXPECT_EQ(Order(), (std::vector<std::string>{"menu", "sys", "free", "msg"}));
  // A panel without a layer is not held down by any band and goes above them all.
  Manager().BringPanelToFront(free);
  EXPECT_EQ(Order(), (std::vector<std::string>{"menu", "sys", "msg", "free"}));
  // Hidden panels hold nobody down: the shown message panel does.
  sys->SetVisible(false);
  // With "sys" hidden, the lowest visible panel that outranks "menu" is "msg", so "menu" climbs
  // past "sys" and stops there.
  Manager().BringPanelToFront(menu);
  EXPECT_EQ(Order(), (std::vector<std::string>{"sys", "menu", "msg", "free"}));
  // "sys" would hold "msg" down but is hidden, and "free" has no layer, so "msg" reaches the top.
  Manager().BringPanelToFront(msg);
  EXPECT_EQ(Order(), (std::vector<std::string>{"sys", "menu", "free", "msg"}));

  // A direct move puts the panel right under the other one and leaves the rest in order; repeating
  // it changes nothing.
  Manager().MovePanelBelow(msg, free);
  EXPECT_EQ(Order(), (std::vector<std::string>{"sys", "menu", "msg", "free"}));
  Manager().MovePanelBelow(msg, free);  // already there
  EXPECT_EQ(Order(), (std::vector<std::string>{"sys", "menu", "msg", "free"}));
  UIWidget loose(nullptr, "loose");
  // A target that is not listed gives no place to go below, and the panel ends up at the bottom.
  Manager().MovePanelBelow(menu, &loose);
  EXPECT_EQ(Order(), (std::vector<std::string>{"menu", "sys", "msg", "free"}));
  // A widget that is not listed is ignored by both calls; moving it must not add it to the list by
  // accident.
  Manager().BringPanelToFront(&loose);
  Manager().MovePanelBelow(&loose, menu);
  EXPECT_EQ(Manager().GetPanels().size(), 4u);

  // Without a table every panel simply goes on top.
  File("infos/ui_layer.lua", "UILayer = {}\n");
  // Loading again replaces the old layers instead of adding to them, and an empty table counts as
  // not loaded.
  layers.LoadData();
  EXPECT_FALSE(layers.IsLoaded());
  // "sys" is shown again so that it would hold "menu" down if its old layer had survived the
  // reload.
  sys->SetVisible(true);
  Manager().BringPanelToFront(menu);
  EXPECT_EQ(Order().back(), "menu");
}

// A fit can be put off, so that several requests in one frame cost one layout, or forced at once.
// The last argument says whether listeners are told.
TEST_F(PanelManagerTest, FittingWaitsForTheNextTickUnlessForced) {
  // The usable screen runs from 0.1 to 0.9 across, so a panel 0.2 wide that snaps to the right
  // belongs at 0.9 - 0.2 = 0.7.
  Manager().m_VisibleArea = [](Vec2* min, Vec2* max) {
    *min = Vec2(0.1f, 0.0f);
    *max = Vec2(0.9f, 1.0f);
  };
  static int s_Notified = 0;
  // The counter is static so that the plain callback can reach it, and is reset here because it
  // outlives one run of the test.
  s_Notified = 0;
  Manager().m_LayoutNotify.Add(3, [](ui::UIManager*, int32_t, void*) { ++s_Notified; }, nullptr);
  File("ui/right.ui", "Panel = { Name = 'right', Size = { 0.2, 0.2 }, SnapToHorz = 'right' }\n");
  UIWidget* right = Manager().AddPanel("ui/right.ui");  // fitted once as it loads
  ASSERT_NE(right, nullptr);
  EXPECT_FLOAT_EQ(right->GetPosition().x, 0.7f);
  EXPECT_EQ(s_Notified, 1);

  // Moved out of place by hand, so that a return to 0.7 proves that a fit took place.
  right->SetScreenPosition(Vec2(0.0f, 0.0f));
  // Not forced: the request is noted, the panel stays at 0 and no listener hears of it until the
  // tick.
  Manager().FitPanels(false, nullptr, false, true);
  EXPECT_TRUE(Manager().IsLayoutPending());
  EXPECT_FLOAT_EQ(right->GetPosition().x, 0.0f);
  Manager().Tick(0.0f);
  EXPECT_FALSE(Manager().IsLayoutPending());
  EXPECT_FLOAT_EQ(right->GetPosition().x, 0.7f);
  EXPECT_EQ(s_Notified, 2);

  right->SetScreenPosition(Vec2(0.0f, 0.0f));
  // Forced and silent: the panel is back at once without a tick, and the count of notifications
  // stays at 2.
  Manager().FitPanels(false, nullptr, true, false);
  EXPECT_FLOAT_EQ(right->GetPosition().x, 0.7f);
  EXPECT_EQ(s_Notified, 2);
  // The listener is removed by the id it was added with, 3.
  Manager().m_LayoutNotify.Remove(3);
}

// Edge widgets move in by the width of the crop and so keep their authored margin. Widgets that
// already fit stay where they are.
TEST_F(PanelManagerTest, WidgetsOfAFullScreenPanelStayInsideACroppedScreen) {
  // A window narrower than the game crops 2% of the game at each side.
  Manager().m_VisibleArea = [](Vec2* min, Vec2* max) {
    *min = Vec2(0.02f, 0.0f);
    *max = Vec2(0.98f, 1.0f);
  };
  // "inner" is placed relative to "left", so its authored place on the screen is 0.01 + 0.06 =
  // 0.07.
  File("ui/hud.ui",
       "Panel = { Name = 'hud', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
       "  { Name = 'left', Pos = { 0.01, 0.01 }, Size = { 0.2, 0.08 },\n"
       "    Children = { { Name = 'inner', Pos = { 0.06, 0 }, Size = { 0.14, 0.08 } } } },\n"
       "  { Name = 'right', Pos = { 0.84, 0.01 }, Size = { 0.15, 0.08 } },\n"
       "  { Name = 'middle', Pos = { 0.3, 0.4 }, Size = { 0.4, 0.2 } },\n"
       "} }\n");
  UIWidget* hud = Manager().AddPanel("ui/hud.ui");
  ASSERT_NE(hud, nullptr);
  struct Case {
    const char* name;
    float x;
  };
  // "left" goes from 0.01 to 0.01 + 0.02 = 0.03, and "inner" follows its parent from 0.07 to 0.09.
  // "right" goes from 0.84 to 0.82. Mere clamping to the edges would give 0.02 and 0.83 instead.
  const Case cases[] = {{"left", 0.03f}, {"inner", 0.09f}, {"right", 0.82f}, {"middle", 0.3f}};
  // Laid out again, as every change of the window does, nothing moves further.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      const UIWidget* w = hud->FindChild(c.name);
      ASSERT_NE(w, nullptr) << c.name;
      EXPECT_NEAR(w->GetPosition().x, c.x, 1e-5f) << c.name << " pass " << pass;
      EXPECT_GE(w->GetPosition().x, 0.02f) << c.name;
      // The small allowance is for rounding in the sum of position and width.
      EXPECT_LE(w->GetPosition().x + w->GetSize().x, 0.98f + 1e-5f) << c.name;
    }
    // The fit has to start from the authored places. If it added to the current ones, "left" would
    // be at 0.05 in the second pass.
    Manager().FitPanels(false, nullptr, true, false);
  }
  // Back to the whole screen, they return to where they were authored.
  Manager().m_VisibleArea = [](Vec2* min, Vec2* max) {
    *min = Vec2(0.0f, 0.0f);
    *max = Vec2(1.0f, 1.0f);
  };
  Manager().FitPanels(false, nullptr, true, false);
  EXPECT_NEAR(hud->FindChild("left")->GetPosition().x, 0.01f, 1e-5f);
  EXPECT_NEAR(hud->FindChild("right")->GetPosition().x, 0.84f, 1e-5f);
}

// The callback keeps a loading screen alive: it is called once for each panel request, and by the
// data sets when their pump is switched on.
TEST_F(PanelManagerTest, TheLoadingCallbackRunsForEveryPanelAndForDataSets) {
  static int s_Calls = 0;
  s_Calls = 0;
  // Adding the value behind the user pointer, instead of a fixed 1, also proves that the pointer
  // arrives.
  Manager().m_LoadingCallback = [](void* user) { s_Calls += *static_cast<int*>(user); };
  int step = 1;
  Manager().m_LoadingUserData = &step;
  // Even a request that fails for lack of a path runs the callback, which accounts for the first
  // of the two calls.
  Manager().AddPanel("");
  Panel("ui/p.ui", "p");
  Manager().AddPanel("ui/p.ui");
  EXPECT_EQ(s_Calls, 2);
  script::PumpLoadCallback();  // the data sets' pump is off by default
  EXPECT_EQ(s_Calls, 2);
  script::PumpLoading = true;
  script::PumpLoadCallback();
  // The switch is global, so it goes back to its default before other tests load data.
  script::PumpLoading = false;
  EXPECT_EQ(s_Calls, 3);
}

// The drawing order is read from where each picture lands: every panel has its own x, so the list
// of first corners tells who was drawn and when.
TEST_F(PanelManagerTest, PanelsDrawBottomFirstThenTheTipsThenTheDraggedWidget) {
  Solid("a.png", 2, 2, 0xFFFF0000u);
  Solid("b.png", 2, 2, 0xFF00FF00u);
  Solid("t.png", 2, 2, 0xFF0000FFu);
  File("ui/low.ui", "Panel = { Name = 'low', Pos = { 0.1, 0 }, Size = { 0.1, 0.1 }, MouseOff = 'a.png' }\n");
  File("ui/high.ui", "Panel = { Name = 'high', Pos = { 0.2, 0 }, Size = { 0.1, 0.1 }, MouseOff = 'b.png' }\n");
  File("ui/hidden.ui", "Panel = { Name = 'hidden', Visible = 0, Pos = { 0.5, 0 }, Size = { 0.1, 0.1 }, MouseOff = 'b.png' }\n");
  File("ui/tips.ui", "Panel = { Name = '_TipsPanel', Pos = { 0.3, 0 }, Size = { 0.1, 0.1 }, MouseOff = 't.png' }\n");
  UIWidget* low = Manager().AddPanel("ui/low.ui");
  ASSERT_NE(Manager().AddPanel("ui/high.ui"), nullptr);
  ASSERT_NE(Manager().AddPanel("ui/hidden.ui"), nullptr);
  Manager().AddPanel("ui/tips.ui");
  ASSERT_NE(low, nullptr);
  // Dragging the lowest panel is the clearest case, since in its own turn it would have been drawn
  // first.
  Manager().BeginDrag(low);
  graphics->m_Calls.clear();
  Manager().Render(Vec2(0.0f, 0.0f), 1.0f);
  std::vector<float> xs;
  // Calls without 2D vertices carry no position and are skipped.
  for (const auto& call : graphics->m_Calls) {
    if (!call.m_Vertices2D.empty()) xs.push_back(call.m_Vertices2D[0].x);
  }
  // The dragged panel skips its own turn and comes last, drawn anyway.
  EXPECT_EQ(xs, (std::vector<float>{199.5f, 299.5f, 99.5f}));  // pixel centres
  Manager().BeginDrag(nullptr);
  // With routing switched off the manager draws nothing at all, though its panels are still listed
  // and visible.
  Manager().m_RoutingEnabled = false;
  graphics->m_Calls.clear();
  Manager().Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

}  // namespace

// Layer names turn into numbers and back, and a name that is not known must behave like having no
// layer.
TEST_F(PanelManagerTest, LayerNamesAndBandsOfUnknownNames) {
  struct Name {
    // Case does not matter, while an empty or unknown name gives 8, a number outside the named
    // layers. "overlay" is unknown even though "game_overlay" exists, so parts of a name do not
    // match.
    const char* name;
    int32_t index;
  } names[] = {{"room", 0}, {"MENU", 4}, {"System", 6}, {"game_overlay", 2}, {"", 8}, {"overlay", 8}};
  for (const Name& n : names) EXPECT_EQ(ui::UIPanelLayer::LayerFromName(n.name), n.index) << n.name;
  EXPECT_STREQ(ui::UIPanelLayer::LayerName(3), "game_message");
  // Numbers without a layer give an empty string and not null, so the result can be compared or
  // printed directly.
  EXPECT_STREQ(ui::UIPanelLayer::LayerName(7), "");
  EXPECT_STREQ(ui::UIPanelLayer::LayerName(-1), "");

  File("infos/ui_layer.lua", R"lua(UILayer = {
  { Panel = "hud", Layer = "game_ui" }, { Panel = "menu", Layer = "menu" }, { Panel = "odd", Layer = "overlay" },
})lua");
  ui::UIPanelLayer& layers = ui::UIPanelLayer::Instance();
  layers.LoadData();
  // An entry with an unknown layer name leaves the panel as free as if it had no entry.
  EXPECT_EQ(layers.GetLayer("odd"), ui::UIPanelLayer::kNoLayer);
  UIWidget* hud = Manager().CreateEmptyPanel("hud");
  UIWidget* menu = Manager().CreateEmptyPanel("menu");
  Manager().CreateEmptyPanel("odd");
  menu->SetVisible(false);
  Manager().BringPanelToFront(hud);  // above the hidden menu, below nothing else of a band
  EXPECT_EQ(Order(), (std::vector<std::string>{"menu", "odd", "hud"}));
  menu->SetVisible(true);
  // The visible "menu" now outranks "hud" and lies at index 0, so "hud" goes below it, to the
  // bottom. "odd" has no layer and plays no part.
  Manager().BringPanelToFront(hud);
  EXPECT_EQ(Order(), (std::vector<std::string>{"hud", "menu", "odd"}));
  Manager().BringPanelToFront(Manager().FindPanel("odd"));  // no band: on top
  EXPECT_EQ(Order().back(), "odd");
  // The layer table is shared by the whole program, so it is emptied for the tests that follow.
  File("infos/ui_layer.lua", "UILayer = {}\n");
  layers.LoadData();
}
