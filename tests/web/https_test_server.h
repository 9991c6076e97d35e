#pragma once
// Starts the scripted HTTPS server (data/https_server.py) on 127.0.0.1 with a
// CA made for this run, and stops it again: closing its standard input ends
// it, and it ends by itself when its life time runs out.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "tests/support/temp_sweep.h"

extern char** environ;

namespace testweb {

class HttpsTestServer {
 public:
  HttpsTestServer() = default;
  ~HttpsTestServer() { Stop(); }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  // False when the server did not report ready within the wait.
  bool Start(const std::string& script, int lifeSeconds, int waitSeconds = 60) {
    std::string folder = testsupport::TestTempPath("https_XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return false;
    m_Folder = folder;
    int in[2];
    int out[2];
    if (::pipe(in) != 0) return false;
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string life = std::to_string(lifeSeconds);
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), folder.data(),
                    const_cast<char*>(life.c_str()), m_Served.empty() ? nullptr : m_Served.data(), nullptr};
    const int spawned = posix_spawnp(&m_Pid, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_Input = in[1];
    ::fcntl(m_Input, F_SETFD, FD_CLOEXEC);
    if (spawned != 0) {
      m_Pid = -1;
      ::close(out[0]);
      return false;
    }
    const bool ready = ReadReady(out[0], waitSeconds);
    ::close(out[0]);
    return ready;
  }

  void Stop() {
    if (m_Input >= 0) ::close(m_Input);
    m_Input = -1;
    if (m_Pid > 0) {
      // A few seconds to shut down cleanly, then it is ended by its own id.
      int status = 0;
      bool gone = false;
      for (int i = 0; i < 100 && !gone; ++i) {
        gone = ::waitpid(m_Pid, &status, WNOHANG) == m_Pid;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!gone) {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, &status, 0);
      }
      m_Pid = -1;
    }
    if (!m_Folder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_Folder, ec);
      m_Folder.clear();
    }
  }

  // The folder /files/ serves from; set before Start.
  void SetServedFolder(std::string folder) { m_Served = std::move(folder); }

  int Port() const { return m_Port; }
  const std::string& CaFile() const { return m_CaFile; }
  // "https://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_Port) + path; }

 private:
  bool ReadReady(int fd, int waitSeconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[256];
      const ssize_t n = ::read(fd, buffer, sizeof(buffer));
      if (n <= 0) return false;
      line.append(buffer, static_cast<size_t>(n));
    }
    // "READY <port> <ca file>"
    if (line.rfind("READY ", 0) != 0) return false;
    const size_t space = line.find(' ', 6);
    if (space == std::string::npos) return false;
    m_Port = std::atoi(line.substr(6, space - 6).c_str());
    m_CaFile = line.substr(space + 1, line.find('\n') - space - 1);
    return m_Port > 0;
  }

  pid_t m_Pid = -1;
  int m_Input = -1;
  int m_Port = 0;
  std::string m_CaFile;
  std::string m_Folder;
  std::string m_Served;
};

}  // namespace testweb
