// A widget built from its layout table: every key with a value of its own and
// with none, the rules between keys (mirroring, ClickThru, Visible and the
// integer keys), names, tags, children and their factory, on_load, the
// writer that puts the same table back, and tables of the wrong shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::eWidgetKind;
using ui::UIWidget;

// Loads widgets from Lua table text with FromTable, then checks the fields each key sets, the
// defaults that stay when a key is absent or of the wrong type, and the text Saved writes back. A
// child table can be loaded under an existing parent, or nested under Children, where its Type
// picks the class. Loading also touches state outside the widget, such as the counter for unnamed
// widgets, the log and the marks left by on_load code, so some checks depend on values read
// earlier in the same test. PostLoad is a separate call made once the tree stands, since a Next
// key may name a widget loaded later.
class WidgetLoadTest : public paneltest::PanelTest {};

TEST_F(WidgetLoadTest, EveryKeyTakesItsValue) {
  for (const char* name : {"off.png", "over.png", "click.png", "dis.png"})
    Picture(name, 4, 4, [](uint32_t x, uint32_t) { return x < 2 ? 0u : 0xFF00FF00u; }, true);
  // Flags come both as numbers and as booleans here, and the words for snapping and autofit in
  // mixed case. CanDrag = 3 counts as set, although CanDrag is one of the integer keys that do not
  // accept a boolean.
  auto w = FromTable(R"lua({
    Name = "full", Pos = { 0.1, 0.2 }, Size = { 0.3, 0.4 }, UseMask = 1,
    MouseOff = "off.png", MouseOver = "over.png", MouseClick = "click.png", DisabledImg = "dis.png",
    FontAnimOff = "", FontAnimOver = "wave[1]", FontAnimClick = "",
    SnapToHorz = "right", SnapToVert = "Bottom", UV1 = { 0.25, 0 }, UV2 = { 0.75, 1 },
    PlaySoundEvent = false, DisableOverSound = true, DisableClickSound = 1,
    ClickSound = "clack", OverSound = "swish", Cursor = "point", Next = "other", IsPassword = true,
    BlockAll = 1, Color = { 1, 0, 0, 0.5 }, TextColor = { 0, 1, 0, 1 }, Rotation = 370,
    Autofit = "MULTI", Font = "BigFont", FontScale = 1.5, BorderSize = { 0.01, 0.02 }, Localize = 0,
    HJust = "left", VJust = "bottom", MaxInput = 12, CanEdit = 1, Text = "hello", Underline = 1, Additive = 1,
    lmb_release = "Mark('r')", mouse_over = "Mark('o')", CanDrag = 3, Floating = true, Tiled = 1,
    Tip = "tip_a", Tags = "a,b[2]", StateFadeTime = 0.25,
  })lua");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetName(), "full");
  EXPECT_FLOAT_EQ(w->GetPosition().x, 0.1f);
  EXPECT_FLOAT_EQ(w->GetPosition().y, 0.2f);
  EXPECT_FLOAT_EQ(w->GetSize().x, 0.3f);
  EXPECT_FLOAT_EQ(w->GetSize().y, 0.4f);
  EXPECT_FLOAT_EQ(w->m_LayoutPos.x, 0.1f);
  EXPECT_FLOAT_EQ(w->m_LayoutSize.y, 0.4f);
  EXPECT_TRUE(w->m_UseMask);
  for (int32_t slot : {0, 1, 2, UIWidget::kDisabledSlot}) EXPECT_TRUE(w->HasImage(slot)) << slot;
  EXPECT_NE(w->m_StateImages[0].GetAlphaMask(), nullptr);
  // UseMask gives the normal picture a mask but not the disabled one.
  EXPECT_EQ(w->m_StateImages[UIWidget::kDisabledSlot].GetAlphaMask(), nullptr);
  // Half of 4 texels across (the UV rectangle) on a 1000-pixel screen.
  EXPECT_FLOAT_EQ(w->m_StateImages[0].m_Size.x, 0.002f);
  // The UV rectangle applies to the over picture too, not just to the normal one.
  EXPECT_FLOAT_EQ(w->m_StateImages[1].m_TexTopLeft.x, 0.25f);
  EXPECT_TRUE(w->m_HasFontAnims);
  EXPECT_EQ(w->m_FontAnimNames[1], "wave[1]");
  EXPECT_EQ(w->m_SnapH, 3);
  EXPECT_EQ(w->m_SnapV, 3);
  EXPECT_FLOAT_EQ(w->m_UV2.x, 0.75f);
  EXPECT_FALSE(w->m_PlaySoundEvent);
  EXPECT_TRUE(w->m_DisableOverSound);
  EXPECT_TRUE(w->m_DisableClickSound);
  EXPECT_EQ(w->m_ClickSound, "clack");
  EXPECT_EQ(w->m_OverSound, "swish");
  EXPECT_EQ(w->m_Cursor, "point");
  EXPECT_EQ(w->m_Next, "other");
  EXPECT_TRUE(w->m_IsPassword);
  EXPECT_TRUE(w->m_Text.m_Password);
  EXPECT_TRUE(w->m_BlockAll);
  // Alpha sits in the top byte, and the fraction is cut, not rounded: 0.5 * 255 = 127.5 becomes
  // 127, or 0x7F.
  EXPECT_EQ(w->m_Color, 0x7FFF0000u);
  EXPECT_EQ(w->m_Text.m_Colour, 0xFF00FF00u);
  // The angle is wrapped into one turn, 370 - 360 = 10, and the text is turned along with the
  // widget.
  EXPECT_FLOAT_EQ(w->m_Rotation, 10.0f);
  EXPECT_FLOAT_EQ(w->m_Text.m_Rotation, 10.0f);
  EXPECT_EQ(w->m_AutofitMode, 2);
  EXPECT_EQ(w->GetFontName(), "BigFont");
  EXPECT_FLOAT_EQ(w->m_BaseFontScale, 1.5f);
  EXPECT_FLOAT_EQ(w->GetTextScale(), 1.5f);
  EXPECT_FLOAT_EQ(w->m_Text.m_BorderSize.y, 0.02f);
  EXPECT_FALSE(w->m_Text.m_Localize);
  EXPECT_EQ(w->m_Text.m_HJust, 1);
  EXPECT_EQ(w->m_Text.m_VJust, 2);
  EXPECT_EQ(w->m_Text.m_MaxInput, 12);
  EXPECT_TRUE(w->m_Text.IsEditable());
  EXPECT_EQ(w->GetSourceText(), "hello");
  EXPECT_TRUE(w->m_Text.m_Underline);
  // Additive reaches every slot, including those without a picture.
  for (const ui::UISprite& image : w->m_StateImages) EXPECT_TRUE(image.m_Additive);
  EXPECT_EQ(w->m_HandlerNames[eWidgetEvent::LmbRelease], "Mark('r')");
  EXPECT_EQ(w->m_HandlerNames[eWidgetEvent::MouseOver], "Mark('o')");
  EXPECT_TRUE(w->m_CanDrag);
  EXPECT_TRUE(w->m_Floating);
  EXPECT_TRUE(w->m_Tiled);
  EXPECT_EQ(w->m_Tip, "tip_a");
  // "b[2]" is split into the name b and the value 2, and the search ignores case, so "A" finds the
  // tag written as a.
  ASSERT_NE(w->FindTag("b"), nullptr);
  EXPECT_EQ(w->FindTag("b")->m_Value, "2");
  EXPECT_EQ(w->FindTag("A")->m_Value, "");
  EXPECT_FLOAT_EQ(w->m_StateFadeTime, 0.25f);
  EXPECT_FALSE(w->m_LoadingGuard);
}

