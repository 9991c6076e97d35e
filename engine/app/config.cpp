// The configuration step of the application object: "config.ini", the save
// store, the archives, the language and its string table, and the version tags.
#include "engine/app/config.h"

#include "engine/app/achievements.h"
#include "engine/app/game_app.h"
#include "engine/app/ports/text_port.h"
#include "engine/app/ports/ui_port.h"
#include "engine/app/window_handler.h"
#include "engine/script/checked_fields.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace app {

std::vector<std::string> SplitVersionTags(const std::string& text) {
  std::vector<std::string> tags;
  util::Tokenize(tags, text, ",;|+", true, "");
  return tags;
}

}  // namespace app

std::string GameApp::GetConfigString(const std::string& key, const std::string& defaultValue) {
  // Without a state the holder would warn on every read; the failed load has
  // already said why there is none.
  if (m_Config.GetState() == nullptr) return defaultValue;
  return m_Config.GetString(app::kConfigTable, key, defaultValue);
}

int32_t GameApp::GetConfigInt(const std::string& key, int32_t defaultValue) {
  if (m_Config.GetState() == nullptr) return defaultValue;
  return m_Config.GetInt(app::kConfigTable, key, defaultValue);
}

int32_t GameApp::GetConfigIntInRange(const std::string& key, int32_t defaultValue, int32_t low, int32_t high) {
  const int32_t value = GetConfigInt(key, defaultValue);
  if (value == defaultValue || (value >= low && value <= high)) return value;
  const std::string file = script::ScriptHelper::FileOf(m_Config.GetState());
  KL3_LOG(MSG_BADDATA, file.empty() ? std::string("config.ini") : file, ": ", key, " ", value, " is not from ", low,
          " to ", high, "; the default ", defaultValue, " is used");
  return defaultValue;
}

bool GameApp::GetConfigBool(const std::string& key, bool defaultValue) {
  if (m_Config.GetState() == nullptr) return defaultValue;
  return m_Config.GetBool(app::kConfigTable, key, defaultValue);
}

void GameApp::LoadConfig(const std::string& path) {
  if (m_RMS) return;
  if (CreatesAchievements() && !KeepsAchievementsOnReload()) {
    delete m_Achievements;
    m_Achievements = CreateAchievements();
  }
  // An empty or cut file runs and defines nothing: every switch keeps its default, and the log says why.
  if (m_Config.Load(path)) script::ScriptHelper::GetCheckedGlobalTable(m_Config.GetState(), app::kConfigTable);
  m_SaveFileName = GetConfigString("SaveFile", "vendrel");
  m_ConfiguredSaveFolder = GetConfigString("SaveFolder", "");
  if (!m_ConfiguredSaveFolder.empty() && m_ConfiguredSaveFolder.back() != '/') m_ConfiguredSaveFolder += '/';
  if (GetConfigBool("LogTimestamp", false)) util::Logger::Instance().m_TimeStamps = true;
  if (UsesVersionTags()) {
    m_ConfigVersionTags = app::SplitVersionTags(GetConfigString("VersionTags", ""));
    for (const std::string& tag : m_ConfigVersionTags) UI().AddVersionTag(tag, false);
  }
  if (GameRMS* rms = CreateRMS()) {
    m_RMS = rms;
    rms->Init();
    rms->Load();
  }
  MountArchives();
  if (!HasContent()) return;
  LoadStringTable();
  UpdateWindowTitle("");
}

void GameApp::LoadStringTable() {
  const std::string wanted = util::ToLower(ChooseLanguage());
  const std::string loaded = Text().LoadLanguageStrings(wanted);
  // A fallback's table becomes the saved language.
  if (!loaded.empty() && loaded != wanted && m_RMS) m_RMS->SetLanguage(loaded);
}

std::string GameApp::ChooseLanguage() {
  const std::string fonts = GetFontsFile();
  if (!fonts.empty()) Text().SetFontsFile(fonts);
  const std::string configured = GetConfigString("Language", "auto");
  const bool forced = GetConfigBool("ForceLang", false);
  const std::string stored = m_RMS ? m_RMS->GetLanguage() : "";
  const bool automatic = util::EqualsIgnoreCase(configured, "auto");
  std::string result;
  if (forced || stored.empty() || !Text().HasLanguage(stored)) {
    result = automatic ? m_WindowHandler->GetSystemLanguage() : configured;
  } else {
    result = stored;
  }
  if (m_RMS) m_RMS->SetLanguage(result);
  return result;
}

void GameApp::BuildVersionTags() {
  const char* edition = IsCollectorsEdition() ? "ce" : IsDeluxe() ? "deluxe" : "se";
  UI().AddVersionTag(edition, true);
  if (AddsBuildTags()) {
    if (IsSurveyBuild()) UI().AddVersionTag("survey", false);
    if (vfs::VFS::Instance().ArchiveCount() > 0) UI().AddVersionTag("arc", false);
    if (IsStreamBuild()) UI().AddVersionTag("stream", false);
    UI().AddVersionTag("pc", false);
  }
  // The configuration's tags follow, so the first start-up registers the same
  // set as a reload does.
  for (const std::string& tag : m_ConfigVersionTags) UI().AddVersionTag(tag, false);
}
