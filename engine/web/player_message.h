#pragma once
// The entries of the social mailbox. Each class decides what its message
// says, how its buttons look and what accepting, declining or reading it
// does; a registry maps the mailbox entry's type name to the class, with the
// plain message for a name it does not know. Texts from other players are
// only ever shown as text: they fill parameters, never formats.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/social_listener.h"
#include "engine/web/social_server.h"

namespace web {

class PlayerMessage {
 public:
  // Told how an answer went; the message is the one answered.
  using ResultCallback = void (*)(int32_t user, PlayerMessage* message, bool success);
  using Creator = std::unique_ptr<PlayerMessage> (*)();
  using Registry = std::map<std::string, Creator>;

  static constexpr const char* kDefaultType = "_DEFAULT_";

  PlayerMessage() = default;
  virtual ~PlayerMessage() = default;
  PlayerMessage(const PlayerMessage&) = delete;
  PlayerMessage& operator=(const PlayerMessage&) = delete;

  // Type names are compared exactly, letter case included.
  static Registry& GetRegistry();
  static void Register(const std::string& type, Creator creator);
  static bool IsRegisteredType(const std::string& type);
  // An unknown name makes the "_DEFAULT_" kind, or a plain message without one.
  static std::unique_ptr<PlayerMessage> CreateByType(const std::string& type);
  static std::unique_ptr<PlayerMessage> Create();

  // The plain message opens the send-message screen on its sender.
  virtual void Accept(ResultCallback callback, int32_t user);
  virtual void Decline(ResultCallback callback, int32_t user);
  virtual void MarkRead();
  virtual bool IsRequest() const { return false; }
  virtual bool IsFriendshipRequest() const { return false; }
  virtual std::string GetTitleKey() const { return "Message"; }
  // UTF-8.
  virtual std::string GetBody();
  virtual std::string GetAcceptLabelKey() const { return "reply_txt"; }
  virtual std::string GetDeclineLabelKey() const { return "decline_txt"; }
  virtual std::string GetAcceptButtonImage() const { return "btn_social_accept"; }
  virtual std::string GetDeclineButtonImage() const { return "btn_social_cancel"; }
  virtual std::string GetIconName() const { return "icon_troop"; }
  virtual std::string GetGroupName() const { return "guild_message"; }
  virtual bool HasAcceptButton() const { return true; }
  virtual bool HasDeclineButton() const { return false; }
  virtual bool CanArchive() const { return true; }
  virtual int32_t GetCategory() const { return 1; }
  virtual void OnOpen() {}
  virtual bool IsImportant() const { return false; }
  virtual void OnRead() {}

  bool IsWaitingFor(int32_t kind) const { return m_Listener.IsListening(kind); }

  uint64_t m_MessageId = 0;
  uint64_t m_SenderId = 0;
  std::string m_SenderName;
  int32_t m_SentTime = 0;
  std::string m_Text;  // the type name, decoded
  std::string m_Payload;  // parameters separated by "/"
  bool m_Read = false;
  ResultCallback m_AcceptResult = nullptr;
  ResultCallback m_DeclineResult = nullptr;
  int32_t m_AcceptUser = 0;
  int32_t m_DeclineUser = 0;

 protected:
  // An answer that goes through the server and comes back on one notify
  // event. Without a session the player is told at once and the callback
  // hears failure.
  void AnswerThroughServer(int32_t kind);
  // Sends the answer's request; the session is there.
  virtual void SendAnswer(int32_t kind, SocialServer& server);
  // The payload's parts; fewer than `needed` gives false.
  bool SplitPayload(size_t needed, std::vector<std::string>& parts) const;
  // Text of the key with its parameters filled, as UTF-8.
  static std::string Fill(const std::string& key, const std::vector<std::string>& values);
  // The localised name of an item, "unknown item" for one without a text.
  static std::string ItemText(const std::string& itemName);

 private:
  template <int32_t Kind>
  static void OnAnswerResult(SocialServer::ServerNotification* note, int32_t id, void* self);
  void FinishAnswer(int32_t kind, const SocialServer::ServerNotification& note);
  // Calls the callback kept for the kind's answer.
  void ReportAnswer(int32_t kind, bool success);