TEST_F(WidgetLoadTest, AnEmptyTableGivesTheDefaultsAndNumberedNames) {
  // The counter is shared by all widgets and goes on from earlier tests, so it is read first. If
  // it stands at 7, the two widgets are named with 7 and 8.
  const int32_t first = UIWidget::s_NonameCounter;
  auto a = FromTable("{}");
  auto b = FromTable("{ Name = '' }");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetName(), "Noname_widget" + std::to_string(first));
  EXPECT_EQ(b->GetName(), "Noname_widget" + std::to_string(first + 1));
  EXPECT_EQ(a->GetType(), eWidgetKind::Widget);
  EXPECT_FLOAT_EQ(a->GetSize().x, 0.3f);
  EXPECT_FLOAT_EQ(a->GetSize().y, 0.3f);
  EXPECT_FLOAT_EQ(a->m_UV2.x, 1.0f);
  EXPECT_FLOAT_EQ(a->m_Text.m_BorderSize.x, 0.005f);
  EXPECT_EQ(a->m_Color, 0xFFFFFFFFu);
  EXPECT_EQ(a->GetFontName(), Manager().m_DefaultFontName);
  EXPECT_TRUE(a->m_PlaySoundEvent);
  EXPECT_TRUE(a->m_Text.m_Localize);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(a->IsActive());
  EXPECT_FLOAT_EQ(a->m_StateFadeTime, -1.0f);
  EXPECT_EQ(a->m_Text.m_MaxInput, 256);
  EXPECT_EQ(a->m_SnapH, 0);
}

