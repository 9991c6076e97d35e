// Editing a focused text box: toolkit key and text events go through the
// window layer and the program's keyboard to the UI manager and on to the
// text object; the clipboard is the toolkit's own under the headless driver.
// The fixed font makes every letter 0.01 wide and 0.04 tall on the 1000 x 500
// recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/clipboard.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/lang/strman.h"
#include "engine/lang/swear.h"
#include "engine/platform/window/desktop.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/util/utf8.h"
#include "tests/lang/lang_fixture.h"
#include "tests/platform/sdl_events.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::eWidgetEvent;
using ui::UIWidget;
using ui::UIWidgetText;

class HeldMover : public ui::UIMover {
 public:
  explicit HeldMover(UIWidget* w) : UIMover(w, 0.0f, 100.0f, true) {}
  void Apply(float) override {}
};

class TextEditTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 text test", 0, 0, 200, 100, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    util::FrameTimer::Instance().m_FrameTime = 0.0f;
    util::FrameTimer::Instance().m_TotalTime = 0.0f;
    m_Box = Make(nullptr, "box", Vec2(0.1f, 0.1f), Vec2(0.3f, 0.06f));
    m_Box->SetHJust("left");
    m_Box->SetVJust("top");
    m_Box->SetCanEdit(true);
    m_Box->m_Text.SetSwearFilter(false);
    for (int32_t e : {eWidgetEvent::TextInput, eWidgetEvent::CharInput, eWidgetEvent::TextEnter})
      m_Box->SetEventHandler(e, m_Log.Handler());
  }
  void TearDown() override {
    Manager().SetTextFocus(nullptr);
    m_Window.Destroy();
    PanelTest::TearDown();
  }

  // The box holds the text, is focused, and has selection from..to.
  void Start(const char* text, int32_t from, int32_t to) {
    m_Box->SetText(text);
    Manager().SetTextFocus(m_Box);
    Text().m_SelectionStart = from;
    Text().m_Caret = to;
    m_Log.lines.clear();
    widgettest::Sounds().clear();
  }
  UIWidgetText& Text() { return m_Box->m_Text; }
  std::string Current() { return util::WideToUtf8(Text().GetCurrentText()); }

  void Pump() {
    input::Keyboard& keys = input::Keyboard::Instance();
    platform::WindowEvent ev;
    while (m_Window.PollEvent(ev)) {
      if (ev.m_Kind == platform::eWindowEvent::KeyDown || ev.m_Kind == platform::eWindowEvent::SysKeyDown)
        keys.KeyDown(ev.m_Key);
      else if (ev.m_Kind == platform::eWindowEvent::KeyUp || ev.m_Kind == platform::eWindowEvent::SysKeyUp)
        keys.KeyUp(ev.m_Key);
      else if (ev.m_Kind == platform::eWindowEvent::Char)
        keys.CharEntered(ev.m_Key);
    }
  }
  void Tap(SDL_Keycode sym) {
    testutil::PushKey(sym, true);
    testutil::PushKey(sym, false);
    Pump();
  }
  // The key pressed and released while the modifier is held.
  void Chord(SDL_Keycode modifier, SDL_Keycode sym) {
    testutil::PushKey(modifier, true);
    Pump();
    Tap(sym);
    testutil::PushKey(modifier, false);
    Pump();
  }
  void Type(const char* utf8) {
    testutil::PushText(utf8);
    Pump();
  }

  platform::Window m_Window;
  UIWidget* m_Box = nullptr;
};

struct KeyCase {
  const char* text;
  int32_t from, to;
  SDL_Keycode key;
  const char* after;
  int32_t selection, caret;
};

