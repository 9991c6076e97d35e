#pragma once
// The application's calls into the string tables, the languages, the
// line-breaking rules, the fonts file and the swear filter.

#include <string>

namespace app {

class TextPort {
 public:
  virtual ~TextPort() = default;

  // The string table of that language, else of English, else of the first
  // language offered; the name of the one loaded, empty when none could be.
  virtual std::string LoadLanguageStrings(const std::string& language) = 0;
  virtual void ClearStringTable() = 0;
  // Empty when the key is absent.
  virtual std::u16string GetString(const std::string& key) = 0;
  virtual bool HasLanguage(const std::string& name) = 0;
  virtual void SetLanguageRules(const std::string& language) = 0;
  virtual void SetFontsFile(const std::string& path) = 0;
  virtual void CreateSwearFilter() = 0;
};

// Reaches the language manager, the string table, the rules and the filter.
class DefaultTextPort : public TextPort {
 public:
  std::string LoadLanguageStrings(const std::string& language) override;
  void ClearStringTable() override;
  std::u16string GetString(const std::string& key) override;
  bool HasLanguage(const std::string& name) override;
  void SetLanguageRules(const std::string& language) override;
  void SetFontsFile(const std::string& path) override;
  void CreateSwearFilter() override;
};

}  // namespace app
