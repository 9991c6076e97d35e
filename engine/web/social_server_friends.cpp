// The social client's friends and other players: friendships asked for,
// confirmed, rejected and deleted, friends imported from a linked account,
// invitations, the friend list and the random other players.
#include <memory>
#include <string>

#include "engine/util/logger.h"
#include "engine/web/social_server.h"

namespace web {

namespace {

// The member "UserInfo" names the player; without it the name stays as it is.
void ReadFriendName(const SocialJSON& element, SocialServer::Friend& record) {
  if (std::unique_ptr<SocialJSON> info = element.GetObject("UserInfo")) record.m_Name = info->GetString("Name", "");
}

uint64_t ReadId(const SocialJSON& element, const char* name) {
  return static_cast<uint64_t>(element.GetInt64(name, 0));
}

}  // namespace

void SocialServer::SendFriendRequest(uint64_t userId) {
  if (!CheckLoggedIn(REQUEST_FRIEND_REQUEST)) return;
  WebRequest request = MakeRequest(kFriendScript, "request", true);
  request.AddUInt64Param("To", userId);
  SendRouted(request, "request", kFriendScript);
}

void SocialServer::SendFriendRequestByCode(const std::string& code) {
  if (!CheckLoggedIn(REQUEST_FRIEND_REQUEST)) return;
  WebRequest request = MakeRequest(kFriendScript, "request", true);
  request.AddParam("To", code, true);
  SendRouted(request, "request", kFriendScript);
}

void SocialServer::ConfirmFriend(const std::string& to) {
  if (!CheckLoggedIn(REQUEST_CONFIRM_FRIEND)) return;
  WebRequest request = MakeRequest(kFriendScript, "confirm", true);
  request.AddParam("To", to, true);
  SendRouted(request, "confirm", kFriendScript);
}

void SocialServer::RejectFriend(const std::string& to) {
  if (!CheckLoggedIn(REQUEST_REJECT_FRIEND)) return;
  WebRequest request = MakeRequest(kFriendScript, "reject", true);
  request.AddParam("To", to, true);
  SendRouted(request, "reject", kFriendScript);
}

void SocialServer::DeleteFriend(uint64_t userId) {
  if (m_FriendIndex.erase(userId) != 0) {
    for (auto it = m_Friends.begin(); it != m_Friends.end(); ++it) {
      if ((*it)->m_UserId == userId) {
        m_Friends.erase(it);
        break;
      }
    }
  }
  if (!CheckLoggedIn(REQUEST_DELETE_FRIEND)) return;
  WebRequest request = MakeRequest(kFriendScript, "delete", true);
  request.AddUInt64Param("To", userId);
  SendRouted(request, "delete", kFriendScript);
}

void SocialServer::ImportFriends(const std::string& acctype, const std::string& accid) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kFriendScript, "import", true);
  request.AddParam("acctype", acctype, true);
  request.AddParam("accid", accid, true);
  SendRouted(request, "import", kFriendScript);
}

void SocialServer::GetFriends() {
  if (!CheckLoggedIn(REQUEST_LIST_FRIENDS)) return;
  SendRouted(MakeRequest(kFriendScript, "list", true), "list", kFriendScript);
}

void SocialServer::GetRandomUsers(int32_t count) {
  if (!CheckLoggedIn(REQUEST_RANDOM_USERS)) return;
  WebRequest request = MakeRequest(kFriendScript, "getrnd", true);
  request.AddIntParam("count", count);
  SendRouted(request, "getrnd", kFriendScript);
}

void SocialServer::Invite(const std::string& type, const std::string& id, const std::string& msg) {
  if (!CheckLoggedIn(REQUEST_INVITE)) return;
  WebRequest request = MakeRequest(kFriendScript, "invite", true);
  request.AddParam("type", type, true);
  request.AddParam("id", id, true);
  request.AddParam("msg", msg, true);
  SendRouted(request, "invite", kFriendScript);
}

SocialServer::Friend* SocialServer::FindFriend(uint64_t userId) const {
  const auto found = m_FriendIndex.find(userId);
  return found == m_FriendIndex.end() ? nullptr : found->second;
}

bool SocialServer::HasFriends() const { return !m_Friends.empty(); }

std::unique_ptr<SocialServer::Friend> SocialServer::CreateFriend(const SocialJSON&) {
  return std::make_unique<Friend>();
}

void SocialServer::OnReceiveFriends(int32_t code, PendingRequest* transfer) {
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
    OnReceiveResult(code, transfer, REQUEST_LIST_FRIENDS);
    return;
  }
  m_Friends.reserve(m_Friends.size() + static_cast<size_t>(transfer->m_Result->GetCount()));
  transfer->m_Continue = ReplyHandler(this, &SocialServer::ContinueFriends);
  ContinueFriends(code, transfer);
}

void SocialServer::ContinueFriends(int32_t code, PendingRequest* transfer) {
  // Each friend is merged by itself, so two lists may be merged side by side.
  const auto deadline = std::chrono::steady_clock::now() + kSliceBudget;
  const bool done = transfer->m_Result->ForEachChildUntil(transfer->m_ResumeAt, deadline, [&](const SocialJSON& element) {
    const uint64_t id = ReadId(element, "ID");
    Friend* record = FindFriend(id);
    if (record == nullptr) {
      m_Friends.push_back(CreateFriend(element));
      record = m_Friends.back().get();
      m_FriendIndex[id] = record;
    }
    record->m_UserId = id;
    record->m_FriendCode = ReadId(element, "FriendCode");
    record->m_HasRequests = element.GetBool("HasRequests", false);
    record->m_Rating = element.GetInt("Rating", 0);
    ReadFriendName(element, *record);
  });
  if (!done) return;
  transfer->m_Continue = ReplyHandler();
  OnReceiveResult(code, transfer, REQUEST_LIST_FRIENDS);
}

void SocialServer::OnReceiveRandomUsers(int32_t code, PendingRequest* transfer) {
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
  } else {
    m_RandomUsers.clear();
    transfer->m_Result->ForEachChild([&](const SocialJSON& element) {
      std::unique_ptr<Friend> record = CreateFriend(element);
      record->m_UserId = ReadId(element, "ID");
      record->m_FriendCode = ReadId(element, "FriendCode");
      ReadFriendName(element, *record);
      m_RandomUsers.push_back(std::move(record));
    });
  }
  OnReceiveResult(code, transfer, REQUEST_RANDOM_USERS);
}

}  // namespace web
