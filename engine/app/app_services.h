#pragma once
// Every call the application object makes into the parts around it, one
// operation per call. The program runs on Default(), which reaches the real
// owners; a test puts a recorder in its place to see what was called and in
// what order. Where an owner has not joined the program yet, Default() says so
// at that operation and does nothing (or answers "no", "none" or "failed").

#include <cstdint>
#include <string>

namespace gameflow {
class GameState;
class UIPopup;
}  // namespace gameflow
namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui

namespace app {

class AppServices {
 public:
  using LoadingCallback = void (*)(void* user);

  virtual ~AppServices() = default;
  static AppServices& Default();

  // Rendering and text.
  virtual void CreateFontTextBuffer();
  virtual bool HasGraphics();
  virtual void NotifyGraphicsReload();
  virtual void SetRenderFlag(bool on);
  virtual void SetDefaultRenderStates();
  virtual void ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                           bool stencilBuffer);
  virtual bool BeginScene();
  virtual void EndScene();
  virtual void Present();
  virtual void DestroyGraphics();
  virtual bool IsGraphicsSwitchingWindow();
  virtual bool TestGraphicsCooperativeLevel();
  virtual void SetGraphicsWindowSize(int32_t width, int32_t height);
  // Fonts, UI and device resources released, the device reset, all restored.
  virtual void ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen);
  virtual bool GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer);
  virtual bool GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer);
  virtual void ForbidPortraitFullscreen();
  virtual void ClearAlphaMasks();
  virtual void RenderQueuedTexts();
  virtual void ClearFontCustomDraws();
  virtual void ShutdownFonts();
  virtual void RenderDebugShapes();
  // The string table of that language, else of English, else of the first
  // language offered; the name of the one loaded, empty when none could be.
  virtual std::string LoadLanguageStrings(const std::string& language);
  virtual void ClearStringTable();
  // Empty when the key is absent.
  virtual std::u16string GetString(const std::string& key);
  virtual bool HasLanguage(const std::string& name);
  virtual void SetLanguageRules(const std::string& language);
  virtual void SetFontsFile(const std::string& path);
  virtual void CreateSwearFilter();
  virtual void ClearAtlas();
  virtual void AddSpriteSet(const std::string& file);
  virtual void ClearSprites();
  virtual void ReleaseAllResources();
  virtual void DeleteAllResources();

  // UI framework.
  virtual void AddVersionTag(const std::string& tag, bool replaceAll);
  virtual void SetLoadingCallback(LoadingCallback callback, void* user);
  // Calls the installed loading callback; false when none is installed.
  virtual bool CallLoadingCallback();
  virtual ui::UIWidget* FindPanel(const std::string& name);
  virtual ui::UIWidget* FindChild(ui::UIWidget* widget, const std::string& name);
  virtual ui::UIProgress* FindProgress(ui::UIWidget* widget, const std::string& name);
  virtual void SetWidgetVisible(ui::UIWidget* widget, bool visible);
  virtual void SetWidgetText(ui::UIWidget* widget, const std::string& text);
  virtual void RenderWidget(ui::UIWidget* widget, bool forced);
  virtual void SetProgress(ui::UIProgress* progress, float value, bool immediately);
  virtual void DeleteAllPanels();
  virtual void ShutdownUI();
  virtual std::string GetUILanguage();

  // Game flow.
  virtual void RunGameLoop();
  virtual void ResetGameFlow();
  virtual void ShutdownGameFlow();
  virtual gameflow::GameState* GetCurrentState();
  virtual void SetFocusReturnTime(float time);
  virtual void DeleteAllPopups();
  virtual gameflow::UIPopup* FindPopup(const std::string& name);
  virtual bool IsPopupOnScreen(gameflow::UIPopup* popup);
  // The yes/no quit popup; false when none could be opened.
  virtual bool ShowQuitConfirmation(const std::u16string& messageKey);
  virtual void StartGameLinks(bool force);
  virtual void ReleaseScreenScaleCache();
  virtual void ClearParticleCache();

  // Audio.
  // The device is usable.
  virtual bool IsAudioReady();
  virtual void UpdateAudio(float frameTime);
  virtual void StopAllSounds();
  virtual void ResetSamples();
  virtual void ClearStreams();
  virtual bool IsAudioPaused();
  virtual void SuspendVoiceOver(bool suspend);
  virtual void PauseAudio();
  virtual void ResumeAudio();
  virtual void SwapAudioDevice(const std::string& deviceId);
  virtual bool HasAudioManager();
  virtual void ReleaseAudioManagerData();
  virtual void DestroyAudioManager();
  virtual void ClearCutsceneEffects();

  // Console, cursors, developer reload and the script state cache.
  virtual void ExecuteCommand(const std::string& line);
  virtual void CallScript(const std::string& function, const std::string& argument);
  virtual void InitConsole(const std::string& scriptPath, const std::string& fontName);
  virtual void SetConsoleKey(int32_t key);
  virtual void ShutdownConsole();
  virtual void InitCursors();
  virtual void UpdateCursor(float frameTime);
  virtual void RenderCursor();
  virtual void ReleaseCursors();
  virtual void ClearCursorRequests();
  virtual void ShutdownCursors();
  virtual void EnableAutoReload();
  virtual void ShutdownStateCache();
};

}  // namespace app
