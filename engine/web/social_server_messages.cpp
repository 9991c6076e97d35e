// The social client's mailbox (sending, fetching, marking read, archiving),
// the server-side event triggers and the public player requests. Fetched
// entries become messages of the kind their type name selects.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/util/logger.h"
#include "engine/web/player_message.h"
#include "engine/web/social_server.h"

namespace web {

namespace {

// The poll interval set after a message is sent and after a fetch that brought unread ones.
constexpr float kQuickPollInterval = 10.0f;

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit, so that a real '0' can be
// told from a bad one.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" and two hexadecimal digits become that byte; "+" stays as it is.
std::string PercentDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" passes with i = 0 and size 3, while a trailing
    // "%4" is copied as it stands. So is a "%" followed by anything but two hexadecimal digits.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // "%4A" gives 4 * 16 + 10 = 74, the letter J.
        out.push_back(static_cast<char>(high * 16 + low));
        // Together with the loop's own step this passes all three characters. Decoded bytes are
        // not looked at again, so "%2541" becomes "%41" and not "A".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

void SocialServer::SendMessage(const std::string& to, const std::string& msg, const std::string& payload,
                               int32_t expiresIn) {
  // The type check comes before the login check, so a forbidden text is reported as such even
  // without a session.
  if (!CheckMessageTypeAllowed(msg)) return;
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kMessageScript, "send", true);
  // With POST the parameters travel in the body, so a long payload does not lengthen the URL.
  request.SetMethod(eWebMethod::Post);
  request.AddParam("To", to, true);
  request.AddParam("Msg", msg, true);
  request.AddParam("Payload", payload, true);
  request.AddIntParam("ExpiresIn", expiresIn);
  SendRouted(request, "send", kMessageScript);
  // Reached only when the message went out; a refused one leaves the interval alone.
  m_PollInterval = kQuickPollInterval;
}

void SocialServer::GetMessages() {
  if (!CheckLoggedIn(REQUEST_GET_MESSAGES)) return;
  SendRouted(MakeRequest(kMessageScript, "get", true), "get", kMessageScript);
}

// Players cannot write a message that would pose as one of the system's.
bool SocialServer::CheckMessageTypeAllowed(const std::string& msg) {
  if (!PlayerMessage::IsRegisteredType(msg)) return true;
  // The refusal is reported here, which is why SendMessage just returns on false.
  NotifyResult(REQUEST_SEND_MESSAGE, 0, "Forbidden");
  return false;
}

// Tells the server only; the message's own m_Read is not changed here.
void SocialServer::SetMessageRead(PlayerMessage* message) {
  if (message == nullptr || !CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kMessageScript, "setread", true);
  request.AddUInt64Param("msgid", message->m_MessageId);
  SendRouted(request, "setread", kMessageScript);
}

// Moves the message from the inbox to the archive list. Only its owning pointer moves, so the
// caller's pointer stays valid. The id also stays known to ContinueMessages, which searches both
// lists, and a later fetch does not bring the message back.
void SocialServer::ArchiveMessage(PlayerMessage* message) {
  if (message == nullptr || !CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kMessageScript, "archive", true);
  request.AddUInt64Param("msgid", message->m_MessageId);
  SendRouted(request, "archive", kMessageScript);
  // Looked up by address, not by id. A message that is not in the inbox is still archived on the
  // server, but the local lists stay as they are.
  const auto held = std::find_if(m_Inbox.begin(), m_Inbox.end(),
                                 [message](const std::unique_ptr<PlayerMessage>& m) { return m.get() == message; });
  if (held == m_Inbox.end()) return;
  m_Archived.push_back(std::move(*held));
  // The move left a null entry behind. It must go at once, since the merge and the sort read
  // through every inbox entry.
  m_Inbox.erase(held);
}

void SocialServer::TriggerEvent(const std::string& eventId) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kEventScript, "trigger", true);
  request.AddParam("EventID", eventId, true);
  SendRouted(request, "trigger", kEventScript);
}

