#pragma once
// The resource split tool: cuts the world map into sections of tile columns
// for delivery in content packs. For each section of its configuration it
// writes a cut-down map file (the decorations, background tiles and
// waypoints of the section) and a pack description file listing, as file
// name patterns, what the section's levels, gates, cutscenes, characters,
// backgrounds and music need and no earlier section lists; optionally the
// sound patterns go into a second file.
//
// Everything is written below one output folder: a configured name that is
// absolute or steps out with ".." is refused.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"

struct eSplitResource {
  enum Val : int32_t {
    File = 0,
    Image = 1,
    VAnim = 2,
    Script = 3,
    TileSet = 4,
    Character = 5,
    Sound = 7,  // music too
    Cutscene = 8,
  };
  // The configuration's Type words; any other word is a plain file.
  static int32_t FromWord(const std::string& word);
};

struct KL3MapSection {
  struct Resource {
    int32_t m_Kind = eSplitResource::File;
    std::string m_Name;
  };
  struct TileOverride {
    int32_t m_X = 0;
    int32_t m_Y = 0;
    std::string m_Image;
    bool m_Used = false;
  };

  std::string m_InputMapName;
  std::string m_OutputMapName;
  std::string m_OutputPakDescFile;  // with the target path in front
  std::string m_RemoveCloudsID;
  int32_t m_StartTile = 0;
  int32_t m_EndTile = 0;
  int32_t m_MapWidth = 1;
  int32_t m_MapHeight = 3;
  std::vector<Resource> m_ExtraResources;
  std::vector<TileOverride> m_TileOverrides;
};

class KL3ResourceSplitTool;

class KL3MapSectionOutput {
 public:
  KL3MapSectionOutput(KL3ResourceSplitTool* tool, std::unique_ptr<KL3MapSection> section);
  KL3MapSectionOutput(const KL3MapSectionOutput&) = delete;
  KL3MapSectionOutput& operator=(const KL3MapSectionOutput&) = delete;

  // Opens the output files and the input map; false, logged, at the first failure.
  bool Init();
  void Write();
  // Lists a resource once across this and the inherited sections.
  void AddResource(const std::string& name, int32_t kind);
  // What an earlier section listed, scanned and handled is not listed again.
  void InheritFrom(const KL3MapSectionOutput& previous);
  void CloseMapAndPack();

  const KL3MapSection* GetSection() const { return m_Section.get(); }

  // The pack file's name without folder and extension, lower-cased: empty
  // for a name without extension.
  static std::string TableName(const std::string& pakFile);
  // The pack file without extension, lower-cased, and "_sound.lua".
  static std::string SoundFileName(const std::string& pakFile);

 private:
  void BeginList(script::WriteLua& writer, const std::string& name);
  void EndList(script::WriteLua& writer, const std::string& name);
  void Comment(const char* text);
  void WritePattern(const std::string& pattern, bool soundList);
  void AddPatterns(const std::string& name, int32_t kind);

  void WriteBG();
  void WriteInfo();
  void WriteDecorations();
  void WriteBackgroundTiles();
  void WriteWaypoints();
  void AddRegionMusic();
  void AddLevel(int32_t id);
  void ScanLevelFile();
  void AddStoryboard(const std::string& name);
  void AddVideoScript(const std::string& script);
  void AddVAnim(const std::string& path, const std::map<std::string, std::string>& suffixes);

  KL3ResourceSplitTool* m_Tool;
  std::unique_ptr<KL3MapSection> m_Section;
  script::WriteLua m_MapWriter;
  script::WriteLua m_SoundWriter;
  script::WriteLua m_PakWriter;
  script::ReadLua m_InputMap;
  script::ReadLua m_LevelReader;
  script::ReadLua m_ScriptReader;
  std::map<std::string, int32_t> m_Resources;
  std::set<std::string> m_VAnims;
  std::set<std::string> m_Levels;
  math::Vec2 m_BoxMin{0.0f, 0.0f};
  math::Vec2 m_BoxMax{0.0f, 0.0f};
  // Empty while the first is above the last.
  int32_t m_FirstLevel = 2147483647;
  int32_t m_LastLevel = -2147483647 - 1;
};

class KL3ResourceSplitTool {
 public:
  // Every output name is taken below this folder.
  explicit KL3ResourceSplitTool(const std::string& outputFolder);
  ~KL3ResourceSplitTool();
  KL3ResourceSplitTool(const KL3ResourceSplitTool&) = delete;
  KL3ResourceSplitTool& operator=(const KL3ResourceSplitTool&) = delete;

  // Reads the configuration and opens every section's files; false, logged,
  // when the file does not run or a section cannot be opened.
  bool Init(const std::string& configPath);
  void Run();
  void CloseAll();

  // A whole run: Init, and when it succeeds Run and CloseAll.
  static bool RunConfig(const std::string& configPath, const std::string& outputFolder);

  // The disk path of an output name, its folders made; false, logged, for a
  // name that is empty, absolute or steps out of the folder.
  bool OutputPath(const std::string& name, std::string& path) const;

  bool SeparatesSound() const { return m_SeparatePakForSound; }
  const std::string& GetTargetPath() const { return m_TargetPath; }
  size_t GetSectionCount() const { return m_Sections.size(); }

 private:
  std::string m_OutputFolder;
  std::string m_TargetPath;
  bool m_SeparatePakForSound = false;
  std::vector<std::unique_ptr<KL3MapSectionOutput>> m_Sections;
};
