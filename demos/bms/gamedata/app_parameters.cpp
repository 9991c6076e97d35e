/*
 * Writes the tunable values of the Lua data files to a CSV sheet, and applies key and value pairs
 * of the same shape to the records in memory. ExportParameters opens the stream, lets four
 * exporters append rows through WriteRow and judges the stream at the end. OnParametersReceived
 * first gathers the marked constants, then hands a key to the handler its table prefix selects;
 * that handler finds the record and, except for constants, passes it to ApplyField with a table of
 * settable fields. Exports read the files, so overrides do not show up in them, while DumpData
 * logs the loaded values.
 */
#include "demos/bms/gamedata/app_parameters.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "demos/bms/base/tuning_read.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/map_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "engine/script/script_constants.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

// Read by both the export and ReadExportMarks, so the constants written to the sheet and those
// open to overrides come from the same marks.
constexpr const char* kConstantsFile = "infos/constants.lua";

// A whole number that an int32_t holds: those are written with "%d" and
// stored in integer fields; anything else would not survive the conversion.
bool FitsInt(double value) { return std::isfinite(value) && value >= -2147483648.0 && value < 2147483648.0; }

// Every entry of the constants file that carries the export mark.
template <typename Visit>
void ForEachMarkedConstant(Visit&& visit) {
  script::ReadLua reader;
  // With no file the visitor is never called: the export then has no constant rows, and an
  // override batch finds no marks and refuses its constants.
  if (!reader.Open(kConstantsFile, 0)) return;
  KL3TuningRead::ForEachEntry(reader, "Constants", [&](script::ReadLua& entry) {
    if (KL3TuningRead::Int(entry, "ExportToVaruderu") == 0) return;
    visit(KL3TuningRead::String(entry, "Name"), KL3TuningRead::String(entry, "ValueStr"),
          KL3TuningRead::Float(entry, "Data"));
  });
}

// Endpoints and other addresses stay out of a sheet's reach.
bool IsAddressConstant(const std::string& name, const script::ScriptConstants::ValueSet& constant,
                       const std::string& value) {
  // One hit is enough: the name holds "url" in any letter case, or the present text or the new
  // value holds "://". Checking the new value as well keeps an ordinary text constant from being
  // turned into an address.
  return util::ToLower(name).find("url") != std::string::npos ||
         constant.m_ValueStr.find("://") != std::string::npos || value.find("://") != std::string::npos;
}

void LogRefusal(const char* message, const std::string& key) { KL3_LOG(MSG_ERROR, message, " Key = ", key); }

// One overridable field of a record: a number, stored by its setter. Integer
// fields take the number truncated toward zero.
template <typename T>
struct NumberField {
  // Compared with the key's field as it stands, so letter case matters.
  const char* m_Name;
  // Only switches on the range check in ApplyField; the truncation itself happens in the setter.
  bool m_Integer;
  // A plain function pointer, which the macros below can fill because their lambdas capture
  // nothing.
  void (*m_Set)(T& record, float value);
};

// The cast drops the fraction: 2.9 is stored as 2 and -2.9 as -2. Casting a float outside the
// int32_t range is undefined behaviour, so the entry is marked integer to make ApplyField test the
// value first.
#define KL3_INT_FIELD(T, name, member) \
  NumberField<T> { name, true, [](T& r, float v) { r.member = static_cast<int32_t>(v); } }
#define KL3_FLOAT_FIELD(T, name, member) \
  NumberField<T> { name, false, [](T& r, float v) { r.member = v; } }
// A value above zero sets the flag, zero or a negative one clears it. It is not marked integer, so
// 0.5 counts as true and is not cut to 0.
#define KL3_FLAG_FIELD(T, name, member) \
  NumberField<T> { name, false, [](T& r, float v) { r.member = v > 0.0f; } }

