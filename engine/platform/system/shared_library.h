#pragma once
// A system library opened when its first caller needs it rather than by the
// loader at start-up: libraries that most runs never call (the network's,
// the module-music decoder's) cost every start their loading and their
// memory. Opened once by its fixed name and never closed.

#include <string>
#include <vector>

namespace platform {

class SharedLibrary {
 public:
  // `soname` is the library's file name as the system's loader finds it.
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool IsOpen() const { return m_Handle != nullptr; }
  // Why opening failed, in the loader's words; empty when it is open.
  const std::string& Error() const { return m_Error; }

  // Sets `*out` to the named function, or leaves it alone and returns false.
  template <typename Function>
  bool Bind(const char* name, Function** out) const {
    void* address = Find(name);
    if (!address) return false;
    *out = reinterpret_cast<Function*>(address);
    return true;
  }

  // Whether a library of this name is in the process now, by whoever loaded it.
  static bool IsLoaded(const char* soname);
  // The paths of the libraries in the process now.
  static std::vector<std::string> Loaded();
  // Every library in the process now stays loaded until it ends, whoever
  // closes it later. For the graphics driver: the toolkit lets go of it
  // whenever it stops, and a driver unloaded would take with it the names
  // the leak checker tells its blocks by, and be loaded anew on the next start.
  static void KeepLoaded();

 private:
  void* Find(const char* name) const;

  void* m_Handle = nullptr;
  std::string m_Error;
};

}  // namespace platform
