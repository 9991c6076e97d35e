/*
 * Puts a language into effect, builds the fonts that go with it, and runs file dialogs around
 * full-screen mode. SetupLanguage is the whole path: it loads the strings, tells the store and the
 * UI, rebuilds the fonts from a Lua table and then has the UI fetch them again. The base language
 * is one string shared by the whole file; SetLanguage writes it and the font code reads it for
 * character set, line spacing and baseline, so it must be set before fonts are described. Dialog
 * requests go to a dialog object held here or to the platform's own dialog.
 */
#include "engine/app/game_script.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/app/game_app.h"
#include "engine/app/ports/audio_port.h"
#include "engine/app/ports/game_flow_port.h"
#include "engine/app/ports/ui_port.h"
#include "engine/app/window_handler.h"
#include "engine/editor/base/editor_file_dialog.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/strman.h"
#include "engine/platform/system/file_dialog.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/font.h"
#include "engine/render/font_manager.h"
#include "engine/render/freetype_font.h"
#include "engine/script/checked_fields.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

std::string g_BaseLanguage = "english";

FontColor ReadColor(const LuaPlus::LuaObject& table, const std::string& key, const FontColor& fallback) {
  const math::Vec4 v = script::ScriptHelper::GetTableVec4(table, key, math::Vec4(fallback.r, fallback.g, fallback.b, fallback.a));
  return FontColor{v.x, v.y, v.z, v.w};
}

// Channels are rounded, not cut: 0.5 gives 127.5 + 0.5 = 128, so an opaque (1, 0.5, 0) packs to
// 0xFFFF8000. The clamp keeps each within eight bits; 2.0 would give 510 and spill into the next
// channel.
uint32_t PackArgb(const FontColor& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::string GameLanguagePath(const std::string& name) {
  GameApp* app = GameApp::Instance();
  return app ? app->GetLanguageFilePath(name) : "localization/" + name + ".bin";
}

}  // namespace

const std::string& GameScript::GetCurrentBaseLanguage() { return g_BaseLanguage; }

void GameScript::SetupLanguage(const std::string& language, const std::string& fontSuffix) {
  std::string name = util::ToLower(language);
  if (!LoadLanguageFile(name)) {
    KL3_LOG(MSG_WARNING, "Could not load language ", name, " !!! File corrupt?");
    // From here on name is the default language, so the store, the UI and the fonts do not follow
    // one whose strings failed to load.
    name = LoadDefaultLanguage();
    KL3_LOG(MSG_COMMENT, "Defaulting to default language ", name);
  }
  GameApp* app = GameApp::Instance();
  // Before the application exists the store's host names the store.
  if (GameRMS* store = app ? app->GetRMS() : GameRMS::Instance()) store->SetLanguage(name);
  // ResetFonts sets the language again, but only once it has found a font entry. This call makes
  // it hold when the font data is missing or does not load.
  SetLanguage(name);
  if (app) app->GetPorts().ui->SetUIEastAsian(lang::LangManager::Instance().IsEastAsian(name));
  ResetFonts(app ? app->GetFontsFile() : "fonts/fonts.lua", name, fontSuffix);
  // The fonts were made anew: no widget may keep a pointer to one that went.
  if (app) app->GetPorts().ui->ReloadUIFonts();
}

// Text with a slash, backslash or dot is taken as a path and passed on as it stands. Anything else
// is a language name: "french" must be known to LangManager and, before the application exists,
// becomes "localization/french.bin".
bool GameScript::LoadLanguageFile(const std::string& text) {
  const bool isName = text.find_first_of("/\\.") == std::string::npos;
  // Only a language the installation offers becomes part of a path.
  if (isName && !lang::LangManager::Instance().HasLanguage(text)) return false;
  return lang::StrMan::Instance().LoadFile(isName ? GameLanguagePath(text) : text);
}

std::string GameScript::LoadDefaultLanguage() {
  GameApp* app = GameApp::Instance();
  const std::string name = app ? app->GetDefaultLanguage() : "english";
  lang::StrMan::Instance().LoadFile(GameLanguagePath(name));
  return name;
}

void GameScript::SetLanguage(const std::string& name) {
  const lang::LangManager& languages = lang::LangManager::Instance();
  // A language that LangManager does not know serves as its own base. This is written before the
  // application check, so fonts can be made for the right language even without an application.
  g_BaseLanguage = languages.HasLanguage(name) ? languages.GetBaseLanguage(name) : name;
  GameApp* app = GameApp::Instance();
  if (!app) return;
  app->GetPorts().ui->SetUILanguage(name);
  app->GetPorts().audio->OnAudioLanguageChanged();
}

