/*
 * Registers handlers in a server's per-kind notification lists under one id per listener, and
 * remembers the kinds in a bit mask so that Stop and StopAll can take them out again. A listener
 * serves one server at a time.
 */
#include "engine/web/social_listener.h"

namespace web {

namespace {

// Ids of their own, so a listener never replaces one of the program's fixed ids.
int32_t g_NextListenerId = 0x4D530000;  // "MS" and a running number

// Kind 3 gives 8. Callers check IsKind first, as a shift by 64 or more is undefined.
uint64_t Bit(int32_t kind) { return uint64_t{1} << static_cast<uint32_t>(kind); }

bool IsKind(int32_t kind) { return kind > SocialServer::REQUEST_NONE && kind < SocialServer::REQUEST_KIND_COUNT; }

}  // namespace

static_assert(SocialServer::REQUEST_KIND_COUNT <= 64, "the listened kinds are kept as bits");

SocialListener::SocialListener() : m_Id(g_NextListenerId++) {}

SocialServer* SocialListener::LiveServer() const {
  // The stored pointer is only compared, never followed, so a server that is no longer the
  // instance is left alone.
  return m_Server != nullptr && m_Server == SocialServer::GetInstance() ? m_Server : nullptr;
}

void SocialListener::Listen(SocialServer& server, int32_t kind, Handler handler, void* user) {
  if (!IsKind(kind)) return;
  if (m_Server != &server) {
    // Must run before m_Server changes, because Stop removes entries through the old pointer.
    StopAll();
    m_Server = &server;
  }
  server.m_Notifications[static_cast<size_t>(kind)].Add(m_Id, handler, user);
  m_Kinds |= Bit(kind);
}

void SocialListener::Stop(int32_t kind) {
  if (!IsKind(kind) || (m_Kinds & Bit(kind)) == 0) return;
  m_Kinds &= ~Bit(kind);
  if (SocialServer* server = LiveServer()) server->m_Notifications[static_cast<size_t>(kind)].Remove(m_Id);
}

void SocialListener::StopAll() {
  for (int32_t kind = 1; kind < SocialServer::REQUEST_KIND_COUNT; ++kind) Stop(kind);
  m_Server = nullptr;
}

bool SocialListener::IsListening(int32_t kind) const { return IsKind(kind) && (m_Kinds & Bit(kind)) != 0; }

}  // namespace web
