/*
 * Answers a purchase without a store: Purchase stores the offer, and the next Tick clears it
 * before invoking PurchaseFailed, so a listener may start another purchase.
 */
#include "demos/bms/kl3_iap.h"

#include "engine/util/logger.h"

void KL3Iap::Purchase(KL3IapInfo* offer) {
  if (!offer) return;
  m_InProgress = true;
  m_Pending = offer;
  m_AnswerDue = true;
}

void KL3Iap::Tick(float /*dt*/) {
  if (!m_AnswerDue) return;
  m_AnswerDue = false;
  KL3IapInfo* offer = m_Pending;
  m_Pending = nullptr;
  KL3_LOG(MSG_WARNING, "No store is available; the purchase failed");
  OnPurchaseFailed(offer);
}

void KL3Iap::OnPurchaseFailed(KL3IapInfo* offer) {
  m_InProgress = false;
  PurchaseFailed.Invoke(offer);
}
