#pragma once
// Where the mixer's frames go: the sound card through the toolkit ("sdl"), or
// nowhere until a test pulls them ("null"). Chosen by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sound {

class Mixer;

class Output {
 public:
  virtual ~Output() = default;
  // Starts calling mixer.Mix from the output's own thread; an empty device
  // name means the system's default. False when no device can be opened.
  virtual bool Open(const std::string& device, Mixer& mixer) = 0;
  // Returns once the output no longer calls the mixer.
  virtual void Close() = 0;
  // The names of the devices this output can open.
  virtual std::vector<std::string> Devices() = 0;
};

// Null for an unknown name.
std::unique_ptr<Output> CreateOutput(std::string_view name);

}  // namespace sound
