#pragma once
// Sets (or, given null, removes) an environment variable for the life of the
// object, then puts back what was there.

#include <cstdlib>
#include <string>

namespace testutil {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old, m_Had = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() {
    if (m_Had) ::setenv(m_Name.c_str(), m_Old.c_str(), 1);
    else ::unsetenv(m_Name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_Name;
  std::string m_Old;
  bool m_Had = false;
};

}  // namespace testutil
