#pragma once
// The application's calls into the console and its scripts, the cursors, the
// developer's auto reload and the script state cache.

#include <cstdint>
#include <string>

namespace app {

class SystemPort {
 public:
  virtual ~SystemPort() = default;

  virtual void ExecuteCommand(const std::string& line) = 0;
  virtual void CallScript(const std::string& function, const std::string& argument) = 0;
  virtual void InitConsole(const std::string& scriptPath, const std::string& fontName) = 0;
  virtual void SetConsoleKey(int32_t key) = 0;
  virtual void ShutdownConsole() = 0;
  virtual void InitCursors() = 0;
  virtual void UpdateCursor(float frameTime) = 0;
  virtual void RenderCursor() = 0;
  virtual void ReleaseCursors() = 0;
  virtual void ClearCursorRequests() = 0;
  virtual void ShutdownCursors() = 0;
  virtual void EnableAutoReload() = 0;
  // Developer builds: the scenes' editors open, and their snapshots go under the user folder.
  virtual void EnableEditors(const std::string& userFolder) = 0;
  virtual void ShutdownStateCache() = 0;
};

// Reaches the console, the window cursor, the auto reload and the state cache.
class DefaultSystemPort : public SystemPort {
 public:
  void ExecuteCommand(const std::string& line) override;
  void CallScript(const std::string& function, const std::string& argument) override;
  void InitConsole(const std::string& scriptPath, const std::string& fontName) override;
  void SetConsoleKey(int32_t key) override;
  void ShutdownConsole() override;
  void InitCursors() override;
  void UpdateCursor(float frameTime) override;
  void RenderCursor() override;
  void ReleaseCursors() override;
  void ClearCursorRequests() override;
  void ShutdownCursors() override;
  void EnableAutoReload() override;
  void EnableEditors(const std::string& userFolder) override;
  void ShutdownStateCache() override;
};

}  // namespace app
