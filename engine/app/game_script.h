#pragma once
// The operations scripts and settings screens call to switch the language and
// the fonts. The application makes one at each start-up and deletes it at
// unload and shutdown; the object keeps only the engine's file dialog while
// one is up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace LuaPlus {
class LuaObject;
}
namespace editor {
class EditorFileDialog;
}

class GameScript {
 public:
  GameScript();
  virtual ~GameScript();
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
  // With the desktop's chooser installed the answer comes at once; a
  // full-screen program shows it in a window and goes back to full screen
  // afterwards. Without it the engine's own dialog opens over the game and
  // answers once confirmed. The answer never comes for a cancelled dialog.
  using FileAnswer = std::function<void(const std::string& path)>;
  void SaveFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                      const std::string& filter, FileAnswer answer);
  void OpenFileDialog(const std::string& extension, const std::string& title, const std::string& folder,
                      const std::string& filter, FileAnswer answer);
  // The engine's own dialog while it is up, else null.
  editor::EditorFileDialog* GetFileDialog() const;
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
  void ShowFileDialog(bool save, const std::string& extension, const std::string& title, const std::string& folder,
                      const std::string& filter, FileAnswer answer);

  // Kept once answered until the next dialog or the end: it may not go
  // while its own answer runs.
  std::unique_ptr<editor::EditorFileDialog> m_FileDialog;
};
