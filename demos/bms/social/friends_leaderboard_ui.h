#pragma once
// The friends' ranking panel that the level start popup and the result screen
// attach to their popups: one row per friend who played the level (and the
// player), best score first, buttons that scroll to the top and to the
// player, and a connect prompt while the social network is not allowed.

#include <cstdint>

#include "demos/bms/base/delegate_list.h"
#include "demos/bms/social/server.h"

class FriendData;
namespace ui {
class UIScrollList;
class UIWidget;
}  // namespace ui

class KL3FriendsLeaderboardUI {
 public:
  KL3FriendsLeaderboardUI() = default;
  KL3FriendsLeaderboardUI(const KL3FriendsLeaderboardUI&) = delete;
  KL3FriendsLeaderboardUI& operator=(const KL3FriendsLeaderboardUI&) = delete;

  // With a null widget only the level id and the list are forgotten.
  void Attach(ui::UIWidget* root, int32_t levelID);
  void Detach() { m_List = nullptr; }
  void UpdateVisibility(float dt = 0.0f);
  // Rebuilds the rows from the profile; the flag is each friend's auto-fetch while read.
  void Fill(bool autoFetch);

  void OnFriendUpdated(bool ok, FriendData* person, KL3FriendUpdate kind);
  void OnFriendsReceived(bool ok, int32_t count);
  void OnFriendsCleared();
  void OnTopScorer(int32_t event, ui::UIWidget* sender);
  void OnMyScore(int32_t event, ui::UIWidget* sender);
  void OnConnect(int32_t event, ui::UIWidget* sender);

  ui::UIScrollList* GetList() const { return m_List; }
  int32_t GetLevelID() const { return m_LevelID; }

 private:
  void AddPerson(FriendData* person);
  void OnMessageButton(int32_t /*event*/, ui::UIWidget* /*sender*/) {}
  static void BindRow(ui::UIScrollList* list, ui::UIWidget* item, void* data, void* self);
  static bool CompareScores(void* a, void* b, void* self);

  ui::UIScrollList* m_List = nullptr;
  ui::UIWidget* m_ConnectText = nullptr;
  ui::UIWidget* m_ConnectButton = nullptr;
  ui::UIWidget* m_TopScorer = nullptr;
  ui::UIWidget* m_MyScore = nullptr;
  int32_t m_LevelID = 0;
  util::RefPtr<KL3DelegateConnection> m_FriendUpdated;
  util::RefPtr<KL3DelegateConnection> m_FriendsCleared;
  util::RefPtr<KL3DelegateConnection> m_FriendsReceived;
};
