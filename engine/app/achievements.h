#pragma once
// The engine's achievements. The achievements work fills in the data, triggers
// and screens; the application only creates and deletes the object.

class Achievements {
 public:
  Achievements() = default;
  virtual ~Achievements() = default;
  Achievements(const Achievements&) = delete;
  Achievements& operator=(const Achievements&) = delete;

  // Opens the achievements screen.
  virtual void OpenScreen() {}
};
