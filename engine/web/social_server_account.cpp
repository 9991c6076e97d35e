// The social client's account and login actions: the logins by protocol, by
// e-mail and by the saved login, the account and password, the links to
// social accounts, customer-service events and the heart beat.
#include <memory>
#include <string>

#include "engine/util/logger.h"
#include "engine/web/player_message.h"
#include "engine/web/saved_login.h"
#include "engine/web/social_server.h"

namespace web {

std::string SocialServer::MaskEmail(const std::string& email) {
  if (email.empty()) return std::string();
  const size_t at = email.rfind('@');
  return email.substr(0, 1) + "***" + (at == std::string::npos ? std::string() : email.substr(at));
}

void SocialServer::AddProtocolParams(WebRequest& request, const ProtocolList& protocols) const {
  for (SocialLoginProtocol* protocol : protocols) {
    if (protocol == nullptr || !protocol->IsLoggedIn()) continue;
    const std::string name = protocol->GetName();
    request.AddParam(name, protocol->GetAccountId(), true);
    request.AddParam(name + "_dn", protocol->GetDisplayName(), true);
  }
}

void SocialServer::Login(const ProtocolList& protocols, bool create) {
  WebRequest request = MakeRequest(kLoginScript, "login", false);
  request.AddParam("create", create ? "1" : "0", false);
  AddProtocolParams(request, protocols);
  SendRouted(request, "login", kLoginScript);
}

void SocialServer::FacebookLogin(const std::string& accountId, const std::string& displayName, bool create) {
  WebRequest request = MakeRequest(kLoginScript, "login", false);
  request.AddParam("create", create ? "1" : "0", false);
  request.AddParam("facebook", accountId, true);
  request.AddParam("facebook_dn", displayName, true);
  SendRouted(request, "login", kLoginScript);
}

void SocialServer::SendEmailAndPassword(const char* action, const std::string& email, const std::string& pwd,
                                        bool withSession) {
  WebRequest request = MakeRequest(kLoginScript, action, withSession);
  request.AddParam("email", email, true);
  request.AddParam("pwd", pwd, true);
  m_Connection.AddSecret(pwd);
  SendRouted(request, action, kLoginScript);
}

void SocialServer::EmailLogin(const std::string& email, const std::string& pwd) {
  SendEmailAndPassword("email_login", email, pwd, false);
}

void SocialServer::EmailLoginHashed(const std::string& email, const std::string& pwd) {
  SendEmailAndPassword("email_loginh", email, pwd, false);
}

// The session ends locally only when the service says so (OnError).
void SocialServer::Logout() {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(MakeRequest(kLoginScript, "logout", true), "logout", kLoginScript);
}

void SocialServer::Register(const std::string& email, const std::string& pwd) {
  if (!CheckLoggedIn(REQUEST_REGISTER)) return;
  SendEmailAndPassword("register", email, pwd, true);
}

void SocialServer::Unregister() {
  if (!CheckLoggedIn(REQUEST_UNREGISTER)) return;
  SendRouted(MakeRequest(kLoginScript, "unreg", true), "unreg", kLoginScript);
}

void SocialServer::ChangePassword(const std::string& oldPwd, const std::string& newPwd) {
  if (!CheckLoggedIn(REQUEST_CHANGE_PASSWORD)) return;
  WebRequest request = MakeRequest(kLoginScript, "change_pwd", true);
  request.AddParam("old", oldPwd, true);
  request.AddParam("new", newPwd, true);
  m_Connection.AddSecret(oldPwd);
  m_Connection.AddSecret(newPwd);
  SendRouted(request, "change_pwd", kLoginScript);
}

void SocialServer::ResetPassword(const std::string& email) {
  if (!CheckLoggedIn(REQUEST_RESET_PASSWORD)) return;
  WebRequest request = MakeRequest(kLoginScript, "reset_pwd", true);
  request.AddParam("email", email, true);
  SendRouted(request, "reset_pwd", kLoginScript);
}

void SocialServer::SetName(const std::string& name) {
  if (!CheckLoggedIn(REQUEST_SET_NAME)) return;
  WebRequest request = MakeRequest(kAccountScript, "set_name", true);
  request.AddParam("name", name, true);
  SendRouted(request, "set_name", kAccountScript);
}

void SocialServer::SetAvatar(const std::string& avatar) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "set_avatar", true);
  request.AddParam("avatar", avatar, true);
  SendRouted(request, "set_avatar", kAccountScript);
}

