#pragma once
// Social login protocols: each an account on an outside social network that
// the player has linked, and the registry through which the social client
// signs in with all of them once each has finished its own sign-in. The
// program registers none; tests and platform layers register their own.

#include <map>
#include <string>
#include <vector>

#include "engine/util/delegate.h"

namespace web {

class SocialProtocolManager;

class SocialLoginProtocol {
 public:
  // What a protocol calls, with itself, when its own sign-in has ended.
  using FinishedListener = util::Delegate<void(SocialLoginProtocol*)>;

  virtual ~SocialLoginProtocol() = default;

  // Also the name of the protocol's request parameter, such as "facebook".
  virtual std::string GetName() const = 0;
  virtual void Start(SocialProtocolManager& registry, FinishedListener finished) = 0;
  // Signed in to its network.
  virtual bool IsLoggedIn() const = 0;
  // Takes part in a sign-in of all protocols.
  virtual bool IsReady() const = 0;
  // Usable on this machine.
  virtual bool IsAvailable() const = 0;
  virtual std::string GetAccountId() const = 0;
  virtual std::string GetDisplayName() const = 0;
  virtual std::vector<std::string> GetFriendAccountIds() const = 0;
  virtual void SetLinked(bool linked, const std::string& accountId, const std::string& displayName) = 0;
};

class SocialProtocolManager {
 public:
  using Completion = util::Delegate<void()>;
  using ProtocolMap = std::map<std::string, SocialLoginProtocol*>;

  // Created on first use and kept to the end of the program.
  static SocialProtocolManager& Instance();

  // Tests make registries of their own; the program uses Instance.
  SocialProtocolManager() = default;
  SocialProtocolManager(const SocialProtocolManager&) = delete;
  SocialProtocolManager& operator=(const SocialProtocolManager&) = delete;

  // Not owned. A second protocol of the same name replaces the first.
  void Register(SocialLoginProtocol* protocol);
  // Forgets the protocol, also from a sign-in in progress.
  void Unregister(SocialLoginProtocol* protocol);
  SocialLoginProtocol* FindProtocol(const std::string& name) const;
  // In name order, the order every caller walks them in.
  const ProtocolMap& GetProtocols() const { return m_Protocols; }
  // Whether the protocol is part of the sign-in and has not finished yet.
  bool IsPending(const SocialLoginProtocol* protocol) const;
  // For a client that goes away while a sign-in it asked for still runs.
  void ForgetCompletionOf(const void* object);

  // Starts every ready protocol; the completion runs once all of them have
  // finished. With none ready only the completion is kept.
  virtual void LoginAll(Completion completion);
  virtual ~SocialProtocolManager() = default;
  virtual void OnProtocolFinished(SocialLoginProtocol* protocol);

 private:
  ProtocolMap m_Protocols;
  // Entries stay once added: a protocol finished in an earlier sign-in keeps
  // its flag set until the next one marks it pending again.
  std::map<SocialLoginProtocol*, bool> m_Finished;
  Completion m_Completion;
};

}  // namespace web
