#pragma once
// Easing values: a curve type in bits 0..11 and a mode in bits 12..15 of one integer,
// written in data files as name[mode], e.g. back[out].

#include <cstdint>
#include <string>
#include <string_view>

namespace math {

struct EaseType {
  enum Val : uint32_t {
    Linear = 0,
    Back,
    Bounce,
    Circ,
    Cubic,
    Elastic,
    Expo,
    Quad,
    Quart,
    Quint,
    Sine,
    Count
  };
};

// Mode bits, meant to be OR-ed onto a type.
struct EaseMode {
  static constexpr uint32_t In = 0x0000;
  static constexpr uint32_t Out = 0x1000;
  static constexpr uint32_t InOut = 0x2000;
  static constexpr uint32_t OutIn = 0x3000;
};

constexpr uint32_t kEaseTypeMask = 0x0FFF;
constexpr uint32_t kEaseModeMask = 0xF000;

// "back" takes shape1 as its overshoot, "elastic" as its period; shape2 is unused.
float EvaluateEase(uint32_t ease, float t, float shape1, float shape2);

const char* GetEaseName(uint32_t type);
const char* GetEaseModeName(uint32_t modeBits);
uint32_t ParseEaseType(std::string_view text);
uint32_t ParseEaseMode(std::string_view text);
uint32_t ParseEase(const std::string& text);
std::string FormatEase(uint32_t ease, std::string_view open, std::string_view close);
uint32_t NextEaseType(uint32_t ease, int32_t step);
uint32_t NextEaseMode(uint32_t ease);

}  // namespace math
