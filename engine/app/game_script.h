#pragma once
// The operations scripts and settings screens call to switch the language and
// the fonts. The application makes one at each start-up and deletes it at
// unload and shutdown; the object keeps no data of its own.

#include <cstdint>
#include <string>

namespace LuaPlus {
class LuaObject;
}

class GameScript {
 public:
  GameScript() = default;
  virtual ~GameScript() = default;
  GameScript(const GameScript&) = delete;
  GameScript& operator=(const GameScript&) = delete;

  // The application's object; none before the start-up.
  static GameScript* Instance();

  // Loads the language's strings (the default language's when they cannot be
  // had), records it in the save and rebuilds the fonts for it.
  virtual void SetupLanguage(const std::string& language, const std::string& fontSuffix);
  // Rebuilds every font the language's entry of the font description names;
  // false, with every font left as it was, when the file, its FONTS table or
  // the entry is missing.
  virtual bool ResetFonts(const std::string& fontsFile, const std::string& language, const std::string& fontSuffix);
  // A text without '/', '\' or '.' is a language name, anything else a path.
  virtual bool LoadLanguageFile(const std::string& nameOrPath);
  virtual std::string LoadDefaultLanguage();
  // The base language, the UI's language and its layout data; streamed
  // samples of the old language stop.
  virtual void SetLanguage(const std::string& name);

  // The developer editors' dialogs; each empty argument keeps its default.
  // The chosen path, or an empty text when cancelled. A full-screen program
  // shows them in a window and goes back to full screen afterwards.
  std::string SaveFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                             const std::string& filter);
  std::string OpenFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                             const std::string& filter);
  bool IsFullscreen();
  // False, with a prompt, when a window of the reference size does not fit the desktop.
  bool LeaveFullscreenForDialog();
  void ReturnToFullscreen();

  void CreateOrUpdateFont(const std::string& name, const std::string& file, int32_t width, int32_t height,
                          int32_t weight, bool shadow);
  void SetFontBorder(const std::string& name, bool border, uint32_t colour, float thickness);
  void SetFontColor(const std::string& name, float r, float g, float b, float a);
  void SetFontLinePreOffset(const std::string& name, int32_t value);
  void SetFontHighlight(const std::string& name, float r, float g, float b, float a);
  void AddFontHighlight(const std::string& name, float r, float g, float b, float a);

  // The base language of the language last set.
  static const std::string& GetCurrentBaseLanguage();

 private:
  void ApplyFontDescription(const LuaPlus::LuaObject& description);
  std::string ShowFileDialog(bool save, const std::string& extension, const std::string& title,
                             const std::string& folder, const std::string& filter);
};
