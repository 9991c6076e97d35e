/*
 * Forwards the application's service calls to the engine's shared subsystem objects, so that its
 * callers need not reach for those themselves. What a call changes lives in the subsystem it
 * reaches; no function here uses a member of its own. The graphics device is reached through a
 * pointer that may be null, hence the tests around it. Some services have an empty body or a fixed
 * answer and can be called like the others. No order is enforced here: the sequence of start-up,
 * frame and shutdown calls is up to the caller.
 */
#include "engine/app/app_services.h"

#include "engine/app/auto_reload.h"
#include "engine/app/window_cursor.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_vo_helper.h"
#include "engine/audio/bass_audio.h"
#include "engine/console/console.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/dd/manager.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/lang/lang_manager.h"
#include "engine/lang/rules.h"
#include "engine/lang/strman.h"
#include "engine/lang/swear.h"
#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/atlas_cache.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/script/state_cache.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"

namespace app {

// The object is made at the first call and lives until the program exits; every caller gets the
// same one.
AppServices& AppServices::Default() {
  static AppServices s_Services;
  return s_Services;
}

// Rendering and text. Every device call is skipped while there is no device.
void AppServices::CreateFontTextBuffer() { FontTextBuffer::Instance(); }
bool AppServices::HasGraphics() { return Graphics::Instance() != nullptr; }
void AppServices::NotifyGraphicsReload() {
  if (Graphics* g = Graphics::Instance()) g->OnReload();
}
// The device keeps no render flag of its own yet.
void AppServices::SetRenderFlag(bool) {}
void AppServices::SetDefaultRenderStates() {
  if (Graphics* g = Graphics::Instance()) g->SetDefaultRenderStates();
}
void AppServices::ClearScreen(uint32_t colour, float depth, uint32_t stencil, bool target, bool depthBuffer,
                              bool stencilBuffer) {
  if (Graphics* g = Graphics::Instance()) g->Clear(colour, depth, stencil, target, depthBuffer, stencilBuffer);
}
// False covers both a missing device and one that refuses to begin, so a single test before
// drawing is enough.
bool AppServices::BeginScene() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->BeginScene();
}
void AppServices::EndScene() {
  if (Graphics* g = Graphics::Instance()) g->EndScene();
}
void AppServices::Present() {
  if (Graphics* g = Graphics::Instance()) g->Present();
}
void AppServices::DestroyGraphics() { Graphics::Shutdown(); }
// Counts the first creation and a later reset alike; without a device neither is under way.
bool AppServices::IsGraphicsSwitchingWindow() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && (g->IsInitializing() || g->IsResetting());
}
// False stands for a missing device as well as for a failed test; HasGraphics tells the two apart.
bool AppServices::TestGraphicsCooperativeLevel() {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->TestCooperativeLevel();
}
void AppServices::SetGraphicsWindowSize(int32_t width, int32_t height) {
  Graphics* g = Graphics::Instance();
  // Sizes of 0 or less are turned away before the casts, where -1 would become 4294967295. Windows
  // reports a minimised window as 0 by 0, and that must not replace the last real size.
  if (g == nullptr || width <= 0 || height <= 0) return;
  g->SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  // The size is held both by the device and by the Graphics class as a whole; setting the two
  // together keeps them from drifting apart.
  Graphics::SetWindowSize(width, height);
}
// The fonts and the UI have no device objects yet, so the reset is the device's alone.
void AppServices::ResetGraphicsDevice(int32_t width, int32_t height, bool fullscreen) {
  Graphics* g = Graphics::Instance();
  if (g == nullptr) return;
  // Device resources are released before the window is reset, and the screen scale gets its own
  // chance to let go right after.
  g->ReleaseResources();
  gameflow::ScreenScale& scale = gameflow::ScreenScale::Instance();
  const bool released = scale.PrepareReset();
  // ResetWindow stands first so that it runs whatever released says; with the operands swapped, a
  // false from PrepareReset would skip the reset itself. AfterReset runs only when both are true,
  // so a failed reset restores nothing.
  if (g->ResetWindow(width, height, fullscreen) && released) scale.AfterReset();
}
bool AppServices::GetBestWideScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  Graphics* g = Graphics::Instance();
  // The device writes straight into the caller's width and height through the addresses, and its
  // numeric result becomes the bool, 0 being false.
  return g != nullptr && g->GetBestWideScreenRes(&width, &height, backBuffer) != 0;
}
bool AppServices::GetBest43ScreenRes(int32_t& width, int32_t& height, bool backBuffer) {
  Graphics* g = Graphics::Instance();
  return g != nullptr && g->GetBest43ScreenRes(&width, &height, backBuffer) != 0;
}
// The device has no portrait permission to withdraw yet.
void AppServices::ForbidPortraitFullscreen() {}
// The alpha-mask cache and the resource registry have not joined yet: nothing
// is cached and no resource is registered.
void AppServices::ClearAlphaMasks() {}
void AppServices::RenderQueuedTexts() { FontManager::Instance().RenderCache(); }
void AppServices::ClearFontCustomDraws() { FontCustomDrawSet::Instance().Clear(); }
void AppServices::ShutdownFonts() { FontManager::Instance().Shutdown(); }
void AppServices::RenderDebugShapes() { dd::Manager::Instance().Render(); }
std::string AppServices::LoadLanguageStrings(const std::string& language) {
  // The loader is handed the same StrMan object that GetString reads and ClearStringTable empties,
  // so clearing after a load drops the new strings too.
  return lang::LoadLanguageStrings(language, lang::LangManager::Instance(), lang::StrMan::Instance());
}
void AppServices::ClearStringTable() { lang::StrMan::Instance().Clear(); }
std::u16string AppServices::GetString(const std::string& key) { return lang::StrMan::Instance().GetString(key, u""); }
bool AppServices::HasLanguage(const std::string& name) { return lang::LangManager::Instance().HasLanguage(name); }
void AppServices::SetLanguageRules(const std::string& language) { lang::Rules::Instance().SetLanguage(language); }
// The language list always reads fonts/fonts.lua; another file cannot be set yet.
void AppServices::SetFontsFile(const std::string&) {}
// Called for its side effect: the returned object is dropped, and touching it here has it made
// now, not at its first use.
void AppServices::CreateSwearFilter() { lang::Swear::Instance(); }
void AppServices::ClearAtlas() { AtlasCache::Instance().Clear(); }
void AppServices::AddSpriteSet(const std::string& file) { ui::SpriteSet::Instance().AddSet(file, true); }
void AppServices::ClearSprites() { ui::SpriteSet::Instance().Clear(); }
void AppServices::ReleaseAllResources() {}
void AppServices::DeleteAllResources() {}

