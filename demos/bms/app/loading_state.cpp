/*
 * Loads sprite sets, images and panels bit by bit behind the branding pages, then hands over to
 * the menu. The constructor only fills three queues; each Tick has LoadOne take a single item from
 * them. When LoadOne finds nothing left and the branding is done, Tick creates the services,
 * registers the states and jumps to "menu", with m_Finished keeping this to one time.
 */
#include "demos/bms/app/loading_state.h"

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/script_file.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/ui/utils_ui.h"
#include "engine/app/window_cursor.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/script/checked_fields.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"
#include "engine/vfs/vfs.h"

KL3LoadingState::KL3LoadingState(camera::AbstractCamera* camera)
    : UIState(camera, KL3Branding::Instance().LoadingScreen) {
  vfs::VFS& files = vfs::VFS::Instance();
  for (const char* extension : {"jpg", "png", "pvr"}) files.ListFiles(m_Images, "backgrounds", extension, true);
  // Compiled panels, when the content has them, stand for the text ones.
  files.ListFiles(m_Panels, "ui", "uic", true);
  // The choice is for the whole queue: a single "uic" file is enough for the "ui" files not to be
  // listed.
  if (m_Panels.empty()) files.ListFiles(m_Panels, "ui", "ui", true);
  ui::UIManager::Instance().m_LoadingCallback = nullptr;
  ui::SpriteSet::Instance().m_LoadOnDemand = true;
  const KL3ScriptFile list(kSpriteList);
  if (!list.IsOpen()) {
    KL3_LOG(MSG_WARNING, "Error loading file list");
    // Only the sprite sets are lost here; images and panels were queued above and still load.
    return;
  }
  const LuaPlus::LuaObject sprites = list.GetCheckedTable("Sprites");
  if (!sprites.IsTable()) return;
  bool told = false;
  // Lua tables count from 1, so the loop includes the count itself.
  for (int32_t i = 1; i <= sprites.GetCount(); ++i) {
    const LuaPlus::LuaObject name = sprites.GetByIndex(i);
    if (name.IsString() && name.GetStringLength() > 0) {
      m_SpriteSets.emplace_back(name.GetString());
    } else if (!told) {
      // The other entries still load; one line names the damage.
      KL3_LOG(MSG_BADDATA, kSpriteList, ": Sprites entry ", i, " is not a file name and is skipped");
      told = true;
    }
  }
}

KL3LoadingState::~KL3LoadingState() = default;

// An item leaves its queue whether or not it could be loaded, so a bad file costs one tick and
// cannot hold up the rest. With 3 sprite sets, 4 images and 2 panels, nine calls return true and
// the tenth returns false.
bool KL3LoadingState::LoadOne() {
  if (!m_SpriteSets.empty()) {
    ui::SpriteSet::Instance().AddSet(m_SpriteSets.back(), true);
    m_SpriteSets.pop_back();
    return true;
  }
  if (!m_Images.empty()) {
    Graphics* graphics = Graphics::Instance();
    std::unique_ptr<Image> image(graphics ? graphics->LoadImageFromFile(m_Images.back()) : nullptr);
    if (image) m_Loaded.push_back(std::move(image));
    m_Images.pop_back();
    return true;
  }
  if (!m_Panels.empty()) {
    // A copy, since pop_back destroys the string that back() refers to.
    const std::string path = m_Panels.back();
    m_Panels.pop_back();
    ui::UIManager& manager = ui::UIManager::Instance();
    // A panel that is already there, such as this state's own screen, is neither added twice nor
    // hidden.
    if (!manager.FindPanelByFile(path)) {
      ui::UIWidget* panel = manager.AddPanel(path);
      // Only this state's own screen stays on show.
      if (panel && path != GetLayout()) panel->SetVisible(false);
    }
    return true;
  }
  return false;
}

bool KL3LoadingState::Tick(float dt) {
  UIState::Tick(dt);
  KL3Branding& branding = KL3Branding::Instance();
  branding.Update(dt);
  WindowCursor::Instance().SetCursor("pointer", false);
  if (branding.CanSkip && KL3Utils::IsAnyMouseButtonDown()) branding.Skip();
  // Runs whether or not the pages are done. The tick that loads the last item still gets true, so
  // the hand-over comes on a later tick at the earliest.
  const bool loaded = LoadOne();
  if (!loaded && branding.IsDone() && !m_Finished) {
    m_Finished = true;
    if (KL3App* app = KL3Utils::GetApp()) {
      app->CreateServices();
      // Must come before the lookup of "menu" below, which can only find a registered state.
      app->RegisterStates();
    }
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    if (gameflow::GameState* menu = flow.FindState("menu")) {
      // The menu's first frame is complete when it shows.
      menu->Tick(0.0f);
    }
    flow.JumpToState("menu");
  }
  return true;
}

bool KL3LoadingState::RenderFrontHook() {
  KL3Branding& branding = KL3Branding::Instance();
  if (!branding.IsDone()) branding.Render();
  return true;
}
