#pragma once
// The more-games catalogue: a tree of entries, each a link to a web page or a
// panel listing further entries, read from distro/game_links.lua and
// distro/urls.lua and, when the more-games pack is there, from its own copies
// of both files. The manager prepares the pack and picks the edition,
// language and platform that choose each entry's address.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/state_data_abstract.h"

namespace gameflow {

struct GameLinkInfo {
  static constexpr int32_t kUrlCount = 6;
  // The platform keys of the six address fields, in their order.
  static constexpr const char* kUrlKeys[kUrlCount] = {"Win32Url", "OSXUrl", "iPhoneUrl",
                                                      "iPadUrl", "AndroidUrl", "WiiUrl"};
  // The key of a platform number; outside 0..5 the first.
  static const char* UrlKey(int32_t platform);

  std::string m_Name;
  std::string m_ImageWidgetName;
  std::string m_TextWidgetName;
  std::string m_Text;
  std::string m_ImageOff;
  std::string m_ImageOver;
  std::string m_Parent;
  std::string m_ParentUI;
  std::string m_Trailer;  // names separated by any of , ; |
  std::string m_ScreenshotList;
  std::string m_ScreenshotPopup;
  std::string m_ScreenshotBaseName;
  int32_t m_ScreenshotCount = 0;
  std::string m_Urls[kUrlCount];
  std::string m_UIFile;
  std::string m_CloseBtn;
  int32_t m_Order = 0;
  std::vector<GameLinkInfo*> m_Children;  // not owned, by order
  bool m_Valid = false;

  const std::string& GetUrl() const { return m_Urls[0]; }
};

struct GameUrlInfo {
  std::string m_Name;
  std::string m_Language;
  std::string m_Version;
  std::string m_Platform;
  std::string m_URL;
};

class GameUrlData : public script::StateDataAbstract<GameUrlInfo> {
 public:
  static constexpr const char* kFile = "distro/urls.lua";
  static constexpr const char* kFileName = "urls.lua";
  static constexpr const char* kTable = "Urls";

  // Loaded on the first call.
  static GameUrlData& Instance();
  static std::string KeyFor(const std::string& name, const std::string& platform, const std::string& version,
                            const std::string& language);

  // Reads both files again; the second only while a second folder is set.
  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;

  std::string m_SecondFolder;
};

class GameLinkData : public script::StateDataAbstract<GameLinkInfo> {
 public:
  static constexpr const char* kFile = "distro/game_links.lua";
  static constexpr const char* kFileName = "game_links.lua";
  static constexpr const char* kTable = "GameLinks";
  static constexpr const char* kLogPrefix = "[game links debug] ";

  // Loaded, and linked, on the first call.
  static GameLinkData& Instance();

  // Reads both files again and links the entries.
  void LoadData() override;
  void LoadObject(const LuaPlus::LuaObject& entry) override;
  // Links children to parents and works out which entries can be shown.
  void AddChildren();
  // Every entry in the order it was read.
  std::vector<GameLinkInfo*> InOrder() const;
  bool IsEmpty() const { return m_Records.Count() == 0; }

  std::string m_SecondFolder;
};

// The entry's address for the running platform, edition and language; empty
// when the address set has no such row.
std::string FindUrl(const GameLinkInfo& entry);

class GameLinkManager {
 public:
  static constexpr const char* kPackArchive = "moregames.arc";
  static constexpr const char* kPackFolder = "moregames_distro/";
  static constexpr const char* kPackStrings = "moregames_loc/";
  static constexpr const char* kPackSpriteList = "moregames/spritelist.lua";
  static constexpr const char* kPackSprites = "moregames/sprites.lua";
  static constexpr const char* kPackFonts = "moregames_fonts/moregames_fonts.lua";
  // A pack font row without a face: one of the faces the game ships, so the
  // fonts can be made on any machine.
  static constexpr const char* kDefaultFace = "fonts/dejavusans-bold.ttf";

  static GameLinkManager& Instance() {
    static GameLinkManager s_Manager;
    return s_Manager;
  }

  // Once, at start-up: packPresent is the application's own answer whether
  // the pack is built in; without it the pack counts when its archive exists.
  void Init(bool packPresent);
  void LoadFonts();
  // Forgets the start-up, for tests.
  void Reset();

  bool IsPackPresent() const { return m_PackPresent; }

  std::string m_PlatformKey = GameLinkInfo::kUrlKeys[0];
  std::string m_Edition = "se";
  std::string m_Language = "english";
  bool m_Initialised = false;

 private:
  GameLinkManager() = default;

  bool m_PackPresent = false;
};

}  // namespace gameflow
