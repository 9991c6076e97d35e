/*
 * Checks that a text is a plain http or https address and hands it to xdg-open as a single
 * argument. IsWebAddress works inwards: scheme, then the characters of the whole text, then the
 * part up to the path, split into host and port. OpenUrl spawns nothing until that check has
 * passed, and leaves waiting for the child to a detached thread.
 */
#include "engine/platform/system/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/util/engine_thread.h"
#include "engine/util/logger.h"

extern char** environ;

namespace platform {
namespace {

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != 0; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& text) {
  size_t start = 0;
  if (StartsWithNoCase(text, "https://")) start = 8;
  else if (StartsWithNoCase(text, "http://")) start = 7;
  else return false;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Printable ASCII without the characters an address must percent-encode;
    // the opener is a script, so nothing that quoting could get wrong passes.
    if (u <= 0x20 || u >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr) return false;
  }
  size_t end = text.find_first_of("/?#", start);
  if (end == std::string::npos) end = text.size();
  std::string authority = text.substr(start, end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);

  std::string host;
  std::string port;
  bool literal = false;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(1, close - 1);
    // port keeps its leading colon in both branches: "[::1]:8080" gives host "::1" and port
    // ":8080". Text after the bracket without a colon, as in "[::1]x", is thus turned down by the
    // port check.
    port = authority.substr(close + 1);
    literal = true;
  } else {
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon);
  }
  if (host.empty()) return false;
  for (const char c : host) {
    const bool ok = literal ? (std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')
                            : (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_');
    if (!ok) return false;
  }
  if (!port.empty()) {
    // A colon and one to five digits; a colon with nothing after it is refused.
    if (port[0] != ':' || port.size() < 2 || port.size() > 6) return false;
    for (size_t i = 1; i < port.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(port[i]))) return false;
    }
  }
  return true;
}

bool OpenUrl(const std::string& text) {
  if (!IsWebAddress(text)) {
    KL3_LOG(MSG_WARNING, "Refusing to open a link that is not a web address: ", text);
    return false;
  }
  // The argument array takes non-const pointers, so writable copies are made, which must live
  // until the spawn call returns.
  std::string program = "xdg-open";
  std::string address = text;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value itself; errno is not what reports it.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    KL3_LOG(MSG_ERROR, "Unable to start xdg-open for ", text, " (error ", rc, ")");
    return false;
  }
  // The opener may stay until the browser it started ends; collect it off the
  // main thread so it leaves no zombie behind.
  util::EngineThread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).Detach();
  return true;
}

}  // namespace platform