bool GameScript::IsFullscreen() {
  GameApp* app = GameApp::Instance();
  return app && app->GetWindowHandler() && app->GetWindowHandler()->m_Fullscreen;
}

// False means the window was left as it is, because there is no window handler or because a framed
// window does not fit the desktop; the second case also prompts the player.
bool GameScript::LeaveFullscreenForDialog() {
  GameApp* app = GameApp::Instance();
  if (!app || !app->GetWindowHandler()) return false;
  WindowHandler& window = *app->GetWindowHandler();
  int32_t fx = 0, fy = 0;
  window.GetWindowFrameSize(fx, fy);
  uint32_t sw = 0, sh = 0, bits = 0;
  window.GetDesktopResolution(sw, sh, bits);
  // The frame counts too: a reference size of 1024 by 768 with a 16 by 39 frame needs 1040 by 807
  // and is refused on a 1024 by 768 desktop. An exact fit passes. Widening to 64 bits lets signed
  // and unsigned sizes compare correctly.
  if (int64_t{window.GetReferenceWidth()} + fx > int64_t{sw} || int64_t{window.GetReferenceHeight()} + fy > int64_t{sh}) {
    app->GetPorts().gameFlow->StartPrompt("RESOLUTION_TOO_SMALL", "RESOLUTION_TOO_SMALL_TXT", "OK_TXT");
    return false;
  }
  window.SetWindowedSize(window.m_WindowWidth, window.m_WindowHeight);
  if (app->GetRMS()) app->GetRMS()->SetFullScreen(false);
  return true;
}

void GameScript::ReturnToFullscreen() {
  GameApp* app = GameApp::Instance();
  if (!app || !app->GetWindowHandler()) return;
  WindowHandler& window = *app->GetWindowHandler();
  window.SetFullscreenSize(window.m_WindowWidth, window.m_WindowHeight);
  if (app->GetRMS()) app->GetRMS()->SetFullScreen(true);
}

GameScript::GameScript() = default;
GameScript::~GameScript() = default;

void GameScript::SaveFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                                const std::string& filter, FileAnswer answer) {
  ShowFileDialog(true, extension, title, folder, filter, std::move(answer));
}

void GameScript::OpenFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                                const std::string& filter, FileAnswer answer) {
  ShowFileDialog(false, extension, title, folder, filter, std::move(answer));
}

// A finished dialog counts as none, even while m_FileDialog still holds it.
editor::EditorFileDialog* GameScript::GetFileDialog() const {
  return m_FileDialog && !m_FileDialog->IsFinished() ? m_FileDialog.get() : nullptr;
}

// Without a desktop dialog this only creates the dialog object, which takes over the answer
// callback; filter is not used then. With one, the path is known before this returns, and answer
// has already run. An empty path means answer is not called.
void GameScript::ShowFileDialog(bool save, const std::string& extension, const std::string& title,
                                const std::string& folder, const std::string& filter, FileAnswer answer) {
  const std::string shownTitle = title.empty() ? (save ? "Save Level" : "Load Level") : title;
  const std::string shownFolder = folder.empty() ? "." : folder;
  // A new request replaces a dialog still up.
  m_FileDialog.reset();
  if (!platform::HasDesktopFileDialog()) {
    // Drawn in the game's own window, so a full-screen program stays so.
    m_FileDialog = std::make_unique<editor::EditorFileDialog>(save, shownTitle, shownFolder, extension, std::move(answer));
    return;
  }
  const bool fullscreen = IsFullscreen();
  // The dialog opens over the full-screen window when no window fits.
  if (fullscreen) LeaveFullscreenForDialog();
  platform::FileDialogRequest request;
  request.m_Save = save;
  request.m_Title = shownTitle;
  request.m_Folder = shownFolder;
  request.m_Filter = filter.empty() ? "All Files (*.*)|*" : filter;
  request.m_DefaultExtension = extension;
  const std::string path = platform::ShowFileDialog(request);
  // Full screen comes back before the callback, so answer does not run in the temporary windowed
  // mode.
  if (fullscreen) ReturnToFullscreen();
  if (!path.empty() && answer) answer(path);
}

