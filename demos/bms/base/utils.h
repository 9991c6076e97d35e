#pragma once
// The free functions through which game code reaches the application's
// services and asks about the player's progress: unlock tests, where a level
// lies on the map, which store offer grants a reward, which spells a level
// offers, unlocking a level, reloading the data sets and the profile's
// language. Only the unlock-all flag is state of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Achievements;
class KL3Ads;
class KL3App;
class KL3DataConflictUI;
class KL3DownloadManager;
class KL3DownloadManagerUI;
class FriendData;
class KL3FacebookLoginUI;
class KL3EventTracker;
class KL3GameConstants;
class KL3GameConstant;
class KL3HowToPlayUI;
class KL3Iap;
class KL3Map;
class KL3NotificationManager;
class KL3Server;
class KL3StoreUI;
class KL3UIManager;
class KL3Well;
class KL3WellUIFX;
namespace num {
class ProbSet;
}
namespace gameflow {
class GameState;
class UIPopup;
}  // namespace gameflow
namespace ui {
class UIWidget;
}
class KL3Block;
class KL3Tile;
class WindowHandler;
namespace math {
struct Vec2;
}
namespace wx {
class WXBlock;
class WXVisBase;
}  // namespace wx
struct KL3GateInfo;
struct KL3IapInfo;
struct KL3LevelInfo;
struct KL3MapRegionInfo;
struct KL3SpellInfo;

// What the utilities ask of the game's application. The application installs
// itself; tests install a host of their own. Without a host the utilities
// answer as the game does before its application exists.
class KL3UtilsHost {
 public:
  virtual ~KL3UtilsHost() = default;
  virtual KL3GameConstants* GetGameConstants() { return nullptr; }
  // The language name the operating system reports.
  virtual std::string GetSystemLanguage() { return {}; }
  // Seconds since 1970-01-01 UTC.
  virtual int64_t GetTime();
  // The game's server object; the application never makes one.
  virtual KL3Server* GetServer() { return nullptr; }
  // The queue notifications go to while there is no application.
  virtual KL3NotificationManager* GetNotificationManager() { return nullptr; }
  // The purchase manager while there is no application.
  virtual KL3Iap* GetStandInIap() { return nullptr; }
  // The game counters while there is no application.
  virtual Achievements* GetStandInAchievements() { return nullptr; }
  // The download manager and the download screen while there is no application.
  virtual KL3DownloadManager* GetStandInDownloadManager() { return nullptr; }
  virtual KL3DownloadManagerUI* GetStandInDownloadScreen() { return nullptr; }
  // The player's own friend code once logged in to the server; 0 before.
  virtual int64_t GetMyFriendCode() { return 0; }
  // The window handler links open through while there is no application.
  virtual WindowHandler* GetStandInWindowHandler() { return nullptr; }
  // Whether the game has a connection; the game itself never has one.
  virtual bool IsOnline() { return false; }
};

