#pragma once
// The languages this installation offers (one per string table under
// localization/) and how each is typeset, from the FONTS table of the fonts
// description (fonts/fonts.lua unless the game names another). A language without its own entry borrows the settings of
// an offered language whose name is part of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/num/named_set.h"

namespace lang {

struct LangInfo {
  std::string m_Name;          // the table's file title, lower-cased
  std::string m_BaseLanguage;  // whose fonts and settings it uses
  std::string m_File;          // the table's path as listed
  int32_t m_CharSet = 1;
  int32_t m_LineSpace = 0;
  bool m_EastAsian = false;
  int32_t m_HeightCalculationMethod = 0;
};

class LangManager : public num::NamedSet<LangInfo*> {
 public:
  using LangInfo = lang::LangInfo;

  static LangManager& Instance();
  // Lists the tables and reads their settings at once; Instance builds one.
  LangManager();
  ~LangManager() override = default;

  // The fonts description the settings are read from. Naming another one
  // reads the program's languages again from it.
  static void SetFontsFile(const std::string& path);
  static const std::string& GetFontsFile();

  std::string GetBaseLanguage(std::string_view name) const;
  int32_t GetCharSet(std::string_view name) const;
  int32_t GetLineSpace(std::string_view name) const;
  bool IsEastAsian(std::string_view name) const;
  int32_t GetHeightCalculationMethod(std::string_view name) const;

  // Number of the first known language the name begins with (case ignored); 0 when none.
  static int32_t GetLanguageIndex(std::string_view name);

  // The offered language of that exact name (case ignored), else null. Names
  // from saves and configuration files pass through here before they come
  // near a path: the set alone matches hashes, which a crafted name can share.
  const LangInfo* FindOffered(std::string_view name) const;
  bool HasLanguage(std::string_view name) const { return FindOffered(name) != nullptr; }

  // Every offered language in the order its table was listed (a table both
  // in an archive and on disk is listed twice).
  const std::vector<LangInfo*>& GetLanguages() const { return m_Languages; }

 private:
  const LangInfo* Lookup(std::string_view name) const { return Find(name); }
  void Build();
  void Rebuild();

  std::vector<LangInfo*> m_Languages;
  // The set does not own its infos: a listed name met twice is in the list only.
  std::vector<std::unique_ptr<LangInfo>> m_Owned;
};

class StrMan;

// Loads the string table of the wanted language (from a save or the
// configuration: only an offered name is ever made into a path), else the
// table of "english", else that of the first offered language. Gives the
// name of the language loaded, or an empty name when none could be.
std::string LoadLanguageStrings(std::string_view wanted, const LangManager& languages, StrMan& strings);

}  // namespace lang
