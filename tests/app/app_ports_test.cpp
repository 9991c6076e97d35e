// The bundle of ports the application object is given: which ports it ends
// up with when some, or all, are left out.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/app/ports/app_ports.h"
#include "engine/app/ports/system_port.h"
#include "engine/cutscene/vfx_p2d.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/part_system_editor.h"
#include "tests/app/recording_audio_port.h"
#include "tests/app/recording_game_flow_port.h"
#include "tests/app/recording_render_port.h"
#include "tests/app/recording_system_port.h"
#include "tests/app/recording_text_port.h"
#include "tests/app/recording_ui_port.h"
#include "tests/util/temp_dir.h"

namespace {

// Flattens the bundle to bare addresses, so the tests compare which object sits in a slot, not
// what it does. The slot order here has to match the order of Case::kept further down.
std::array<const void*, 6> Members(const app::AppPorts& p) {
  return {p.render, p.text, p.ui, p.gameFlow, p.audio, p.system};
}

TEST(AppPortsTest, DefaultsAreOnePerAreaAndTheSameEachTime) {
  const auto first = Members(app::AppPorts::Defaults());
  for (const void* port : first) EXPECT_NE(port, nullptr);
  // A set drops equal addresses, so the sizes agree only if six separate objects fill the six
  // slots; one object serving two areas would give 5.
  EXPECT_EQ(std::set<const void*>(first.begin(), first.end()).size(), first.size());
  EXPECT_EQ(Members(app::AppPorts::Defaults()), first);
}

TEST(AppPortsTest, EachMissingPortIsTheDefaultAndEachGivenOneIsKept) {
  apptest::Calls calls;
  apptest::RecordingRenderPort render(calls);
  apptest::RecordingTextPort text(calls);
  apptest::RecordingUIPort ui(calls);
  apptest::RecordingGameFlowPort gameFlow(calls);
  apptest::RecordingAudioPort audio(calls);
  apptest::RecordingSystemPort system(calls);
  const auto defaults = Members(app::AppPorts::Defaults());
  // The same slot order as the defaults, so index i means the same area in both arrays.
  const auto recorders = Members({&render, &text, &ui, &gameFlow, &audio, &system});

  struct Case {
    const char* name;
    app::AppPorts given;
    std::array<bool, 6> kept;  // render, text, ui, gameFlow, audio, system
  };
  const Case cases[] = {
      {"an empty bundle", {}, {false, false, false, false, false, false}},
      {"every port", {&render, &text, &ui, &gameFlow, &audio, &system}, {true, true, true, true, true, true}},
      {"render, ui and audio", {&render, nullptr, &ui, nullptr, &audio, nullptr},
       {true, false, true, false, true, false}},
      {"text, game flow and system", {nullptr, &text, nullptr, &gameFlow, nullptr, &system},
       {false, true, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto resolved = Members(app::AppPorts::Resolve(&c.given));
    for (size_t i = 0; i < resolved.size(); ++i) {
      // In "render, ui and audio", slot 1 is not kept and must hold the default text port, while
      // slot 2 is kept and must hold &ui.
      EXPECT_EQ(resolved[i], c.kept[i] ? recorders[i] : defaults[i]) << i;
    }
  }
  // A null bundle pointer counts as an empty bundle.
  EXPECT_EQ(Members(app::AppPorts::Resolve(nullptr)), defaults);
}

// Developer builds: the 2-D particle effect opens its editor once the system port enabled the editors.
TEST(AppPortsTest, EnabledEditorsOpenOnTheParticleEffect) {
  testutil::TempDir dir;
  cutscene::VFXP2D effect;
  effect.ToggleEditor();
  EXPECT_FALSE(effect.IsEditing()) << "no editor before";
  app::DefaultSystemPort().EnableEditors(dir.Path() + "/");
  effect.ToggleEditor();
  // The cast yields null both for no editor and for an editor of another type, so this one check
  // covers both.
  EXPECT_NE(dynamic_cast<part2d::PartEditor*>(effect.GetEditor()), nullptr);
  effect.ToggleEditor();
  EXPECT_FALSE(effect.IsEditing());
  // The factory and the snapshot folder are set through static calls and would outlast this
  // effect, so they are put back for the tests that run later in the same process.
  cutscene::VFXP2D::SetEditorFactory(nullptr);
  editor::EditorMain::SetSnapshotFolder("");
}

}  // namespace
