/*
 * Passes the application's text calls on to the language manager, string table, line-breaking
 * rules and swear filter, keeping no state itself.
 */
#include "engine/app/ports/text_port.h"

#include "engine/lang/lang_manager.h"
#include "engine/lang/rules.h"
#include "engine/lang/strman.h"
#include "engine/lang/swear.h"

namespace app {

// The result can differ from the language asked for, so callers should go on with the returned
// name. It does not set the line-breaking rules; SetLanguageRules is a separate call.
std::string DefaultTextPort::LoadLanguageStrings(const std::string& language) {
  return lang::LoadLanguageStrings(language, lang::LangManager::Instance(), lang::StrMan::Instance());
}
void DefaultTextPort::ClearStringTable() { lang::StrMan::Instance().Clear(); }
std::u16string DefaultTextPort::GetString(const std::string& key) {
  return lang::StrMan::Instance().GetString(key, u"");
}
bool DefaultTextPort::HasLanguage(const std::string& name) { return lang::LangManager::Instance().HasLanguage(name); }
void DefaultTextPort::SetLanguageRules(const std::string& language) { lang::Rules::Instance().SetLanguage(language); }
void DefaultTextPort::SetFontsFile(const std::string& path) { lang::LangManager::SetFontsFile(path); }
void DefaultTextPort::CreateSwearFilter() { lang::Swear::Instance(); }

}  // namespace app
