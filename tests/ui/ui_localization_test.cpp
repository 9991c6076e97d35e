// Per-language fonts and scales of named widgets from "fonts/ui_localization.lua",
// and the per-version panel overrides of "infos/ui_version.lua", on panels
// loaded from layout files in the test's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_localization.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/panel_test_support.h"

namespace {

using ui::UILocalization;
using ui::UIWidget;

// The title entries check that case is ignored and that the first entry for a language counts:
// "german" with Gothic comes before "German" with Second. The entry for plain has an empty font
// and a zero scale, which must act as not set. The entries without a name or a language, and the
// bare string, must not disturb the others.
const char* const kLocalization = R"(
UILocalization = {
  { Name = "title", Language = "german", Font = "Gothic" },
  { Name = "title", Language = "french", Scale = 0.8 },
  { Name = "title", Language = "German", Font = "Second" },
  { Name = "twin", Language = "german", Scale = 1.5 },
  { Name = "plain", Language = "german", Font = "", Scale = 0 },
  { Language = "german", Font = "Nameless" },
  { Name = "other", Font = "NoLanguage" },
  "not an entry",
}
)";

// A printf format: the one %s takes the panel's name, so any other percent sign added here has to
// be doubled. The widget twin sets neither font nor scale, which gives it the default scale of
// 1.0.
const char* const kPanel = R"(
Panel = {
  Name = "%s",
  Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "title", Pos = { 0, 0 }, Size = { 0.5, 0.1 }, Font = "Base", FontScale = 1.2 },
    { Name = "other", Pos = { 0, 0.2 }, Size = { 0.5, 0.1 }, Font = "Mine" },
    { Name = "plain", Pos = { 0, 0.4 }, Size = { 0.5, 0.1 }, Font = "Own", FontScale = 0.9 },
    { Name = "twin", Pos = { 0, 0.6 }, Size = { 0.5, 0.1 } },
  },
}
)";

// The records and the current language live in singletons that outlast a test, so what a test
// loads or switches has to be undone in TearDown.
class LocalizationTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    File("fonts/ui_localization.lua", kLocalization);
    // The reload reads the file just written, so it has to come after it.
    UILocalization::Instance().Reload();
  }
  void TearDown() override {
    Manager().RemoveAllPanels();
    std::filesystem::remove(m_Dir / "fonts/ui_localization.lua");
    // With the file gone, the reload leaves no records behind for the next test.
    UILocalization::Instance().Reload();
    Manager().m_CurrentLanguage = "english";
    PanelTest::TearDown();
  }
  // The name serves as both panel name and file name, so several copies with the same child names
  // can be loaded side by side. The filled-in text must fit the 1024 bytes, or snprintf cuts the
  // layout short.
  UIWidget* Load(const std::string& name) {
    char text[1024];
    std::snprintf(text, sizeof(text), kPanel, name.c_str());
    return Manager().AddPanel(File("ui/" + name + ".ui", text));
  }
  void Switch(const std::string& language) {
    Manager().m_CurrentLanguage = language;
    Manager().ApplyLanguage();
  }
  // std::to_string gives six decimals and the first four characters are kept, so 0.9f becomes
  // "0.900000" and then "0.90". This holds two decimals only for scales from 0 to below 10.
  static std::string FontAndScale(UIWidget* w) {
    return w->GetFontName() + "@" + std::to_string(w->GetTextScale()).substr(0, 4);
  }
};

TEST_F(LocalizationTest, ALanguageSwitchSetsTheEntryOrGivesBackTheLayoutsFontAndScale) {
  UIWidget* panel = Load("first");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(UILocalization::Exists());
  UIWidget* title = panel->FindChild("title");
  UIWidget* other = panel->FindChild("other");
  UIWidget* plain = panel->FindChild("plain");
  // The order matters, as each step starts from what the one before left: "spanish" has a scale of
  // 0.80 to give back, and the empty language must find Gothic still in place.
  struct { const char* language; const char* title; } steps[] = {
      {"french", "Base@0.80"},    // scale only: the layout's font stays
      {"spanish", "Base@1.20"},   // no entry: both back
      {"GERMAN", "Gothic@1.20"},  // case ignored; the first entry of a language counts
      {"", "Gothic@1.20"},        // an empty language changes no fonts
  };
  for (const auto& s : steps) {
    Switch(s.language);
    EXPECT_EQ(FontAndScale(title), s.title) << s.language;
    EXPECT_EQ(FontAndScale(other), "Mine@1.00") << s.language;
    // Were the zero scale of the german entry taken literally, the "GERMAN" step would give 0.00
    // here.
    EXPECT_EQ(FontAndScale(plain), "Own@0.90") << s.language;
  }
  // An unknown font falls back to the default font.
  EXPECT_EQ(title->m_Text.GetFont(), &m_Font);
}