TEST_F(WidgetLoadTest, RulesBetweenKeys) {
  struct Case {
    const char* table;
    bool visible, active, canDrag, blockAll;
    int32_t snapH;
  };
  // Visible = 2 hides the widget just as 0 does, whereas CanDrag = 3 above still counts as set, so
  // the integer keys do not share one rule for other numbers. ClickThru wins over BlockAll when
  // both are given. BlockAll is not an integer key and does take a boolean. An unknown snap word
  // such as 'middle' leaves snapping off.
  const Case cases[] = {
      {"{ Visible = 0 }", false, true, false, false, 0},
      {"{ Visible = 2 }", false, true, false, false, 0},
      // A boolean is no number: the integer keys keep their defaults.
      {"{ Visible = false, Active = false, CanDrag = true }", true, true, false, false, 0},
      {"{ Active = 0, CanDrag = 1 }", true, false, true, false, 0},
      {"{ BlockAll = 1, ClickThru = 1 }", true, true, false, false, 0},
      {"{ BlockAll = true }", true, true, false, true, 0},
      {"{ SnapToHorz = 'CENTER' }", true, true, false, false, 2},
      {"{ SnapToHorz = 'middle' }", true, true, false, false, 0},
      {"{ SnapToHorz = 'expand' }", true, true, false, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto w = FromTable(c.table);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->IsVisible(), c.visible);
    EXPECT_EQ(w->IsActive(), c.active);
    EXPECT_EQ(w->m_CanDrag, c.canDrag);
    EXPECT_EQ(w->m_BlockAll, c.blockAll);
    EXPECT_EQ(w->m_SnapH, c.snapH);
  }
}

TEST_F(WidgetLoadTest, ANegativeSizeMirrorsAndSavesBackAsWritten) {
  auto parent = FromTable("{ Name = 'p', Pos = { 0.1, 0.1 }, Size = { 1, 1 } }");
  auto w = FromTable("{ Name = 'm', Pos = { 0.5, 0.5 }, Size = { -0.2, 0.1 } }", parent.get());
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->m_MirrorX);
  EXPECT_FALSE(w->m_MirrorY);
  EXPECT_FLOAT_EQ(w->GetSize().x, 0.2f);
  // With a negative width, Pos names the right edge. The left edge lies at 0.5 - 0.2 = 0.3 inside
  // the parent, and the parent's own 0.1 makes that 0.4 on screen.
  EXPECT_FLOAT_EQ(w->GetLocalPos().x, 0.3f);
  EXPECT_FLOAT_EQ(w->GetPosition().x, 0.4f);
  // Saving has to undo this: 0.3 + 0.2 gives back 0.5, and the mirror flag gives back the minus
  // sign.
  const std::string text = Saved(*w);
  EXPECT_NE(text.find("Pos = { 0.500000, 0.500000 },"), std::string::npos) << text;
  EXPECT_NE(text.find("Size = { -0.200000, 0.100000 },"), std::string::npos) << text;
}

