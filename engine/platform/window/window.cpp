/*
 * Wraps one SDL window and turns SDL's event queue into the program's window events. PollEvent
 * takes SDL events one at a time, Translate and TranslateKey rewrite them with virtual-key codes,
 * and the results wait in m_Pending until they are handed out; session bus events join when SDL
 * has nothing left. The table of held keys is shared by the whole process and follows the events
 * as they are translated, so IsKeyHeld is only current while someone polls. Calls that act on the
 * window need a successful Create first; without a window they do nothing or report failure.
 */
#include "engine/platform/window/window.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "engine/platform/window/video.h"
#include "engine/platform/window/virtual_keys.h"
#include "engine/util/logger.h"

namespace platform {
namespace {

// One row of the key table, which is read in both directions: KeyFromSdl searches by sdl,
// SdlFromKey by key. Where several rows share a key the first one wins on the way back, so
// kKeyReturn gives SDLK_RETURN, not the keypad's Enter.
struct KeyPair {
  SDL_Keycode sdl;
  int32_t key;
};

// The one translation from the toolkit's key codes to the program's key numbers.
constexpr KeyPair kKeyTable[] = {
    {SDLK_BACKSPACE, keys::kKeyBackspace},
    {SDLK_TAB, keys::kKeyTab},
    {SDLK_RETURN, keys::kKeyReturn},
    {SDLK_RETURN2, keys::kKeyReturn},
    {SDLK_KP_ENTER, keys::kKeyReturn},
    {SDLK_LSHIFT, keys::kKeyShift},
    {SDLK_RSHIFT, keys::kKeyShift},
    {SDLK_LCTRL, keys::kKeyControl},
    {SDLK_RCTRL, keys::kKeyControl},
    {SDLK_LALT, keys::kKeyAlt},
    {SDLK_RALT, keys::kKeyAlt},
    {SDLK_PAUSE, keys::kKeyPause},
    {SDLK_CAPSLOCK, keys::kKeyCapsLock},
    {SDLK_ESCAPE, keys::kKeyEscape},
    {SDLK_SPACE, keys::kKeySpace},
    {SDLK_PAGEUP, keys::kKeyPageUp},
    {SDLK_PAGEDOWN, keys::kKeyPageDown},
    {SDLK_END, keys::kKeyEnd},
    {SDLK_HOME, keys::kKeyHome},
    {SDLK_LEFT, keys::kKeyLeft},
    {SDLK_UP, keys::kKeyUp},
    {SDLK_RIGHT, keys::kKeyRight},
    {SDLK_DOWN, keys::kKeyDown},
    {SDLK_PRINTSCREEN, keys::kKeyPrintScreen},
    {SDLK_INSERT, keys::kKeyInsert},
    {SDLK_DELETE, keys::kKeyDelete},
    {SDLK_LGUI, keys::kKeyLeftSystem},
    {SDLK_RGUI, keys::kKeyRightSystem},
    {SDLK_APPLICATION, keys::kKeyContextMenu},
    {SDLK_KP_0, keys::kKeyPad0},
    {SDLK_KP_1, keys::kKeyPad0 + 1},
    {SDLK_KP_2, keys::kKeyPad0 + 2},
    {SDLK_KP_3, keys::kKeyPad0 + 3},
    {SDLK_KP_4, keys::kKeyPad0 + 4},
    {SDLK_KP_5, keys::kKeyPad0 + 5},
    {SDLK_KP_6, keys::kKeyPad0 + 6},
    {SDLK_KP_7, keys::kKeyPad0 + 7},
    {SDLK_KP_8, keys::kKeyPad0 + 8},
    {SDLK_KP_9, keys::kKeyPad0 + 9},
    {SDLK_KP_MULTIPLY, keys::kKeyPadMultiply},
    {SDLK_KP_PLUS, keys::kKeyPadAdd},
    {SDLK_KP_MINUS, keys::kKeyPadSubtract},
    {SDLK_KP_PERIOD, keys::kKeyPadDecimal},
    {SDLK_KP_DIVIDE, keys::kKeyPadDivide},
    {SDLK_NUMLOCKCLEAR, keys::kKeyNumLock},
    {SDLK_SCROLLLOCK, keys::kKeyScrollLock},
    {SDLK_SEMICOLON, keys::kKeySemicolon},
    {SDLK_EQUALS, keys::kKeyEquals},
    {SDLK_COMMA, keys::kKeyComma},
    {SDLK_MINUS, keys::kKeyMinus},
    {SDLK_PERIOD, keys::kKeyPeriod},
    {SDLK_SLASH, keys::kKeySlash},
    {SDLK_BACKQUOTE, keys::kKeyBackquote},
    {SDLK_LEFTBRACKET, keys::kKeyLeftBracket},
    {SDLK_BACKSLASH, keys::kKeyBackslash},
    {SDLK_RIGHTBRACKET, keys::kKeyRightBracket},
    {SDLK_QUOTE, keys::kKeyQuote},
};

// The order matters, because both lookups add the index to kKeyF1. A list is needed since SDL's
// codes for F13 to F24 do not follow on from F12. SDLK_F13 is at index 12 and becomes 112 + 12 =
// 124.
constexpr SDL_Keycode kFunctionKeys[] = {
    SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,
    SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16,
    SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24,
};

// 0 for keys the program has no number for.
int32_t KeyFromSdl(SDL_Keycode sym) {
  // SDL names letter keys by their lower-case character, so the offset moves them to upper case:
  // SDLK_d is 3 past SDLK_a and gives 68.
  if (sym >= SDLK_a && sym <= SDLK_z) return keys::kKeyA + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return keys::kKey0 + (sym - SDLK_0);
  for (size_t i = 0; i < std::size(kFunctionKeys); ++i) {
    if (kFunctionKeys[i] == sym) return keys::kKeyF1 + static_cast<int32_t>(i);
  }
  for (const KeyPair& p : kKeyTable) {
    if (p.sdl == sym) return p.key;
  }
  return 0;
}

// The left/right code of a modifier key, or 0.
int32_t SideKeyFromSdl(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: return keys::kKeyLeftShift;
    case SDLK_RSHIFT: return keys::kKeyRightShift;
    case SDLK_LCTRL: return keys::kKeyLeftControl;
    case SDLK_RCTRL: return keys::kKeyRightControl;
    case SDLK_LALT: return keys::kKeyLeftAlt;
    case SDLK_RALT: return keys::kKeyRightAlt;
    default: return 0;
  }
}

// Indexed by virtual-key code. SetHeld changes it for each translated key event, and it is wiped
// when the window loses the focus.
std::array<bool, 256> g_Held{};

// Side codes come in pairs with the left one even: 160/161, 162/163, 164/165. With both Shift keys
// down, releasing the left one clears 160, finds 161 still set and so keeps 16 held.
void SetHeld(int32_t key, int32_t side, bool down) {
  if (side != 0) {
    g_Held[side] = down;
    // The generic code stays held while the other side still is.
    const int32_t other = (side % 2 == 0) ? side + 1 : side - 1;
    g_Held[key] = down || g_Held[other];
  } else if (key > 0 && key < 256) {
    g_Held[key] = down;
  }
}

// The numbers differ from SDL's, which puts middle before right. Other buttons, such as the side
// buttons, give -1 and Translate drops them.
int32_t ButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

WindowEvent Make(eWindowEvent::Val kind) {
  WindowEvent ev;
  ev.m_Kind = kind;
  return ev;
}

}  // namespace

