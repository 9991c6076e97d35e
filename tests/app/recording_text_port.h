#pragma once
// Records the language and string-table calls; the languages offered, the
// table that loads and its strings are the test's to set.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/ports/text_port.h"
#include "engine/util/utf8.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingTextPort : public app::TextPort, public Recorder {
 public:
  using Recorder::Recorder;

  std::string LoadLanguageStrings(const std::string& language) override {
    Add("LoadLanguageStrings " + language);
    return m_LoadedLanguage == "*" ? language : m_LoadedLanguage;
  }
  KL3_RECORD0(ClearStringTable)
  std::u16string GetString(const std::string& key) override {
    for (const auto& [k, text] : m_Strings) {
      if (k == key) return util::Utf8ToWide(text);
    }
    return {};
  }
  bool HasLanguage(const std::string& name) override {
    return std::find(m_Languages.begin(), m_Languages.end(), name) != m_Languages.end();
  }
  KL3_RECORD_TEXT(SetLanguageRules)
  KL3_RECORD_TEXT(SetFontsFile)
  KL3_RECORD0(CreateSwearFilter)

  std::string m_LoadedLanguage = "*";    // what the string tables answer; "*": the one asked for
  std::vector<std::string> m_Languages;  // languages the content offers
  std::vector<std::pair<std::string, std::string>> m_Strings;
};

}  // namespace apptest
