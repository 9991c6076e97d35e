#include "tests/web/stalled_resolver.h"

#include <dlfcn.h>
#include <netdb.h>
#include <pthread.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

namespace testweb {
namespace {

// Never destroyed: a condition variable's destructor waits for its waiters,
// and held lookups may still wait when the process ends.
struct State {
  std::mutex lock;
  std::condition_variable released;
  int started = 0;
  int generation = 0;
};
State& Held() {
  static State* state = [] {
    // Lookups that earlier tests let go of wake from their stall under the
    // lock; a death test's fork waits until none holds it, or its child would
    // find the lock taken by a thread it does not have and wait for ever.
    pthread_atfork([] { Held().lock.lock(); }, [] { Held().lock.unlock(); }, [] { Held().lock.unlock(); });
    return new State;
  }();
  return *state;
}

bool IsStalled(const char* node) {
  if (node == nullptr) return false;
  const std::string_view name(node);
  const std::string_view domain(kStalledDomain);
  return name.size() > domain.size() && name.substr(name.size() - domain.size()) == domain;
}

int Stall() {
  State& s = Held();
  std::unique_lock<std::mutex> lock(s.lock);
  ++s.started;
  const int generation = s.generation;
  s.released.wait_for(lock, kStallSeconds, [&s, generation] { return s.generation != generation; });
  return EAI_AGAIN;
}

}  // namespace

int StalledResolver::Started() {
  State& s = Held();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.started;
}

void StalledResolver::Release() {
  State& s = Held();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    ++s.generation;
  }
  s.released.notify_all();
}

}  // namespace testweb

// Exported from the test program (tests/CMakeLists.txt), so the network
// library's resolver threads call this one before the C library's.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
  if (testweb::IsStalled(node)) return testweb::Stall();
  using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
  static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return real(node, service, hints, res);
}
