#pragma once
// What every recording port shares: the one ordered list of calls that the
// ports, the window, the save store and the application's log all write to.

#include <string>
#include <vector>

namespace apptest {

using Calls = std::vector<std::string>;

class Recorder {
 public:
  explicit Recorder(Calls& calls) : m_Calls(calls) {}
  void Add(const std::string& call) { m_Calls.push_back(call); }

  Calls& m_Calls;
};

}  // namespace apptest

#define KL3_RECORD0(Name) \
  void Name() override { Add(#Name); }
#define KL3_RECORD_BOOL(Name) \
  void Name(bool on) override { Add(std::string(#Name " ") + (on ? "1" : "0")); }
#define KL3_RECORD_TEXT(Name) \
  void Name(const std::string& text) override { Add(#Name " " + text); }
