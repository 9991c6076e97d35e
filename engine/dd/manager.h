#pragma once
// Debug drawing: primitives queued during a frame and drawn in one go. The
// drawing work fills it in; for now nothing can be queued.

namespace dd {

class Manager {
 public:
  static Manager& Instance() {
    static Manager s_Manager;
    return s_Manager;
  }
  void Render() {}

 private:
  Manager() = default;
};

}  // namespace dd