// Sets the named field when it is a number field given as a number. A text
// field given as text is refused aloud; a field of the other type, or one
// that is no field at all, is passed over in silence.
template <typename T, size_t N, size_t M>
void ApplyField(T& record, const std::string& field, int32_t type, const std::string& value,
                const NumberField<T> (&numbers)[N], const char* const (&texts)[M], const std::string& key) {
  for (const NumberField<T>& number : numbers) {
    if (field != number.m_Name) continue;
    // The name has matched, so the search ends here even when the type is wrong; the text names
    // below are not tried.
    if (type != KL3AppParameters::eType::Number) return;
    const float parsed = KL3AppParameters::ParseNumber(value);
    // ParseNumber has already logged the bad value, and the record keeps what it had.
    if (parsed == KL3AppParameters::kNoValue) return;
    // The test sees the value after narrowing to float: "2147483647" becomes 2147483648 as a
    // float, which is one past the limit and is refused.
    if (number.m_Integer && !FitsInt(parsed)) {
      LogRefusal("Number out of range", key);
      return;
    }
    number.m_Set(record, parsed);
    return;
  }
  for (const char* text : texts) {
    if (field == text && type == KL3AppParameters::eType::String) LogRefusal("Text fields take no override", key);
  }
}

// The names here are the last field of a key, so a new overridable field needs only a row in its
// table. ApplyField takes the table by reference to array and deduces its length.
const NumberField<KL3LevelInfo> kLevelNumbers[] = {
    KL3_INT_FIELD(KL3LevelInfo, "Score1Star", m_Score1Star),
    KL3_INT_FIELD(KL3LevelInfo, "Score2Star", m_Score2Star),
    KL3_INT_FIELD(KL3LevelInfo, "Score3Star", m_Score3Star),
};
// These names give no access to the fields; they are listed so that an attempt to set one is
// logged instead of ignored.
const char* const kLevelTexts[] = {"LevelFile", "WinCon", "LoseCon"};

// The key names count from one and the array from zero, so gate#4#n#Quest2 writes m_QuestIDs[1].
const NumberField<KL3GateInfo> kGateNumbers[] = {
    KL3_INT_FIELD(KL3GateInfo, "Quest1", m_QuestIDs[0]),
    KL3_INT_FIELD(KL3GateInfo, "Quest2", m_QuestIDs[1]),
    KL3_INT_FIELD(KL3GateInfo, "Quest3", m_QuestIDs[2]),
};
const char* const kGateTexts[] = {""};

const NumberField<KL3SpellInfo> kSpellNumbers[] = {
    KL3_INT_FIELD(KL3SpellInfo, "Size", m_Size),
    KL3_INT_FIELD(KL3SpellInfo, "ActivationCost", m_ActivationCost),
    KL3_INT_FIELD(KL3SpellInfo, "LevelUnlock", m_LevelUnlock),
    KL3_INT_FIELD(KL3SpellInfo, "Range", m_Range),
};
const char* const kSpellTexts[] = {"Logic", "Target", "Color"};

const NumberField<KL3WalkerInfo> kWalkerNumbers[] = {
    KL3_INT_FIELD(KL3WalkerInfo, "MaxMove", m_MaxMove),
    KL3_INT_FIELD(KL3WalkerInfo, "MoveDelay", m_MoveDelay),
    KL3_INT_FIELD(KL3WalkerInfo, "StunDuration", m_StunDuration),
    KL3_INT_FIELD(KL3WalkerInfo, "HP", m_HP),
};
const char* const kWalkerTexts[] = {"BaseType"};

// The setters differ: 2.5 is stored as 2 in SpawnC but stays 2.5 in SpawnInterval.
const NumberField<KL3SpawnerInfo> kSpawnerNumbers[] = {
    KL3_INT_FIELD(KL3SpawnerInfo, "SpawnC", m_SpawnC),
    KL3_FLOAT_FIELD(KL3SpawnerInfo, "SpawnInterval", m_SpawnInterval),
    KL3_FLOAT_FIELD(KL3SpawnerInfo, "SpawnRange", m_SpawnRange),
};
const char* const kSpawnerTexts[] = {"Spawn"};