// An entry finds its widget by name alone, and loading another widget of that name takes the
// binding over. Removing a panel clears the binding only if its own widget holds it.
TEST_F(LocalizationTest, OfTwoWidgetsOfOneNameOnlyTheOneLoadedLastFollows) {
  UIWidget* first = Load("first")->FindChild("twin");
  UIWidget* second = Load("second")->FindChild("twin");
  Switch("german");
  EXPECT_FLOAT_EQ(first->GetTextScale(), 1.0f);
  EXPECT_FLOAT_EQ(second->GetTextScale(), 1.5f);
  // Going back to a language without an entry resets the scale to 1.0, so the 1.5 expected next
  // has to come from a new switch and not from the earlier one.
  Switch("english");
  Manager().RemovePanel(Manager().FindPanel("first"), true);  // the earlier one: binding kept
  Switch("german");
  EXPECT_FLOAT_EQ(second->GetTextScale(), 1.5f);
  Switch("english");
  // Loaded only to take the name from the second panel's widget; the pointer is not used after the
  // removal.
  UIWidget* third = Load("third")->FindChild("twin");
  Manager().RemovePanel(Manager().FindPanel("third"), true);  // the later one: nobody is bound
  (void)third;
  Switch("german");
  // The binding does not fall back to the second widget, so it keeps the 1.0 from the switch to
  // English.
  EXPECT_FLOAT_EQ(second->GetTextScale(), 1.0f);
}

TEST_F(LocalizationTest, AMissingOrBrokenFileChangesNothing) {
  // In turn: no file at all, a syntax error, a value that is no table, and a script without the
  // expected table.
  for (const char* text : {"", "UILocalization = {", "UILocalization = 5", "Other = {}"}) {
    if (*text) File("fonts/ui_localization.lua", text);
    else std::filesystem::remove(m_Dir / "fonts/ui_localization.lua");
    UILocalization::Instance().Reload();
    // SetUp loaded valid records, so a count of zero in the first pass also shows that a reload
    // drops the old ones.
    EXPECT_EQ(UILocalization::Instance().GetRecords().Count(), 0u) << text;
    UIWidget* title = Load("first")->FindChild("title");
    Switch("german");
    EXPECT_EQ(FontAndScale(title), "Base@1.20") << text;
    // The next pass loads a panel of the same name, so this one has to go first.
    Manager().RemoveAllPanels();
    Switch("english");
  }
}

// With "pc" and "se" active, the two records for widget a differ in version and both apply, the
// later one winning. The two for d share panel, version and widget, and only the first counts. The
// record for a missing widget and the bare number must do no harm.
const char* const kVersions = R"(
UIVersion = {
  { UIPanel = "shop", Version = "!ce", Widget = "a", IsVisible = true, Text = "not ce" },
  { UIPanel = "shop", Version = "ce", Widget = "b", IsVisible = true, Text = "ce only" },
  { UIPanel = "shop", Version = "pc", Widget = "c", IsVisible = false, ImageOff = "off.png", Text = "hidden" },
  { UIPanel = "shop", Version = "se", Widget = "d", IsVisible = true, ImageOff = "off.png", ImageOver = "over.png" },
  { UIPanel = "shop", Version = "se", Widget = "d", IsVisible = false },
  { UIPanel = "shop", Version = "pc", Widget = "missing", IsVisible = true },
  { UIPanel = "shop", Version = "pc;se", Widget = "e", IsVisible = false },
  { UIPanel = "shop", Version = "se", Widget = "a", IsVisible = true, Text = "se wins" },
  7,
}
)";

// The start values make each override visible: d begins hidden so that showing it can be seen, and
// c has an image and a text that a hiding record must leave alone.
const char* const kShop = R"(
Panel = {
  Name = "shop", Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "a", Pos = { 0, 0 }, Size = { 0.2, 0.1 }, Text = "A", Localize = false },
    { Name = "b", Pos = { 0, 0.1 }, Size = { 0.2, 0.1 }, Text = "B", Localize = false },
    { Name = "c", Pos = { 0, 0.2 }, Size = { 0.2, 0.1 }, Text = "C", Localize = false, MouseOff = "keep.png" },
    { Name = "d", Pos = { 0, 0.3 }, Size = { 0.2, 0.1 }, Visible = false },
    { Name = "e", Pos = { 0, 0.4 }, Size = { 0.2, 0.1 } },
  },
}
)";

class VersionTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // This copy has to be taken before the exclusive add below, which replaces the whole list.
    m_Saved = Replacer().GetVersions();
    Replacer().AddVersion("pc", true);
    Replacer().AddVersion("se", false);
    for (const char* name : {"keep.png", "off.png", "over.png"}) Solid(name, 4, 4);
  }
  void TearDown() override {
    Manager().m_UseVersionReplacement = false;
    std::filesystem::remove(m_Dir / "infos/ui_version.lua");
    GameVersionData::Instance().LoadData();
    // The first saved name is added exclusively, which throws out the test's versions; the others
    // are appended, so the old order returns.
    for (size_t i = 0; i < m_Saved.size(); ++i) Replacer().AddVersion(m_Saved[i], i == 0);
    PanelTest::TearDown();
  }
  static UIVersionReplacer& Replacer() { return UIVersionReplacer::Instance(); }
  std::vector<std::string> m_Saved;
};