const KeyCase kKeyCases[] = {
    {"hello", 5, 5, SDLK_BACKSPACE, "hell", 4, 4},
    {"hello", 3, 3, SDLK_BACKSPACE, "helo", 2, 2},
    {"hello", 1, 3, SDLK_BACKSPACE, "hlo", 1, 1},
    {"hello", 0, 0, SDLK_BACKSPACE, "hello", 0, 0},  // nothing before the caret
    {"hello", 2, 2, SDLK_HOME, "hello", 0, 0},
    {"hello", 2, 2, SDLK_END, "hello", 5, 5},
    {"hello", 1, 3, SDLK_LEFT, "hello", 1, 1},
    {"hello", 2, 2, SDLK_LEFT, "hello", 1, 1},
    {"hello", 0, 0, SDLK_LEFT, "hello", 0, 0},
    {"hello", 1, 3, SDLK_RIGHT, "hello", 3, 3},
    {"hello", 2, 2, SDLK_RIGHT, "hello", 3, 3},
    {"hello", 5, 5, SDLK_RIGHT, "hello", 5, 5},
    {"hello", 1, 1, SDLK_DELETE, "hllo", 1, 1},
    {"hello", 1, 3, SDLK_DELETE, "hlo", 1, 1},
    {"hello", 5, 5, SDLK_DELETE, "hello", 5, 5},
    {"hello", 2, 2, SDLK_a, "hello", 2, 2},  // only the sound
};

TEST_F(TextEditTest, EditingKeysChangeTextAndCaretPlayTheSoundAndFireTextInput) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key) + " at " + std::to_string(c.from));
    Start(c.text, c.from, c.to);
    Tap(c.key);
    EXPECT_EQ(Current(), c.after);
    EXPECT_EQ(Text().m_SelectionStart, c.selection);
    EXPECT_EQ(Text().m_Caret, c.caret);
    EXPECT_EQ(widgettest::Sounds(), (std::vector<std::string>{"textbox_new_text"}));
    EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"box:text_input"}));
  }
  // Shift alone is silent but still counts as an edit key.
  Start("hello", 2, 2);
  testutil::PushKey(SDLK_LSHIFT, true);
  testutil::PushKey(SDLK_LSHIFT, false);
  Pump();
  EXPECT_TRUE(widgettest::Sounds().empty());
}

TEST_F(TextEditTest, EnterFiresTextEnterOnlyWithoutARunningMover) {
  Start("name", 4, 4);
  Tap(SDLK_RETURN);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"box:text_enter"}));
  m_Box->AddMover(new HeldMover(m_Box));
  m_Log.lines.clear();
  widgettest::Sounds().clear();
  input::KeyState enter;
  enter.m_Code = input::kKeyReturn;
  Text().KeyDown(enter);
  EXPECT_TRUE(m_Log.lines.empty());
  EXPECT_EQ(widgettest::Sounds().size(), 1u);
  // With the mover running the manager gives the box no keys at all.
  Tap(SDLK_BACKSPACE);
  EXPECT_EQ(Current(), "name");
}

TEST_F(TextEditTest, TypedCharactersInsertReplaceTheSelectionAndStopAtMaxInput) {
  Start("", 0, 0);
  Type("ac");
  EXPECT_EQ(Current(), "ac");
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"box:char_input", "box:char_input"}));
  Text().m_SelectionStart = Text().m_Caret = 1;
  Type("b");
  EXPECT_EQ(Current(), "abc");
  EXPECT_EQ(Text().m_Caret, 2);
  EXPECT_EQ(Text().GetLastChar(), 'b');
  Text().m_SelectionStart = 0;
  Text().m_Caret = 2;
  Type("X");
  EXPECT_EQ(Current(), "Xc");
  EXPECT_EQ(Text().m_Caret, 1);

  Text().m_MaxInput = 3;
  Start("abc", 3, 3);
  Type("z");  // full: nothing typed, the event still fires
  EXPECT_EQ(Current(), "abc");
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"box:char_input"}));
  Text().m_SelectionStart = 0;
  Text().m_Caret = 1;
  Type("zz");  // the selection makes room for one
  EXPECT_EQ(Current(), "zbc");
  // A character outside the basic letters stays what it is.
  Text().m_MaxInput = 256;
  Start("", 0, 0);
  Type("\xC3\xA9");
  EXPECT_EQ(Text().GetCurrentText(), u"\u00E9");
}