// ChainMultiplier has no override.
const NumberField<KL3ScoringInfo> kScoringNumbers[] = {
    KL3_INT_FIELD(KL3ScoringInfo, "BlockDestroyed", m_BlockDestroyed),
    KL3_INT_FIELD(KL3ScoringInfo, "TurnsLeft", m_TurnsLeft),
    KL3_INT_FIELD(KL3ScoringInfo, "TileDestroyed", m_TileDestroyed),
    KL3_INT_FIELD(KL3ScoringInfo, "IceDestroyed", m_IceDestroyed),
    KL3_INT_FIELD(KL3ScoringInfo, "WebDestroyed", m_WebDestroyed),
    KL3_INT_FIELD(KL3ScoringInfo, "OozeDestroyed", m_OozeDestroyed),
    KL3_INT_FIELD(KL3ScoringInfo, "BossDefeat", m_BossDefeat),
    KL3_INT_FIELD(KL3ScoringInfo, "CritterDestroyed", m_CritterDestroyed),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match4Multiplier", m_Match4Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match5Multiplier", m_Match5Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match6Multiplier", m_Match6Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match7Multiplier", m_Match7Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match8Multiplier", m_Match8Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "Match9Multiplier", m_Match9Multiplier),
    KL3_FLOAT_FIELD(KL3ScoringInfo, "SpecialTokenMultiplier", m_SpecialTokenMultiplier),
};
const char* const kScoringTexts[] = {""};

// LocalizedPriceValue has no override.
const NumberField<KL3IapInfo> kIapNumbers[] = {
    KL3_FLOAT_FIELD(KL3IapInfo, "LogicParameter", m_LogicParameter),
    KL3_FLAG_FIELD(KL3IapInfo, "IsValidDailyGameReward", m_IsValidDailyGameReward),
    KL3_FLAG_FIELD(KL3IapInfo, "IsValidFriendInviteReward", m_IsValidFriendInviteReward),
    KL3_FLAG_FIELD(KL3IapInfo, "IsValidChallengeReward", m_IsValidChallengeReward),
    KL3_FLAG_FIELD(KL3IapInfo, "HasReward", m_HasReward),
    KL3_FLAG_FIELD(KL3IapInfo, "IsValidSinglePurchase", m_IsValidSinglePurchase),
    KL3_FLAG_FIELD(KL3IapInfo, "ListInAllCategory", m_ListInAllCategory),
    KL3_FLAG_FIELD(KL3IapInfo, "IsValidIAP", m_IsValidIAP),
    KL3_FLAG_FIELD(KL3IapInfo, "ShowTopPerformer", m_ShowTopPerformer),
    KL3_INT_FIELD(KL3IapInfo, "DisplayPriority", m_DisplayPriority),
};
const char* const kIapTexts[] = {"ProductID", "Category", "Logic"};

#undef KL3_INT_FIELD
#undef KL3_FLOAT_FIELD
#undef KL3_FLAG_FIELD

// The type field, an invalid one logged.
int32_t CheckedType(const std::string& type, const std::string& key) {
  // ParseType itself is silent, so the log line with the whole key is written here. The callers
  // still have to stop on Invalid.
  const int32_t parsed = KL3AppParameters::ParseType(type);
  if (parsed == KL3AppParameters::eType::Invalid) KL3_LOG(MSG_ERROR, "Invalid type ", type, " Key = ", key);
  return parsed;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> fields;
  // The table word stays in front: lvl#12#n#Score1Star gives lvl, 12, n and Score1Star, so the ID
  // or name is at index 1.
  util::Tokenize(fields, key, "#", false, "");
  return fields;
}

