/*
 * Gathers facts about the kernel, processors, network and memory from system calls and /proc text
 * files. Nothing is cached, so each call asks the system again. Where a fact cannot be had, the
 * functions fall back to a plain value such as an empty string, 0 or false, and GetProcessorCount
 * to 1.
 */
#include "engine/platform/system/system_facts.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {
namespace {

// The value of a "name: value" line of a /proc text file, as a number.
bool ReadProcNumber(const char* path, const char* name, double* out) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  char line[512];
  const size_t n = std::strlen(name);
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, name, n) != 0) continue;
    // The search starts behind the name because padding may precede the colon, as the tabs in "cpu
    // MHz\t\t: 2400.000" do.
    const char* colon = std::strchr(line + n, ':');
    if (!colon) continue;
    char* end = nullptr;
    *out = std::strtod(colon + 1, &end);
    // strtod leaves end at its start when it reads no number; the search then goes on to later
    // lines.
    found = end != colon + 1;
  }
  std::fclose(f);
  return found;
}

}  // namespace

std::string GetOSName() {
  utsname u;
  if (uname(&u) != 0) return "Unknown OS";
  return std::string(u.sysname) + " " + u.release;
}

std::string GetOSVersionText() {
  utsname u;
  return uname(&u) == 0 ? std::string(u.version) : std::string();
}

std::string GetProcessorName() {
  utsname u;
  return uname(&u) == 0 ? std::string(u.machine) : std::string();
}

uint32_t GetProcessorType() {
  const std::string m = GetProcessorName();
  if (m == "x86_64" || m == "amd64") return 8664;
  // Takes "i386" to "i686" alike: four characters, an i first and "86" from index 2.
  if (m.size() == 4 && m[0] == 'i' && m.compare(2, 2, "86") == 0) return 586;
  return 0;
}

uint32_t GetProcessorCount() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<uint32_t>(online);
  const unsigned hw = std::thread::hardware_concurrency();
  return hw > 0 ? hw : 1;
}

uint32_t GetProcessorMhz() {
  double mhz = 0;
  if (!ReadProcNumber("/proc/cpuinfo", "cpu MHz", &mhz) || mhz < 0) return 0;
  return static_cast<uint32_t>(mhz);
}

bool IsNetworkEnabled() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // One interface that is up and not loopback settles it and ends the loop; this tells nothing
    // about whether a remote host can be reached.
    up = (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

bool GetMemoryFacts(MemoryFacts* out) {
  *out = MemoryFacts();
  struct sysinfo info;
  // out has been reset by now, so a failure leaves all its fields at zero.
  if (sysinfo(&info) != 0) return false;
  // The counts in sysinfo are multiples of mem_unit; 0 is treated as single bytes.
  const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  out->m_TotalPhysical = uint64_t{info.totalram} * unit;
  out->m_FreePhysical = uint64_t{info.freeram} * unit;
  // What can be had without swapping is what the kernel calls available.
  double availableKB = 0;
  // Replaces the freeram figure, which leaves out reclaimable cache; without this line in /proc
  // the freeram figure stands. The value is in KiB, so 2048 becomes 2097152 bytes.
  if (ReadProcNumber("/proc/meminfo", "MemAvailable", &availableKB)) out->m_FreePhysical = uint64_t(availableKB) * 1024;
  out->m_TotalSwap = uint64_t{info.totalswap} * unit;
  out->m_FreeSwap = uint64_t{info.freeswap} * unit;

  // A 64-bit process has 128 TB of user address space unless a limit says less.
  uint64_t total = sizeof(void*) == 8 ? uint64_t{1} << 47 : uint64_t{3} << 30;
  rlimit limit;
  // The limit can only lower the total: one of 4 GiB replaces the 128 TiB, a higher one is
  // ignored.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < total)
    total = limit.rlim_cur;
  double usedKB = 0;
  const uint64_t used = ReadProcNumber("/proc/self/status", "VmSize", &usedKB) ? uint64_t(usedKB) * 1024 : 0;
  out->m_TotalVirtual = total;
  // The subtraction is unsigned and would wrap to a huge number if used exceeded total, so that
  // case gives 0.
  out->m_FreeVirtual = used < total ? total - used : 0;
  return true;
}

}  // namespace platform