TEST_F(TextEditTest, ASingleLineBoxTakesTextUpTo97PercentOfItsWidth) {
  // Box 0.29 wide: below 0.97 * 0.29 - 0.01 holds 27 letters of 0.01.
  Start("", 0, 0);
  Type(std::string(30, 'a').c_str());
  EXPECT_EQ(Text().GetCurrentText().size(), 27u);
  EXPECT_EQ(Text().m_Caret, 27);
  EXPECT_EQ(m_Log.lines.size(), 30u);
  // Inserting in the middle of a full line drops the last letter and puts the caret at the end.
  Text().m_SelectionStart = Text().m_Caret = 3;
  Type("b");
  EXPECT_EQ(Current(), "aaab" + std::string(23, 'a'));
  EXPECT_EQ(Text().m_Caret, 27);
  // A multi-line box wraps instead, up to its height (one line of 0.04 in 0.045).
  Text().SetCanEditMultiline(true);
  Start("", 0, 0);
  Type(std::string(40, 'a').c_str());
  EXPECT_EQ(Text().GetCurrentText().size(), 29u);
}

TEST_F(TextEditTest, FiltersDropCharacters) {
  Text().m_CharFilter = &UIWidgetText::LettersAndDigitsFilter;
  Start("", 0, 0);
  Type("a1_b-\xC3\xA9Z");
  EXPECT_EQ(Current(), "a1bZ");
  testutil::PushKey(SDLK_LSHIFT, true);
  Pump();
  Type("2c");  // a digit with Shift is the symbol above it
  testutil::PushKey(SDLK_LSHIFT, false);
  Pump();
  EXPECT_EQ(Current(), "a1bZc");
  Text().m_CharFilter = nullptr;
  Text().m_FontCharsOnly = true;
  Start("", 0, 0);
  Type("x\xC3\xA9y");  // the fixed font has no accented letters
  EXPECT_EQ(Current(), "xy");
}

TEST_F(TextEditTest, ClipboardCopyPasteAndThePasswordBox) {
  Start("hello", 1, 3);
  Chord(SDLK_LCTRL, SDLK_INSERT);
  std::string clip;
  ASSERT_TRUE(input::GetClipboardText(clip));
  EXPECT_EQ(clip, "el");
  Start("hello", 2, 2);  // nothing selected: the whole text
  Chord(SDLK_LCTRL, SDLK_INSERT);
  ASSERT_TRUE(input::GetClipboardText(clip));
  EXPECT_EQ(clip, "hello");

  ASSERT_TRUE(input::SetClipboardText(u"w\u00F6rld"));
  Start("hi", 0, 0);
  Chord(SDLK_LSHIFT, SDLK_INSERT);
  EXPECT_EQ(Text().GetCurrentText(), u"hiw\u00F6rld");
  EXPECT_EQ(Text().m_Caret, 7);
  Text().m_MaxInput = 5;
  Start("hi", 0, 0);
  Chord(SDLK_LSHIFT, SDLK_INSERT);
  EXPECT_EQ(Text().GetCurrentText(), u"hiw\u00F6r");

  // A password box shows X for each letter and never gives its text away.
  Text().m_MaxInput = 256;
  Text().m_Password = true;
  Start("secret", 0, 6);
  EXPECT_EQ(Text().GetShownText(), u"XXXXXX");
  Chord(SDLK_LCTRL, SDLK_INSERT);
  ASSERT_TRUE(input::GetClipboardText(clip));
  EXPECT_EQ(clip, "w\xC3\xB6rld");
  // The caret works on the mask: a drag over the second and third X.
  Manager().MouseDrag(Vec2(0.116f, 0.12f), Vec2(0.134f, 0.12f));
  EXPECT_EQ(Text().m_SelectionStart, 1);
  EXPECT_EQ(Text().m_Caret, 3);
  Tap(SDLK_BACKSPACE);
  EXPECT_EQ(Current(), "sret");
  EXPECT_EQ(Text().GetShownText(), u"XXXX");
}

