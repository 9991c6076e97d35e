/*
 * Lets window handler tests run the real WindowHandlerWin32 logic while its surroundings answer
 * from plain public fields. TestHandler overrides the handler's virtual calls; display queries and
 * changes still reach the base class until a test switches on the matching fake. FakeApp and
 * InputRecorder append a line of text per noted call or event, so a test can check order as well
 * as occurrence. Keyboard and mouse are singletons that outlive a test, so ResetInputSingletons
 * belongs before any input that depends on what is held.
 */
#pragma once
// A window handler whose graphics device, user folder and cursors are stood in
// for, an application that records what the handler asked of it, and a
// listener that writes down every input event it gets.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app_callbacks.h"
#include "engine/app/window_handler_win32.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace testutil {

class TestHandler : public WindowHandlerWin32 {
 public:
  bool InitGraphics() override { return true; }
  std::string GetSaveFolder() override { return m_SaveFolder; }
  bool SetCursorFile(const std::string&) override { return true; }
  bool ConfirmsQuit() override { return m_ConfirmsQuit; }
  bool QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) override {
    // The width alone is the switch: a height set without it has no effect. With 1920 and 1080
    // set, the answer is 1920 x 1080 at 32 bits.
    if (m_FakeDesktopWidth == 0) return WindowHandlerWin32::QueryDesktopMode(width, height, bits);
    width = m_FakeDesktopWidth;
    height = m_FakeDesktopHeight;
    bits = 32;
    return true;
  }

  std::string m_SaveFolder;
  bool m_ConfirmsQuit = false;
  uint32_t m_FakeDesktopWidth = 0;  // 0: the real display
  uint32_t m_FakeDesktopHeight = 0;

  // A display that is m_ScreenWidth x m_ScreenHeight and answers every change with m_ChangeResult.
  bool m_FakeDisplay = false;
  // The current size of the fake screen. It starts at 0 x 0, so a test that turns m_FakeDisplay on
  // sets it first, and an accepted change overwrites it.
  int32_t m_ScreenWidth = 0;
  int32_t m_ScreenHeight = 0;
  platform::eDisplayChange::Val m_ChangeResult = platform::eDisplayChange::Successful;
  // The sizes asked for, in order, refused ones included; the colour depth is not kept.
  std::vector<std::pair<int32_t, int32_t>> m_Changes;

 protected:
  bool GetScreenMetrics(int32_t& width, int32_t& height) override {
    if (!m_FakeDisplay) return WindowHandlerWin32::GetScreenMetrics(width, height);
    width = m_ScreenWidth;
    height = m_ScreenHeight;
    return true;
  }
  platform::eDisplayChange::Val ChangeDisplaySettings(int32_t width, int32_t height, int32_t bits) override {
    if (!m_FakeDisplay) return WindowHandlerWin32::ChangeDisplaySettings(width, height, bits);
    m_Changes.emplace_back(width, height);
    // Only an accepted change moves the fake screen. From 1920 x 1080, a request for 800 x 600
    // makes GetScreenMetrics answer 800 x 600 on success and still 1920 x 1080 on any other
    // result.
    if (m_ChangeResult == platform::eDisplayChange::Successful) {
      m_ScreenWidth = width;
      m_ScreenHeight = height;
    }
    return m_ChangeResult;
  }
};

// Records the calls; the answers are fields a test can set.
class FakeApp : public app::AppCallbacks {
 public:
  bool PausesWhenInactive() override { return m_Pauses; }
  void ToggleFullscreen() override { Note("ToggleFullscreen"); }
  bool IsFullscreen() override { return m_Fullscreen; }
  bool IsShuttingDown() override { return false; }
  void RefreshPixelOffsets(bool) override { Note("RefreshPixelOffsets"); }
  std::string GetDefaultLanguage() override { return m_DefaultLanguage; }
  // With the default fields, "english" gives "/nonexistent/english.bin", so a test that needs a
  // language file has to set m_LanguageFolder.
  std::string GetLanguageFilePath(const std::string& language) override { return m_LanguageFolder + "/" + language + ".bin"; }
  bool ReapplyFullscreenSetting() override { Note("ReapplyFullscreenSetting"); return true; }
  void SetFocusReturnTime(float) override { Note("SetFocusReturnTime"); }
  bool HasGameState() override { return m_HasState; }
  bool StateResumesAudioOnFocus() override { return m_StateResumesAudio; }
  bool StatePausesOnFocusLoss(bool) override { return m_StatePausesOnLoss; }
  void NotifyStateFocusGained() override { Note("StateFocusGained"); }
  void NotifyStateFocusLost() override { Note("StateFocusLost"); }
  bool IsAudioPaused() override { return m_AudioPaused; }
  // The flag changes along with the note, so a later IsAudioPaused reflects the handler's own
  // earlier pause or resume.
  void PauseAudio() override { m_AudioPaused = true; Note("PauseAudio"); }
  void ResumeAudio() override { m_AudioPaused = false; Note("ResumeAudio"); }
  void SwapAudioDevice(const std::string& id) override { Note("SwapAudioDevice:" + id); }
  bool IsGraphicsSwitchingWindow() override { return false; }
  bool TestGraphicsCooperativeLevel() override { return true; }
  void SetGraphicsWindowSize(int32_t w, int32_t h) override {
    Note("SetGraphicsWindowSize:" + std::to_string(w) + "x" + std::to_string(h));
  }
  void ReleaseGraphicsResources() override { Note("ReleaseGraphicsResources"); }
  void ResetGraphicsDevice(int32_t w, int32_t h, bool fullscreen) override {
    // Arguments become part of the line, for example "ResetGraphicsDevice:800x600:full", and a
    // test has to match that whole text.
    Note("ResetGraphicsDevice:" + std::to_string(w) + "x" + std::to_string(h) + (fullscreen ? ":full" : ":window"));
  }
  // Both searches report that nothing was found and leave the caller's width and height untouched.
  bool GetBestWideScreenRes(int32_t&, int32_t&, bool) override { return false; }
  bool GetBest43ScreenRes(int32_t&, int32_t&, bool) override { return false; }
  void ForbidPortraitFullscreen() override { Note("ForbidPortraitFullscreen"); }
  bool ShowQuitConfirmation(const std::u16string& key) override {
    // The key is UTF-16 and cannot be joined to a narrow string, so the one expected key is
    // spelled out and any other is noted as "?".
    Note(key == u"QUIT_YES_NO" ? "ShowQuitConfirmation:QUIT_YES_NO" : "ShowQuitConfirmation:?");
    return m_PopupOpens;
  }