void SocialServer::TriggerEventValue(const std::string& eventId, int32_t value) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kEventScript, "trigger_val", true);
  request.AddParam("EventID", eventId, true);
  request.AddIntParam("Value", value);
  SendRouted(request, "trigger_val", kEventScript);
}

void SocialServer::CreatePlayerRequest(const std::string& id, uint64_t to, const std::string& txt,
                                       const std::string& pyld, int32_t cnt) {
  if (!CheckLoggedIn(REQUEST_CREATE_PLAYER_REQUEST)) return;
  WebRequest request = MakeRequest(kPlayerRequestScript, "create", true);
  request.AddParam("id", id, true);
  request.AddUInt64Param("to", to);
  request.AddParam("txt", txt, true);
  request.AddParam("pyld", pyld, true);
  request.AddIntParam("cnt", cnt);
  SendRouted(request, "create", kPlayerRequestScript);
}

void SocialServer::CreatePublicRequest(const std::string& id, const std::string& txt, const std::string& pyld,
                                       int32_t cnt) {
  // Recipient 0 is what makes a request public.
  CreatePlayerRequest(id, 0, txt, pyld, cnt);
}

void SocialServer::ListPublicRequests(uint64_t userId) {
  if (!CheckLoggedIn(REQUEST_LIST_PUBLIC_REQUESTS)) return;
  WebRequest request = MakeRequest(kPlayerRequestScript, "listpub", true);
  request.AddUInt64Param("usr", userId);
  SendRouted(request, "listpub", kPlayerRequestScript);
}

void SocialServer::ReplyToRequest(int32_t requestId) {
  SendRequestAction("reply", REQUEST_REPLY_REQUEST, requestId);
}

void SocialServer::AcceptRequest(int32_t requestId) {
  SendRequestAction("accept", REQUEST_ACCEPT_REQUEST, requestId);
}

void SocialServer::CancelRequest(int32_t requestId) {
  SendRequestAction("cancel", REQUEST_CANCEL_REQUEST, requestId);
}

// Shared by reply, accept and cancel, which differ only in the action text and in the kind given
// to the login check.
void SocialServer::SendRequestAction(const char* action, int32_t kind, int32_t requestId) {
  if (!CheckLoggedIn(kind)) return;
  WebRequest request = MakeRequest(kPlayerRequestScript, action, true);
  request.AddIntParam("id", requestId);
  SendRouted(request, action, kPlayerRequestScript);
}

void SocialServer::OnReceiveMsgs(int32_t code, PendingRequest* transfer) {
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
    OnReceiveResult(code, transfer, REQUEST_GET_MESSAGES);
    return;
  }
  // Set before the first call, because ContinueMessages clears it when it finishes. In the other
  // order a reply done in one slice would be left with a handler still set.
  transfer->m_Continue = ReplyHandler(this, &SocialServer::ContinueMessages);
  ContinueMessages(code, transfer);
}

