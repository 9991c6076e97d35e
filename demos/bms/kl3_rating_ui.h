#pragma once
// The rating prompt; it asks nothing until its screen is built.

#include <cstdint>

class KL3RatingUI {
 public:
  void Tick(float /*dt*/) {}
};

// Opens the rating prompt when it is due, or with force at once. Until the
// prompt is built it counts the requests.
class KL3RatingHelper {
 public:
  static void ShowRating(bool /*force*/) { ++s_Requests; }
  static int32_t GetRequestCount() { return s_Requests; }

 private:
  static inline int32_t s_Requests = 0;
};
