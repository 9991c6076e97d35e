// The send-message screen and the mailbox texts as the packed content has
// them: the layout names every widget the screen binds, and English has a
// text for every key the mailbox and the screen show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/lang/lang_manager.h"
#include "engine/lang/lang_script.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_manager.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

using SendMessageContent = gametest::ContentSceneTest;

// Only the layout file is exercised here: the panel is loaded straight through the UI manager and
// its widgets are looked up by name, so a widget renamed in the layout fails here without the
// screen being opened.
TEST_F(SendMessageContent, TheLayoutNamesEveryWidgetTheScreenBinds) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // The manager is a singleton that outlives a single test, so panels left by an earlier one are
  // dropped before this one is added.
  ui.RemoveAllPanels();
  ui::UIWidget* root = ui.AddPanel("ui/send_message.ui");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "send_message");  // the popup is found by the screen's name
  for (const char* name : {"close_btn", "email", "connection_status", "bg_connection_status", "message_body",
                           "message_subject", "send_txt"}) {
    // A missing name is recorded without ending the loop, so one run lists all the absent widgets;
    // root and receiver are asserted instead because the lines after them dereference them.
    EXPECT_NE(root->FindChild(name), nullptr) << name;
  }
  ui::UIWidget* receiver = root->FindChild("message_receiver");
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->GetType(), ui::eWidgetKind::DropDown);
  EXPECT_TRUE(receiver->HasImage(ui::UIDropDown::kButtonSlot));
  EXPECT_TRUE(root->FindChild("message_body")->m_Text.IsEditable());
  // Nothing has been shown, hidden or ticked since the load, so this is the state the layout
  // itself gives the widget.
  EXPECT_FALSE(root->FindChild("bg_connection_status")->IsVisible());
  // The log is read after the removal, so a complaint made while the panels go counts as well;
  // root and receiver are not used past this point.
  ui.RemoveAllPanels();
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
}

TEST_F(SendMessageContent, EnglishHasEveryTextTheMailboxShows) {
  testutil::TempDir dir;
  const std::filesystem::path previous = std::filesystem::current_path();
  // Relative paths resolve against the temporary folder while the strings load.
  std::filesystem::current_path(dir.Path());
  const lang::LangManager langs;
  lang::StrMan english;
  // The name returned is compared, so ending up with any language other than the one asked for
  // fails before a key is looked up.
  ASSERT_EQ(lang::LoadLanguageStrings("english", langs, english), "english");
  // The working directory belongs to the whole process, so it is put back before dir goes out of
  // scope and later tests resolve their own paths.
  std::filesystem::current_path(previous);
  for (const char* key :
       {"Message", "reply_txt", "decline_txt", "accept_txt", "give_help_txt", "friendship_request_txt",
        "friendship_accepted_title_txt", "friendship_rejected_title_txt", "auction_buyout_title_txt",
        "auction_closed_title_txt", "auction_closed_seller_title_txt", "auction_closed_buyer_title_txt",
        "auction_closed_user_reset_title_txt", "wishlist_item_auctioned_title_txt", "auction_outbid_title_txt",
        "player_request_title_txt", "invite_error_title_txt", "FRIEND_REQUEST_MESSAGE_BODY",
        "FRIENDSHIP_ACCEPTED_MESSAGE_BODY", "FRIENDSHIP_REJECTED_MESSAGE_BODY", "BUYOUT_MESSAGE_BODY",
        "AUCTION_CLOSED_MESSAGE_BODY", "AUCTION_CLOSED_SELLER_MESSAGE_BODY", "AUCTION_CLOSED_BUYER_MESSAGE_BODY",
        "AUCTION_CLOSED_USER_RESET_MESSAGE_BODY", "WISHLIST_AUCTION_NOTIFY_MESSAGE_BODY",
        "AUCTION_OUTBID_NOTIFY_MESSAGE_BODY", "PLAYER_REQUEST_REPLIED_MESSAGE_BODY", "OK_TXT", "not_connected_txt",
        "feature_needs_internet_txt", "accept_success_txt", "accept_error_txt", "decline_success_txt",
        "decline_error_txt", "request_reply_success_txt", "request_reply_error_txt", "downloading_friends_txt",
        "error_downloading_friends_txt", "please_enter_message_txt", "please_select_friend_txt",
        "sending_message_txt", "send_message_internet_needed_txt", "message_send_success_txt",
        "message_send_error_txt"}) {
    // This proves the key is present, not that its text reads well.
    EXPECT_NE(english.Find(key), nullptr) << key;
  }
  // The parameters fill the text by position, "Di" as the buyer and "Gold coin" as the item;
  // swapped, it would read "Gold coin bought your Di outright."
  EXPECT_EQ(english.FormatParams("BUYOUT_MESSAGE_BODY", {"Di", "Gold coin"}), u"Di bought your Gold coin outright.");
}

}  // namespace
