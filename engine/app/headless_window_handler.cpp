/*
 * Stands in for a real window by keeping only the state the frame loop reads: sizes, focus and the
 * quit flag. InitWindow marks the window focused, so EndFrame paces frames with the short sleep
 * until OnSuspend drops the focus. A close request is parked in a static atomic flag, and Tick
 * turns it into a quit on the loop's own thread.
 */
#include "engine/app/headless_window_handler.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/app/app_callbacks.h"
#include "engine/util/logger.h"

bool HeadlessWindowHandler::InitWindow(const std::string& className, const std::string& title, int32_t, int32_t,
                                       int32_t width, int32_t height) {
  m_ClassName = className;
  m_Title = title;
  m_WindowWidth = m_ReferenceWidth = width;
  m_WindowHeight = m_ReferenceHeight = height;
  // Nothing else can take the focus from a window that is not there.
  m_HasFocus = true;
  KL3_LOG(MSG_WARNING, "Running without a window: nothing is shown and no input arrives");
  return true;
}

bool HeadlessWindowHandler::InitGraphics() {
  KL3_LOG(MSG_WARNING, "No graphics device without a window: frames run without drawing");
  return true;
}

bool HeadlessWindowHandler::OnSuspend() {
  m_HasFocus = false;
  m_PausedWhileInactive = true;
  m_QuitRequested = true;
  return true;
}

// The exchange runs first, so a pending request is consumed even when a quit is already under way,
// and one request confirms the quit at most once.
bool HeadlessWindowHandler::Tick(float) {
  if (s_CloseRequested.exchange(false) && !m_QuitRequested) {
    KL3_LOG(MSG_COMMENT, "Close requested");
    OnQuitConfirmed(0, 0);
  }
  return true;
}

// The long sleep needs all three: focus lost, an application attached, and that application
// wanting to pause. Otherwise the short sleep still keeps the loop from spinning, as no display
// sync slows it.
bool HeadlessWindowHandler::EndFrame() {
  const bool paused = !m_HasFocus && m_App && m_App->PausesWhenInactive();
  std::this_thread::sleep_for(std::chrono::milliseconds(paused ? m_InactiveSleepMs : m_ActiveSleepMs));
  m_PausedWhileInactive = paused;
  return true;
}

// The reference size stays as it was: after InitWindow with 1280x720, a call with 1920x1080
// changes only the window size. SetWindowedSize moves both.
void HeadlessWindowHandler::SetFullscreenSize(int32_t width, int32_t height) {
  m_WindowWidth = width;
  m_WindowHeight = height;
}

void HeadlessWindowHandler::SetWindowedSize(int32_t width, int32_t height) {
  m_WindowWidth = m_ReferenceWidth = width;
  m_WindowHeight = m_ReferenceHeight = height;
}

// There is no desktop to ask.
std::string HeadlessWindowHandler::GetSystemLanguage() { return m_App ? m_App->GetDefaultLanguage() : "english"; }

std::string HeadlessWindowHandler::GetSaveFolder() {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  const std::filesystem::path folder = base / GetCompanyName() / GetName();
  std::error_code ec;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // not an error.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    KL3_LOG(MSG_FATAL, "Unable to create path for savegame: ", folder.string());
    return {};
  }
  return folder.string() + "/";
}

bool HeadlessWindowHandler::QueryDesktopMode(uint32_t& width, uint32_t& height, uint32_t& bits) {
  // Zeroed so that a caller ignoring the result does not read stale numbers.
  width = height = bits = 0;
  return false;
}
