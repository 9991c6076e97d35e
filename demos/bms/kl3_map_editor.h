#pragma once
// The developer's editor of the world map. Until it is built it takes no
// input and draws nothing; while it is open the map stands still and shows
// its waypoints' debug boxes.

#include <cstdint>

#include "engine/math/vector.h"

class KL3Map;

class KL3MapEditor {
 public:
  explicit KL3MapEditor(KL3Map* map) : m_Map(map) {}

  void Tick(float /*dt*/) {}
  void Render(const math::Vec2& /*offset*/, float /*zoom*/) {}
  // False: the press goes on to the scroller.
  bool MouseButtonPressed(int32_t /*button*/, const math::Vec2& /*point*/) { return false; }
  void KeyPressed(int32_t /*key*/) {}

  KL3Map* GetMap() const { return m_Map; }

 private:
  KL3Map* m_Map;
};
