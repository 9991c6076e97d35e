#pragma once
// The game's tunable values for a remote parameter sheet: an export of the
// values as the data files store them ("varuderu_params.csv"), and overrides
// written into the loaded records. No remote parameter service exists here,
// so nothing is subscribed to; overrides arrive only from a caller that
// hands them to OnParametersReceived (tests, a developer's cheat panel).
//
// Keys are fields joined by '#': gc#n#NAME, lvl#12#n#Score1Star,
// scoring#n#TurnsLeft, iap#3#n#DisplayPriority, ... An override changes a
// numeric field of a record, or a constant that "infos/constants.lua" marks
// with ExportToVaruderu; text fields of records (a level's file among them)
// and address constants are refused, since a sheet must not be able to point
// the game at files or servers.

#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>

class KL3AppParameters {
 public:
  static constexpr const char* kExportFile = "varuderu_params.csv";
  // What ParseNumber answers for a value that is no number.
  static constexpr float kNoValue = std::numeric_limits<float>::max();

  struct eType {
    enum Val : int32_t { String = 0, Number = 1, Invalid = 2 };
  };

  KL3AppParameters();
  KL3AppParameters(const KL3AppParameters&) = delete;
  KL3AppParameters& operator=(const KL3AppParameters&) = delete;

  // Writes the whole file into the working directory; false when it could
  // not be written or closed.
  bool ExportParameters();
  // Applies every pair in key order.
  void OnParametersReceived(const std::map<std::string, std::string>& parameters);
  // The main values, one log line each.
  void DumpData();

  static int32_t ParseType(std::string_view type);
  // Leading number text read as a double and narrowed; kNoValue (logged)
  // when no number leads the text or it does not fit a float.
  static float ParseNumber(const std::string& value);
  // One CSV field, quoted, with its quotes doubled.
  static std::string QuoteField(std::string_view text);

 private:
  void WriteHeader();
  void WriteRow(const std::string& key, const std::string& value, const char* experience, const char* enabled);
  void ExportConstants();
  void ExportScoring();
  void ExportLevels();
  void ExportIap();

  void OverrideGameConstant(const std::string& key, const std::string& value);
  void OverrideLevelData(const std::string& key, const std::string& value);
  void OverrideGateData(const std::string& key, const std::string& value);
  void OverrideSpellData(const std::string& key, const std::string& value);
  void OverrideWalkerData(const std::string& key, const std::string& value);
  void OverrideSpawnerData(const std::string& key, const std::string& value);
  void OverrideScoringData(const std::string& key, const std::string& value);
  void OverrideIapData(const std::string& key, const std::string& value);

  // The names "infos/constants.lua" marks for export, read once per batch.
  void ReadExportMarks();

  std::ofstream m_File;
  std::set<std::string> m_ExportMarks;  // lower-cased
};