// UI framework.
void AppServices::AddVersionTag(const std::string& tag, bool replaceAll) {
  UIVersionReplacer::Instance().AddVersion(tag, replaceAll);
}
void AppServices::SetLoadingCallback(LoadingCallback callback, void* user) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // Callback and user pointer are a pair, since CallLoadingCallback passes the stored pointer
  // back; replacing one alone would hand the new callback the old data. A null callback switches
  // the call off.
  ui.m_LoadingCallback = callback;
  ui.m_LoadingUserData = user;
}
bool AppServices::CallLoadingCallback() {
  ui::UIManager& ui = ui::UIManager::Instance();
  // False tells the caller that nothing ran, so it can do without the callback.
  if (ui.m_LoadingCallback == nullptr) return false;
  ui.m_LoadingCallback(ui.m_LoadingUserData);
  return true;
}
ui::UIWidget* AppServices::FindPanel(const std::string& name) { return ui::UIManager::Instance().FindPanel(name); }
ui::UIWidget* AppServices::FindChild(ui::UIWidget* widget, const std::string& name) {
  // The pointer is used untested, here and in the widget helpers below, so the caller must check
  // what FindPanel or an earlier search returned before passing it on.
  return widget->FindChild(name);
}
ui::UIProgress* AppServices::FindProgress(ui::UIWidget* widget, const std::string& name) {
  return widget->FindProgress(name);
}
void AppServices::SetWidgetVisible(ui::UIWidget* widget, bool visible) { widget->SetVisible(visible); }
void AppServices::SetWidgetText(ui::UIWidget* widget, const std::string& text) { widget->SetText(text); }
void AppServices::RenderWidget(ui::UIWidget* widget, bool forced) { widget->Render(forced); }
void AppServices::SetProgress(ui::UIProgress* progress, float value, bool immediately) {
  progress->SetProgress(value, immediately);
}
void AppServices::DeleteAllPanels() { ui::UIManager::Instance().DeleteAllPanels(); }
void AppServices::ShutdownUI() { ui::UIManager::Instance().Shutdown(); }
// Returned by value, so the caller's copy does not follow a later change of language.
std::string AppServices::GetUILanguage() { return ui::UIManager::Instance().m_CurrentLanguage; }

