#pragma once
// The root of objects the program keeps track of: a virtual destructor and one
// hook for derived kinds, which does nothing here.

namespace res {

class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;
  virtual void TrackHook() {}
};

}  // namespace res
