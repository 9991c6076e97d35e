/*
 * Fills the table of named constants and switches the service addresses it holds. RegisterDefaults
 * loads the script file into the shared registry, then walks the descriptor table so that each
 * handle gets an entry through RegisterConstant. Switching services writes new text into four of
 * those entries, so it takes effect only after RegisterDefaults has bound the handles.
 */
#include "demos/bms/base/game_constants.h"

#include "engine/util/logger.h"
#include "engine/util/saturate.h"

namespace {

#if KL3_DEVELOPMENT_SERVICES
// An undefined macro counts as 0 in #if, so a build that says nothing about it leaves these hosts
// out.
constexpr const char* kDevelopmentGameService = "https://play.dev.brindlemoorsaga.test/vendrel/";
constexpr const char* kDevelopmentSupportActions =
    "https://support.dev.brindlemoorsaga.test/webservice/cstool/client/consumeallcsaction/brindlemoorwest/";
constexpr const char* kDevelopmentSupportUserLog =
    "https://support.dev.brindlemoorsaga.test/webservice/cstool/client/userlog/brindlemoorwest/";
constexpr const char* kDevelopmentSupportSalesLog =
    "https://support.dev.brindlemoorsaga.test/webservice/cstool/client/saleslog/brindlemoorwest/";
#endif

}  // namespace

#if KL3_DEVELOPMENT_SERVICES
const bool KL3GameConstants::kHasDevelopmentServices = true;
#else
const bool KL3GameConstants::kHasDevelopmentServices = false;
#endif

// The float is cut towards zero and held within the int range: 0.8 gives 0 and 1e12 gives the
// largest int.
int32_t KL3GameConstant::GetInt() const { return util::SaturateToInt(GetFloat()); }

void KL3GameConstant::Register(const char* name, float defaultValue) {
  m_Entry = KL3GameConstants::RegisterConstant(name, defaultValue, "");
}

void KL3GameConstant::RegisterText(const char* name, const char* defaultText) {
  m_Entry = KL3GameConstants::RegisterConstant(name, 0.0f, defaultText);
}

const KL3GameConstants::Descriptor (&KL3GameConstants::Descriptors())[kCount] {
// NUMBER(MAX_LIVES, 5) becomes {"MAX_LIVES", false, 5.0f, "", &KL3GameConstants::MAX_LIVES}, so
// the registry name is the member's own spelling.
#define KL3_DESCRIBE_NUMBER(name, value) {#name, false, static_cast<float>(value), "", &KL3GameConstants::name},
#define KL3_DESCRIBE_TEXT(name, value) {#name, true, 0.0f, value, &KL3GameConstants::name},
  static const Descriptor descriptors[kCount] = {KL3_GAME_CONSTANTS(KL3_DESCRIBE_NUMBER, KL3_DESCRIBE_TEXT)};
#undef KL3_DESCRIBE_NUMBER
#undef KL3_DESCRIBE_TEXT
  return descriptors;
}

// An entry the file made, or an earlier registration, stays as it is.
script::ScriptConstants::ValueSet* KL3GameConstants::RegisterConstant(const char* name, float defaultValue,
                                                                       const char* defaultText) {
  script::ScriptConstants& registry = script::ScriptConstants::Instance();
  // If the file sets MAX_LIVES to 7, that entry is returned and the default 5 is never stored.
  if (script::ScriptConstants::ValueSet* existing = registry.Find(name)) return existing;
  auto* entry = new script::ScriptConstants::ValueSet{defaultText, defaultValue};
  registry.Insert(name, entry);
  return entry;
}

KL3GameConstants::~KL3GameConstants() {
  // A table that never registered leaves the shared registry alone.
  if (m_Registered) script::ScriptConstants::Forget();
}

void KL3GameConstants::RegisterDefaults() {
  m_Registered = true;
  script::ScriptConstants& registry = script::ScriptConstants::Instance();
  registry.LoadData();
  registry.CloseState();
  // This runs after the load because registration just fills gaps, and it binds every handle
  // again, so none stays on an entry from before the reload.
  for (const Descriptor& d : Descriptors()) {
    KL3GameConstant& handle = this->*d.m_Handle;
    if (d.m_IsText) {
      handle.RegisterText(d.m_Name, d.m_DefaultText);
    } else {
      handle.Register(d.m_Name, d.m_Default);
    }
  }
  // The addresses in force are the production defaults or the file's own.
  m_ServiceMode = eServiceMode::Production;
}

void KL3GameConstants::SetServiceAddresses(const char* gameService, const char* actions, const char* userLog,
                                           const char* salesLog) {
  BASE_URL.SetString(gameService);
  CSTOOL_ACTIONS_URL.SetString(actions);
  CSTOOL_USER_LOG_URL.SetString(userLog);
  CSTOOL_IAP_LOG_URL.SetString(salesLog);
}

void KL3GameConstants::UseProductionServices() {
  // These are the built-in addresses, so they replace any the file supplied for the same four
  // names.
  SetServiceAddresses(kProductionGameService, kProductionSupportActions, kProductionSupportUserLog,
                      kProductionSupportSalesLog);
  m_ServiceMode = eServiceMode::Production;
}

void KL3GameConstants::UseDevelopmentServices() {
#if KL3_DEVELOPMENT_SERVICES
  SetServiceAddresses(kDevelopmentGameService, kDevelopmentSupportActions, kDevelopmentSupportUserLog,
                      kDevelopmentSupportSalesLog);
  m_ServiceMode = eServiceMode::Development;
#else
  // Addresses and mode stay as they were; a caller learns of the refusal from GetServiceMode or
  // kHasDevelopmentServices.
  KL3_LOG(MSG_WARNING, "Development services are not part of this build");
#endif
}