// Game flow. The game's screens have not joined yet, so no quit popup opens.
void AppServices::RunGameLoop() { gameflow::GameFlowManager::Instance().GameLoop(); }
void AppServices::ResetGameFlow() { gameflow::GameFlowManager::Instance().Reset(); }
void AppServices::ShutdownGameFlow() { gameflow::GameFlowManager::Instance().Shutdown(); }
gameflow::GameState* AppServices::GetCurrentState() { return gameflow::GameFlowManager::Instance().GetCurrentState(); }
void AppServices::SetFocusReturnTime(float time) { gameflow::GameFlowManager::Instance().m_FocusReturnTime = time; }
void AppServices::DeleteAllPopups() { gameflow::UIPopupManager::Instance().DeleteAll(); }
gameflow::UIPopup* AppServices::FindPopup(const std::string& name) {
  return gameflow::UIPopupManager::Instance().FindPopup(name, false, false);
}
// The popup must not be null, so a result of FindPopup has to be checked before it comes here.
bool AppServices::IsPopupOnScreen(gameflow::UIPopup* popup) { return popup->IsOnScreen(); }
bool AppServices::ShowQuitConfirmation(const std::u16string&) { return false; }
void AppServices::StartGameLinks(bool force) { gameflow::GameLinkManager::Instance().Init(force); }
// Only the releasing half of the pair that ResetGraphicsDevice uses: no AfterReset follows, and
// the answer of PrepareReset is dropped.
void AppServices::ReleaseScreenScaleCache() { gameflow::ScreenScale::Instance().PrepareReset(); }
void AppServices::ClearParticleCache() { part2d::Part2DCache::Instance().Clear(); }

// Audio.
bool AppServices::IsAudioReady() { return audio::BassAudio::Instance().m_Ready; }
void AppServices::UpdateAudio(float frameTime) { audio::BassAudio::Instance().Update(frameTime); }
void AppServices::StopAllSounds() { audio::BassAudio::Instance().StopAll(); }
void AppServices::ResetSamples() { audio::BassAudio::Instance().ResetSamples(); }
void AppServices::ClearStreams() { audio::BassAudio::Instance().ClearStreams(); }
bool AppServices::IsAudioPaused() { return audio::BassAudio::Instance().IsPaused(); }
// Voice-over is suspended apart from the device. PauseAudio below does not do it, so a caller that
// wants both makes both calls.
void AppServices::SuspendVoiceOver(bool suspend) { audio::AudioVOHelper::Suspend(suspend); }
void AppServices::PauseAudio() { audio::BassAudio::Instance().Pause(); }
void AppServices::ResumeAudio() { audio::BassAudio::Instance().Resume(); }
void AppServices::SwapAudioDevice(const std::string& deviceId) {
  // The device id arrives as UTF-8 while the audio layer takes a wide string, hence the
  // conversion.
  audio::BassAudio::Instance().OnDefaultDeviceChanged(util::Utf8ToWide(deviceId));
}
// Asks without going through Instance, unlike the two calls below, so it is the one to use first
// when the manager may not be there.
bool AppServices::HasAudioManager() { return audio::AudioManager::Exists(); }
void AppServices::ReleaseAudioManagerData() { audio::AudioManager::Instance().ReleaseData(); }
void AppServices::DestroyAudioManager() { audio::AudioManager::Instance().Destroy(); }
void AppServices::ClearCutsceneEffects() { cutscene::VFXEntryCacheSet::Instance().Clear(); }

// Console, cursors, developer reload and the script state cache.
void AppServices::ExecuteCommand(const std::string& line) { console::Console::Instance().Execute(line); }
void AppServices::CallScript(const std::string& function, const std::string& argument) {
  console::Console::Instance().Call(function, argument);
}
void AppServices::InitConsole(const std::string& scriptPath, const std::string& fontName) {
  console::Console::Instance().Init(scriptPath, fontName);
}
void AppServices::SetConsoleKey(int32_t key) { console::Console::Instance().m_ToggleKey = key; }
void AppServices::ShutdownConsole() { console::Console::Instance().Shutdown(); }
void AppServices::InitCursors() { WindowCursor::Instance().Init(); }
void AppServices::UpdateCursor(float frameTime) { WindowCursor::Instance().Update(frameTime); }
void AppServices::RenderCursor() { WindowCursor::Instance().Render(); }
void AppServices::ReleaseCursors() { WindowCursor::Instance().Release(); }
void AppServices::ClearCursorRequests() {
  // The registry is reached by pointer and may be absent, in which case there are no requests to
  // clear.
  if (CursorRequestRegistry* registry = CursorRequestRegistry::Get()) registry->Clear();
}
void AppServices::ShutdownCursors() { WindowCursor::Instance().Shutdown(); }
// Reloading can only be switched on through this call; it takes no argument to switch it off.
void AppServices::EnableAutoReload() { AutoReload::Instance().SetEnabled(true); }
void AppServices::ShutdownStateCache() { script::StateCache::Instance().Shutdown(); }

}  // namespace app
