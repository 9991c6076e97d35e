#pragma once
// What the player save's synchronisation asks of the server object and hears
// from it; the server object implements it, so the save needs no server
// header. The event lists are the server's, in the order the game's screens
// know them.

#include <cstdint>
#include <string>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/save/save.h"

class KL3SyncServer {
 public:
  // A session is open for the save's reports.
  virtual bool IsReadyForSaveSync() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void RequestUserReset() = 0;
  virtual void SendPlayerProgress(int32_t lastVisited, int32_t progress, int32_t stamp) = 0;
  virtual void SendLevelProgress(LevelData* level, int32_t stamp) = 0;
  virtual void SendGateProgress(GateData* gate, int32_t stamp) = 0;
  // The server's clock as last reported, in seconds.
  virtual int64_t GetServerClock() const = 0;
  virtual int32_t GetLoginProtocol() const = 0;

  KL3DelegateList1<bool> UserResetDone;
  // (success, stamp)
  KL3DelegateList2<bool, int32_t> ProgressSent;
  KL3DelegateList3<bool, LevelData*, int32_t> LevelSent;
  KL3DelegateList3<bool, GateData*, int32_t> GateSent;
  // (success, the message): heard by every profile's record; only the one
  // whose queue holds the message takes it out.
  KL3DelegateList2<bool, MessageData*> MessageSent;
  // (success, whose, level, highscore, state)
  KL3DelegateList5<bool, FriendData*, int32_t, int32_t, eLevelState::Val> FriendLevelData;
  // (success, whose, gate, locked)
  KL3DelegateList4<bool, FriendData*, int32_t, bool> FriendGateData;
  // (success, whose, last visited level, progress level)
  KL3DelegateList4<bool, FriendData*, int32_t, int32_t> FriendProgress;
  // (success, user name, image)
  KL3DelegateList3<bool, std::string, std::string> AvatarReceived;

 protected:
  ~KL3SyncServer() = default;
};
