#pragma once
// A stand-in for the desktop's file chooser (zenity), first on PATH while it
// lives: it records its arguments, prints the answer and ends with the exit
// code given.

#include <string>
#include <vector>

#include "tests/util/fake_program.h"

namespace testutil {

class FakeChooser : public FakeProgram {
 public:
  FakeChooser(const TempDir& dir, const std::string& answer, int code) : FakeProgram(dir, "zenity", answer, code) {}

  // The arguments of the last start; none when it was not started.
  std::vector<std::string> Arguments() const {
    const auto calls = Calls();
    return calls.empty() ? std::vector<std::string>() : calls.back();
  }
};

}  // namespace testutil