// A code outside 1 to 255 counts as not held, so it never indexes past the table.
bool IsKeyHeld(int32_t virtualKey) { return virtualKey > 0 && virtualKey < 256 && g_Held[virtualKey]; }

namespace {

// The toolkit's key for a virtual-key code; the generic modifiers stand for their left keys.
SDL_Keycode SdlFromKey(int32_t key) {
  if (key >= keys::kKeyA && key < keys::kKeyA + 26) return SDLK_a + (key - keys::kKeyA);
  if (key >= keys::kKey0 && key < keys::kKey0 + 10) return SDLK_0 + (key - keys::kKey0);
  switch (key) {
    case keys::kKeyShift:
    case keys::kKeyLeftShift: return SDLK_LSHIFT;
    case keys::kKeyRightShift: return SDLK_RSHIFT;
    case keys::kKeyControl:
    case keys::kKeyLeftControl: return SDLK_LCTRL;
    case keys::kKeyRightControl: return SDLK_RCTRL;
    case keys::kKeyAlt:
    case keys::kKeyLeftAlt: return SDLK_LALT;
    case keys::kKeyRightAlt: return SDLK_RALT;
    default: break;
  }
  for (size_t i = 0; i < std::size(kFunctionKeys); ++i) {
    if (keys::kKeyF1 + static_cast<int32_t>(i) == key) return kFunctionKeys[i];
  }
  for (const KeyPair& p : kKeyTable) {
    if (p.key == key) return p.sdl;
  }
  return SDLK_UNKNOWN;
}

}  // namespace

