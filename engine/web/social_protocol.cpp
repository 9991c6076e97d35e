/*
 * Holds the protocols by name and runs one joint sign-in over them. LoginAll marks and starts the
 * ready ones, each reports back through OnProtocolFinished, and the report that leaves no flag
 * false runs the stored completion. The protocols are plain pointers, so each must be unregistered
 * before it is destroyed.
 */
#include "engine/web/social_protocol.h"

namespace web {

SocialProtocolManager& SocialProtocolManager::Instance() {
  // Never destroyed: protocols may still report in while the program ends.
  static SocialProtocolManager* registry = new SocialProtocolManager();
  return *registry;
}

void SocialProtocolManager::Register(SocialLoginProtocol* protocol) {
  if (protocol == nullptr) return;
  m_Protocols[protocol->GetName()] = protocol;
}

// Matches by pointer, not by name, so a protocol already replaced under its name cannot remove its
// successor. Removing the last pending one does not run the completion.
void SocialProtocolManager::Unregister(SocialLoginProtocol* protocol) {
  for (auto it = m_Protocols.begin(); it != m_Protocols.end();) {
    it = it->second == protocol ? m_Protocols.erase(it) : std::next(it);
  }
  m_Finished.erase(protocol);
}

SocialLoginProtocol* SocialProtocolManager::FindProtocol(const std::string& name) const {
  const auto it = m_Protocols.find(name);
  return it == m_Protocols.end() ? nullptr : it->second;
}

bool SocialProtocolManager::IsPending(const SocialLoginProtocol* protocol) const {
  const auto it = m_Finished.find(const_cast<SocialLoginProtocol*>(protocol));
  return it != m_Finished.end() && !it->second;
}

void SocialProtocolManager::ForgetCompletionOf(const void* object) {
  if (m_Completion.GetObject() == object) m_Completion = Completion();
}

void SocialProtocolManager::LoginAll(Completion completion) {
  m_Completion = completion;
  // Every ready protocol is pending before the first starts, so one that
  // finishes inside its Start cannot complete the sign-in early.
  for (const auto& [name, protocol] : m_Protocols) {
    if (protocol->IsReady()) m_Finished[protocol] = false;
  }
  for (const auto& [name, protocol] : m_Protocols) {
    if (protocol->IsReady()) {
      protocol->Start(*this, SocialLoginProtocol::FinishedListener(this, &SocialProtocolManager::OnProtocolFinished));
    }
  }
}

void SocialProtocolManager::OnProtocolFinished(SocialLoginProtocol* protocol) {
  m_Finished[protocol] = true;
  // With two protocols pending, the first report still finds a false flag and returns; the second
  // runs the completion.
  for (const auto& [p, finished] : m_Finished) {
    if (!finished) return;
  }
  if (m_Completion.IsBound()) m_Completion();
}

}  // namespace web
