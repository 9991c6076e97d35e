#pragma once
// The purchase manager. There is no platform store on this system, so a
// purchase asked for fails on the next frame, telling the failure list.

#include "demos/bms/kl3_delegate_list.h"

struct KL3IapInfo;

class KL3Iap {
 public:
  KL3DelegateList1<KL3IapInfo*> PurchaseSucceeded;
  KL3DelegateList1<KL3IapInfo*> PurchaseFailed;

  // The reward and buy-item screens; none exist yet.
  void CreateScreens() {}
  // Without a platform store no purchase is ever left to reward.
  void GrantAutoRewards() {}
  void Tick(float dt);
  void Purchase(KL3IapInfo* offer);
  bool IsPurchaseInProgress() const { return m_InProgress; }

 private:
  void OnPurchaseFailed(KL3IapInfo* offer);

  bool m_InProgress = false;
  KL3IapInfo* m_Pending = nullptr;
  bool m_AnswerDue = false;
};
