#pragma once
// Dialog scenes: up to three characters in slots beside a text bubble with up
// to three answers. The settings come from "dialog/dialog_data.lua", the
// scenes from "dialog/dialog_scene.lua" and the characters' enter, leave and
// slide animations from "dialog/dialog_anim.lua". The game's reload of its
// data sets loads them; nothing else looks them up yet.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/num/param_set.h"
#include "engine/script/state_data_abstract.h"

namespace cutscene {

inline constexpr int32_t kDialogSlots = 3;
inline constexpr int32_t kDialogOptions = 3;

struct DialogData {
  std::string m_Panel;
  std::string m_TextBubble;
  std::string m_OptionBubble;
  std::string m_UIAnimation;
  std::string m_CharacterWidget;
  std::string m_TextTitle;
  math::Vec2 m_SlotPositions[kDialogSlots] = {};
  int32_t m_SlotCount = 1;
  std::string m_OptionType = "widget";
  std::string m_OptionWidget;
  int32_t m_OptionCount = 1;
  bool m_HideOptions = false;
  bool m_DisableUIHide = false;
  bool m_ClickAnywhere = false;
  bool m_ResizeBubble = false;
  bool m_DelayedVO = false;
  bool m_AutoAdvance = false;
};

struct DialogSceneWidgetInfo {
  std::string m_Name;
  bool m_Visible = true;
};

struct DialogScene {
  std::string m_Name;
  std::string m_SlotCharacters[kDialogSlots];
  std::string m_SlotAnimations[kDialogSlots];
  std::string m_SlotTypes[kDialogSlots] = {"character", "character", "character"};
  int32_t m_SlotPriorities[kDialogSlots] = {};
  std::string m_TextBubble;
  std::string m_TextTitle;
  std::string m_Voiceover;
  int32_t m_SpeakingSlot = -1;  // -1: nobody speaks
  std::string m_OptionTexts[kDialogOptions];
  std::string m_OptionConditions[kDialogOptions];
  std::string m_OptionActions[kDialogOptions];
  int32_t m_OptionCount = 0;
  float m_Offset[2] = {0.0f, 0.0f};  // fractions of the render size
  num::ParamSet m_Parameters;
  num::NamedSet<DialogSceneWidgetInfo*> m_WidgetVisibilities;
};

struct DialogCharAnimInfo {
  std::string m_Enter;
  std::string m_Leave;
  std::string m_Slide;
};

// One character's animations: a default and one set per scene name.
struct DialogCharAnimSet {
  DialogCharAnimInfo* m_Default = nullptr;  // owned by m_Scenes under "default"
  num::NamedSet<DialogCharAnimInfo*> m_Scenes;
};

class DialogSceneData : public script::StateDataAbstract<DialogScene> {
 public:
  static constexpr const char* kSettingsFile = "dialog/dialog_data.lua";
  static constexpr const char* kScenesFile = "dialog/dialog_scene.lua";

  // Made on first use; the game's reload of its data sets loads it.
  static DialogSceneData& Instance();

  // The settings first (a file that does not run keeps the previous ones),
  // then the scenes anew.
  void LoadData() override { ReloadData(); }
  const DialogData& GetSettings() const { return m_Settings; }

 private:
  void ReloadData();
  void ReadSettings(const LuaPlus::LuaObject& table);
  void ReadScene(const LuaPlus::LuaObject& entry);

  DialogData m_Settings;
};

class DialogCharAnimData : public script::StateDataAbstract<DialogCharAnimSet> {
 public:
  static constexpr const char* kFile = "dialog/dialog_anim.lua";

  static DialogCharAnimData& Instance();

  // The walk hands each entry to the generic reader, so the set stays empty;
  // ReadEntry is the reader the file's entries are written for.
  void LoadData() override;
  // Name (character), Scene, Enter, Leave, Slide: filed under the scene, or
  // as the character's default when no scene is given.
  void ReadEntry(const LuaPlus::LuaObject& entry);
};

}  // namespace cutscene