// Fonts and language change only once an entry for the language has been found; each earlier
// failure returns false and leaves them alone. True means the entry's rows were gone through, not
// that each one made a font.
bool GameScript::ResetFonts(const std::string& fontsFile, const std::string& language, const std::string& suffix) {
  // Each face's file is read once however often the descriptions close and
  // open it, and is kept by its faces alone, not by the archive as well.
  FontFileHold hold;
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  if (!state || !script::ScriptHelper::DoFile(state, fontsFile)) {
    KL3_LOG(MSG_ERROR, "Unable to load font data ", fontsFile, "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  // The inner block ends the Lua objects before Destroy takes away the state they refer to.
  bool done = false;
  {
    const std::string lang = language.empty() ? "default" : language;
    LuaPlus::LuaObject fonts = state->GetGlobal("FONTS");
    if (!fonts.IsTable()) {
      KL3_LOG(MSG_ERROR, "Unable to load font data ", fontsFile, ". No active FONTS object!");
    } else {
      // The search goes from narrow to wide. For a language "austrian" with base "german" and
      // suffix "_big" it tries "austrian_big", "austrian", then "german". A MapTo in the entry
      // found is followed once; a MapTo in its target is not read.
      LuaPlus::LuaObject entry = fonts.GetByName((lang + suffix).c_str());
      if (!entry.IsTable()) entry = fonts.GetByName(lang.c_str());
      if (!entry.IsTable()) {
        entry = fonts.GetByName(lang::LangManager::Instance().GetBaseLanguage(lang).c_str());
      }
      if (entry.IsTable()) {
        const std::string mapTo = script::ScriptHelper::GetTableString(entry, "MapTo", "");
        if (!mapTo.empty()) entry = fonts.GetByName(mapTo.c_str());
      }
      if (!entry.IsTable()) {
        KL3_LOG(MSG_ERROR, "Unable to load font data ", fontsFile, ". No active language ", lang, "!");
      } else {
        SetLanguage(language);
        // The rows remove fonts by name, and the default may be one of them, so the pointer is
        // dropped first. It stays null when no font is called "Default" afterwards.
        FontManager::Instance().SetDefaultFont(nullptr);
        const int count = entry.GetCount();
        // Lua arrays start at 1. Order matters: a later row with the same name replaces the
        // earlier one.
        for (int i = 1; i <= count; ++i) {
          LuaPlus::LuaObject description = entry.GetByIndex(i);
          if (description.IsTable()) ApplyFontDescription(description);
        }
        if (Font* standard = FontManager::Instance().GetFont("Default")) FontManager::Instance().SetDefaultFont(standard);
        done = true;
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);
  return done;
}

void GameScript::ApplyFontDescription(const LuaPlus::LuaObject& d) {
  namespace sh = script::ScriptHelper;
  FontManager& fonts = FontManager::Instance();
  const lang::LangManager& languages = lang::LangManager::Instance();
  const std::string name = sh::GetTableString(d, "Name", "");
  // The old font goes first, so a row that then makes nothing, such as an IsLocFont row with fewer
  // than two languages present, leaves no outdated font under its name.
  fonts.RemoveFont(name);
  if (sh::GetTableBool(d, "IsLocFont", false) && languages.GetLanguages().size() < 2) return;
  const std::string mapTo = sh::GetTableString(d, "MapTo", "");
  if (!mapTo.empty()) {
    fonts.AddAlias(name, mapTo);
    return;
  }
  // Presence is kept apart from the value, since a row may ask for a spacing of 0. Without the key
  // a face font keeps the spacing its language gave it in CreateOrUpdateFont.
  const bool hasLineSpace = !sh::GetTableObject(d, "LineSpace").IsNil();
  const std::string bitmap = sh::GetTableString(d, "Bitmap", "");
  if (!bitmap.empty()) {
    Font* font = fonts.CreateBitmapFont(name, bitmap);
    if (!font) return;
    if (hasLineSpace) font->m_LineSpace = sh::GetTableInt(d, "LineSpace", 0);
    font->m_LinePreOffset = sh::GetTableInt(d, "LinePreOffset", 0);
  } else {
    const std::string face = sh::GetTableString(d, "Face", "");
    const std::string file = util::ToLower(sh::GetTableString(d, "File", face));
    // Glyphs are drawn at this size into the font's pages: a height no screen
    // shows would ask for pages no device holds.
    constexpr int32_t kLargestGlyph = 512;
    const int32_t width = sh::GetCheckedInt(d, "Width", 0, 0, kLargestGlyph);
    const int32_t height = sh::GetCheckedInt(d, "Height", 20, 1, kLargestGlyph);
    const int32_t weight = sh::GetCheckedInt(d, "Weight", 500, 0, 1000);
    const bool shadow = sh::GetTableBool(d, "HasDropShadow", false);
    const FontColor colour = ReadColor(d, "Color", FontColor{});
    const int32_t preOffset = sh::GetTableInt(d, "LinePreOffset", 0);
    int32_t hinting = sh::GetTableInt(d, "Hinting", 0);
    if (hinting < 0 || hinting > 3) hinting = 0;
    const int32_t baseLine =
        sh::GetTableInt(d, "BaseLineYType", languages.GetHeightCalculationMethod(g_BaseLanguage));
    const FontColor borderColour = ReadColor(d, "BorderColor", FontColor{0.0f, 0.0f, 0.0f, 0.0f});
    const float thickness = sh::GetTableFloat(d, "BorderThickness", 1.0f);
    // This fills in the language's line spacing and baseline, so the row's own values have to be
    // written afterwards.
    CreateOrUpdateFont(name, file, width, height, weight, shadow);
    Font* font = fonts.GetFont(name);
    if (!font) return;
    font->m_Face = face;
    font->m_BaseLineYType = baseLine;
    font->m_Hinting = hinting;
    // The fill pass first, then the outline; an absent table puts the default back.
    Font::SetupFontShaders(name, sh::GetTableObject(d, "FillShader"), true);
    Font::SetupFontShaders(name, sh::GetTableObject(d, "OutlineShader"), false);
    SetFontBorder(name, sh::GetTableBool(d, "Border", false), PackArgb(borderColour), thickness);
    SetFontColor(name, colour.r, colour.g, colour.b, colour.a);
    if (hasLineSpace) font->m_LineSpace = sh::GetTableInt(d, "LineSpace", 0);
    if (preOffset != 0) SetFontLinePreOffset(name, preOffset);
    font->m_CharSet = languages.GetCharSet(g_BaseLanguage);
    font->m_GlyphsLoaded = true;
  }
  // Bitmap and face fonts both reach this; alias rows returned above and set no highlight. The
  // default is opaque yellow.
  const FontColor highlight = ReadColor(d, "Highlight", FontColor{1.0f, 1.0f, 0.0f, 1.0f});
  SetFontHighlight(name, highlight.r, highlight.g, highlight.b, highlight.a);
  const LuaPlus::LuaObject extra = sh::GetTableObject(d, "Highlights");
  if (extra.IsTable()) {
    for (int i = 1; i <= extra.GetCount(); ++i) {
      const LuaPlus::LuaObject c = extra.GetByIndex(i);
      if (!c.IsTable()) continue;
      const FontColor h{static_cast<float>(c.GetByIndex(1).GetNumber()), static_cast<float>(c.GetByIndex(2).GetNumber()),
                        static_cast<float>(c.GetByIndex(3).GetNumber()), static_cast<float>(c.GetByIndex(4).GetNumber())};
      AddFontHighlight(name, h.r, h.g, h.b, h.a);
    }
  }
}

void GameScript::CreateOrUpdateFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                                    int32_t weight, bool shadow) {
  const lang::LangManager& languages = lang::LangManager::Instance();
  FontManager& fonts = FontManager::Instance();
  // An existing font only has its language values refreshed; file, size, weight and shadow are
  // ignored then.
  if (Font* font = fonts.GetFont(name)) {
    font->m_LineSpace = languages.GetLineSpace(g_BaseLanguage);
    font->m_BaseLineYType = languages.GetHeightCalculationMethod(g_BaseLanguage);
    return;
  }
  Font* font = fonts.CreateFont(name, file, width, height, shadow, weight, languages.GetCharSet(g_BaseLanguage),
                                languages.GetHeightCalculationMethod(g_BaseLanguage));
  // A row that names no file makes no font.
  if (!font) return;
  font->m_LineSpace = languages.GetLineSpace(g_BaseLanguage);
}

// Like the setters below, does nothing when no font has this name. ApplyFontDescription passes the
// colour as packed by PackArgb, with alpha in the top byte.
void GameScript::SetFontBorder(const std::string& name, bool border, uint32_t colour, float thickness) {
  if (Font* font = FontManager::Instance().GetFont(name)) {
    font->m_Border = border;
    font->m_BorderColor = colour;
    font->m_BorderThickness = thickness;
  }
}

void GameScript::SetFontColor(const std::string& name, float r, float g, float b, float a) {
  if (Font* font = FontManager::Instance().GetFont(name)) font->m_Color = FontColor{r, g, b, a};
}

void GameScript::SetFontLinePreOffset(const std::string& name, int32_t value) {
  if (Font* font = FontManager::Instance().GetFont(name)) font->m_LinePreOffset = value;
}

void GameScript::SetFontHighlight(const std::string& name, float r, float g, float b, float a) {
  if (Font* font = FontManager::Instance().GetFont(name)) font->m_Highlight = FontColor{r, g, b, a};
}

// Adds to the list each time, so two calls with the same colour store it twice; SetFontHighlight
// replaces its single value.
void GameScript::AddFontHighlight(const std::string& name, float r, float g, float b, float a) {
  if (Font* font = FontManager::Instance().GetFont(name)) font->m_ExtraHighlights.push_back(FontColor{r, g, b, a});
}
