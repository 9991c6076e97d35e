/*
 * Loads link entries and their addresses from Lua tables, joins the entries into a tree and works
 * out which can be shown. Both record sets go through the same loading routine. Reading a link
 * entry asks the manager for the edition, language and platform key and the address set for a URL,
 * so those must be settled before links are loaded. Init settles them, and a LoadData after it
 * applies them to the records.
 */
#include "engine/gameflow/game_link_manager.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_game_link.h"
#include "engine/lang/strman.h"
#include "engine/render/font_manager.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_holder.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"

namespace gameflow {

using script::ScriptHelper::GetTableInt;
using script::ScriptHelper::GetTableString;

namespace {

// The game's own file, then the pack's copy while its folder is set. The pack
// is not ours: its scripts run as user files.
template <typename Set>
void LoadBothFiles(Set& set, const char* file, const char* fileName, const char* table) {
  // Clearing first makes a reload start over. The game's file is read before the pack's because a
  // link name already present is kept, so the pack can add links but not replace one.
  set.GetRecords().Clear();
  set.LoadTable(file, table, false);
  if (!set.m_SecondFolder.empty()) {
    set.LoadTable(set.m_SecondFolder + fileName, table, false, LuaPlus::eChunkSource::User);
  }
  set.CloseState();
}

}  // namespace

// Numbers out of range fall back to the first key: 4 gives AndroidUrl, while -1 and 6 both give
// Win32Url.
const char* GameLinkInfo::UrlKey(int32_t platform) {
  return (platform >= 0 && platform < kUrlCount) ? kUrlKeys[platform] : kUrlKeys[0];
}

// ---- addresses ----

GameUrlData& GameUrlData::Instance() {
  static GameUrlData* const data = [] {
    static GameUrlData instance;
    instance.LoadData();
    return &instance;
  }();
  return *data;
}

// LoadObject and FindUrl must build the key alike or lookups miss: chess, Win32Url, se and english
// become chessWin32Urlseenglish.
std::string GameUrlData::KeyFor(const std::string& name, const std::string& platform, const std::string& version,
                                const std::string& language) {
  return name + platform + version + language;
}

void GameUrlData::LoadData() { LoadBothFiles(*this, kFile, kFileName, kTable); }

void GameUrlData::LoadObject(const LuaPlus::LuaObject& entry) {
  auto info = std::make_unique<GameUrlInfo>();
  info->m_Name = GetTableString(entry, "Name", "");
  info->m_Language = GetTableString(entry, "Language", "");
  info->m_Version = GetTableString(entry, "Version", "");
  info->m_Platform = GetTableString(entry, "Platform", "");
  info->m_URL = GetTableString(entry, "URL", "");
  const std::string key = KeyFor(info->m_Name, info->m_Platform, info->m_Version, info->m_Language);
  // Ownership passes to the record set only when Add succeeds; otherwise the unique_ptr still
  // holds the row and frees it.
  if (m_Records.Add(key, info.get())) info.release();
}

std::string FindUrl(const GameLinkInfo& entry) {
  const GameLinkManager& manager = GameLinkManager::Instance();
  const GameUrlInfo* row = GameUrlData::Instance().Find(
      GameUrlData::KeyFor(entry.m_Name, manager.m_PlatformKey, manager.m_Edition, manager.m_Language));
  return row ? row->m_URL : std::string();
}

// ---- entries ----

GameLinkData& GameLinkData::Instance() {
  // Callers get the set only after LoadData has returned. Code reached from that load must not
  // call this Instance() again, as the static is still being initialised.
  static GameLinkData* const data = [] {
    static GameLinkData instance;
    instance.LoadData();
    return &instance;
  }();
  return *data;
}

void GameLinkData::LoadData() {
  LoadBothFiles(*this, kFile, kFileName, kTable);
  // Linking waits for both files, since a pack entry may name a parent from the game's file.
  AddChildren();
}

void GameLinkData::LoadObject(const LuaPlus::LuaObject& entry) {
  const std::string name = GetTableString(entry, "Name", "");
  if (name.empty() || m_Records.Find(name)) return;
  auto info = std::make_unique<GameLinkInfo>();
  info->m_Name = name;
  info->m_ImageWidgetName = GetTableString(entry, "ImageWidgetName", "");
  info->m_TextWidgetName = GetTableString(entry, "TextWidgetName", "");
  info->m_Text = GetTableString(entry, "Text", "");
  info->m_ImageOff = GetTableString(entry, "ImageOff", "");
  info->m_ImageOver = GetTableString(entry, "ImageOver", "");
  info->m_Parent = GetTableString(entry, "Parent", "");
  info->m_ParentUI = GetTableString(entry, "ParentUI", "");
  info->m_Trailer = GetTableString(entry, "Trailer", "");
  info->m_ScreenshotList = GetTableString(entry, "ScreenshotList", "");
  info->m_ScreenshotPopup = GetTableString(entry, "ScreenshotPopup", "");
  info->m_ScreenshotBaseName = GetTableString(entry, "ScreenshotBaseName", "");
  info->m_ScreenshotCount = GetTableInt(entry, "ScreenshotCount", 0);
  info->m_UIFile = GetTableString(entry, "UIFile", "");
  info->m_CloseBtn = GetTableString(entry, "CloseBtn", "");
  const GameLinkManager& manager = GameLinkManager::Instance();
  if (info->m_Text.empty()) info->m_Text = GetTableString(entry, "Text_" + manager.m_Edition, "");
  // With no address rows at all, the entry's own six fields are used. Once a single row exists
  // they are ignored and only slot 0 is filled, the one GetUrl returns.
  if (GameUrlData::Instance().GetRecords().Count() == 0) {
    for (int32_t i = 0; i < GameLinkInfo::kUrlCount; ++i) {
      info->m_Urls[i] = GetTableString(entry, GameLinkInfo::kUrlKeys[i], "");
    }
  } else {
    info->m_Urls[0] = FindUrl(*info);
  }
  if (!info->m_Trailer.empty()) UIGameLink::Instance().m_MusicOffWhileOpen = true;
  // The count before adding is the zero-based reading position across both files: the third entry
  // kept gets 2.
  info->m_Order = static_cast<int32_t>(m_Records.Count());
  if (m_Records.Add(name, info.get())) info.release();
}

std::vector<GameLinkInfo*> GameLinkData::InOrder() const {
  std::vector<GameLinkInfo*> out;
  for (uint32_t i = 0; i < m_Records.Count(); ++i) out.push_back(m_Records.ValueAt(i));
  std::sort(out.begin(), out.end(), [](const GameLinkInfo* a, const GameLinkInfo* b) { return a->m_Order < b->m_Order; });
  return out;
}

// Links children and marks entries with an address, then carries validity upwards, then logs why
// the rest stay hidden. For a link X under a panel P with a UIFile, under a root R, X makes P
// valid and queues it, and P then does the same for R.
void GameLinkData::AddChildren() {
  const std::vector<GameLinkInfo*> entries = InOrder();
  std::deque<GameLinkInfo*> work;
  const auto queue = [&work](GameLinkInfo* e) {
    // Only entries still waiting are filtered out. One already handled may come back, because a
    // later child can make it valid and its own parent must then learn of it.
    if (std::find(work.begin(), work.end(), e) == work.end()) work.push_back(e);
  };
  for (GameLinkInfo* e : entries) {
    if (e->m_Parent.empty()) {
      e->m_Valid = !e->m_ParentUI.empty() && !e->GetUrl().empty();
      continue;
    }
    GameLinkInfo* parent = Find(e->m_Parent);
    if (!parent) continue;
    e->m_Valid = !e->GetUrl().empty();
    if (std::find(parent->m_Children.begin(), parent->m_Children.end(), e) == parent->m_Children.end()) {
      parent->m_Children.push_back(e);
    }
    // A panel with a UIFile but no address has nothing to pass up yet; handling one of its
    // children queues it.
    if (!e->GetUrl().empty() || e->m_UIFile.empty()) queue(e);
  }
  while (!work.empty()) {
    GameLinkInfo* d = work.front();
    work.pop_front();
    GameLinkInfo* c = d->m_Parent.empty() ? nullptr : Find(d->m_Parent);
    if (c) {
      // Validity alone does not lift the parent: the entry must also have a panel file or an
      // address of its own.
      if (d->m_Valid && (!d->m_UIFile.empty() || !d->GetUrl().empty())) c->m_Valid = true;
      queue(c);
    }
    std::stable_sort(d->m_Children.begin(), d->m_Children.end(),
                     [](const GameLinkInfo* a, const GameLinkInfo* b) { return a->m_Order < b->m_Order; });
  }
  for (const GameLinkInfo* e : entries) {
    if (e->m_Valid) continue;
    // The first matching cause decides the message. An entry that reaches the third test
    // successfully has children but no address, and none of those children made it valid.
    if (e->m_Children.empty() && e->GetUrl().empty()) {
      KL3_LOG(MSG_WARNING, kLogPrefix, e->m_Name, " entry will not show because it doesnt have any children or URL");
    } else if (!e->m_Parent.empty() && !Find(e->m_Parent)) {
      KL3_LOG(MSG_ERROR, kLogPrefix, e->m_Name, " entry will not show because cannot find parent entry ",
              e->m_Parent);
    } else if (!e->m_Parent.empty() || !e->m_ParentUI.empty()) {
      KL3_LOG(MSG_WARNING, kLogPrefix, e->m_Name, " entry will not show because all its children are invalid");
    } else {
      KL3_LOG(MSG_WARNING, kLogPrefix, e->m_Name,
              " have neither Parent nor ParentUI and will be disabled unless assigned in the code. Is this "
              "intentional?");
    }
  }
}

// ---- the manager ----

void GameLinkManager::Init(bool packPresent) {
  if (m_Initialised) return;
  GameFlowHost& host = GameFlowManager::Instance().Host();
  // Leaving before m_Initialised is set lets a later call try again once the application exists.
  if (!host.HasApp()) {
    KL3_LOG(MSG_ERROR, "attempt to initialize GameLinkHelper before app is created");
    return;
  }
  m_Initialised = true;
  vfs::VFS& files = vfs::VFS::Instance();
  m_PackPresent = packPresent || files.FileExists(kPackArchive);
  if (m_PackPresent) {
    // The archive goes in before the steps below open pack files. The check avoids adding it twice
    // when Init runs again after Reset.
    if (!files.HasArchive(kPackArchive)) files.AddArchive(kPackArchive);
    lang::StrMan::Instance().SetExtraFolder(kPackStrings);
    if (!host.AddSpriteList(kPackSpriteList)) ui::SpriteSet::Instance().AddSet(kPackSprites, true);
    LoadFonts();
    // Setting the folder reads nothing by itself; the pack's copy is read by the next LoadData.
    GameLinkData::Instance().m_SecondFolder = kPackFolder;
    GameUrlData::Instance().m_SecondFolder = kPackFolder;
  }
  m_Language = host.GetConfigString("Language", "auto");
  if (util::EqualsIgnoreCase(m_Language, "auto")) m_Language = "english";
  // The collector's edition is tested first, so it wins if the host reports both.
  m_Edition = host.IsCollectorsEdition() ? "ce" : host.IsDeluxe() ? "deluxe" : "se";
  m_PlatformKey = GameLinkInfo::kUrlKeys[0];
}

void GameLinkManager::LoadFonts() {
  // Not through the shared state cache: that runs files as the game's own,
  // and the pack's fonts list is read as a user file.
  script::StateHolder file;
  const LuaPlus::LuaObject fonts =
      file.Load(kPackFonts, LuaPlus::eChunkSource::User) ? file.GetTable("Fonts") : LuaPlus::LuaObject();
  const LuaPlus::LuaObject list = fonts.IsTable() ? fonts.GetByName("default") : LuaPlus::LuaObject();
  if (!list.IsTable()) {
    KL3_LOG(MSG_ERROR, "moregames pack: cannot find fonts list");
    return;
  }
  // Lua lists count from 1. A malformed row is skipped and a font that fails is logged, so neither
  // stops the rest from loading.
  for (int i = 1, n = list.GetCount(); i <= n; ++i) {
    const LuaPlus::LuaObject row = list.GetByIndex(i);
    if (!row.IsTable()) continue;
    const std::string name = GetTableString(row, "Name", "moregamesfont");
    const std::string face = GetTableString(row, "Face", kDefaultFace);
    const int32_t width = GetTableInt(row, "Width", 16);
    const int32_t height = GetTableInt(row, "Height", 16);
    if (!FontManager::Instance().CreateFont(name, face, width, height, false, 700, 0, 0)) {
      KL3_LOG(MSG_ERROR, "moregames pack: Cannot load font: ", name, " : Face=", face, " w=", width, " h=", height);
    }
  }
}

void GameLinkManager::Reset() {
  m_Initialised = false;
  GameLinkData::Instance().m_SecondFolder.clear();
  GameUrlData::Instance().m_SecondFolder.clear();
  m_PackPresent = false;
  m_PlatformKey = GameLinkInfo::kUrlKeys[0];
  m_Edition = "se";
  m_Language = "english";
}

}  // namespace gameflow