  // Removes itself from the notify events when the message goes, so a late
  // result never reaches a freed message.
  SocialListener m_Listener;
};

class FriendRequestMessage : public PlayerMessage {
 public:
  void Accept(ResultCallback callback, int32_t user) override;
  void Decline(ResultCallback callback, int32_t user) override;
  bool IsRequest() const override { return true; }
  bool IsFriendshipRequest() const override { return true; }
  std::string GetTitleKey() const override { return "friendship_request_txt"; }
  std::string GetBody() override;
  std::string GetAcceptLabelKey() const override { return "accept_txt"; }
  std::string GetAcceptButtonImage() const override { return "message_accept"; }
  std::string GetDeclineButtonImage() const override { return "message_decline"; }
  std::string GetIconName() const override { return "message_friend_invite"; }
  bool HasDeclineButton() const override { return true; }
  bool CanArchive() const override { return false; }
  int32_t GetCategory() const override { return 2; }

 protected:
  void SendAnswer(int32_t kind, SocialServer& server) override;
};

class FriendshipAcceptedMessage : public PlayerMessage {
 public:
  std::string GetTitleKey() const override { return "friendship_accepted_title_txt"; }
  std::string GetBody() override;
  std::string GetIconName() const override { return "message_friend_invite"; }
  bool HasAcceptButton() const override { return false; }
  int32_t GetCategory() const override { return 2; }
};

class FriendshipRejectedMessage : public PlayerMessage {
 public:
  std::string GetTitleKey() const override { return "friendship_rejected_title_txt"; }
  std::string GetBody() override;
  std::string GetIconName() const override { return "message_friend_invite"; }
  bool HasAcceptButton() const override { return false; }
  int32_t GetCategory() const override { return 2; }
};

// The auction notices: reading one asks for the player's currency, which the
// auction has changed.
class AuctionBuyoutMessage : public PlayerMessage {
 public:
  std::string GetTitleKey() const override { return "auction_buyout_title_txt"; }
  std::string GetBody() override;
  bool HasAcceptButton() const override { return false; }
  int32_t GetCategory() const override { return 3; }
  void OnRead() override;
};

class AuctionClosedMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "auction_closed_title_txt"; }
  std::string GetBody() override;
};

class AuctionClosedSoldSellerMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "auction_closed_seller_title_txt"; }
  std::string GetBody() override;
};

class AuctionClosedSoldBuyerMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "auction_closed_buyer_title_txt"; }
  std::string GetBody() override;
};

class AuctionClosedUserResetMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "auction_closed_user_reset_title_txt"; }
  std::string GetBody() override;
};

class WishlistItemAuctionedMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "wishlist_item_auctioned_title_txt"; }
  std::string GetBody() override;
  int32_t GetCategory() const override { return 4; }
};

class AuctionOutbidMessage : public AuctionBuyoutMessage {
 public:
  std::string GetTitleKey() const override { return "auction_outbid_title_txt"; }
  std::string GetBody() override;
};

// Another player asks for help; the payload is the request's text, "/" and
// its id, both taken when the body is asked for.
class PlayerRequestMessage : public PlayerMessage {
 public:
  void Accept(ResultCallback callback, int32_t user) override;
  bool IsRequest() const override { return true; }
  std::string GetTitleKey() const override { return "player_request_title_txt"; }
  std::string GetBody() override;
  std::string GetAcceptLabelKey() const override { return "give_help_txt"; }

  int32_t m_RequestId = 0;
  std::string m_RequestText;

 protected:
  void SendAnswer(int32_t kind, SocialServer& server) override;
};

class PlayerAcceptHelpMessage : public PlayerMessage {
 public:
  std::string GetTitleKey() const override { return "player_request_title_txt"; }
  std::string GetBody() override { return "PLAYER_REQUEST_REPLIED_MESSAGE_BODY"; }
  bool HasAcceptButton() const override { return false; }

  int32_t m_RequestId = 0;
  std::string m_RequestText;
};

class InviteErrorMessage : public PlayerMessage {
 public:
  std::string GetTitleKey() const override { return "invite_error_title_txt"; }
  std::string GetBody() override;
  bool HasAcceptButton() const override { return false; }
};

}  // namespace web
