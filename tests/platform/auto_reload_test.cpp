// The developer's hot keys, pressed through the window procedure so the
// modifier keys are held as the system reports them.
#include "engine/app/auto_reload.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/render/font_manager.h"
#include "engine/res/res_man.h"
#include "tests/platform/handler_fixture.h"
#include "tests/platform/sdl_events.h"
#include "tests/res/fake_texture.h"
#include "tests/util/temp_dir.h"

namespace {

using testutil::PushKey;

class AutoReloadTest : public ::testing::Test {
 protected:
  // The dummy video driver has to be chosen before SetUp opens a window, and the input singletons
  // are reset so no key state carries over from an earlier test.
  AutoReloadTest() {
    testutil::UseDummyVideo();
    testutil::ResetInputSingletons();
  }
  void SetUp() override {
    m_Handler = std::make_unique<testutil::TestHandler>();
    m_Handler->SetAppCallbacks(&m_App);
    ASSERT_TRUE(m_Handler->InitWindow("kl3test", "Test", 0, 0, 320, 240));
    // Events queued by creating the window are dropped, then focus is lost and regained. That way
    // the gain is a real change whatever state the window started in, and the tick delivers both.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    testutil::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    testutil::PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_Handler->Tick(0.016f);
    ASSERT_TRUE(m_Handler->HasFocus());
  }
  void TearDown() override { m_Handler.reset(); }

  // Presses the key with the modifiers held, then lets everything go.
  void Press(SDL_Keycode key, bool ctrl, bool alt) {
    if (ctrl) PushKey(SDLK_LCTRL, true);
    if (alt) PushKey(SDLK_LALT, true);
    PushKey(key, true);
    m_Handler->Tick(0.016f);
    PushKey(key, false);
    if (alt) PushKey(SDLK_LALT, false);
    if (ctrl) PushKey(SDLK_LCTRL, false);
    m_Handler->Tick(0.016f);
  }

  // The handler keeps a pointer to this app, which is declared first and so outlives it.
  testutil::FakeApp m_App;
  std::unique_ptr<testutil::TestHandler> m_Handler;
};

void Count(void* user) { ++*static_cast<int*>(user); }

TEST_F(AutoReloadTest, OnlyCtrlAltWithAKeyRunsItsAction) {
  AutoReload reload;
  int calls = 0;
  // The action is registered under the capital letter, while SDL reports the key as a lower-case
  // code; the first case below shows that the two are matched.
  reload.AddReload('R', &Count, &calls);
  const struct {
    SDL_Keycode key;
    bool ctrl, alt;
    int calls;
  } cases[] = {{SDLK_r, true, true, 1}, {SDLK_r, true, false, 0}, {SDLK_r, false, true, 0},
               {SDLK_r, false, false, 0}, {SDLK_q, true, true, 0}};
  for (const auto& c : cases) {
    calls = 0;
    Press(c.key, c.ctrl, c.alt);
    EXPECT_EQ(calls, c.calls) << SDL_GetKeyName(c.key) << " ctrl " << c.ctrl << " alt " << c.alt;
  }
  // Switched off, the keyboard no longer hands it the key.
  reload.SetEnabled(false);
  calls = 0;
  Press(SDLK_r, true, true);
  EXPECT_EQ(calls, 0);
}

TEST_F(AutoReloadTest, AKeyKeepsItsFirstAction) {
  AutoReload reload;
  int first = 0, second = 0;
  reload.AddReload('R', &Count, &first);
  reload.AddReload('R', &Count, &second);
  // The built-in font key cannot be taken over either.
  reload.AddReload('F', &Count, &second);
  // Both second registrations share one counter, so a zero there proves that neither the repeated
  // R nor the F took effect.
  Press(SDLK_r, true, true);
  Press(SDLK_f, true, true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(AutoReloadTest, CtrlAltFReloadsTheFontsAndCtrlFOrAltFDoesNot) {
  AutoReload reload;
  Font* font = FontManager::Instance().CreateFont("reloadtest", "fonts/none.ttf", 0, 20, false, 500, 1, 0);
  const struct {
    bool ctrl, alt, reloaded;
  } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    // The flag is raised by hand before each case, so finding it cleared afterwards is the sign of
    // a reload.
    font->m_GlyphsLoaded = true;
    Press(SDLK_f, c.ctrl, c.alt);
    EXPECT_EQ(font->m_GlyphsLoaded, !c.reloaded) << "ctrl " << c.ctrl << " alt " << c.alt;
  }
  FontManager::Instance().RemoveFont("reloadtest");
}

TEST_F(AutoReloadTest, CtrlAltIReleasesEveryTextureEvenOneInUse) {
  AutoReload reload;
  res::ResMan& rm = res::ResMan::Instance();
  rm.AddResourceConstructor(&testres::MakeFakeTexture, "tex");
  testutil::TempDir dir;
  const std::string idle = dir.Write("idle.tex", "\x02");
  const std::string held = dir.Write("held.tex", "\x02");
  auto* idleTexture = static_cast<testres::FakeTexture*>(rm.Get(idle));
  auto* heldTexture = static_cast<testres::FakeTexture*>(rm.Get(held));
  ASSERT_TRUE(idleTexture && heldTexture);
  // One texture is marked as in use to show that the reload does not pass it over.
  heldTexture->m_RefCount = 1;
  // Control alone must release nothing, so the counts of 1 below belong entirely to the full
  // combination.
  Press(SDLK_i, true, false);
  EXPECT_EQ(idleTexture->m_Releases + heldTexture->m_Releases, 0);
  Press(SDLK_i, true, true);
  EXPECT_EQ(idleTexture->m_Releases, 1);
  EXPECT_EQ(heldTexture->m_Releases, 1);
  // The resource manager is a singleton, so the fake textures are removed here; both pointers are
  // finished with by then.
  rm.DeleteAll();
}

}  // namespace