// Puts a key event into SDL's queue, so it takes the same path through PollEvent as a real one and
// also changes the held table. The modifier field stays zero: a posted letter arrives as an
// ordinary key, while Alt and F10 still arrive as system keys. False for a code without an SDL
// key, without the event subsystem, or when SDL does not queue the event.
bool PostKey(int32_t virtualKey, bool down) {
  const SDL_Keycode sym = SdlFromKey(virtualKey);
  if (sym == SDLK_UNKNOWN || SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = sym;
  return SDL_PushEvent(&ev) == 1;
}

Window::~Window() { Destroy(); }

std::string Window::LastError() { return SDL_GetError(); }

// The window starts hidden, so nothing is seen until Show or Restore. An existing window is
// destroyed first, which also closes its bus connections and drops its waiting events.
bool Window::Create(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool borderless) {
  Destroy();
  if (!EnsureVideo()) return false;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (borderless) flags |= SDL_WINDOW_BORDERLESS;
  m_Window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
  if (m_Window == nullptr) {
    // A driver without OpenGL (the headless one) still gives a window for
    // input; the graphics device then reports that it cannot draw into it.
    KL3_LOG(MSG_WARNING, "No OpenGL window (", SDL_GetError(), "), trying without");
    m_Window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  }
  if (m_Window == nullptr) return false;
  m_WindowId = SDL_GetWindowID(m_Window);
  // The starting state is read from SDL; afterwards Translate keeps both flags up to date from
  // window events.
  const uint32_t now = SDL_GetWindowFlags(m_Window);
  m_Minimized = (now & SDL_WINDOW_MINIMIZED) != 0;
  m_Foreground = (now & SDL_WINDOW_INPUT_FOCUS) != 0;
  m_Pending.clear();
  m_Bus.Open();
  return true;
}

void Window::Destroy() {
  if (m_Window == nullptr) return;
  m_Bus.Close();
  SDL_DestroyWindow(m_Window);
  m_Window = nullptr;
  m_WindowId = 0;
  m_Minimized = false;
  m_Foreground = false;
  m_Pending.clear();
}

void Window::SetTitle(const std::string& utf8) {
  if (m_Window) SDL_SetWindowTitle(m_Window, utf8.c_str());
}

bool Window::SetIcon(const uint32_t* texels, int32_t width, int32_t height) {
  if (!m_Window || !texels || width <= 0 || height <= 0) return false;
  // The toolkit copies the texels into the window's property at once.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(texels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_SetWindowIcon(m_Window, surface);
  // The surface only borrows the caller's texels, so freeing it leaves them alone.
  SDL_FreeSurface(surface);
  return true;
}

void Window::Show() {
  if (m_Window) SDL_ShowWindow(m_Window);
}

void Window::Hide() {
  if (m_Window) SDL_HideWindow(m_Window);
}

void Window::Minimize() {
  if (m_Window) SDL_MinimizeWindow(m_Window);
}

void Window::Restore() {
  if (!m_Window) return;
  SDL_ShowWindow(m_Window);
  SDL_RestoreWindow(m_Window);
}

void Window::BringToFront() {
  if (m_Window) SDL_RaiseWindow(m_Window);
}

bool Window::SetBorderless(bool borderless) {
  if (!m_Window) return false;
  SDL_SetWindowBordered(m_Window, borderless ? SDL_FALSE : SDL_TRUE);
  // SDL_SetWindowBordered returns nothing and leaves a full-screen window as it is, so the flag is
  // read back to learn whether the change took.
  const bool now = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_BORDERLESS) != 0;
  return now == borderless;
}

void Window::SetClientSize(int32_t width, int32_t height) {
  if (!m_Window || width <= 0 || height <= 0) return;
  if (IsFullscreen()) {
    // The size of a full-screen window follows its display mode. Zero bits asks for no particular
    // depth; a size the display lacks leaves the mode as it was.
    ChangeDisplayMode(width, height, 0);
  } else {
    SDL_SetWindowSize(m_Window, width, height);
  }
}

bool Window::SetFullscreen(bool fullscreen) {
  if (!m_Window) return false;
  return SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
}

