
/*
 * Answers the game's shared questions by forwarding them to the installed host, the game flow,
 * popup and UI managers or the string table, with fallbacks for when no host is set. The host
 * pointer and the unlock flag are the state shared between calls. Constants go from the host's
 * registered values to their declared defaults, and links go from a text key to a window handler.
 */
#include <algorithm>
#include <ctime>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "engine/app/game_app.h"
#include "engine/app/window_handler.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/saturate.h"
#include "engine/util/utf8.h"

int64_t KL3UtilsHost::GetTime() { return static_cast<int64_t>(std::time(nullptr)); }

namespace {

KL3UtilsHost* g_Host = nullptr;
bool g_UnlockAll = false;

WindowHandler* LinkWindowHandler() {
  if (GameApp* app = GameApp::Instance()) return app->GetWindowHandler();
  KL3UtilsHost* host = KL3Utils::GetHost();
  return host != nullptr ? host->GetStandInWindowHandler() : nullptr;
}

}  // namespace

namespace KL3Utils {

// Only the pointer is kept, so the host must outlive its installation or be removed with null
// first.
void SetHost(KL3UtilsHost* host) { g_Host = host; }

KL3UtilsHost* GetHost() { return g_Host; }

KL3GameConstants* GetGameConstants() { return g_Host ? g_Host->GetGameConstants() : nullptr; }

KL3Server* GetServer() { return g_Host ? g_Host->GetServer() : nullptr; }

void* GetRemoteServices() { return nullptr; }

bool HideWindowControls() { return false; }

// The string lives until the program ends, so callers may keep the reference.
const std::string& GetEmptyString() {
  static const std::string s_Empty;
  return s_Empty;
}

bool CopyFile(const std::string& source, const std::string& target) { return util::CopyFile(source, target); }

gameflow::GameState* GetGameState() { return gameflow::GameFlowManager::Instance().FindState("game"); }

gameflow::GameState* GetMapState() { return gameflow::GameFlowManager::Instance().FindState("map"); }

gameflow::GameState* GetMainMenuState() { return gameflow::GameFlowManager::Instance().FindState("menu"); }

void ClosePopup(gameflow::UIPopup* popup) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The popup is dereferenced only once the manager confirms it holds it, so a pointer to a popup
  // already gone is not read here.
  if (!popup || !popups.Contains(popup)) return;
  ui::UIWidget* root = popup->m_Root;
  if (!root) return;
  popups.HidePopup(root->GetName(), 0, 0, false);
  // The root is used again after hiding only if the UI manager is alive and still knows it as a
  // panel.
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(root)) {
    root->ClearEventHandlers(true);
    root->StopMovers();
  }
}

bool IsPopupShown(gameflow::UIPopup* popup, bool settled) {
  if (!popup || !gameflow::UIPopupManager::Instance().Contains(popup) || !popup->m_Root) return false;
  const ui::UIWidget* root = popup->m_Root;
  if (!settled) return root->IsVisible();
  return root->IsVisible() && !root->HasActiveMover();
}

// Unlike IsPopupShown, this reads the popup without asking the manager, so the caller must pass
// null or a popup that still exists.
bool IsPopupBusy(const gameflow::UIPopup* popup) {
  if (!popup) return false;
  return popup->m_Animator != nullptr || (popup->m_Root && popup->m_Root->HasActiveMover());
}

// The argument is a pointer to member, so one handle selects both the live constant and its
// descriptor. With no host, no constants object or an unregistered handle, the descriptors are
// searched for the same member; a handle found nowhere gives 0.
float GetConstant(KL3GameConstant KL3GameConstants::*constant) {
  const KL3GameConstants* constants = GetGameConstants();
  // A registered handle always has a text half, if only an empty one.
  if (constants && (constants->*constant).GetString()) return (constants->*constant).GetFloat();
  for (const KL3GameConstants::Descriptor& d : KL3GameConstants::Descriptors()) {
    if (d.m_Handle == constant) return d.m_Default;
  }
  return 0.0f;
}

int32_t GetConstantInt(KL3GameConstant KL3GameConstants::*constant) {
  return util::SaturateToInt(GetConstant(constant));
}

int64_t GetSecondsPerMinute() { return 60; }

int64_t GetSecondsPerHour() { return 3600; }

int64_t GetSecondsPerDay() { return 86400; }

// Without a host the system clock answers directly; an installed host may override the time.
int64_t GetTime() { return g_Host ? g_Host->GetTime() : static_cast<int64_t>(std::time(nullptr)); }

int32_t GetIntMax() { return 2147483647; }

bool IsUnlockAll() { return g_UnlockAll; }

void SetUnlockAll(bool on) { g_UnlockAll = on; }

const std::vector<std::string>& GetOfferedLanguages() {
  static const std::vector<std::string> languages = {
      "portuguese", "dutch",   "english",    "french",     "german",
      "italian",    "spanish", "brazilian_portuguese", "tagalog", "bisaya",
      "thai",       "indonesian", "malay",   "vietnamese", "chinese_simplified",
      "chinese_traditional", "japanese", "korean"};
  return languages;
}

bool IsOfferedLanguage(const std::string& name) {
  const auto& offered = GetOfferedLanguages();
  return std::find(offered.begin(), offered.end(), name) != offered.end();
}

void OpenLocalizedLink(const std::string& key) {
  WindowHandler* handler = LinkWindowHandler();
  if (handler == nullptr) return;
  // The empty fallback makes a key with no text come back empty, which the check below turns into
  // a warning.
  const std::u16string text = lang::StrMan::Instance().GetEither(key, "");
  if (text.empty()) {
    KL3_LOG(MSG_WARNING, "The link ", key, " has no address");
    return;
  }
  // The handler opens web addresses alone and refuses (and logs) the rest.
  handler->OpenLink(util::WideToUtf8(text));
}

void OpenTermsLink() { OpenLocalizedLink("TERMS_LINK"); }

void OpenVendrelPcLink() { OpenLocalizedLink("VENDREL_PC_LINK"); }

void OpenPrivacyLink() { OpenLocalizedLink("PRIVACY_LINK"); }

void OpenVideoLink() { OpenLocalizedLink("VIDEO_LINK"); }

// The high four bits come first, so the byte 0xA7 gives index 10 and then 7, written "a7". Null
// bytes give an empty string whatever the length.
std::string ToHex(const uint8_t* bytes, size_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  if (bytes == nullptr) return out;
  out.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace KL3Utils
