/*
 * Builds the list of offered languages from the string tables the file system lists, fills in
 * typesetting settings from the FONTS script table, and loads the strings of a chosen language.
 * Build does the work in two passes: it first reads every language's own entry, then lets those
 * without one borrow. The infos belong to m_Owned, while the named set and m_Languages only point
 * at them. The getters look a name up in the set and fall back to neutral values, so an unknown
 * language is not an error. The path of the fonts script is shared by all managers.
 */
#include "engine/lang/lang_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/lang/lang_script.h"
#include "engine/lang/strman.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/util/disk.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace lang {
namespace {

constexpr const char* kDefaultFontsFile = "fonts/fonts.lua";

std::string& FontsFilePath() {
  // A static inside the function is made on first use, so the path can be set or read even while
  // other globals are still being initialised.
  static std::string s_Path = kDefaultFontsFile;
  return s_Path;
}

// The program's instance, once it is made.
LangManager* g_Instance = nullptr;
constexpr const char* kDefaultLanguage = "english";

// The digit grouping of numbers keys on these numbers; "indonesian" is listed
// twice, so 14 is never given.
constexpr std::string_view kLanguageNumbers[] = {
    "english", "danish",  "dutch",      "french",     "german",     "italian", "japanese",
    "korean",  "portuguese", "polish",  "spanish",    "swedish",    "russian", "indonesian",
    "indonesian", "tagalog", "malay",   "thai",       "vietnamese",
};
static_assert(std::size(kLanguageNumbers) == 19);

// Character set and line space of east-asian base languages without a CharSet of their own.
struct EastAsianDefault {
  const char* base;
  int32_t charSet;
  int32_t lineSpace;
};
constexpr EastAsianDefault kEastAsianDefaults[] = {
    {"korean", 129, 2}, {"chinese", 136, 2}, {"taiwanese", 134, 2}, {"japanese", 128, 2}};

std::string ReadString(const LuaPlus::LuaObject& table, const char* key) {
  // A missing key and a value of another type both read as an empty string, which ReadSettings
  // treats as not given.
  LuaPlus::LuaObject value = table.RawGetByName(key);
  return value.IsString() ? value.GetString() : std::string();
}

int32_t ReadInt(const LuaPlus::LuaObject& table, const char* key, int32_t def) {
  LuaPlus::LuaObject value = table.RawGetByName(key);
  return value.IsNumber() ? value.ToInteger() : def;
}

// False when the language has no entry of its own in FONTS.
bool ReadSettings(LangInfo& info, const LuaPlus::LuaObject& fonts) {
  info.m_Name = util::ToLower(info.m_Name);
  info.m_BaseLanguage = info.m_Name;
  info.m_CharSet = 1;
  // Returning true keeps the language out of the borrowing pass; with no FONTS table there would
  // be no donor anyway.
  if (!fonts.IsTable()) return true;  // no settings at all: the defaults stay
  LuaPlus::LuaObject entry = fonts.RawGetByName(info.m_Name.c_str());
  if (!entry.IsTable()) return false;

  const std::string mapTo = ReadString(entry, "MapTo");
  const std::string base = ReadString(entry, "BaseLanguage");
  const int32_t charSet = ReadInt(entry, "CharSet", -1);
  const int32_t lineSpace = ReadInt(entry, "LineSpace", 0);
  // Case does not matter and the word may be part of a longer value, so both "EastAsia" and
  // "my_eastasian" set the flag.
  if (!mapTo.empty()) info.m_EastAsian = util::ToLower(mapTo).find("eastasia") != std::string::npos;
  if (!base.empty()) info.m_BaseLanguage = base;
  // -1 stands for no CharSet in the entry. LineSpace is taken only together with a CharSet;
  // otherwise the table of defaults may supply both.
  if (charSet != -1) {
    info.m_CharSet = charSet;
    info.m_LineSpace = lineSpace;
  } else if (info.m_EastAsian) {
    for (const EastAsianDefault& d : kEastAsianDefaults) {
      // The comparison uses the base language, which the entry may have set just above, not the
      // language's own name. Without a match the character set stays 1 and the line space 0.
      if (util::EqualsIgnoreCase(info.m_BaseLanguage, d.base)) {
        info.m_CharSet = d.charSet;
        info.m_LineSpace = d.lineSpace;
      }
    }
  }
  info.m_HeightCalculationMethod = ReadInt(entry, "HeightCalculationMethod", 0);
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The size test keeps a short text from matching: "ger" does not start with "german".
  return text.size() >= prefix.size() && util::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

LangManager& LangManager::Instance() {
  static LangManager instance;
  // Recorded so that SetFontsFile can tell whether the program's languages were already read,
  // without creating them itself.
  g_Instance = &instance;
  return instance;
}

void LangManager::SetFontsFile(const std::string& path) {
  if (path.empty() || path == FontsFilePath()) return;
  FontsFilePath() = path;
  // Before the first Instance call only the path changes, and the later build reads it. Managers
  // constructed separately are not rebuilt.
  if (g_Instance) g_Instance->Rebuild();
}

const std::string& LangManager::GetFontsFile() { return FontsFilePath(); }

void LangManager::Rebuild() {
  // The set and the list are emptied before m_Owned frees the infos they point at. Every LangInfo
  // pointer handed out earlier, through FindOffered or GetLanguages, is dead after this.
  Clear();
  m_Languages.clear();
  m_Owned.clear();
  Build();
}

LangManager::LangManager() {
  // The flags are set before Build because it already adds to the set. The infos are freed by
  // m_Owned, so the set must not own them as well.
  m_OwnsValues = 0;
  m_IgnoreCase = 1;
  m_LogDuplicates = 0;
  Build();
}

void LangManager::Build() {
  std::vector<std::string> files;
  vfs::VFS::Instance().ListFiles(files, "localization", "bin", true);

  // One run of the settings script serves every language.
  ScriptState state = RunDataScript(FontsFilePath());
  LuaPlus::LuaObject fonts;
  if (state) fonts = state->GetGlobal("FONTS");

  // Languages without an entry wait here until all are read, because a suitable donor may be
  // listed after the borrower.
  std::vector<LangInfo*> collected;
  for (const std::string& file : files) {
    auto info = std::make_unique<LangInfo>();
    info->m_Name = util::GetFileTitle(file, false);
    info->m_BaseLanguage = info->m_Name;
    info->m_File = file;
    info->m_CharSet = -1;
    LangInfo* raw = info.get();
    m_Owned.push_back(std::move(info));
    Add(util::ToLower(raw->m_Name), raw);  // a name met before keeps its first info
    m_Languages.push_back(raw);
    if (!ReadSettings(*raw, fonts)) collected.push_back(raw);
  }
  fonts.Reset();  // every handle goes before its state

  // A language without an entry borrows from an offered language whose name is part of its own.
  auto isCollected = [&](const LangInfo* info) {
    return std::find(collected.begin(), collected.end(), info) != collected.end();
  };
  for (LangInfo* info : collected) {
    for (const LangInfo* donor : m_Languages) {
      // A donor must have settings of its own, so borrowed values are never passed on, and its
      // name must be the shorter one. For example, "swissgerman" can borrow from "german", but not
      // the other way round.
      if (donor == info || isCollected(donor) || donor->m_Name.size() >= info->m_Name.size()) continue;
      if (info->m_Name.find(donor->m_Name) == std::string::npos) continue;
      info->m_BaseLanguage = donor->m_BaseLanguage;
      info->m_CharSet = donor->m_CharSet;
      info->m_LineSpace = donor->m_LineSpace;
      info->m_EastAsian = donor->m_EastAsian;
      // The first fitting donor in listing order wins.
      break;
    }
  }
}

std::string LangManager::GetBaseLanguage(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  // An unknown name is its own base language.
  return info ? info->m_BaseLanguage : std::string(name);
}

int32_t LangManager::GetCharSet(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  return info && info->m_CharSet >= 0 ? info->m_CharSet : 1;
}

int32_t LangManager::GetLineSpace(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  return info ? info->m_LineSpace : 0;
}

bool LangManager::IsEastAsian(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  return info && info->m_EastAsian;
}

int32_t LangManager::GetHeightCalculationMethod(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  return info ? info->m_HeightCalculationMethod : 0;
}

int32_t LangManager::GetLanguageIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kLanguageNumbers); ++i) {
    // The first match in table order wins, so "German_Austria" gives 4. A result of 0 means either
    // "english" or no match.
    if (StartsWithIgnoringCase(name, kLanguageNumbers[i])) return static_cast<int32_t>(i);
  }
  return 0;
}

