#pragma once
// The store's reward screen sits in the screens above the tutorials; the application installs this port
// to it, through which the reward step shows the offer it grants.

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/base/port.h"

class KL3RewardUI;
struct KL3IapInfo;

class KL3TutorialRewardPort : public KL3Port<KL3TutorialRewardPort> {
 public:
  static constexpr const char* kPortName = "KL3TutorialRewardPort";
  virtual ~KL3TutorialRewardPort() = default;

  // Makes the active store's screens and answers its reward screen; null without a store. Without a
  // port the reward step finds no screen, and so never asks for the other two.
  virtual KL3RewardUI* OpenRewardScreen() {
    LogMissing("open the store's reward screen");
    return nullptr;
  }
  // The screen tells these listeners when it closes.
  virtual KL3DelegateList0& Closed(KL3RewardUI& /*screen*/) {
    LogMissing("tell when the reward screen closes");
    static KL3DelegateList0 s_None;
    return s_None;
  }
  virtual void ShowReward(KL3RewardUI& /*screen*/, KL3IapInfo* /*offer*/, bool /*alreadyGranted*/) {
    LogMissing("show the tutorial's reward");
  }
};