// The received save copy goes even without a session.
void SocialServer::ResetUser() {
  ReleaseRMS();
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(MakeRequest(kAccountScript, "resetuser", true), "resetuser", kAccountScript);
}

void SocialServer::ListLinkedAccounts() {
  if (!CheckLoggedIn(REQUEST_LINKED_ACCOUNTS)) return;
  SendRouted(MakeRequest(kAccountScript, "list", true), "list", kAccountScript);
}

void SocialServer::AssociateSocial(const ProtocolList& protocols) {
  if (!CheckInputNotEmpty(protocols.size())) return;
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "associate_social", true);
  AddProtocolParams(request, protocols);
  SendRouted(request, "associate_social", kAccountScript);
}

void SocialServer::RewriteSocial(SocialLoginProtocol* protocol) {
  if (protocol == nullptr || !protocol->IsLoggedIn()) return;
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "rewrite_social", true);
  request.AddParam(protocol->GetName(), protocol->GetAccountId(), true);
  SendRouted(request, "rewrite_social", kAccountScript);
}

void SocialServer::GetCsEvents() {
  if (!CheckLoggedIn(REQUEST_CS_EVENTS)) return;
  SendRouted(MakeRequest(kAccountScript, "get_csevents", true), "get_csevents", kAccountScript);
}

void SocialServer::HeartBeat() {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(MakeRequest(kServerStatusScript, "heart_beat", true), "heart_beat", kServerStatusScript);
}

void SocialServer::LoginWithProtocol(SocialLoginProtocol* protocol, bool create) { Login({protocol}, create); }

void SocialServer::LoginByProtocolName(const std::string& name) {
  SocialLoginProtocol* protocol = SocialProtocolManager::Instance().FindProtocol(name);
  if (protocol != nullptr && protocol->IsLoggedIn()) LoginWithProtocol(protocol, true);
}

void SocialServer::LoginWithAllProtocols() {
  ProtocolList protocols;
  for (const auto& [name, protocol] : SocialProtocolManager::Instance().GetProtocols()) {
    if (protocol->IsLoggedIn()) protocols.push_back(protocol);
  }
  Login(protocols, true);
}

void SocialServer::AssociateProtocol(SocialLoginProtocol* protocol) {
  if (protocol != nullptr) AssociateSocial({protocol});
}

void SocialServer::DefaultLogin() {
  SavedLogin* saved = SavedLogin::GetInstance();
  if (saved != nullptr && saved->HasLogin()) {
    const std::string email = saved->GetEmail();
    KL3_LOG(MSG_INIT, "Found saved user login info, trying to log in with Email: ", MaskEmail(email));
    EmailLoginHashed(email, saved->GetPassword());
    return;
  }
  SocialProtocolManager& registry = SocialProtocolManager::Instance();
  bool anyReady = false;
  for (const auto& [name, protocol] : registry.GetProtocols()) anyReady = anyReady || protocol->IsReady();
  // A sign-in with no ready protocol never completes, and the client would
  // never log in: then it logs in at once with what is logged in.
  if (!anyReady) {
    LoginWithAllProtocols();
    return;
  }
  registry.LoginAll(SocialProtocolManager::Completion(this, &SocialServer::LoginWithAllProtocols));
}

uint64_t SocialServer::GetLoginUserId() const {
  if (!m_LoginReply) return 0;
  std::unique_ptr<SocialJSON> result = m_LoginReply->GetObject("Result");
  return result ? static_cast<uint64_t>(result->GetInt64("UserID", 0)) : 0;
}

// The inbox empties its messages here as it arrives.
void SocialServer::ClearPlayerState() {
  // The messages take their listeners with them.
  m_Inbox.clear();
  m_Archived.clear();
  m_Friends.clear();
  m_FriendIndex.clear();
  m_RandomUsers.clear();
  m_Items.Clear();
  m_UnsentRequests.clear();
}

void SocialServer::TakeLoginSecrets(const PendingRequest* transfer) {
  // Whatever the reply hands out (the session, tokens, refresh tokens) is
  // known to the scrubber before any line can quote it, failed reply or not.
  if (transfer->m_Document != nullptr) m_Connection.AddSecretsOf(*transfer->m_Document);
}