  int Count(const std::string& call) const {
    int n = 0;
    // Whole lines are compared: after "SwapAudioDevice:abc", counting "SwapAudioDevice" gives 0.
    for (const std::string& c : m_Calls) n += c == call ? 1 : 0;
    return n;
  }
  void Note(const std::string& call) { m_Calls.push_back(call); }

  std::vector<std::string> m_Calls;
  bool m_Pauses = true;
  bool m_Fullscreen = false;
  std::string m_DefaultLanguage = "english";
  std::string m_LanguageFolder = "/nonexistent";
  bool m_HasState = false;
  bool m_StateResumesAudio = true;
  bool m_StatePausesOnLoss = true;
  bool m_AudioPaused = false;
  bool m_PopupOpens = true;
};

// Writes each event as a line: "Pressed 0", "Move 0.5 0.25", "KeyDown 65", ...
class InputRecorder : public input::MouseListener, public input::KeyboardListener {
 public:
  explicit InputRecorder(input::Mouse* mouse = nullptr, input::Keyboard* keyboard = nullptr)
      : input::MouseListener(mouse), input::KeyboardListener(keyboard) {}

  void MouseButtonPressed(const input::ButtonState& b, const input::MouseInfo&) override { Add("Pressed", b.m_Index); }
  void MouseDoubleClick(const input::ButtonState& b, const math::Vec2&) override { Add("DoubleClick", b.m_Index); }
  void MouseButtonReleased(const input::ButtonState& b, const input::MouseInfo&) override { Add("Released", b.m_Index); }
  void MouseWheel(int32_t direction, const input::MouseInfo&) override { Add("Wheel", direction); }
  void MouseMove(const math::Vec2&, const math::Vec2& to) override {
    // Only the destination is written, with three decimals: a move to (0.5, 0.25) reads "Move
    // 0.500 0.250".
    m_Lines.push_back("Move " + Num(to.x) + " " + Num(to.y));
  }
  void MouseEnter(const input::MouseInfo&) override { m_Lines.push_back("Enter"); }
  void MouseLeave(const input::MouseInfo&) override { m_Lines.push_back("Leave"); }
  void KeyDown(const input::KeyState& k) override { Add("KeyDown", k.m_Code); }
  void KeyUp(const input::KeyState& k) override { Add("KeyUp", k.m_Code); }
  // The character is written as its number, so a capital A reads "Char 65".
  void CharEntered(int32_t c) override { Add("Char", c); }

  void Add(const char* what, int32_t value) { m_Lines.push_back(std::string(what) + " " + std::to_string(value)); }
  static std::string Num(float v) {
    char buf[32];
    // Fixed decimals keep rounding noise out of text comparisons: one third reads "0.333", and
    // smaller differences vanish.
    std::snprintf(buf, sizeof(buf), "%.3f", v);
    return buf;
  }

  std::vector<std::string> m_Lines;
};

// Every key up and every button up on the program's keyboard and mouse, so a
// test starts from nothing held whatever ran before it in this process.
inline void ResetInputSingletons() {
  input::Keyboard& k = input::Keyboard::Instance();
  // The fields are written directly, and m_Changed is cleared too, so no key looks as if it had
  // just been released.
  for (input::KeyState& s : k.m_Keys) s.m_Down = s.m_Changed = false;
  input::Mouse& m = input::Mouse::Instance();
  for (input::MouseInfo& info : m.m_Mice) {
    // Replacing the whole record also resets the button indices, so they are numbered 0 to 2
    // again; InputRecorder prints them in its button lines.
    info = input::MouseInfo();
    for (int32_t b = 0; b < 3; ++b) info.m_Buttons[b].m_Index = b;
  }
  // This time is kept outside the per-mouse records, so the loop above does not reset it.
  m.m_DoubleClickTime = -1.0f;
}

}  // namespace testutil