TEST_F(VersionTest, VersionNamesListsAndExclusiveAdding) {
  // The active list is "pc" and "se". Case is ignored and a leading "!" inverts the answer, but
  // neither the empty name nor the sign alone counts as active.
  struct { const char* name; bool active; } names[] = {
      {"pc", true}, {"PC", true}, {"ce", false}, {"!ce", true}, {"!pc", false}, {"!", false}, {"", false},
  };
  for (const auto& n : names) EXPECT_EQ(Replacer().IsVersionActive(n.name), n.active) << n.name;
  // One active part is enough, whichever separator is used. In "ce+!pc" both parts fail, while in
  // "ce+!xbox" the second holds because "xbox" is not active.
  struct { const char* list; bool any; } lists[] = {
      {"ce;pc", true}, {"ce,xbox", false}, {"xbox|se", true}, {"ce+!pc", false}, {"ce+!xbox", true}, {"", false},
  };
  for (const auto& l : lists) EXPECT_EQ(Replacer().IsAnyVersionActive(l.list), l.any) << l.list;
  Replacer().AddVersion("!", false);  // the sign alone is a name of its own
  EXPECT_TRUE(Replacer().IsVersionActive("!"));
  // Adding a name that is already there neither repeats nor moves it.
  Replacer().AddVersion("pc", false);
  EXPECT_EQ(Replacer().GetVersions(), (std::vector<std::string>{"pc", "se", "!"}));
  Replacer().AddVersion("ce", true);
  EXPECT_EQ(Replacer().GetVersions(), (std::vector<std::string>{"ce"}));
}

TEST_F(VersionTest, ActiveOverridesApplyToTheLoadedPanelInFileOrder) {
  File("infos/ui_version.lua", kVersions);
  GameVersionData::Instance().LoadData();
  // Records and switch both have to be in place before AddPanel, because the overrides are applied
  // while the panel is being loaded.
  Manager().m_UseVersionReplacement = true;
  UIWidget* shop = Manager().AddPanel(File("ui/shop.ui", kShop));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->FindChild("a")->GetText(), "se wins");  // "!ce" applied, then the later "se"
  EXPECT_EQ(shop->FindChild("b")->GetText(), "B");
  UIWidget* c = shop->FindChild("c");
  EXPECT_FALSE(c->IsVisible());  // hidden only: image and text as they were
  EXPECT_EQ(c->GetText(), "C");
  // Index 0 holds the layout's MouseOff image, which is also the one ImageOff replaces; ImageOver
  // goes to index 1, as d shows below.
  EXPECT_EQ(c->m_StateImages[0].GetName(), "keep.png");
  UIWidget* d = shop->FindChild("d");
  EXPECT_TRUE(d->IsVisible());  // the second record for it was dropped
  EXPECT_EQ(d->m_StateImages[0].GetName(), "off.png");
  EXPECT_EQ(d->m_StateImages[1].GetName(), "over.png");
  EXPECT_TRUE(shop->FindChild("e")->IsVisible());  // a list is one name and never matches
  // A null panel must be accepted; the check is simply that the call returns.
  UIVersionReplacer::Instance().ProcessUIPanel(nullptr);
}

TEST_F(VersionTest, WithoutTheFileOrTheSwitchPanelsStayAsBuilt) {
  for (const char* text : {"", "UIVersion = {", "UIVersion = 'no'"}) {
    if (*text) File("infos/ui_version.lua", text);
    else std::filesystem::remove(m_Dir / "infos/ui_version.lua");
    GameVersionData::Instance().LoadData();
    // The switch is on in these passes, so it is the lack of records that leaves the panel as
    // built.
    EXPECT_EQ(GameVersionData::Instance().GetRecords().Count(), 0u) << text;
    Manager().m_UseVersionReplacement = true;
    UIWidget* shop = Manager().AddPanel(File("ui/shop.ui", kShop));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->FindChild("a")->GetText(), "A") << text;
    EXPECT_TRUE(shop->FindChild("c")->IsVisible()) << text;
    Manager().RemoveAllPanels();
  }
  File("infos/ui_version.lua", kVersions);
  GameVersionData::Instance().LoadData();
  // Now the reverse: valid records are loaded, and only the switch keeps them from being applied.
  Manager().m_UseVersionReplacement = false;
  UIWidget* shop = Manager().AddPanel(File("ui/shop.ui", kShop));
  EXPECT_EQ(shop->FindChild("a")->GetText(), "A");
}

}  // namespace
