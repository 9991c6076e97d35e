#pragma once
// What the start-up report says about the machine: the system's name and
// version, the processors and the memory, as Linux tells them.

#include <cstdint>
#include <string>

namespace platform {

struct MemoryFacts {
  uint64_t m_TotalPhysical = 0;
  uint64_t m_FreePhysical = 0;
  uint64_t m_TotalSwap = 0;
  uint64_t m_FreeSwap = 0;
  // The address space this process may use, and how much of it is still unused.
  uint64_t m_TotalVirtual = 0;
  uint64_t m_FreeVirtual = 0;
};

// "Linux 6.1.0-18-amd64": the kernel's name and release.
std::string GetOSName();
// The kernel's build text, the nearest thing to a service-pack name.
std::string GetOSVersionText();
// The machine name ("x86_64") and a number for it: 8664 for x86_64, 586 for
// the 32-bit x86 kinds, 0 for others.
std::string GetProcessorName();
uint32_t GetProcessorType();
uint32_t GetProcessorCount();
// The first "cpu MHz" of /proc/cpuinfo, 0 when the kernel does not say.
uint32_t GetProcessorMhz();
// An interface other than loopback is up.
bool IsNetworkEnabled();
bool GetMemoryFacts(MemoryFacts* out);

}  // namespace platform
