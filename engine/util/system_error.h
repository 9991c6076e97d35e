#pragma once
// Dispatches named platform errors to one callback; without a callback the
// error stays pending and is raised again every frame.

#include <cstdint>

class SystemErrorManager {
 public:
  // Gets the kind, its name, its class and the user data; its result is what
  // TriggerError gives.
  using Callback = bool (*)(int32_t kind, const char* name, int32_t errorClass, void* user);

  static constexpr int32_t kNoError = 19;

  static bool TriggerError(int32_t kind);
  // Once at start-up and then every frame while a game state is current.
  static void Update();
  static void SetCallback(Callback callback, void* user);

  static const char* ErrorName(int32_t kind);
  static int32_t ErrorClass(int32_t kind);
};
