#pragma once
// Developer hot keys that reload content while the program runs. The
// developer-tools work fills in the keys; it is switched on only in developer
// builds.

class AutoReload {
 public:
  static AutoReload& Instance() {
    static AutoReload s_Reload;
    return s_Reload;
  }
  void SetEnabled(bool enabled) { m_Enabled = enabled; }
  bool IsEnabled() const { return m_Enabled; }

 private:
  AutoReload() = default;

  bool m_Enabled = false;
};
