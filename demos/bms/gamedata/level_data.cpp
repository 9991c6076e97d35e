#include "demos/bms/gamedata/level_data.h"

#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

const std::array<const char*, KL3LevelInfo::kColorCount>& KL3LevelInfo::ColorNames() {
  // "turqoise" is the board's own spelling; the data files key on it.
  static const std::array<const char*, kColorCount> names = {
      "blue",  "green", "red",    "yellow", "purple", "black",    "turqoise",       "orange", "pink",   "violet",
      "cyan",  "white", "aqua",   "beige",  "coral",  "indigo",   "ivory",          "lime",   "brown",  "bronze",
      "silver", "gold", "platinum", "BC_COLOR_COUNT", "empty", "filled", "none", "any", "random"};
  return names;
}

namespace {

using Fields = KL3DataRead::FieldTable<KL3LevelInfo>;
using L = KL3LevelInfo;

// Level files are the largest of the design files, so a level is read in one
// walk over its entry.
const Fields& LevelFields() {
  static const Fields table = [] {
    std::vector<Fields::Field> fields = {
        Fields::Int<&L::m_ID>("ID"),
        Fields::Int<&L::m_PreQuestLevelID>("PreQuestLevelID"),
        Fields::Name<&L::m_LevelName>("LevelName"),
        Fields::Text<&L::m_LevelFile>("LevelFile"),
        Fields::Text<&L::m_PsdLevelFile>("PsdLevelFile"),
        Fields::Text<&L::m_LevelCompleteIcon>("LevelCompleteIcon"),
        Fields::Text<&L::m_LevelNotCompleteIcon>("LevelNotCompleteIcon"),
        Fields::Name<&L::m_Logic>("Logic"),
        Fields::Text<&L::m_Background>("Background"),
        Fields::Text<&L::m_GoalTxt>("GoalTxt"),
        Fields::Text<&L::m_PlayTxt>("PlayTxt"),
        Fields::Text<&L::m_Border>("Border"),
        Fields::Text<&L::m_TileSet>("TileSet"),
        Fields::Int<&L::m_MoveLimit>("MoveLimit"),
        Fields::Number<&L::m_TimeLimit>("TimeLimit"),
        Fields::Flag<&L::m_IsDark>("IsDark"),
        Fields::Conditions<&L::m_WinCon>("WinCon"),
        Fields::Conditions<&L::m_LoseCon>("LoseCon"),
        Fields::Text<&L::m_GoalIcon>("GoalIcon"),
        Fields::Int<&L::m_Score3Star>("Score3Star"),
        Fields::Int<&L::m_Score2Star>("Score2Star"),
        Fields::Int<&L::m_Score1Star>("Score1Star"),
        Fields::Name<&L::m_Pass>("Pass"),
        Fields::Text<&L::m_PathTexture>("PathTexture"),
        Fields::Text<&L::m_NodeOpen>("NodeOpen"),
        Fields::Text<&L::m_NodeClosed>("NodeClosed"),
        Fields::Text<&L::m_NodeCurrent>("NodeCurrent"),
        Fields::Text<&L::m_OGImage>("OGImage"),
        Fields::Text<&L::m_OGDesc>("OGDesc"),
        Fields::Flag<&L::m_ForceRate>("ForceRate"),
    };
    fields.push_back({"PathTarget",
                      [](L& level, const LuaPlus::LuaObject& value, int) {
                        if (!value.IsString()) return;
                        KL3Coord::ParseText(std::string_view(value.GetString(), value.GetStringLength()),
                                            level.m_PathTarget);
                      },
                      0, &Fields::WarnText});
    for (int i = 0; i < L::kColorCount; ++i) {
      fields.push_back({L::ColorNames()[i],
                        [](L& level, const LuaPlus::LuaObject& value, int index) {
                          level.m_Colors[index] = script::ScriptHelper::ToBool(value, level.m_Colors[index]);
                        },
                        i, &Fields::WarnFlag});
    }
    return Fields(std::move(fields));
  }();
  return table;
}

}  // namespace

void KL3LevelData::LoadObject(const LuaPlus::LuaObject& entry) {
  auto* level = new KL3LevelInfo;
  LevelFields().Read(entry, *level);
  if (level->m_ID == KL3DataRead::kMissingID) {
    delete level;
    return;
  }
  AddByID(level->m_ID, level);
}

bool KL3LevelInfo::HasBoardFile() const {
  vfs::VFS& files = vfs::VFS::Instance();
  return files.FileExists(m_LevelFile) || files.FileExists(util::ToLower(vfs::StripExtension(m_LevelFile)) + ".luac");
}
