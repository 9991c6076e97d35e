#pragma once
// One listener id on the notify events of the social client, for an object
// that waits for the results of its own requests. The client it listens on is
// remembered, so the object can take its listeners away when it goes before
// the result comes.

#include <cstdint>

#include "engine/web/social_server.h"

namespace web {

class SocialListener {
 public:
  using Handler = SocialServer::NotificationEvent::Handler;

  SocialListener();
  ~SocialListener() { StopAll(); }
  SocialListener(const SocialListener&) = delete;
  SocialListener& operator=(const SocialListener&) = delete;

  // Listening on another client first stops on the one before.
  void Listen(SocialServer& server, int32_t kind, Handler handler, void* user);
  void Stop(int32_t kind);
  void StopAll();
  bool IsListening(int32_t kind) const;
  int32_t GetId() const { return m_Id; }

 private:
  // The remembered client, while it is still the live one; a client that
  // has gone took its notify events with it.
  SocialServer* LiveServer() const;

  SocialServer* m_Server = nullptr;
  uint64_t m_Kinds = 0;
  int32_t m_Id;
};

}  // namespace web