TEST_F(TextEditTest, PointerPlacesTheCaretDragsSelectAndDoubleClickSelectsAll) {
  Start("abcdef", 3, 3);
  struct { float x; int32_t index; } cases[] = {
      {0.102f, 0}, {0.1051f, 0}, {0.1101f, 1}, {0.1249f, 2}, {0.1260f, 2}, {0.1449f, 4}, {0.39f, 6},
  };
  for (const auto& c : cases) {
    Manager().MouseButtonPressed(Vec2(c.x, 0.12f), 0);
    EXPECT_EQ(Text().m_Caret, c.index) << c.x;
    EXPECT_EQ(Text().m_SelectionStart, c.index) << c.x;
  }
  EXPECT_EQ(Text().CaretIndexAt(Vec2(0.12f, 0.05f)), 1);  // above the text
  EXPECT_EQ(Text().CaretIndexAt(Vec2(0.12f, 0.3f)), 7);   // below it
  // A drag from right to left selects the same span, and the caret caches its rectangle.
  Manager().MouseDrag(Vec2(0.1449f, 0.12f), Vec2(0.1149f, 0.12f));
  EXPECT_EQ(Text().m_SelectionStart, 1);
  EXPECT_EQ(Text().m_Caret, 4);
  ASSERT_EQ(Text().GetSelectionRects().size(), 1u);
  EXPECT_NEAR(Text().GetSelectionRects()[0].m_X, 0.01f, 1e-4f);
  EXPECT_NEAR(Text().GetSelectionRects()[0].m_Width, 0.03f, 1e-4f);
  Manager().MouseDoubleClick(Vec2(0.12f, 0.12f), 0);
  EXPECT_EQ(Text().m_SelectionStart, 0);
  EXPECT_EQ(Text().m_Caret, 6);
}

TEST_F(TextEditTest, UpAndDownMoveBetweenLinesOfAMultiLineBox) {
  m_Box->SetSize(Vec2(0.06f, 0.2f));  // five letters a line
  Text().SetCanEditMultiline(true);
  Text().SetSwearFilter(false);
  Start("aaaa bbbb cccc", 12, 12);
  Tap(SDLK_UP);
  EXPECT_EQ(Text().m_Caret, 7);
  Tap(SDLK_UP);
  EXPECT_EQ(Text().m_Caret, 2);
  Tap(SDLK_UP);  // on the first line: stays
  EXPECT_EQ(Text().m_Caret, 2);
  Tap(SDLK_DOWN);
  EXPECT_EQ(Text().m_Caret, 7);
  // A selection over two lines gives one rectangle a line.
  Text().m_SelectionStart = 2;
  Text().m_Caret = 7;
  Text().PlaceCaret(Vec2(-1.0f, -1.0f));
  Manager().MouseDrag(Vec2(0.1251f, 0.12f), Vec2(0.1251f, 0.16f));
  ASSERT_EQ(Text().GetSelectionRects().size(), 2u);
  EXPECT_LT(Text().GetSelectionRects()[0].m_Y, Text().GetSelectionRects()[1].m_Y);
}

TEST_F(TextEditTest, AHeldKeyRepeatsAfterOneSecondThenEveryFifthOfASecondWhileDrawn) {
  Start(std::string(25, 'a').c_str(), 25, 25);
  testutil::PushKey(SDLK_LEFT, true);
  Pump();
  ASSERT_EQ(Text().m_Caret, 24);
  util::FrameTimer& timer = util::FrameTimer::Instance();
  timer.m_FrameTime = 0.01f;
  std::vector<float> repeats;
  int32_t caret = Text().m_Caret;
  for (int32_t frame = 1; frame <= 200; ++frame) {
    Text().Render(Vec2(0, 0), 1.0f);
    input::Keyboard::Instance().Tick(timer.m_FrameTime);
    if (Text().m_Caret != caret) repeats.push_back(0.01f * static_cast<float>(frame));
    caret = Text().m_Caret;
  }
  testutil::PushKey(SDLK_LEFT, false);
  Pump();
  ASSERT_EQ(repeats.size(), 5u);
  EXPECT_NEAR(repeats[0], 1.0f, 0.025f);
  for (size_t i = 1; i < repeats.size(); ++i) EXPECT_NEAR(repeats[i] - repeats[i - 1], 0.2f, 0.025f);
  // Without drawing the counter stands still.
  const int32_t before = Text().m_Caret;
  testutil::PushKey(SDLK_LEFT, true);
  Pump();
  for (int32_t frame = 0; frame < 300; ++frame) input::Keyboard::Instance().Tick(0.01f);
  testutil::PushKey(SDLK_LEFT, false);
  Pump();
  EXPECT_EQ(Text().m_Caret, before - 1);
}

