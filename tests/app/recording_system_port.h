/*
 * Turns console, script, cursor and reload calls into lines of the shared call list and does
 * nothing else. It has no state of its own and answers no queries.
 */
#pragma once
// Records the console, script, cursor and reload calls.
#include <cstdint>
#include <string>

#include "engine/app/ports/system_port.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingSystemPort : public app::SystemPort, public Recorder {
 public:
  using Recorder::Recorder;

  KL3_RECORD_TEXT(ExecuteCommand)
  void CallScript(const std::string& function, const std::string& argument) override {
    // CallScript("f", "x") is recorded as "CallScript f(x)".
    Add("CallScript " + function + "(" + argument + ")");
  }
  void InitConsole(const std::string& path, const std::string& font) override {
    Add("InitConsole " + path + " " + font);
  }
  void SetConsoleKey(int32_t key) override { Add("SetConsoleKey " + std::to_string(key)); }
  KL3_RECORD0(ShutdownConsole)
  KL3_RECORD0(InitCursors)
  void UpdateCursor(float) override { Add("UpdateCursor"); }
  KL3_RECORD0(RenderCursor)
  KL3_RECORD0(ReleaseCursors)
  KL3_RECORD0(ClearCursorRequests)
  KL3_RECORD0(ShutdownCursors)
  KL3_RECORD0(EnableAutoReload)
  KL3_RECORD_TEXT(EnableEditors)
  KL3_RECORD0(ShutdownStateCache)
};

}  // namespace apptest
