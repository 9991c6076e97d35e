/*
 * Connects the areas below the application to its concrete classes. Three small adapters, which
 * keep no state of their own, forward each port call to the debug tools, the screens or the store.
 * Install hands their addresses to the ports, then runs the application's own port installation
 * and sets the hook that picks the figures in cutscenes. A port call reaches these classes only
 * after Install has run.
 */
#include "demos/bms/app/rules_ports.h"

#include "demos/bms/app/utils_app.h"
#include "demos/bms/board/screens_port.h"
#include "demos/bms/board/tools_port.h"
#include "demos/bms/editor/level_editor.h"
#include "demos/bms/board/well_display.h"
#include "demos/bms/editor/test_state.h"
#include "demos/bms/level/well_logic_ending.h"
#include "demos/bms/menus/settings_advanced_ui.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/store/reward_ui.h"
#include "demos/bms/tutorial/reward_port.h"
#include "demos/bms/ui/popup.h"
#include "demos/bms/walkers/player.h"
#include "engine/cutscene/video_vis.h"

namespace {

class ToolsPort : public KL3WellToolsPort {
 public:
  KL3Debug* MakeDebug(KL3Well* board) override { return new KL3Debug(board); }
  void TickDebug(KL3Debug& debug, float dt) override { debug.Tick(dt); }
  void RenderDebug(KL3Debug& debug, const math::Vec2& camera, float zoom) override { debug.Render(camera, zoom); }
  // Pairs with MakeDebug: the object came from a plain new there, so it must end here once and
  // have no second owner.
  void DeleteDebug(KL3Debug* debug) override { delete debug; }
  editor::EditorMain* MakeEditor(KL3Well* board) override { return new KL3WellEditor(board); }
};

class ScreensPort : public KL3WellScreensPort {
 public:
  std::unique_ptr<KL3WellDisplay> MakeDisplay(KL3Well* board) override { return KL3AppPorts::MakeWellDisplay(board); }
  KL3WellLogic* MakeLogic(const std::string& name, KL3Well* board) override {
    return KL3WellLogicEnding::CreateFromName(name, board);
  }
  void GrantAutoRewards(KL3Iap& store) override { store.GrantAutoRewards(); }
  void ShowMessage(const std::string& title, const std::string& text, const std::string& button) override {
    KL3Settings::ShowMessage(title, text, button);
  }
  void ShowYesNo(const std::string& text, const Handler& yes, const Handler& no, const std::string& yesLabel,
                 const std::string& noLabel, bool immediate, bool makeTop) override {
    KL3Popup::ShowYesNo(text, yes, no, yesLabel, noLabel, immediate, makeTop);
  }
};

class RewardPort : public KL3TutorialRewardPort {
 public:
  // CreateScreens runs before the screen is asked for. With no active store the result is null,
  // and since Closed and ShowReward take references, the caller must test the pointer before
  // calling either.
  KL3RewardUI* OpenRewardScreen() override {
    KL3Iap* store = KL3Iap::Active();
    if (store != nullptr) store->CreateScreens();
    return store != nullptr ? store->GetRewardScreen() : nullptr;
  }
  KL3DelegateList0& Closed(KL3RewardUI& screen) override { return screen.Closed; }
  void ShowReward(KL3RewardUI& screen, KL3IapInfo* offer, bool alreadyGranted) override {
    screen.ShowReward(offer, alreadyGranted);
  }
};

}  // namespace

namespace KL3RulesPorts {

void Install() {
  // The ports receive bare addresses, so the objects have to outlive their use. Function-local
  // statics do, and they are built on the first call, not before main.
  static ToolsPort tools;
  static ScreensPort screens;
  static RewardPort rewards;
  KL3WellToolsPort::Install(&tools);
  KL3WellScreensPort::Install(&screens);
  KL3TutorialRewardPort::Install(&rewards);
  KL3AppPorts::Install();
  // The story's scenes show the twins as the player chose them.
  cutscene::VideoVisVAnim::s_ResolveFigure = &KL3WalkerPlayer::SceneFigure;
}

}  // namespace KL3RulesPorts