bool Window::IsFullscreen() const {
  return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Chooses the mode the window uses in full screen; a windowed one keeps its size until
// SetFullscreen(true).
eDisplayChange::Val Window::ChangeDisplayMode(int32_t width, int32_t height, int32_t bits) {
  if (!m_Window) return eDisplayChange::Failed;
  const int display = SDL_GetWindowDisplayIndex(m_Window);
  if (display < 0) return eDisplayChange::Failed;
  SDL_DisplayMode want{};
  want.w = width;
  want.h = height;
  SDL_DisplayMode found{};
  // The search returns the nearest mode at least as large as asked, so the size is compared: 1000
  // by 700 may find 1024 by 768 and is then a BadMode.
  if (SDL_GetClosestDisplayMode(display, &want, &found) == nullptr || found.w != width || found.h != height) {
    return eDisplayChange::BadMode;
  }
  // Among modes of that size prefer the asked depth; the closest-mode search
  // only looks at size and refresh rate.
  if (bits > 0) {
    // Without a mode of that depth, found keeps the result of the search.
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == width && m.h == height &&
          static_cast<int32_t>(SDL_BITSPERPIXEL(m.format)) == bits) {
        found = m;
        break;
      }
    }
  }
  if (SDL_SetWindowDisplayMode(m_Window, &found) != 0) return eDisplayChange::Failed;
  return eDisplayChange::Successful;
}

bool Window::GetClientRect(ScreenRect& out) const {
  if (!m_Window) return false;
  if (IsFullscreen()) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_Window), &r) != 0) return false;
    out = {r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
  }
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(m_Window, &x, &y);
  SDL_GetWindowSize(m_Window, &w, &h);
  // Right and bottom lie just past the last pixel: a window at 100, 50 of 800 by 600 gives 100,
  // 50, 900, 650.
  out = {x, y, x + w, y + h};
  return true;
}

void Window::GetFrameSize(int32_t& width, int32_t& height) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  // Only known once the window manager has framed the window; 0 before that.
  if (!m_Window || SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) != 0) {
    width = height = 0;
    return;
  }
  width = left + right;
  height = top + bottom;
}

bool Window::GetPointerPosition(int32_t& x, int32_t& y) const {
  // SDL gives the pointer position relative to the window that has mouse focus, so it is only
  // meaningful here while that is this window; otherwise x and y stay untouched.
  if (!m_Window || SDL_GetMouseFocus() != m_Window) return false;
  int px = 0, py = 0;
  SDL_GetMouseState(&px, &py);
  x = px;
  y = py;
  return true;
}