namespace KL3Utils {

// The host is not owned; null removes it.
void SetHost(KL3UtilsHost* host);
KL3UtilsHost* GetHost();

// ---- application access and constants ----
// The game's application; null before it exists.
KL3App* GetApp();
// The application's, else the host's stand-in; null without either.
KL3Iap* GetIap();
KL3EventTracker* GetEventTracker();
KL3Ads* GetAds();
KL3UIManager* GetUIManager();
KL3NotificationManager* GetNotificationManager();
// Queues a notification with its header and body keys; nothing without a manager.
void QueueNotification(int32_t kind, const char* header, const char* body);
KL3DataConflictUI* GetDataConflictUI();
Achievements* GetAchievements();
// The game creates neither a server object nor, outside developer builds and
// tests, a download manager, nor does an outside game-services object exist.
KL3Server* GetServer();
// The application's, else the host's stand-in; null without either.
KL3DownloadManager* GetDownloadManager();
KL3DownloadManagerUI* GetDownloadScreen();
void* GetRemoteServices();
// False: the window's controls (full-screen settings, the exit button) show.
bool HideWindowControls();
KL3GameConstants* GetGameConstants();
// A constant's value; before the constants are registered, its declared default.
float GetConstant(KL3GameConstant KL3GameConstants::*constant);
int32_t GetConstantInt(KL3GameConstant KL3GameConstants::*constant);

int64_t GetSecondsPerMinute();
int64_t GetSecondsPerHour();
int64_t GetSecondsPerDay();
int64_t GetTime();
int32_t GetIntMax();

bool IsUnlockAll();
void SetUnlockAll(bool on);

const std::string& GetEmptyString();
// Fails when the target exists.
bool CopyFile(const std::string& source, const std::string& target);

// ---- registered states ----
gameflow::GameState* GetGameState();
// The game state's board, else the newest board; null while there is none.
KL3Well* GetWell();
// The board's in-level display; null without a board.
KL3WellUIFX* GetWellUIFX();
// Turns the board's level has used; 0 without a board.
int32_t GetTurnsUsed();
// The level record of the board's level; null without a board or record.
KL3LevelInfo* GetCurrentLevelInfo();
gameflow::GameState* GetMapState();
// The store of the current state's side menu: the in-level display's in
// "game", the map's in "map"; null in any other state.
KL3StoreUI* GetStoreUI();
gameflow::GameState* GetMainMenuState();
// The how-to-play screen of the main menu's settings; null before the menu has made them.
KL3HowToPlayUI* GetHowToPlayUI();
// The map state's world map; null without the state or its map.
KL3Map* GetMap();
// Starts the level in the game state: at once without a board, else on the
// state's next tick, switching to "game" behind a fade from any other
// screen; nothing without the state.
void StartLevel(int32_t levelID);
// The map state takes the newly chosen profile; nothing without the state.
void OnMapProfileChanged();
// The main menu state shows the edition's logo and title again; nothing
// without the state.
void RefreshMenuBranding();
// The level the main menu state goes back to on its next entry (a negative
// one reopens the expert levels); kept without the state too.
void SetMenuReturnLevel(int32_t levelID);

// ---- the edition's branding ----
// Whether the edition links to the web (the settings' About button).
bool AreLinksEnabled();
// The language screen's popup; empty for the game's own.
const std::string& GetLanguageScreen();

// ---- board ----
// The weights new blocks draw their colours from: 1 for each colour the
// current board's level enables (each of the board's colours without a
// level record, logged), 0 for the excluded ones. Nothing without a board.
void GenColorProbs(num::ProbSet& set, const int32_t* excluded, int32_t count);

// Chebyshev nearness: both coordinate differences at most n.
bool IsWithinRange(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n);
// False when either is null.
bool AreCellsWithinRange(const KL3Tile* a, const KL3Tile* b, int32_t n);
bool IsBlockNearBottleneck(const wx::WXBlock* bottleneck, const wx::WXBlock* block, int32_t n);

// An ordering by distance from a point, for stable sorts: nearest or
// farthest first. Equal distances compare false both ways, so ties keep
// their order.
struct DistanceOrder {
  float m_X = 0.0f;
  float m_Y = 0.0f;
  bool m_NearestFirst = true;
};
DistanceOrder MakeDistanceOrder(const math::Vec2& origin, bool nearestFirst);
bool CompareDistance(const DistanceOrder& order, const math::Vec2& a, const math::Vec2& b);
// Blocks by their positions, board objects by where they stand.
bool CompareVisByDistance(const DistanceOrder& order, const wx::WXBlock* a, const wx::WXBlock* b);
bool CompareVisByDistance(const DistanceOrder& order, const wx::WXVisBase* a, const wx::WXVisBase* b);
// Cells by their centres on the current board; without a board, in place.
bool CompareCellsByDistance(const DistanceOrder& order, int32_t ax, int32_t ay, int32_t bx, int32_t by);
// Records whose first member is the cell, as a priority list of cells holds them.
template <typename Record>
bool CompareCellRecordsByDistance(const DistanceOrder& order, const Record& a, const Record& b) {
  return CompareCellsByDistance(order, a.first->m_X, a.first->m_Y, b.first->m_X, b.first->m_Y);
}
// Empties out, then appends every block of the list with that key id;
// answers whether any was found.
bool CollectBlocksWithKeyId(const std::vector<KL3Block*>& blocks, int32_t keyID, std::vector<KL3Block*>& out);

// ---- critter and boss goals ----
// By the walker kind's exact name; null (index 36) for a name not in the table.
const char* GetCritterGoalIcon(const std::string& kind);
const char* GetDefeatNoteBody(const std::string& kind);
int32_t GetCritterGoalIconIndex(const std::string& kind);
// The boss header for any name containing "boss", the critter header otherwise.
const char* GetDefeatNoteHeader(const std::string& kind);

// ---- web links ----
// Opens the localised text of the key in the browser. Only an http or https
// address is opened, and never through a shell: a language archive cannot
// make the game open a file or start a program. A text that is no web
// address, or none, is logged and opens nothing.
void OpenLocalizedLink(const std::string& key);
void OpenTermsLink();
void OpenVendrelPcLink();
void OpenPrivacyLink();
void OpenVideoLink();
// Two lower-case hex digits a byte, no separators.
std::string ToHex(const uint8_t* bytes, size_t length);

// ---- popups and widgets ----
// Hides a popup the popup manager holds, by its root's name, and then, while
// the UI still holds the root, drops the handlers of the root and all its
// children and stops its movers. Nothing for another popup or null.
void ClosePopup(gameflow::UIPopup* popup);
// Settled: shown and no mover of the root runs (not sliding in or out).
bool IsPopupShown(gameflow::UIPopup* popup, bool settled);
// Busy: a mover of the root runs or the show or hide transition does; a busy
// popup ignores its close buttons and presses outside it.
bool IsPopupBusy(const gameflow::UIPopup* popup);
// White at alpha 0.3 when faded, opaque white otherwise, on the widget and
// its text, and with children on each descendant once.
void SetWidgetFaded(ui::UIWidget* widget, bool faded, bool withChildren);
// Shows or hides the widget through its Show and Hide; nothing for null.
void ShowWidget(ui::UIWidget* widget, bool on);
// Sets the widget's visible flag only; nothing for null.
void SetShown(ui::UIWidget* widget, bool on);
// The panel's child of that name when it is a video widget.
ui::UIWidget* FindVideoWidget(ui::UIWidget* panel, const std::string& name);
void SetAllStateImages(ui::UIWidget* widget, const std::string& image);
bool IsAnyMouseButtonDown();

// ---- progress and unlock tests ----
int32_t GetProgressLevel();
bool IsTurnsBundleUnlocked();
bool IsSetPathUnlocked();
bool IsWildTokenUnlocked();
bool IsBombTokenUnlocked();
bool IsSlashTokenUnlocked();
bool IsSpellChargeUnlocked();
bool IsCameraScrollUnlocked();

// ---- map regions and gates ----
KL3MapRegionInfo* FindMapRegionInfo(const std::string& name);
KL3MapRegionInfo* FindMapRegionByContentPak(const std::string& pack);
// The containing region; past every region the one reaching furthest.
KL3MapRegionInfo* FindMapRegionForLevel(int32_t levelID);
KL3MapRegionInfo* FindNextMapRegion();
int32_t GetMaxOfferedRegionId();
// A level of a region that needs a content pack, while its board is not in
// the content: the map leaves it out.
bool IsLevelAwaitingContent(int32_t levelID);
KL3GateInfo* FindGateInfoByQuestLevel(int32_t levelID);
// Makes sure the profile has a record of the gate, whatever the answer.
bool IsGateReached(const KL3GateInfo* gate);

// ---- store offers ----
KL3IapInfo* FindRewardIap(int32_t logic);
KL3IapInfo* FindDailyGameRewardIap(int32_t logic);
KL3IapInfo* FindFriendInviteRewardIap(int32_t logic);
KL3IapInfo* FindChallengeRewardIap(int32_t logic);
KL3IapInfo* FindSinglePurchaseIap(int32_t logic);
KL3IapInfo* FindRewardIapByLogicName(const std::string& logicName);
KL3IapInfo* FindIapByProductId(const std::string& productID);
bool IsBundleLogic(int32_t logic);

// ---- spells ----
// The five spell colours in display order.
const int32_t* GetSpellColors(int32_t& count);
// A board colour name's code, ignoring case; a name that is no colour gives red (2).
int32_t BlockColorFromName(const std::string& name);
bool HasSpellVariantsOfColor(int32_t level, int32_t color);
bool HasSpellChoiceAtLevel(int32_t level);
// Appends, in display order, the profile's spell of each colour usable at the level.
void CollectActiveSpells(std::vector<KL3SpellInfo*>& out, int32_t level);

// ---- levels, data and language ----
bool UnlockLevel(int32_t levelID);
void ReloadAllData();
// The eighteen languages the game offers.
const std::vector<std::string>& GetOfferedLanguages();
bool IsOfferedLanguage(const std::string& name);
std::string GetLanguage();
// Hands GetLanguage to the script layer's language set-up.
void ApplyLanguage();

// ---- friends, challenges and the level ranking (social/utils_social.cpp) ----
// The social screens' view of the current profile's friends; none keeps state.
int32_t CountAppUserFriends();
bool CanSendLives();
bool CanRequestLives();
bool IsOnline();
bool HasLivesToClaim();
// The player's friend code; 0 unless a logged-in session, the social flag and
// the player's own record all exist.
int64_t GetMyFriendCode();
const std::string& GetMyServiceUserId();
// "userimg_female" or "userimg_male" by the profile's gender.
const std::string& GetPlayerAvatarKey();
// The main menu's social login screen; null before the menu exists.
KL3FacebookLoginUI* GetFacebookLoginUI();
// Whether the record stands for a known user: the player's own, or a friend with a game user id.
bool HasUserRecord(const FriendData* person);
// Whether a picture name a server supplied may be used: a plain relative
// image name, at most inside the image folder ("images/").
bool IsPlainImageName(const std::string& name);
// The person's own picture when it is a plain image name, else "userimg".
const std::string& GetFriendPicture(const FriendData* person);
// The store-offer Logic of an invite reward id; 0 for an unknown id.
int32_t GetInviteRewardLogic(int32_t rewardId);
}  // namespace KL3Utils

