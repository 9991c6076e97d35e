#pragma once
// The game's own web-service client over the social client. It keeps the
// social client's periodic work, automatic login, user reset and save upload
// switched off, answers that it is not logged in, and adds the signed calls to
// the customer-service tool (user log, purchase log, support-action poll), the
// hooks the game's screens and save call, and the event lists the game
// connects to. The application makes one only when the online settings name a
// social service; every caller tests for none.

#include <cstdint>
#include <string>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/save/save.h"
#include "demos/bms/save/server_copy.h"
#include "demos/bms/save/server_sync.h"
#include "engine/math/counter.h"
#include "engine/web/social_server.h"

struct KL3IapInfo;

// What a friend-record update was about; the screens react to kind 2.
enum class KL3FriendUpdate : int32_t {};

struct eKL3SocialLoginProtocol {
  enum Val : int32_t {
    Id = 0,
    Social = 1,
  };
};

namespace fvw {

// Session notices of an outside game-services layer; nothing in this program
// raises them.
class FVWSessionHandler {
 public:
  virtual ~FVWSessionHandler() = default;
  virtual void OnSessionStarted(int32_t reason) = 0;
  virtual void OnSessionSuspended() = 0;
  virtual void OnSessionResumed() = 0;
  virtual void OnSessionEnded(int32_t /*reason*/) {}
};

}  // namespace fvw

