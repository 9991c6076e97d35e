#pragma once
// The store's reward screen sits in the screens above the tutorials; the application installs this port
// to it, through which the reward step shows the offer it grants.

#include "demos/bms/base/delegate_list.h"

class KL3RewardUI;
struct KL3IapInfo;

class KL3TutorialRewardPort {
 public:
  virtual ~KL3TutorialRewardPort() = default;

  // Makes the active store's screens and answers its reward screen; null without a store.
  virtual KL3RewardUI* OpenRewardScreen() = 0;
  // The screen tells these listeners when it closes.
  virtual KL3DelegateList0& Closed(KL3RewardUI& screen) = 0;
  virtual void ShowReward(KL3RewardUI& screen, KL3IapInfo* offer, bool alreadyGranted) = 0;

  // Not owned; null removes it. Without a port the reward step finds no screen.
  static void Install(KL3TutorialRewardPort* port) { s_Port = port; }
  static KL3TutorialRewardPort* Get() { return s_Port; }

 private:
  static inline KL3TutorialRewardPort* s_Port = nullptr;
};
