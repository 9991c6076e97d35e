/*
 * Holds the parts of the window handler that need no windowing system: stored state, simple
 * answers from it and the fitting of a window to a small desktop. WindowHandlerWin32 builds on
 * these and calls some of them as fallbacks.
 */
#include "engine/app/window_handler.h"

#include <algorithm>

#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/render/display_rules.h"
#include "engine/util/logger.h"
#include "engine/util/utf8.h"

namespace {

struct LanguageCode {
  const char* name;
  const char* code;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"english", "en"}, {"russian", "ru"}, {"chinese", "zh"}, {"portuguese", "pt"},
    {"dutch", "nl"},   {"swedish", "sv"}, {"italian", "it"}, {"spanish", "es"},
    {"french", "fr"},  {"german", "de"},  {"korean", "ko"},  {"japanese", "ja"},
};

}  // namespace

// The comparison is exact, so GetSystemLanguage must return one of the lower-case names in the
// table. Anything else is logged and treated as English.
std::string WindowHandler::GetLanguageISO6391() {
  const std::string language = GetSystemLanguage();
  for (const LanguageCode& l : kLanguageCodes) {
    if (language == l.name) return l.code;
  }
  KL3_LOG(MSG_ERROR, "No ISO6391 code for language ", language);
  return "en";
}

bool WindowHandler::GetDesktopResolution(uint32_t& width, uint32_t& height, uint32_t& bits) {
  width = m_DesktopWidth;
  height = m_DesktopHeight;
  bits = m_DesktopBits;
  return true;
}

bool WindowHandler::GetDesktopWorkArea(uint32_t& width, uint32_t& height) {
  uint32_t bits = 0;
  return GetDesktopResolution(width, height, bits);
}

void WindowHandler::GetVisibleArea(float& x0, float& y0, float& x1, float& y1) {
  x0 = 0.0f;
  y0 = 0.0f;
  x1 = 1.0f;
  y1 = 1.0f;
}

// Having the focus is not enough: a quit request, a minimised window or a forced pause (sleep,
// locked session) each makes the window inactive.
bool WindowHandler::IsActive() { return !m_QuitRequested && m_HasFocus && !m_Minimized && !m_ForcedInactive; }

void WindowHandler::SetTitle(const std::u16string& title) { SetTitle(util::WideToUtf8(title)); }

void WindowHandler::SetTitle(const std::string& utf8) { m_Title = utf8; }

void WindowHandler::SetForcedSize(int32_t width, int32_t height) {
  m_ForcedWidth = width;
  m_ForcedHeight = height;
}

bool WindowHandler::IsIdleFor(float seconds) {
  return input::Keyboard::Instance().m_IdleTime > seconds && input::Mouse::Instance().m_IdleTime > seconds;
}

// Both sizes are changed in place, and only when at least one side exceeds the desktop. For
// 1600x1200 on a 1280x1024 desktop the height becomes 600 and m_ScaleY 600/1024, about 0.59; the
// width becomes 1024 or 800 by aspect, giving m_ScaleX 0.8 or 0.625.
bool WindowHandler::FitWindowToDesktop(int32_t& width, int32_t& height, int32_t desktopWidth,
                                       int32_t desktopHeight) {
  if (width <= 0 || height <= 0 || desktopWidth == 0 || desktopHeight == 0) return false;
  if (desktopWidth >= width && desktopHeight >= height) return false;
  width = IsUnusualAspect(static_cast<float>(width) / static_cast<float>(height)) ? 1024 : 800;
  height = std::min(desktopHeight, 600);
  m_ScaleX = static_cast<float>(width) / static_cast<float>(desktopWidth);
  m_ScaleY = static_cast<float>(height) / static_cast<float>(desktopHeight);
  return true;
}