TEST_F(TextEditTest, ABadWordIsMaskedAfterASpaceOrOnFocusLoss) {
  m_Dir.Write("swear.lua", "Swear = { { From = 'darn', To = '****' } }\n");
  ASSERT_TRUE(lang::Swear::Instance().Load("swear.lua"));
  m_Box->SetCanEdit(true);  // with the filter
  Start("", 0, 0);
  Type("oh darn");
  EXPECT_EQ(Current(), "oh darn");
  Type(" ");
  EXPECT_EQ(Current(), "oh **** ");
  Type("darn");
  Manager().SetTextFocus(nullptr);
  Manager().SetActiveWidget(nullptr);
  EXPECT_EQ(util::WideToUtf8(Text().GetSourceText()), "oh **** darn");
  Text().LoseFocus();
  EXPECT_EQ(util::WideToUtf8(Text().GetSourceText()), "oh **** ****");
}

TEST_F(TextEditTest, CaretBlinksOnceASecondWithTheCursorPictureOrItsFallback) {
  Start("ab", 2, 2);
  util::FrameTimer& timer = util::FrameTimer::Instance();
  // Neither picture: the text draws, the caret is not seen, nothing breaks.
  const size_t plain = [&] {
    graphics->m_Calls.clear();
    timer.m_TotalTime = 0.2f;
    EXPECT_TRUE(Text().Render(Vec2(0, 0), 1.0f));
    return graphics->m_Calls.size();
  }();
  UIWidget* second = Make(nullptr, "second", Vec2(0.1f, 0.3f), Vec2(0.3f, 0.06f));
  second->SetCanEdit(true);
  Solid("framework/blue.png", 4, 4, 0xFF0000FFu);
  second->SetText("ab");
  Manager().SetTextFocus(second);
  second->m_Text.m_SelectionStart = 2;
  struct { float time; bool caret; } blink[] = {{0.1f, true}, {0.49f, true}, {0.51f, false}, {0.99f, false}, {1.2f, true}};
  for (const auto& b : blink) {
    graphics->m_Calls.clear();
    timer.m_TotalTime = b.time;
    second->m_Text.Render(Vec2(0, 0), 1.0f);
    EXPECT_EQ(graphics->m_Calls.size(), plain + (b.caret ? 1 : 0)) << b.time;
  }
  // The caret bar is 10 pixels wide and a line tall, placed after the text.
  graphics->m_Calls.clear();
  timer.m_TotalTime = 0.0f;
  second->m_Text.Render(Vec2(0, 0), 1.0f);
  ASSERT_FALSE(graphics->m_Calls.empty());
  EXPECT_NEAR(second->m_Text.GetCaretSize().x, 0.01f, 1e-5f);
  EXPECT_NEAR(second->m_Text.GetCaretSize().y, 0.04f, 1e-5f);
  Manager().SetTextFocus(nullptr);
}

TEST_F(TextEditTest, LocalizedTextShowsTheKeyOnceEditable) {
  UIWidget* label = Make(nullptr, "label", Vec2(0, 0), Vec2(0.5f, 0.1f));
  m_Dir.Write("strings.bin", langtest::Table({{u"KEY_HELLO", u"Hello there"}}));
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("strings.bin", true));
  label->SetText("KEY_HELLO");
  EXPECT_EQ(label->m_Text.GetCurrentText(), u"Hello there");
  label->SetCanEdit(true);
  label->m_Text.SetSwearFilter(false);
  label->SetText("KEY_HELLO");
  EXPECT_EQ(label->m_Text.GetCurrentText(), u"KEY_HELLO");
  label->m_Text.m_Localize = false;
  label->SetCanEdit(false);
  label->SetText("KEY_HELLO");
  EXPECT_EQ(label->m_Text.GetCurrentText(), u"KEY_HELLO");
  lang::StrMan::Instance().Clear();
}

}  // namespace
