/*
 * Collects log messages and typed lines in one bounded history, runs typed lines in a private
 * script state and draws both over the screen. The constructor hooks the logger, so messages
 * arrive through AddLine even before Init. Init creates the state that Execute and Call need;
 * without one, both return without running a script. Key presses edit the input line, and Enter
 * sends it to Execute.
 */
#include "engine/console/console.h"

#include "engine/input/clipboard.h"
#include "engine/input/key_codes.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace console {

namespace {

constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
constexpr int32_t kUp = 38;
constexpr int32_t kDown = 40;
constexpr int32_t kInsert = 45;
constexpr int32_t kFirstPrintable = 32;
constexpr int32_t kTriangleList = 3;
constexpr int32_t kSrcBlendState = 6;
constexpr int32_t kDestBlendState = 7;
constexpr int32_t kBlendSrcAlpha = 7;
constexpr int32_t kBlendInvSrcAlpha = 8;
constexpr uint32_t kTextColour = 0xFFFFFFFFu;

void ReceiveLogMessage(const char* text) { Console::Instance().AddLine(text ? text : ""); }

}  // namespace

Console& Console::Instance() {
  static Console s_Console;
  return s_Console;
}

Console::Console() { util::Logger::Instance().m_MessageCallback = &ReceiveLogMessage; }

Console::~Console() {
  util::Logger& log = util::Logger::Instance();
  // Another receiver may have been installed since; it is left in place.
  if (log.m_MessageCallback == &ReceiveLogMessage) log.m_MessageCallback = nullptr;
  Shutdown();
}

void Console::Init(const std::string& scriptPath, const std::string& fontName) {
  if (m_State) LuaPlus::LuaState::Destroy(m_State);
  // No standard libraries: a command line reaches only what the console file defines.
  m_State = script::ScriptHelper::CreateState(false);
  // A failed file only logs a warning: the new state stays and still serves later command lines.
  if (!m_State || !script::ScriptHelper::DoFile(m_State, scriptPath)) {
    KL3_LOG(MSG_WARNING, "Unable to open Console file ", scriptPath);
  }
  delete m_Background;
  m_Background = nullptr;
  if (Graphics* g = Graphics::Instance()) m_Background = g->LoadImageFromFile("ui_img/blue.png");
  if (m_State) {
    // The current value is handed over as the fallback, so a setting the script leaves out keeps
    // what it had.
    m_TextHeight = script::ScriptHelper::GetGlobalTableFloat(m_State, "Console", "TextHeight", m_TextHeight);
    m_PromptPos = script::ScriptHelper::GetGlobalTableFloat(m_State, "Console", "PromptPos", m_PromptPos);
    m_BackgroundHeight =
        script::ScriptHelper::GetGlobalTableFloat(m_State, "Console", "BackgroundHeight", m_BackgroundHeight);
  }
  m_FontName = fontName;
}

void Console::Execute(const std::string& line) {
  if (line.empty()) return;
  // Compared before the state is checked, so the console can be closed this way even when no
  // script state exists.
  if (!m_QuitCommand.empty() && util::EqualsIgnoreCase(line, m_QuitCommand)) {
    m_Open = false;
    return;
  }
  if (!m_State) return;
  const int top = m_State->GetTop();
  // Text only: a command line never runs a precompiled chunk.
  m_State->DoString(line.c_str());
  // Drops whatever the line left on the stack, so repeated commands cannot make it grow.
  m_State->SetTop(top);
  if (m_Echo) AddLine(line);
}

void Console::Call(const std::string& function, const std::string& argument) {
  if (!m_State) return;
  // A name that is no function ends the call here, before anything is pushed.
  if (!m_State->GetGlobal(function.c_str()).IsFunction()) return;
  const int top = m_State->GetTop();
  // Lua expects the function below its arguments, so it is pushed first; the call then takes one
  // argument and keeps no results.
  m_State->GetGlobalSlot(function.c_str());
  m_State->PushString(argument.c_str());
  m_State->PCall(1, 0, 0);
  m_State->SetTop(top);
}

void Console::AddLine(const std::string& text) {
  if (text.empty()) return;
  std::string line = text;
  // One trailing newline marks a log line, and only those have a length limit: 1023 characters
  // plus the newline are kept, 1024 plus the newline are dropped.
  if (line.back() == '\n') {
    line.pop_back();
    if (line.size() >= kMaxLogLine) return;
  }
  m_History.push_back(line);
  while (m_History.size() > kMaxHistory) m_History.erase(m_History.begin());
}