TEST_F(WidgetLoadTest, SizeComesFromTheNormalImageWhenNoneIsGiven) {
  Solid("wide.png", 100, 50);
  auto w = FromTable("{ MouseOff = 'wide.png' }");
  ASSERT_NE(w, nullptr);
  // 100 of 1000 pixels across and 50 of 500 down both come to 0.1, in place of the default 0.3.
  EXPECT_FLOAT_EQ(w->GetSize().x, 0.1f);
  EXPECT_FLOAT_EQ(w->GetSize().y, 0.1f);
}

TEST_F(WidgetLoadTest, ADuplicateTagIsLoggedAndTheFirstStays) {
  // Lines tagged by function, as the message names where it comes from.
  util::Logger::Instance().SetUseFileNameTags(0);
  auto w = FromTable("{ Name = 'tagged', Tags = 'gold,silver[2],gold[9]' }");
  // The logger is shared by the whole program, so the setting goes back before an ASSERT can leave
  // the test early.
  util::Logger::Instance().SetUseFileNameTags(1);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->FindTag("gold"), nullptr);
  EXPECT_EQ(w->FindTag("gold")->m_Value, "");
  // Three tags are written but two kept; gold[9] neither adds an entry nor overwrites the first
  // gold.
  EXPECT_EQ(w->m_Tags.Count(), 2u);
  const std::vector<std::string> bad = log.At(util::MSG_BADDATA);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_NE(bad[0].find("ui::UIWidget::Load"), std::string::npos) << bad[0];
  EXPECT_NE(bad[0].find("More than one instance of tag 'gold' in Widget: tagged"), std::string::npos) << bad[0];
}

TEST_F(WidgetLoadTest, TheUnknownKeyNamesEveryUnnamedEvent) {
  auto w = FromTable("{ unknown = 'Mark(1)', on_load = 5 }");
  ASSERT_NE(w, nullptr);
  for (int32_t e = 0; e < UIWidget::kEvents; ++e) {
    // Several events may share the name "unknown", so one key fills all their handlers. The
    // numeric on_load is ignored, and its handler stays empty like the others.
    const bool unnamed = std::string(UIWidget::GetEventName(e)) == "unknown";
    EXPECT_EQ(w->m_HandlerNames[e], unnamed ? "Mark(1)" : "") << e;
  }
}

TEST_F(WidgetLoadTest, ChildrenAreMadeByKindAndOnLoadRunsAfterThem) {
  auto w = FromTable(R"lua({ Name = 'root', on_load = "Mark('root')", Children = {
      { Name = 'bar', Type = 'Progress', on_load = "Mark('bar')" },
      { Name = 'pane', Type = 'PANEL' },
      { Name = 'odd', Type = 'nosuchkind' },
      7,
      { Name = 'bar' },
      { Name = 'last', Type = 'verslider' },
  } })lua");
  ASSERT_NE(w, nullptr);
  // Of the six entries, the number and the second bar drop out. An unknown kind still counts: it
  // becomes a plain widget.
  ASSERT_EQ(w->Count(), 4u);
  EXPECT_NE(dynamic_cast<ui::UIProgress*>(w->FindChild("bar")), nullptr);
  EXPECT_EQ(w->FindChild("pane")->GetType(), eWidgetKind::Panel);
  EXPECT_EQ(w->FindChild("odd")->GetType(), eWidgetKind::Widget);
  EXPECT_EQ(w->FindChild("last")->GetType(), eWidgetKind::VerSlider);
  EXPECT_EQ(w->FindChild("bar")->GetParent(), w.get());
  // A child's on_load runs during its own load, before the parent's, so code on the root can rely
  // on its children being there.
  EXPECT_EQ(Marks(), "bar;root;");
  // The number is no table; the second "bar" is refused by its parent.
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Unable to create child!"), 1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "already has a child named bar"), 1);
}