// The keys of the form table#id#type#field: the record with that ID, or a
// logged refusal.
template <typename Set, typename T, size_t N, size_t M>
void OverrideById(const std::string& key, const std::string& value, const char* invalidId, const char* notFound,
                  const NumberField<T> (&numbers)[N], const char* const (&texts)[M]) {
  const std::vector<std::string> fields = SplitKey(key);
  if (fields.size() != 4) return LogRefusal("Invalid format", key);
  const float id = KL3AppParameters::ParseNumber(fields[1]);
  // The range test has to come before the casts below, which are undefined for a float that no
  // int32_t can hold. A value that is no number is logged twice, by ParseNumber with the value and
  // here with the key.
  if (id == KL3AppParameters::kNoValue || !FitsInt(id)) return LogRefusal(invalidId, key);
  const int32_t type = CheckedType(fields[2], key);
  if (type == KL3AppParameters::eType::Invalid) return;
  T* record = Set::Instance().FindByID(static_cast<int32_t>(id));
  if (!record) {
    KL3_LOG(MSG_ERROR, notFound, static_cast<int32_t>(id), " Key = ", key);
    return;
  }
  // The loaded record is changed in place and its old value is not kept here.
  ApplyField(*record, fields[3], type, value, numbers, texts, key);
}

// The keys of the form table#name#type#field, the record found by its name
// as the set hashes names.
template <typename Set, typename T, size_t N, size_t M>
void OverrideByName(const std::string& key, const std::string& value, const char* notFound,
                    const NumberField<T> (&numbers)[N], const char* const (&texts)[M]) {
  const std::vector<std::string> fields = SplitKey(key);
  if (fields.size() != 4) return LogRefusal("Invalid format", key);
  // The record is looked up before the type is checked, so a key wrong in both is reported as a
  // missing record.
  T* record = Set::Instance().Find(fields[1]);
  if (!record) {
    KL3_LOG(MSG_ERROR, notFound, fields[1], " Key = ", key);
    return;
  }
  const int32_t type = CheckedType(fields[2], key);
  if (type == KL3AppParameters::eType::Invalid) return;
  ApplyField(*record, fields[3], type, value, numbers, texts, key);
}

}  // namespace

KL3AppParameters::KL3AppParameters() {
  // An outside game-services object would push its parameters here; none
  // exists in this game, so there is nothing to connect to.
  if (KL3Utils::GetRemoteServices()) KL3_LOG(MSG_WARNING, "Remote parameters are not taken from a service");
}

// ---- export ----