bool SocialServer::TakeLoginSession(PendingRequest* transfer) {
  m_SessionID = transfer->m_Result->GetString("SessionID", "");
  m_Connection.AddSecret(m_SessionID);
  if (IsLoggedIn()) {
    // The result borrows from the document, so it goes before the document moves.
    transfer->m_Result.reset();
    m_LoginReply = std::move(transfer->m_Document);
    if (std::unique_ptr<SocialJSON> result = m_LoginReply->GetObject("Result")) OnLoggedIn(*result);
  }
  KL3_LOG(MSG_COMMENT, "Login reply taken; ", IsLoggedIn() ? "session opened" : "no session given");
  return IsLoggedIn();
}

void SocialServer::FinishLogin(int32_t code, PendingRequest* transfer, int32_t kind, bool taken) {
  if (code == eWebResult::Ok && !taken) {
    OnReplyReceived(transfer);
    NotifyResult(kind, 0, GetErrorTitle(transfer));
    return;
  }
  OnReceiveResult(code, transfer, kind);
}

void SocialServer::OnLoginResponse(int32_t code, PendingRequest* transfer) {
  TakeLoginSecrets(transfer);
  bool taken = false;
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, "*********************** Login failed ************************");
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
    OnLoginFailed(code, transfer);
  } else if (transfer->m_Result->GetString("Action", "") == "login_multiply_accounts") {
    // The session stays as it was; the player chooses an account first.
    OnMultipleAccounts(transfer);
    taken = true;
  } else {
    taken = TakeLoginSession(transfer);
  }
  FinishLogin(code, transfer, REQUEST_LOGIN, taken);
}

void SocialServer::OnLoginHashedResponse(int32_t code, PendingRequest* transfer) {
  // A transfer that never got through says nothing about the saved login.
  if (code != eWebResult::Ok && code != eWebResult::FailureTransmission) {
    KL3_LOG(MSG_INIT, "Incorrect saved login info, invalidating");
    if (SavedLogin* saved = SavedLogin::GetInstance()) saved->Clear();
  }
  OnLoginResponse(code, transfer);
}

void SocialServer::OnEmailLoginResponse(int32_t code, PendingRequest* transfer) {
  TakeLoginSecrets(transfer);
  bool taken = false;
  if (code == eWebResult::Ok && transfer->m_Result != nullptr) {
    ClearPlayerState();
    taken = TakeLoginSession(transfer);
  }
  FinishLogin(code, transfer, REQUEST_EMAIL_LOGIN, taken);
}

void SocialServer::OnReceiveLinkedAccounts(int32_t code, PendingRequest* transfer) {
  if (code == eWebResult::Ok && transfer->m_Result != nullptr) {
    const SocialJSON& result = *transfer->m_Result;
    for (const auto& [name, protocol] : SocialProtocolManager::Instance().GetProtocols()) {
      const std::string accountId = result.GetString(name, "");
      if (protocol->IsAvailable() && !accountId.empty()) {
        protocol->SetLinked(true, accountId, result.GetString(name + "_dn", ""));
      } else {
        protocol->SetLinked(false, std::string(), std::string());
      }
    }
  }
  OnReceiveResult(code, transfer, REQUEST_LINKED_ACCOUNTS);
}

void SocialServer::OnAssociateSocialResponse(int32_t code, PendingRequest* transfer) {
  if (code == eWebResult::Ok && transfer->m_Result != nullptr) {
    const SocialJSON& result = *transfer->m_Result;
    if (result.GetString("Action", "") == "social_anotheruser") {
      OnAccountOfAnotherUser(transfer);
    } else {
      const std::string type = result.GetString("AccountType", "");
      const std::string id = result.GetString("AccountID", "");
      SocialLoginProtocol* protocol =
          type.empty() || id.empty() ? nullptr : SocialProtocolManager::Instance().FindProtocol(type);
      if (protocol != nullptr) {
        protocol->SetLinked(true, id, result.GetString("DisplayName", ""));
        for (const std::string& friendId : protocol->GetFriendAccountIds()) ImportFriends(type, friendId);
      }
    }
  }
  OnReceiveResult(code, transfer, REQUEST_ASSOCIATE_SOCIAL);
}

void SocialServer::OnReceiveCsEvents(int32_t code, PendingRequest* transfer) {
  if (code == eWebResult::Ok && transfer->m_Result != nullptr) {
    transfer->m_Result->ForEachChild([&](const SocialJSON& event) {
      const std::string action = event.GetString("Action", "");
      if (!action.empty()) OnCsEvent(action, event.GetString("Data", ""));
    });
  }
  OnReceiveResult(code, transfer, REQUEST_CS_EVENTS);
}

}  // namespace web
