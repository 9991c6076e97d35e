#pragma once
// A social login protocol of the tests: its state is set by hand, it counts
// its starts and finishes when told to, and it records every link set on it.

#include <string>
#include <vector>

#include "engine/web/social_protocol.h"

namespace testweb {

class FakeProtocol : public web::SocialLoginProtocol {
 public:
  explicit FakeProtocol(std::string name, bool ready = true, bool loggedIn = true, bool available = true)
      : name(std::move(name)), ready(ready), loggedIn(loggedIn), available(available) {
    accountId = this->name + "-id";
    displayName = this->name + " name";
  }

  std::string GetName() const override { return name; }
  void Start(web::SocialProtocolManager&, FinishedListener done) override {
    ++starts;
    finished = done;
    if (finishInStart) Finish();
  }
  bool IsLoggedIn() const override { return loggedIn; }
  bool IsReady() const override { return ready; }
  bool IsAvailable() const override { return available; }
  std::string GetAccountId() const override { return accountId; }
  std::string GetDisplayName() const override { return displayName; }
  std::vector<std::string> GetFriendAccountIds() const override { return friends; }
  void SetLinked(bool on, const std::string& id, const std::string& shownName) override {
    ++linkCalls;
    linked = on;
    linkedId = id;
    linkedName = shownName;
  }

  // Ends its own sign-in as a real protocol would, through what Start gave it.
  void Finish() { finished(this); }

  std::string name;
  bool ready;
  bool loggedIn;
  bool available;
  bool finishInStart = false;
  std::string accountId;
  std::string displayName;
  std::vector<std::string> friends;
  int starts = 0;
  FinishedListener finished;
  int linkCalls = 0;
  bool linked = false;
  std::string linkedId;
  std::string linkedName;
};

}  // namespace testweb