std::string KL3AppParameters::QuoteField(std::string_view text) {
  // The whole field goes between quotes, so commas and line breaks in it need no treatment of
  // their own; only an inner quote is doubled. For example, a"b comes out as "a""b".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

void KL3AppParameters::WriteHeader() {
  // The same stream member serves every export, so error flags left by an earlier one are cleared
  // first.
  m_File.clear();
  // Truncation replaces the sheet of an earlier export, and binary mode keeps '\n' a single byte
  // on platforms that would expand it.
  m_File.open(kExportFile, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!m_File.is_open()) {
    KL3_LOG(MSG_ERROR, "Unable to create ", kExportFile);
    // The fail state is what WriteRow and ExportParameters look at: rows are skipped and the
    // export returns false.
    m_File.setstate(std::ios::failbit);
    return;
  }
  // No line break follows the header, because WriteRow puts one in front of each row. The file
  // therefore ends without one.
  m_File << "\"Parameter Key\",\"Parameter Value\",\"Experience\",\"Enabled\"";
}

void KL3AppParameters::WriteRow(const std::string& key, const std::string& value, const char* experience,
                                const char* enabled) {
  // After a failed open or write the remaining rows are dropped here, so the exporters need no
  // checks of their own.
  if (!m_File) return;
  m_File << '\n' << QuoteField(key) << ',' << QuoteField(value) << ',' << QuoteField(experience) << ','
         << QuoteField(enabled);
}

void KL3AppParameters::ExportConstants() {
  ForEachMarkedConstant([this](const std::string& name, const std::string& text, float data) {
    // Text wins over the number when a constant has both. Without text, 5 is written as "5" under
    // gc#n#NAME, while 0.25 becomes "0.250000". A whole number too large for int32_t also takes
    // the "%f" form.
    if (!text.empty()) {
      WriteRow(util::Format("gc#s#%s", name.c_str()), text, "Standard", "Yes");
    } else if (FitsInt(data) && std::trunc(data) == data) {
      WriteRow(util::Format("gc#n#%s", name.c_str()), util::Format("%d", static_cast<int32_t>(data)), "Standard",
               "Yes");
    } else {
      WriteRow(util::Format("gc#n#%s", name.c_str()), util::Format("%f", static_cast<double>(data)), "Standard",
               "Yes");
    }
  });
}

void KL3AppParameters::ExportScoring() {
  script::ReadLua reader;
  if (!reader.Open("infos/data_scores.lua", 0)) return;
  KL3TuningRead::ForEachEntry(reader, "Score", [this](script::ReadLua& entry) {
    const std::string event = KL3TuningRead::String(entry, "Event");
    const float score = KL3TuningRead::Float(entry, "Score");
    // Scores are written with "%f" whatever the field's type, so 50 becomes "50.000000".
    // ParseNumber reads that back as 50, and an integer field then stores 50.
    WriteRow(util::Format("%s#n#%s", "scoring", event.c_str()), util::Format("%f", static_cast<double>(score)),
             "Standard", "Yes");
  });
}

void KL3AppParameters::ExportLevels() {
  script::ReadLua reader;
  if (!reader.Open("infos/leveldata.lua", 0)) return;
  KL3TuningRead::ForEachEntry(reader, "LevelData", [this](script::ReadLua& entry) {
    const int32_t id = KL3TuningRead::Int(entry, "ID");
    // An entry with ID 0 gets no rows.
    if (id == 0) return;
    // The two conditions are exported for reading only. Their type is s and kLevelTexts lists both
    // names, so handing the rows back for a loaded level logs refusals and changes nothing.
    WriteRow(util::Format("%s#%d#s#WinCon", "lvl", id), KL3TuningRead::String(entry, "WinCon"), "Standard", "Yes");
    WriteRow(util::Format("%s#%d#s#LoseCon", "lvl", id), KL3TuningRead::String(entry, "LoseCon"), "Standard", "Yes");
    for (const char* field : {"Score1Star", "Score2Star", "Score3Star"}) {
      WriteRow(util::Format("%s#%d#n#%s", "lvl", id, field), util::Format("%d", KL3TuningRead::Int(entry, field)),
               "Standard", "Yes");
    }
  });
}

void KL3AppParameters::ExportIap() {
  script::ReadLua reader;
  if (!reader.Open("infos/iap.lua", 0)) return;
  KL3TuningRead::ForEachEntry(reader, "IAP", [this](script::ReadLua& entry) {
    // Made once as text, since the three rows below all carry it in their keys.
    const std::string id = util::Format("%d", KL3TuningRead::Int(entry, "ID"));
    const auto row = [&](const char* field, const std::string& value) {
      WriteRow(util::Format("%s#%s#n#%s", "iap", id.c_str(), field), value, "Standard", "Yes");
    };
    row("LogicParameter", util::Format("%d", KL3TuningRead::Int(entry, "LogicParameter")));
    // Exported although kIapNumbers has no such field; sent back as an override, it is passed over
    // without a log line.
    row("LocalizedPriceValue", util::Format("%f", static_cast<double>(KL3TuningRead::Float(entry, "LocalizedPriceValue"))));
    row("DisplayPriority", util::Format("%d", KL3TuningRead::Int(entry, "DisplayPriority")));
    // A flag, as the offers read it, whether the file writes true or 1.
    bool top = false;
    entry.GetBool("ShowTopPerformer", top, false);
    // Written as 1 or 0, which the flag setter turns back into true or false by its test for a
    // value above zero.
    row("ShowTopPerformer", util::Format("%d", top ? 1 : 0));
  });
}

bool KL3AppParameters::ExportParameters() {
  // Has to come first, as the exporters append to the stream it opens. Their order sets the order
  // of the rows.
  WriteHeader();
  ExportConstants();
  ExportScoring();
  ExportLevels();
  ExportIap();
  // Taken before closing, so a failed open or write is remembered. A data file that could not be
  // read only leaves its rows out and does not count as a failure.
  const bool written = m_File.good();
  // Closing flushes what is still buffered, and a full disk may show only then; that is why the
  // stream is tested once more afterwards.
  if (m_File.is_open()) m_File.close();
  if (m_File.fail() || !written) {
    KL3_LOG(MSG_ERROR, "Unable to write ", kExportFile);
    return false;
  }
  return true;
}

// ---- overrides ----

int32_t KL3AppParameters::ParseType(std::string_view type) {
  if (type == "s") return eType::String;
  if (type == "n") return eType::Number;
  // The match is exact, so "N" or "number" is Invalid too.
  return eType::Invalid;
}

float KL3AppParameters::ParseNumber(const std::string& value) {
  const char* text = value.c_str();
  char* end = nullptr;
  // strtod skips leading white space and stops at the first character that does not fit: " 7"
  // gives 7 and "12abc" gives 12. With "abc" nothing is consumed, end stays at text and the value
  // is refused.
  const double number = std::strtod(text, &end);
  // Infinities, NaN and numbers beyond a float would make no value either.
  if (end == text || !std::isfinite(number) || std::fabs(number) > static_cast<double>(kNoValue)) {
    KL3_LOG(MSG_ERROR, "Invalid number ", value);
    return kNoValue;
  }
  // The magnitude was checked above, so the narrowing stays within a float's range and costs only
  // precision.
  return static_cast<float>(number);
}

void KL3AppParameters::ReadExportMarks() {
  // Cleared so that a mark removed from the file since the last batch no longer opens its
  // constant.
  m_ExportMarks.clear();
  ForEachMarkedConstant([this](const std::string& name, const std::string&, float) {
    m_ExportMarks.insert(util::ToLower(name));
  });
}

void KL3AppParameters::OnParametersReceived(const std::map<std::string, std::string>& parameters) {
  using Override = void (KL3AppParameters::*)(const std::string&, const std::string&);
  // Links the first word of a key to its handler. No prefix here is the start of another, so the
  // order of the rows does not matter.
  static constexpr struct {
    std::string_view m_Prefix;
    Override m_Apply;
  } kTables[] = {
      {"gc", &KL3AppParameters::OverrideGameConstant},   {"lvl", &KL3AppParameters::OverrideLevelData},
      {"gate", &KL3AppParameters::OverrideGateData},     {"spell", &KL3AppParameters::OverrideSpellData},
      {"walker", &KL3AppParameters::OverrideWalkerData}, {"spawner", &KL3AppParameters::OverrideSpawnerData},
      {"scoring", &KL3AppParameters::OverrideScoringData}, {"iap", &KL3AppParameters::OverrideIapData},
  };
  // Must run before the loop, because OverrideGameConstant checks names against these marks.
  ReadExportMarks();
  for (const auto& [key, value] : parameters) {
    for (const auto& table : kTables) {
      // Only the start of the key is compared, and a key shorter than the prefix simply differs. A
      // key that matches no row is ignored without a log line.
      if (key.compare(0, table.m_Prefix.size(), table.m_Prefix) != 0) continue;
      (this->*table.m_Apply)(key, value);
      break;
    }
  }
}

void KL3AppParameters::OverrideGameConstant(const std::string& key, const std::string& value) {
  const std::vector<std::string> fields = SplitKey(key);
  // Constants have no record ID, so the key has three fields: the type at index 1 and the name at
  // index 2.
  if (fields.size() != 3) return LogRefusal("Invalid constant format", key);
  script::ScriptConstants::ValueSet* constant = script::ScriptConstants::Instance().Find(fields[2]);
  if (!constant) return LogRefusal("Invalid constant name", key);
  // The marks are stored in lower case, so the name is lowered before the search. The mark and
  // address checks both precede the switch, so they hold for numbers as well as texts.
  if (m_ExportMarks.count(util::ToLower(fields[2])) == 0) return LogRefusal("Constant not open to overrides", key);
  if (IsAddressConstant(fields[2], *constant, value)) return LogRefusal("Address constants take no override", key);
  switch (ParseType(fields[1])) {
    case eType::Number:
      // Only the numeric half of the constant changes; its text stays, just as the String case
      // leaves the number alone. A value that cannot be parsed keeps the old number.
      if (const float number = ParseNumber(value); number != kNoValue) constant->m_Data = number;
      break;
    case eType::String:
      constant->m_ValueStr = value;
      break;
    default:
      KL3_LOG(MSG_ERROR, "Invalid constant type ", fields[1], " Key = ", key);
      break;
  }
}

void KL3AppParameters::OverrideLevelData(const std::string& key, const std::string& value) {
  // The set is named explicitly and the record type follows from the table. With
  // lvl#12#n#Score1Star and "5000", the level with ID 12 is found, 5000 passes the integer check
  // and m_Score1Star becomes 5000.
  OverrideById<KL3LevelData>(key, value, "Invalid level id", "Level not found ID = ", kLevelNumbers, kLevelTexts);
}

void KL3AppParameters::OverrideGateData(const std::string& key, const std::string& value) {
  OverrideById<KL3GateData>(key, value, "Invalid gate id", "Gate not found ID = ", kGateNumbers, kGateTexts);
}

void KL3AppParameters::OverrideIapData(const std::string& key, const std::string& value) {
  OverrideById<KL3IapData>(key, value, "Invalid iap id", "Iap not found ID = ", kIapNumbers, kIapTexts);
}

void KL3AppParameters::OverrideSpellData(const std::string& key, const std::string& value) {
  // Spells, walkers and spawners are addressed by name, so the second field of the key goes to
  // Find as text and is not parsed as a number.
  OverrideByName<KL3SpellData>(key, value, "Spell not found ID = ", kSpellNumbers, kSpellTexts);
}

void KL3AppParameters::OverrideWalkerData(const std::string& key, const std::string& value) {
  OverrideByName<KL3WalkerData>(key, value, "Walker not found ID = ", kWalkerNumbers, kWalkerTexts);
}

void KL3AppParameters::OverrideSpawnerData(const std::string& key, const std::string& value) {
  OverrideByName<KL3SpawnerData>(key, value, "Spawner not found ID = ", kSpawnerNumbers, kSpawnerTexts);
}

void KL3AppParameters::OverrideScoringData(const std::string& key, const std::string& value) {
  const std::vector<std::string> fields = SplitKey(key);
  // There is a single scoring record, so the key carries no ID: scoring#n#TurnsLeft splits into
  // three fields, with the type at index 1 and the field name at index 2.
  if (fields.size() != 3) return LogRefusal("Invalid format", key);
  const int32_t type = CheckedType(fields[1], key);
  if (type == eType::Invalid) return;
  KL3ScoringInfo* scoring = KL3ScoringData::Instance().Get();
  if (!scoring) return LogRefusal("No scoring info", key);
  ApplyField(*scoring, fields[2], type, value, kScoringNumbers, kScoringTexts, key);
}

// ---- diagnostics ----

void KL3AppParameters::DumpData() {
  // Logs the records in memory, so overrides already applied are visible. Gates, spells, walkers
  // and spawners are not part of the dump.
  KL3_LOG(MSG_COMMENT, "DumpData Begin");
  KL3_LOG(MSG_COMMENT, "Constants");
  const num::NamedSet<script::ScriptConstants::ValueSet*>& constants = script::ScriptConstants::Instance().GetValues();
  for (uint32_t i = 0; i < constants.Count(); ++i) {
    const script::ScriptConstants::ValueSet* constant = constants.ValueAt(i);
    // The line starts with the hash the set stores for the constant, not with its name.
    if (constant) KL3_LOG(MSG_COMMENT, constants.HashAt(i), ":", constant->m_Data, ":", constant->m_ValueStr);
  }
  KL3_LOG(MSG_COMMENT, "Level data");
  const KL3LevelData& levels = KL3LevelData::Instance();
  for (uint32_t i = 0; i < levels.Count(); ++i) {
    const KL3LevelInfo* level = levels.At(i);
    if (!level) continue;
    // These labels resemble sheet keys but leave out the type field, so they cannot be handed back
    // as overrides.
    KL3_LOG(MSG_COMMENT, "lvl#", level->m_ID, "#WinCon#", level->m_WinCon.Join());
    KL3_LOG(MSG_COMMENT, "lvl#", level->m_ID, "#LoseCon#", level->m_LoseCon.Join());
    KL3_LOG(MSG_COMMENT, "lvl#", level->m_ID, "#Score1Star#", level->m_Score1Star);
    KL3_LOG(MSG_COMMENT, "lvl#", level->m_ID, "#Score2Star#", level->m_Score2Star);
    KL3_LOG(MSG_COMMENT, "lvl#", level->m_ID, "#Score3Star#", level->m_Score3Star);
  }
  if (const KL3ScoringInfo* s = KL3ScoringData::Instance().Get()) {
    KL3_LOG(MSG_COMMENT, "Scoring data");
    KL3_LOG(MSG_COMMENT, "BlockDestroyed:", s->m_BlockDestroyed);
    KL3_LOG(MSG_COMMENT, "Match4Multiplier:", s->m_Match4Multiplier);
    KL3_LOG(MSG_COMMENT, "Match5Multiplier:", s->m_Match5Multiplier);
    KL3_LOG(MSG_COMMENT, "Match6Multiplier:", s->m_Match6Multiplier);
    KL3_LOG(MSG_COMMENT, "Match7Multiplier:", s->m_Match7Multiplier);
    KL3_LOG(MSG_COMMENT, "Match8Multiplier:", s->m_Match8Multiplier);
    KL3_LOG(MSG_COMMENT, "Match9Multiplier:", s->m_Match9Multiplier);
    KL3_LOG(MSG_COMMENT, "ChainMultiplier:", s->m_ChainMultiplier);
    KL3_LOG(MSG_COMMENT, "SpecialTokenMultiplier:", s->m_SpecialTokenMultiplier);
    KL3_LOG(MSG_COMMENT, "TurnsLeft:", s->m_TurnsLeft);
    KL3_LOG(MSG_COMMENT, "TileDestroyed:", s->m_TileDestroyed);
    KL3_LOG(MSG_COMMENT, "IceDestroyed:", s->m_IceDestroyed);
    KL3_LOG(MSG_COMMENT, "WebDestroyed:", s->m_WebDestroyed);
    KL3_LOG(MSG_COMMENT, "OozeDestroyed:", s->m_OozeDestroyed);
    KL3_LOG(MSG_COMMENT, "BossDefeat:", s->m_BossDefeat);
    KL3_LOG(MSG_COMMENT, "CritterDestroyed:", s->m_CritterDestroyed);
  }
  KL3_LOG(MSG_COMMENT, "Iap data");
  const KL3IapData& offers = KL3IapData::Instance();
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    const KL3IapInfo* offer = offers.At(i);
    if (!offer) continue;
    KL3_LOG(MSG_COMMENT, "iap#", offer->m_ID, "#ProductID#", offer->m_ProductID);
    KL3_LOG(MSG_COMMENT, "iap#", offer->m_ID, "#LogicParameter#", offer->m_LogicParameter);
    KL3_LOG(MSG_COMMENT, "iap#", offer->m_ID, "#LocalizedPriceValue#", offer->m_LocalizedPriceValue);
  }
  KL3_LOG(MSG_COMMENT, "DumpData End");
}
