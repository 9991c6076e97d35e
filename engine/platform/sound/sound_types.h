#pragma once
// Values shared by the mixer, its outputs and the audio device above it. The
// numbers are the ones the device's callers already test for.

#include <cstdint>
#include <string>

namespace sound {

// The mixing rate and layout: float stereo at 44.1 kHz, everywhere.
constexpr uint32_t kMixRate = 44100;
// A "byte" position counts the float stereo frames we hold: 8 bytes a frame.
constexpr uint32_t kBytesPerFrame = 8;
// Lowest and highest playback rate a channel may be set to (pitch by resampling).
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 4 * kMixRate;

// Sample and channel flag: play from the start again on reaching the end.
constexpr uint32_t kFlagLoop = 4;

// Channel attributes.
constexpr uint32_t kAttribFreq = 1;
constexpr uint32_t kAttribVol = 2;

// Device flags in a device record.
constexpr uint32_t kDeviceEnabled = 1;
constexpr uint32_t kDeviceDefault = 2;
constexpr uint32_t kDeviceInitialised = 4;

struct eActive {
  enum Val : int32_t { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };
};

// The last failure of a mixer call; 0 after a call that succeeded.
struct eSoundError {
  enum Val : int32_t {
    Ok = 0,
    Memory = 1,
    NoDriver = 3,
    Handle = 5,
    Format = 6,
    NotInitialised = 8,
    AlreadyInitialised = 14,
    NoChannel = 18,
    IllegalParam = 20,
    Device = 23,
    NotAvailable = 37,
    FileFormat = 41,
  };
};

struct DeviceInfo {
  std::string m_Name;
  // The identifier a device-change notification names; empty for the default entry.
  std::string m_Driver;
  uint32_t m_Flags = 0;
};

struct SampleInfo {
  uint32_t m_Freq = 0;
  uint32_t m_Chans = 0;
  // Decoded length in bytes (kBytesPerFrame a frame).
  uint32_t m_Length = 0;
  uint32_t m_Max = 0;
  uint32_t m_Flags = 0;
};

struct ChannelInfo {
  uint32_t m_Freq = 0;
  uint32_t m_Chans = 0;
  uint32_t m_Flags = 0;
  uint32_t m_Sample = 0;
};

struct OutputInfo {
  uint32_t m_Freq = kMixRate;
  uint32_t m_MinRate = kMinRate;
  uint32_t m_MaxRate = kMaxRate;
};

}  // namespace sound