void Window::SetCapture(bool capture) {
  if (m_Window) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// The request goes through SDL's queue and comes out of PollEvent as Close, after the events
// already waiting there.
void Window::PostClose() {
  if (!m_Window) return;
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  ev.window.windowID = m_WindowId;
  SDL_PushEvent(&ev);
}

bool Window::PollEvent(WindowEvent& out) {
  // Translating one SDL event may give no window event or, for text, several, so the loop goes on
  // until something waits or both sources are empty.
  while (m_Pending.empty()) {
    SDL_Event ev;
    if (!m_Window) return false;
    if (SDL_PollEvent(&ev) == 0) {
      // The bus is read on this same thread once the toolkit's queue is empty.
      m_Bus.Poll(m_Pending);
      if (m_Pending.empty()) return false;
      break;
    }
    Translate(ev);
  }
  out = std::move(m_Pending.front());
  m_Pending.pop_front();
  return true;
}

void Window::TranslateKey(const SDL_Event& ev, bool down) {
  const SDL_Keycode sym = ev.key.keysym.sym;
  const int32_t key = KeyFromSdl(sym);
  if (key == 0) return;
  // The table changes before the event is handed out, so a handler that asks IsKeyHeld already
  // sees this key's new state.
  SetHeld(key, SideKeyFromSdl(sym), down);
  const uint16_t mod = ev.key.keysym.mod;
  // SDL updates the modifiers before it sends the event, so on the release of the only Alt held
  // this is already false; the test for the key itself below keeps that release a system key.
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Alt combinations, Alt itself and F10 are the system's keys (menu and window
  // commands); with Control held they are ordinary keys, so Ctrl+Alt hot keys
  // and AltGr characters reach the keyboard.
  const bool system = !ctrl && (alt || key == keys::kKeyAlt || key == keys::kKeyF10);
  WindowEvent out;
  if (down) out.m_Kind = system ? eWindowEvent::SysKeyDown : eWindowEvent::KeyDown;
  else out.m_Kind = system ? eWindowEvent::SysKeyUp : eWindowEvent::KeyUp;
  out.m_Key = key;
  out.m_AltDown = alt;
  Push(out);
}

void Window::Translate(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEMOTION: {
      WindowEvent out = Make(eWindowEvent::MouseMove);
      out.m_X = ev.motion.x;
      out.m_Y = ev.motion.y;
      Push(out);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t button = ButtonFromSdl(ev.button.button);
      if (button < 0) break;
      WindowEvent out =
          Make(ev.type == SDL_MOUSEBUTTONDOWN ? eWindowEvent::MouseButtonDown : eWindowEvent::MouseButtonUp);
      out.m_Button = button;
      out.m_X = ev.button.x;
      out.m_Y = ev.button.y;
      Push(out);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int32_t notches = ev.wheel.y;
      // A flipped direction means SDL has the signs reversed. Sideways scrolling alone has y at 0
      // and gives no event.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      WindowEvent out = Make(eWindowEvent::MouseWheel);
      out.m_WheelDelta = notches * 120;
      Push(out);
      break;
    }
    case SDL_KEYDOWN: TranslateKey(ev, true); break;
    case SDL_KEYUP: TranslateKey(ev, false); break;
    case SDL_TEXTINPUT: {
      // One event per UTF-16 code unit, so characters outside the basic plane
      // arrive as a surrogate pair the way the keyboard code expects them.
      const size_t len = std::strlen(ev.text.text);
      // len + 1 takes the terminating zero along, and the loop below stops at it. U+1F600 becomes
      // the bytes 3D D8 00 DE and so two Char events, 0xD83D and 0xDE00.
      char* wide = SDL_iconv_string("UTF-16LE", "UTF-8", ev.text.text, len + 1);
      if (wide == nullptr) break;
      for (const unsigned char* p = reinterpret_cast<const unsigned char*>(wide);; p += 2) {
        const int32_t unit = p[0] | (p[1] << 8);
        if (unit == 0) break;
        WindowEvent out = Make(eWindowEvent::Char);
        out.m_Key = unit;
        Push(out);
      }
      SDL_free(wide);
      break;
    }
    case SDL_WINDOWEVENT: {
      WindowEvent size = Make(eWindowEvent::Size);
      size.m_X = ev.window.data1;
      size.m_Y = ev.window.data2;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          m_Minimized = true;
          size.m_SizeKind = eSizeKind::Minimized;
          size.m_X = size.m_Y = 0;
          Push(size);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
          m_Minimized = false;
          int w = 0, h = 0;
          // These two events do not carry the size in their data fields, so the window is asked.
          if (m_Window) SDL_GetWindowSize(m_Window, &w, &h);
          size.m_SizeKind =
              ev.window.event == SDL_WINDOWEVENT_MAXIMIZED ? eSizeKind::Maximized : eSizeKind::Restored;
          size.m_X = w;
          size.m_Y = h;
          Push(size);
          break;
        }
        // SDL sends this for every size change, whether the program or the user caused it, so the
        // separate RESIZED event needs no case.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Push(size);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m_Foreground = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m_Foreground = false;
          // Another window has the input now, and with it the pointer capture;
          // keys released over there never reach us.
          g_Held.fill(false);
          Push(Make(eWindowEvent::CaptureLost));
          break;
        case SDL_WINDOWEVENT_LEAVE:
          Push(Make(eWindowEvent::MouseLeave));
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Push(Make(eWindowEvent::Close));
          break;
        default:
          break;
      }
      break;
    }
    case SDL_QUIT:
      // Sent on an interrupt or termination signal: handled like closing the window.
      Push(Make(eWindowEvent::Close));
      break;
    case SDL_DISPLAYEVENT:
      if (ev.display.event == SDL_DISPLAYEVENT_ORIENTATION) Push(Make(eWindowEvent::OrientationChanged));
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED: {
      if (ev.adevice.iscapture != 0) break;
      // A new output becomes the one to use; when one goes away, the system's
      // default takes over.
      WindowEvent out = Make(eWindowEvent::AudioDeviceChanged);
      if (ev.type == SDL_AUDIODEVICEADDED) {
        // On arrival the event's which field is a device index, as the name lookup needs; on
        // removal it is an instance id, so m_DeviceId is not filled in then.
        const char* name = SDL_GetAudioDeviceName(static_cast<int>(ev.adevice.which), 0);
        if (name) out.m_DeviceId = name;
      }
      Push(out);
      break;
    }
    default:
      break;
  }
}

}  // namespace platform
