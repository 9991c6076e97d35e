/*
 * Keeps the list of gesture listeners and reports the state of the two gesture kinds; listener and
 * registry each detach from the other when destroyed, so either may go first.
 */
#include "engine/input/gestures.h"

#include <algorithm>

namespace input {

GestureListener::GestureListener(Gestures* gestures) : m_Gestures(gestures ? gestures : &Gestures::Instance()) {
  m_Gestures->Register(this);
}

GestureListener::~GestureListener() {
  if (m_Gestures) m_Gestures->Unregister(this);
}

Gestures& Gestures::Instance() {
  static Gestures gestures;
  return gestures;
}

Gestures::~Gestures() {
  for (GestureListener* l : m_Listeners) l->m_Gestures = nullptr;
}

void Gestures::GetGesture(ButtonState& out, int32_t kind) const {
  // Reset first, so an unknown kind leaves no old values behind.
  out = ButtonState();
  if (kind != 1 && kind != 2) return;
  // Kinds count from 1: kind 2 reads m_Kinds[1].
  const Kind& k = m_Kinds[kind - 1];
  out.m_Index = kind;
  out.m_Down = k.m_Active;
  out.m_PressPosition = k.m_Position;
}

void Gestures::Register(GestureListener* listener) {
  // A repeated registration is ignored, so events are not doubled.
  if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end()) {
    m_Listeners.push_back(listener);
  }
}

void Gestures::Unregister(GestureListener* listener) {
  m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

}  // namespace input