const LangInfo* LangManager::FindOffered(std::string_view name) const {
  const LangInfo* info = Lookup(name);
  return info && util::EqualsIgnoreCase(info->m_Name, name) ? info : nullptr;
}

std::string LoadLanguageStrings(std::string_view wanted, const LangManager& languages, StrMan& strings) {
  std::vector<const LangInfo*> tried;
  auto load = [&](std::string_view name) {
    const LangInfo* info = languages.FindOffered(name);
    // Each table is tried at most once. If "english" was wanted and failed, the fallback to it
    // returns empty here and the first offered language gets its turn.
    if (!info || std::find(tried.begin(), tried.end(), info) != tried.end()) return std::string();
    tried.push_back(info);
    // The result is the stored lower-case name, so asking for "English" returns "english".
    return strings.LoadFile(info->m_File, false, false) ? info->m_Name : std::string();
  };
  std::string loaded = load(wanted);
  if (!loaded.empty()) return loaded;
  // Also reached when the wanted name is simply not offered, not only when its table fails to
  // load.
  KL3_LOG(MSG_WARNING, "Could not load language ", wanted, " !!! File corrupt?");
  loaded = load(kDefaultLanguage);
  if (loaded.empty() && !languages.GetLanguages().empty()) loaded = load(languages.GetLanguages().front()->m_Name);
  if (!loaded.empty()) KL3_LOG(MSG_COMMENT, "Defaulting to default language ", loaded);
  return loaded;
}

}  // namespace lang