// Does one time slice of the merge per call. Progress lies in m_MessageMerge and in the transfer's
// m_ResumeAt; while entries remain, m_Continue stays set for another call. One reply is merged at
// a time, told apart by its serial.
void SocialServer::ContinueMessages(int32_t code, PendingRequest* transfer) {
  if (m_MessageMerge != nullptr && m_MessageMerge->m_Serial != transfer->m_Serial) {
    // Another reply is being merged: this one waits its turn, unless that
    // one's request was let go before it ended.
    if (m_Connection.IsRequestPending(m_MessageMerge->m_Serial)) return;
    m_MessageMerge.reset();
  }
  if (m_MessageMerge == nullptr) {
    m_MessageMerge = std::make_unique<MessageMerge>();
    m_MessageMerge->m_Serial = transfer->m_Serial;
    // The ids held, gathered once, so a long mailbox is merged in one pass.
    for (const MessageList* list : {&m_Inbox, &m_Archived}) {
      // Archived ids count as held too, or an archived message would reappear in the inbox.
      for (const std::unique_ptr<PlayerMessage>& m : *list) m_MessageMerge->m_Held.insert(m->m_MessageId);
    }
  }
  MessageMerge& merge = *m_MessageMerge;
  const auto deadline = std::chrono::steady_clock::now() + kSliceBudget;
  const bool done = transfer->m_Result->ForEachChildUntil(transfer->m_ResumeAt, deadline, [&](const SocialJSON& element) {
    const uint64_t id = static_cast<uint64_t>(element.GetInt64("MessageID", 0));
    // insert reports false for an id already held and for one repeated within the reply, so ids 7,
    // 7, 8 give two messages. Entries without a MessageID all read as 0, so at most one of them
    // gets in.
    if (!merge.m_Held.insert(id).second) return;
    // The type is the text as the server sent it; what the player reads is decoded.
    const std::string text = element.GetString("Message", "");
    std::unique_ptr<PlayerMessage> message = PlayerMessage::CreateByType(text);
    message->m_MessageId = id;
    message->m_SenderId = static_cast<uint64_t>(element.GetInt64("FromID", 0));
    message->m_SenderName = element.GetString("FromName", "");
    message->m_Payload = element.GetString("Payload", "");
    message->m_SentTime = element.GetInt("Sent", 0);
    // A missing or zero ReadTime means unread.
    message->m_Read = element.GetInt("ReadTime", 0) > 0;
    message->m_Text = PercentDecode(text);
    if (!message->m_Read) ++merge.m_Unread;
    merge.m_Fresh.push_back(std::move(message));
  });
  // The merge object and m_Continue are both kept, and the next call picks up from m_ResumeAt.
  if (!done) return;
  transfer->m_Continue = ReplyHandler();
  // The inbox takes the new messages at once, so it never shows half a reply.
  const int32_t added = static_cast<int32_t>(merge.m_Fresh.size());
  m_Inbox.reserve(m_Inbox.size() + merge.m_Fresh.size());
  for (std::unique_ptr<PlayerMessage>& m : merge.m_Fresh) m_Inbox.push_back(std::move(m));
  if (merge.m_Unread > 0) m_PollInterval = kQuickPollInterval;
  // merge refers into this object and is dead from here on, so the count and the unread total have
  // to be used before it.
  m_MessageMerge.reset();
  // Called before the sort, while the new messages are still the last "added" entries of the
  // inbox.
  OnMessagesReceived(added);
  // Newest first. The sort is stable, so messages with the same time keep their order, those
  // already held ahead of the new ones.
  std::stable_sort(m_Inbox.begin(), m_Inbox.end(),
                   [](const std::unique_ptr<PlayerMessage>& a, const std::unique_ptr<PlayerMessage>& b) {
                     return a->m_SentTime > b->m_SentTime;
                   });
  OnReceiveResult(code, transfer, REQUEST_GET_MESSAGES);
}

void SocialServer::OnMessagesReceived(int32_t) {}

void SocialServer::OnGetPublicRequestsResult(int32_t code, PendingRequest* transfer) {
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
  } else {
    // A usable reply replaces the whole set; a failed one leaves the old requests in place.
    m_PublicRequests.clear();
    transfer->m_Result->ForEachChild([&](const SocialJSON& element) {
      auto request = std::make_unique<PlayerRequest>();
      request->m_RequestId = element.GetInt("RequestID", 0);
      request->m_InfoId = element.GetString("InfoID", "");
      request->m_SenderId = element.GetInt("FromID", 0);
      request->m_RecipientId = element.GetInt("ToID", 0);
      request->m_Text = element.GetString("Text", "");
      request->m_Payload = element.GetString("Payload", "");
      request->m_CreationTime = element.GetInt("CreateTime", 0);
      request->m_RepliesNeeded = element.GetInt("RepliesNeed", 0);
      request->m_RepliesCount = element.GetInt("RepliesCount", 0);
      request->m_Status = element.GetString("Status", "");
      const std::string key = request->m_InfoId;
      // Keyed by InfoID, not RequestID: of two entries with the same InfoID the later one stays.
      m_PublicRequests[key] = std::move(request);
    });
  }
  OnReceiveResult(code, transfer, REQUEST_LIST_PUBLIC_REQUESTS);
}

}  // namespace web