TEST_F(WidgetLoadTest, PostLoadLinksTheTabOrderBack) {
  auto w = FromTable(R"lua({ Name = 'root', Children = {
      { Name = 'a', Next = 'b' }, { Name = 'b', Next = 'nobody' },
      { Name = 'c', Children = { { Name = 'd', Next = 'a' } } },
  } })lua");
  ASSERT_NE(w, nullptr);
  w->PostLoad();
  EXPECT_EQ(w->FindChild("b")->m_Prev, "a");
  // The link goes by name through the whole tree: d sits one level deeper, inside c, and still
  // becomes the one before a. Nothing names d, so its m_Prev stays empty.
  EXPECT_EQ(w->FindChild("a")->m_Prev, "d");
  EXPECT_EQ(w->FindChild("d")->m_Prev, "");
}

TEST_F(WidgetLoadTest, KeysOfTheWrongTypeKeepTheirDefaults) {
  auto w = FromTable(R"lua({ Name = 5, Pos = 'left', Size = { 1 }, Color = { 'red', 0, 0, 1 }, Text = {},
                          Visible = 'no', BlockAll = 'yes', Children = 'none', Tags = 3, FontScale = 'big' })lua");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetName().rfind("Noname_widget", 0), 0u);
  EXPECT_FLOAT_EQ(w->GetPosition().x, 0.0f);
  // A pair is taken whole or not at all: with one number missing, even the given width of 1 is
  // dropped. Color differs, as it is read component by component.
  EXPECT_FLOAT_EQ(w->GetSize().x, 0.3f);
  EXPECT_EQ(w->m_Color, 0xFFFF0000u);  // the component that is no number keeps the default
  EXPECT_TRUE(w->IsVisible());
  EXPECT_FALSE(w->m_BlockAll);
  EXPECT_EQ(w->Count(), 0u);
  EXPECT_EQ(w->m_Tags.Count(), 0u);
  EXPECT_FLOAT_EQ(w->m_BaseFontScale, 1.0f);
  EXPECT_EQ(w->GetSourceText(), "");
}

TEST_F(WidgetLoadTest, ASavedTreeLoadsBackToTheSameTree) {
  Solid("off.png", 4, 4);
  auto w = FromTable(R"lua({ Name = 'root', Type = 'panel', Pos = { 0.1, 0.1 }, Size = { 0.8, 0.8 },
      Text = 'TITLE', Localize = 0, HJust = 'left', VJust = 'top', Tip = 'tip_root', Tags = 'x,y[v]',
      SnapToHorz = 'center', Visible = 0, Floating = 1, StateFadeTime = 0.5, lmb_click = "Mark('c')",
      Autofit = 'single', MaxInput = 40, Children = {
        { Name = 'kid', MouseOff = 'off.png', Additive = 1, Size = { 0.2, -0.1 }, Pos = { 0.3, 0.4 },
          Color = { 0.2, 0.4, 0.6, 0.8 }, Active = 0, Next = 'kid2', ClickSound = 'tick' },
        { Name = 'kid2', Type = 'progress', CanDrag = 1, Children = { { Name = 'grandkid' } } },
      } })lua");
  ASSERT_NE(w, nullptr);
  const std::string first = Saved(*w);
  // Saved writes the entries without the outer braces, so they are added here to make a table
  // again.
  auto again = FromTable("{\n" + first + "}");
  ASSERT_NE(again, nullptr);
  // Equal text covers only what the writer puts out, so the fields below are read from the second
  // tree as well.
  EXPECT_EQ(Saved(*again), first);
  EXPECT_EQ(again->GetType(), eWidgetKind::Panel);
  ASSERT_NE(again->FindChild("grandkid"), nullptr);
  EXPECT_NE(dynamic_cast<ui::UIProgress*>(again->FindChild("kid2")), nullptr);
  EXPECT_TRUE(again->FindChild("kid")->m_MirrorY);
  EXPECT_FALSE(again->FindChild("kid")->IsActive());
  EXPECT_EQ(again->FindTag("y")->m_Value, "v");
  EXPECT_EQ(again->m_HandlerNames[eWidgetEvent::LmbClick], "Mark('c')");
  EXPECT_NE(first.find("-- Child entry ="), std::string::npos) << first;
  // The keys left at their defaults are not written.
  for (const char* quiet : {"UseMask", "SkinElement", "FitText", "CanEdit ", "IsPassword", "Cursor", "OverSound"})
    EXPECT_EQ(first.find(quiet), std::string::npos) << quiet;
}

}  // namespace
