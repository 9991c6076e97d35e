#pragma once
// The rating prompt; it asks nothing until its screen is built.

class KL3RatingUI {
 public:
  void Tick(float /*dt*/) {}
};
