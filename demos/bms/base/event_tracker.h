#pragma once
// The game's one place for reporting what the player does. Nothing is
// reported anywhere: every hook is empty, and the callers' reporting points
// and arguments stay fixed so a real service could be put behind them.

#include <cstdint>

struct KL3IapInfo;
struct KL3LevelInfo;
struct KL3SpellInfo;
struct KL3WalkerInfo;
struct KL3ContentArchive;

class KL3EventTracker {
 public:
  void ReportSessionStart() {}
  static void ReportStartup() {}
  void ReportServicesRefresh() {}
  void ReportShutdown() {}
  void ReportPurchase(const KL3IapInfo* /*product*/, const void* /*purchase*/, const KL3LevelInfo* /*level*/,
                      int32_t /*turnsUsed*/, int32_t /*quantity*/) {}
  void ReportFirstPurchase(const KL3IapInfo* /*product*/) {}
  void ReportPurchaseTime(const KL3IapInfo* /*product*/) {}
  void ReportEnemyDefeated(const KL3WalkerInfo* /*walker*/, const KL3LevelInfo* /*level*/, int32_t /*turnsUsed*/) {}
  void ReportLevelStart(const KL3LevelInfo* /*level*/) {}
  void ReportLevelWon(const KL3LevelInfo* /*level*/, int32_t /*display*/, int32_t /*turns*/, int32_t /*turnsLeft*/,
                      float /*seconds*/) {}
  void ReportLevelAttempt(const KL3LevelInfo* /*level*/, int32_t /*counter*/, float /*seconds*/) {}
  void ReportItemUsed(int32_t /*kind*/, const KL3LevelInfo* /*level*/, int32_t /*turnsUsed*/) {}
  void ReportSocialAction(int32_t /*kind*/, const void* /*friendData*/, int32_t /*amount*/) {}
  void ReportSpellCast(const KL3SpellInfo* /*spell*/, const KL3LevelInfo* /*level*/, int32_t /*turnsUsed*/) {}
  void ReportStoreOpened() {}
  void ReportAchievement(const void* /*achievement*/, const KL3LevelInfo* /*level*/, int32_t /*turnsUsed*/) {}
  void ReportArchiveUpdated(const KL3ContentArchive* /*archive*/) {}
  void ReportPatchApplied() {}
  void ReportTutorialShown(const void* /*step*/) {}
  void ReportTutorialDone(const void* /*step*/) {}
};