// One friend challenge: kind 1 won, 2 lost.
struct KL3ChallengeRecord {
  int32_t m_Kind = 0;
  int64_t m_Invoker = 0;
  int32_t m_LevelID = 0;
  int32_t m_ScoreToBeat = 0;
  int32_t m_OpponentScore = 0;
  int32_t m_Reward = 0;
};

// One level's ranking of the player and the friends, best score first; the
// friend records are borrowed from the profile.
struct KL3LevelLeaderboard {
  int32_t m_MyIndex = -1;
  int32_t m_LevelID = 0;
  std::vector<std::pair<FriendData*, int32_t>> m_Entries;
};

namespace KL3Utils {
int32_t FindFriendIndex(const KL3LevelLeaderboard& board, int64_t userId);
bool CompareScoreDescending(const std::pair<FriendData*, int32_t>& a, const std::pair<FriendData*, int32_t>& b);
// Empty (-1, level id, no entries) unless a logged-in server, friends and a
// passed record of the player's exist.
KL3LevelLeaderboard GetLevelLeaderboard(int32_t levelID);
// RowTokens or BombTokens with equal chance.
int32_t RollChallengeReward();
std::string FormatChallengePayload(const KL3ChallengeRecord& record, const char* messageType);
// Each appends a message to the profile; nothing without a server or the player's own user.
void AddChallengeSentMessage(int32_t levelID, const FriendData* challenged, int32_t scoreToBeat);
void AddChallengeWonMessage(const KL3ChallengeRecord& record);
void AddChallengeLostMessage(const KL3ChallengeRecord& record);
}  // namespace KL3Utils