void Console::KeyDown(const input::KeyState& key) {
  if (m_Disabled) return;
  const int32_t code = key.m_Code;
  // The toggle comes before the open test, so the same key can open a closed console.
  if (code == m_ToggleKey) m_Open = !m_Open;
  if (!m_Open) return;
  switch (code) {
    case kBackspace:
      if (!m_InputLine.empty()) m_InputLine.pop_back();
      break;
    case kEnter: {
      const std::string line = m_InputLine;
      AddLine(line);
      Execute(line);
      m_Commands.push_back(line);
      // One past the newest command, so the next Up recalls the line just entered.
      m_CommandIndex = static_cast<int32_t>(m_Commands.size());
      m_InputLine.clear();
      break;
    }
    case kUp:
      // With three commands the index starts at 3; Up walks through 2, 1 and 0 and then stays.
      if (m_CommandIndex > 0) m_InputLine = m_Commands[static_cast<size_t>(--m_CommandIndex)];
      break;
    case kDown:
      // Down stops at the newest command and leaves the input line as it is, rather than emptying
      // it.
      if (m_CommandIndex < static_cast<int32_t>(m_Commands.size()) - 1) {
        m_InputLine = m_Commands[static_cast<size_t>(++m_CommandIndex)];
      }
      break;
    case kInsert:
      if (m_ShiftDown && m_ShiftDown()) {
        std::string text;
        if (input::GetClipboardText(text)) m_InputLine += text;
      }
      break;
    default:
      break;
  }
}

void Console::CharEntered(int32_t character) {
  // Backspace (8) and Enter (13) lie below the first printable code, so they never enter the text
  // here and are left to KeyDown.
  if (m_Open && character >= kFirstPrintable) m_InputLine += static_cast<char>(character);
}

void Console::Render() {
  if (m_Disabled || !m_Open) return;
  FontManager& fonts = FontManager::Instance();
  Font* font = m_FontName.empty() ? nullptr : fonts.GetFont(m_FontName);
  if (!font) font = fonts.GetDefaultFont();
  Graphics* g = Graphics::Instance();
  if (!font || !g) return;

  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width);
  const float h = static_cast<float>(screen.m_Height);
  // The half-pixel shift lines the corners up with pixel edges. For a screen 720 high and a
  // background height of 0.45, the bottom lies at 323.5.
  const float l = -0.5f, t = -0.5f, r = w - 0.5f, b = m_BackgroundHeight * h - 0.5f;
  const uint32_t c = kBackgroundColour;
  Vertex2D band[6] = {{l, b, 0, 1, c, 0, 1}, {l, t, 0, 1, c, 0, 0}, {r, b, 0, 1, c, 1, 1},
                      {r, t, 0, 1, c, 1, 0}, {r, b, 0, 1, c, 1, 1}, {l, t, 0, 1, c, 0, 0}};
  g->SetTexture(0, nullptr);
  g->SetRenderState(kSrcBlendState, kBlendSrcAlpha);
  g->SetRenderState(kDestBlendState, kBlendInvSrcAlpha);
  g->DrawVertex2D(band, 6, kTriangleList);

  Font* defaultFont = fonts.GetDefaultFont();
  const float lineHeight = (defaultFont ? defaultFont : font)->GetLineHeight();
  const float onePixel = h > 0.0f ? 1.0f / h : 0.0f;
  const float x = 0.02f;
  float y = m_TextHeight;
  if (y > 0.0f) {
    // Draws from the newest line upwards, moving y before each draw, so the newest line ends near
    // m_TextHeight. Lines overlap by one pixel, and the loop ends with the first line that reaches
    // the top edge. Testing i before the decrement keeps the unsigned index from wrapping on an
    // empty history.
    for (size_t i = m_History.size(); i-- > 0;) {
      float tw = 0.0f, th = 0.0f;
      font->GetTextSize(m_History[i], 1.0f, 1.0f, Font::kSingleLine, tw, th);
      y -= th - onePixel;
      font->DrawText(m_History[i], x, y, 1.0f, 1.0f, kTextColour, Font::kSingleLine);
      if (y <= 0.0f) break;
    }
  }
  fonts.PrintFont(font, 0.01f, m_BackgroundHeight - lineHeight, m_InputLine);
  fonts.RenderCache();
}

// Both pointers are cleared after release, so the destructor may run this again after an explicit
// call.
void Console::Shutdown() {
  delete m_Background;
  m_Background = nullptr;
  if (m_State) LuaPlus::LuaState::Destroy(m_State);
  m_State = nullptr;
}

}  // namespace console