class KL3Server : public web::SocialServer,
                  public fvw::FVWSessionHandler,
                  public KL3ServerCopy,
                  public KL3SyncServer {
 public:
  // The setting that holds the customer-service key: 40 characters of Base64
  // for a 30-byte HMAC-SHA1 key. It is read from the environment, never from a
  // file, and never logged.
  static constexpr const char* kCsToolKeySetting = "KL3_CSTOOL_KEY";
  static constexpr size_t kCsToolKeyTextLength = 40;
  static constexpr size_t kCsToolKeyLength = 30;

  explicit KL3Server(web::SocialConnection& connection = web::SocialConnection::Instance());
  ~KL3Server() override;

  // fvw::FVWSessionHandler: nothing to do.
  void OnSessionStarted(int32_t /*reason*/) override {}
  void OnSessionSuspended() override {}
  void OnSessionResumed() override {}
  void OnSessionEnded(int32_t /*reason*/) override {}

  // The social client's own periodic work and automatic steps stay off; the
  // calls it makes are carried on.
  void Tick(float /*dt*/) override {
    if (web::SocialServer::IsEnabled()) m_Connection.Update();
  }
  void DefaultLogin() override {}
  void ResetUser() override {}
  void SetRMS(const uint8_t* /*data*/, size_t /*length*/, uint32_t /*size*/, int32_t /*timestamp*/,
              bool /*force*/) override {}
  // Both announce on ServerSaveData (true received, false missing).
  void OnRMSReceived() override;
  void OnRMSMissing() override;
  // The social client's copy, for the save store as well.
  const uint8_t* GetRMSData(uint32_t* size) const override { return web::SocialServer::GetRMSData(size); }

  // ---- what the game asks ----
  // Virtual so that a test double can stand for a logged-in session.
  bool IsLoggedIn() const override { return false; }
  bool IsEnabled() const { return false; }
  virtual bool HasSaveConflict() { return false; }
  virtual void ResetConnection() {}

  // ---- the save's synchronisation, over the user-stats script ----
  // Each report goes once the client is enabled and has a session; its reply
  // comes back on the matching event list with the stamp it was sent with.
  bool IsReadyForSaveSync() const override;
  void RequestUserReset() override;
  void SendLevelProgress(LevelData* level, int32_t stamp) override;
  void SendGateProgress(GateData* gate, int32_t stamp) override;
  void SendPlayerProgress(int32_t lastVisited, int32_t progress, int32_t stamp) override;
  int64_t GetServerClock() const override { return m_ServerTime; }
  // Asks for what the server holds of that player (the player or a friend):
  // progress, level results, gates and picture. A reply about anyone else
  // than the player asked for is dropped.
  virtual void RequestUserProgress(const FriendData& whom);
  virtual void OnSocialEnabled() {}
  virtual void OnSocialDisabled(int32_t /*reason*/) {}
  virtual void OnAchievementsReset() {}
  virtual int32_t GetTrackingValue() const { return m_TrackingValue; }
  int32_t GetLoginProtocol() const override { return m_LoginProtocol; }
  // The server copy's summary under the login protocol in use.
  virtual int32_t GetRemoteSaveLevel() const { return m_RemoteSaveLevel[ProtocolIndex()]; }
  virtual int32_t GetRemoteSavePlayTime() const { return m_RemoteSavePlayTime[ProtocolIndex()]; }
  int32_t GetRemoteSaveAge() const override { return m_RemoteSaveAge[ProtocolIndex()]; }

  // ---- customer-service calls ----
  // Each needs the player's own friend record; without it nothing is sent.
  virtual void CsToolLogUser();
  // The store's purchase success; nothing without an offer.
  virtual void CsToolLogIap(KL3IapInfo* offer, const std::string& transactionId);
  virtual void CsToolConsumeActionsAll();
  // The poll, when a session exists and the countdown has run below zero.
  virtual void UpdateSessionTimer();
  virtual void PublishPermissionRequestCB(bool granted);
  // Archives every message the inbox holds when it starts, in inbox order.
  virtual void ArchiveAllMessages();
  // The decoded key, read from its setting on the first call; empty when the
  // setting is absent or malformed.
  static const std::string& GetCsToolKey();

  virtual void OnCsToolLogUser(int32_t code, PendingRequest* transfer);
  virtual void OnCsToolLogIap(int32_t code, PendingRequest* transfer);
  virtual void OnCsToolConsumeActionsAll(int32_t code, PendingRequest* transfer);
  virtual void OnUserResetReply(int32_t code, PendingRequest* transfer);
  virtual void OnProgressReply(int32_t code, PendingRequest* transfer);
  virtual void OnLevelReply(int32_t code, PendingRequest* transfer);
  virtual void OnGateReply(int32_t code, PendingRequest* transfer);
  virtual void OnUserProgressReply(int32_t code, PendingRequest* transfer);

  // The request body's signature: HMAC-SHA1 under the key, 40 lower-case hex digits.
  static std::string SignBody(const std::string& body, const std::string& key);
  // A JSON string literal of the text, quotes included.
  static std::string JsonString(const std::string& text);

  // ---- event lists, in the order the game's screens know them (the save's
  // own are those of KL3SyncServer) ----
  KL3DelegateList1<bool> FriendListChanged;
  KL3DelegateList2<bool, int32_t> FriendsReceived;
  KL3DelegateList1<bool> QueryDone;
  // True: the server copy of the save arrived; false: it is missing.
  KL3DelegateList1<bool> ServerSaveData;
  KL3DelegateList2<bool, int32_t> RankReceived;
  KL3DelegateList3<bool, FriendData*, KL3FriendUpdate> FriendUpdated;
  KL3DelegateList1<bool> SocialStateChanged;
  KL3DelegateList2<bool, eKL3SocialLoginProtocol::Val> LoginFinished;
  // A support action: its key and its data. Only listeners hear of it.
  KL3DelegateList2<std::string, std::string> SupportAction;
  KL3DelegateList0 ServerRefreshed;

  // The server's clock as last reported, in seconds.
  int64_t m_ServerTime = 0;

 protected:
  int32_t m_TrackingValue = -1;
  int32_t m_LoginProtocol = 0;
  int32_t m_RemoteSaveAge[2] = {0, 0};
  int32_t m_RemoteSaveLevel[2] = {0, 0};
  int32_t m_RemoteSavePlayTime[2] = {0, 0};
  math::Counter m_SupportActionTimer{0.0f};

 private:
  size_t ProtocolIndex() const { return m_LoginProtocol == 1 ? 1 : 0; }
  // Signs the body and posts it to the endpoint; false when nothing was sent.
  bool SendCsToolRequest(const char* endpoint, const std::string& body,
                         void (KL3Server::*handler)(int32_t, PendingRequest*));
  // A user-stats request with the session, its tag the stamp of what it reports.
  void SendStats(const web::WebRequest& request, int32_t tag, void (KL3Server::*handler)(int32_t, PendingRequest*));
};
