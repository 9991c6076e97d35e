/*
 * Passes the application's calls on to the console, the window cursor, auto reload, the scene
 * editors and the script state cache, and keeps no state itself. The console and the cursors have
 * separate start and shutdown calls, and their order is left to the caller.
 */
#include "engine/app/ports/system_port.h"

#include "engine/app/auto_reload.h"
#include "engine/app/window_cursor.h"
#include "engine/background/bg_scene.h"
#include "engine/background/bgp_scene.h"
#include "engine/console/console.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/bg_editor.h"
#include "engine/editor/bgp_editor.h"
#include "engine/editor/part_cutscene_editor.h"
#include "engine/editor/part_system_editor.h"
#include "engine/editor/snow_editor.h"
#include "engine/editor/ui_cutscene_editor.h"
#include "engine/editor/video_editor.h"
#include "engine/script/state_cache.h"

namespace app {

void DefaultSystemPort::ExecuteCommand(const std::string& line) { console::Console::Instance().Execute(line); }
void DefaultSystemPort::CallScript(const std::string& function, const std::string& argument) {
  console::Console::Instance().Call(function, argument);
}
void DefaultSystemPort::InitConsole(const std::string& scriptPath, const std::string& fontName) {
  console::Console::Instance().Init(scriptPath, fontName);
}
// Stored straight into the console's field, with no check of the key code.
void DefaultSystemPort::SetConsoleKey(int32_t key) { console::Console::Instance().m_ToggleKey = key; }
void DefaultSystemPort::ShutdownConsole() { console::Console::Instance().Shutdown(); }
void DefaultSystemPort::InitCursors() { WindowCursor::Instance().Init("cursors/"); }
void DefaultSystemPort::UpdateCursor(float frameTime) { WindowCursor::Instance().Update(frameTime); }
void DefaultSystemPort::RenderCursor() { WindowCursor::Instance().Render(); }
void DefaultSystemPort::ReleaseCursors() { WindowCursor::Instance().Release(); }
void DefaultSystemPort::ClearCursorRequests() {
  // Get() can return null, and then there are no requests to drop and the call does nothing.
  if (CursorRequestRegistry* registry = CursorRequestRegistry::Get()) registry->Clear();
}
void DefaultSystemPort::ShutdownCursors() { WindowCursor::Instance().Shutdown(); }
void DefaultSystemPort::EnableAutoReload() { AutoReload::Instance().SetEnabled(true); }
// The folder must end with a separator, because the subfolders are simply appended: "user/" gives
// "user/editor/", but "user" would give "usereditor/".
void DefaultSystemPort::EnableEditors(const std::string& userFolder) {
  // The two scene classes keep separate developer flags, so both are set, before any editor is
  // installed.
  background::BGScene::SetDeveloperBuild(true);
  background::BGPScene::SetDeveloperBuild(true);
  background::InstallParallaxEditor();
  cutscene::InstallVideoEditor();
  cutscene::InstallSnowEditor();
  cutscene::InstallUICutsceneEditor(userFolder + "editor/");
  cutscene::InstallParticleCutsceneEditor();
  part2d::InstallParticleSystemEditor();
  background::InstallBackgroundEditor(userFolder + "editor/");
  // Snapshots go one level below the folder given to the cutscene and background editors: "user/"
  // gives "user/editor/autosave/".
  editor::EditorMain::SetSnapshotFolder(userFolder + "editor/autosave/");
}
void DefaultSystemPort::ShutdownStateCache() { script::StateCache::Instance().Shutdown(); }

}  // namespace app
