#pragma once
// Panels from layout files written into the test's folder, and single widgets
// from a table given as Lua text, on the recording device. The manager starts
// each test with no panels, variants, broken files or installed services.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/memory_file.h"
#include "tests/ui/widget_test_support.h"
#include "tests/util/log_capture.h"

namespace paneltest {

class PanelTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Reset();
  }
  void TearDown() override {
    m_Loaded.reset();
    Reset();
    WidgetTest::TearDown();
  }
  static void Reset() {
    ui::UIManager& m = Manager();
    m.RemoveAllPanels();
    m.m_Variants.clear();
    m.m_BrokenFiles.Clear();
    m.m_IsBackgroundPanel = nullptr;
    m.m_ProcessNewPanel = nullptr;
    m.m_LoadingCallback = nullptr;
    m.m_LoadingUserData = nullptr;
    m.m_PopupWidget = nullptr;
    m.m_CurTipWidget = nullptr;
    m.m_RoutingEnabled = m.m_InputEnabled = true;
    m.SetEnabled(true);
    m.ReleaseCapture(m.GetCapturedWidget());
    m.FitPanels(false, nullptr, true, false);
  }

  // A layout file under the test's folder; the name is the path to load.
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path dir = std::filesystem::path(m_Dir / name).parent_path();
    std::filesystem::create_directories(dir);
    m_Dir.Write(name, text);
    return name;
  }

  // One widget built by the factory from the table the text gives.
  std::unique_ptr<ui::UIWidget> FromTable(const std::string& table, ui::UIWidget* parent = nullptr) {
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
    std::unique_ptr<ui::UIWidget> widget;
    {
      EXPECT_EQ(state->DoString(("W = " + table).c_str()), 0) << table;
      widget.reset(Manager().CreateWidgetFromTable(parent, state->GetGlobal("W")));
    }
    LuaPlus::LuaState::Destroy(state);
    return widget;
  }

  // The widget the factory builds from the table, as the class expected
  // (null, with a failure, for another); the fixture keeps it until the next.
  template <typename T>
  T* LoadAs(const std::string& table) {
    m_Loaded = FromTable(table);
    T* typed = dynamic_cast<T*>(m_Loaded.get());
    EXPECT_NE(typed, nullptr) << table;
    return typed;
  }

  // The table text Save writes for the widget.
  static std::string Saved(ui::UIWidget& widget) {
    script::WriteLua w;
    w.OpenMemory();
    widget.Save(w);
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }

  testutil::LogCapture log;
  std::unique_ptr<ui::UIWidget> m_Loaded;
};

}  // namespace paneltest
