/*
 * Fills two process-wide record sets from Lua tables: dialog scenes with the settings that shape
 * them, and animation sets filed by character. The settings come before the scenes because the
 * scene reader takes its slot and option counts from them. Records are built on the heap and
 * handed to named sets; whenever a set refuses one, the reader deletes it itself. Everything is
 * copied out of Lua into plain strings and numbers before the Lua state is closed at the end of a
 * load.
 */
#include "engine/cutscene/dialog_data.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace {

using script::ScriptHelper::GetTableBool;
using script::ScriptHelper::GetTableInt;
using script::ScriptHelper::GetTableString;

std::string Text(const LuaPlus::LuaObject& table, const std::string& key, const std::string& def = "") {
  return GetTableString(table, key, def);
}
// Keys in the file count from 1 and the arrays from 0, so index 0 of "Slot" is read from "Slot1".
std::string Numbered(const char* key, int32_t i) { return key + std::to_string(i + 1); }

// The number in "name[n]" less one, as a slot index: -1 for nothing, at most
// the last slot. Text that is no number counts as 0.
int32_t SlotFromBracket(const std::string& inner) {
  // The range is settled on the wide integer before the narrowing cast. With three slots "2" gives
  // 1, "9" gives 2, and "0", "-4" or empty text gives -1.
  const long long n = std::strtoll(inner.c_str(), nullptr, 10);
  if (n <= 0) return -1;
  return n >= kDialogSlots ? kDialogSlots - 1 : static_cast<int32_t>(n - 1);
}

}  // namespace

DialogSceneData& DialogSceneData::Instance() {
  static DialogSceneData s_Data;
  return s_Data;
}

void DialogSceneData::ReloadData() {
  // A failed settings file does not stop the load: the scenes are then read with the counts
  // already in m_Settings.
  if (Load(kSettingsFile)) {
    const LuaPlus::LuaObject table = GetTable("DialogData");
    if (table.IsTable()) ReadSettings(table);
  } else {
    KL3_LOG(MSG_ERROR, "Unable to load dialog data ", kSettingsFile, "!");
  }
  // The old scenes go before the file is tried, so a scenes file that fails to load leaves the set
  // empty.
  m_Records.Clear();
  if (Load(kScenesFile)) {
    const LuaPlus::LuaObject scenes = GetTable("DialogScene");
    script::ScriptHelper::ForEachEntryTable(scenes, [this](const LuaPlus::LuaObject& entry) { ReadScene(entry); });
  }
  CloseState();
}

void DialogSceneData::ReadSettings(const LuaPlus::LuaObject& table) {
  DialogData& d = m_Settings;
  // Starting from the defaults keeps a key that was dropped from the file from living on with its
  // earlier value.
  d = DialogData();
  d.m_Panel = Text(table, "Panel");
  d.m_TextBubble = Text(table, "TextBubble");
  d.m_OptionBubble = Text(table, "OptionBubble");
  d.m_UIAnimation = Text(table, "UIAnimation");
  d.m_CharacterWidget = Text(table, "CharacterWidget");
  d.m_TextTitle = Text(table, "TextTitle");
  // The count bounds loops over arrays of kDialogSlots elements here and in ReadScene, so it must
  // stay within 0 to 3; a file that says 5 gets 3.
  d.m_SlotCount = std::clamp(GetTableInt(table, "SlotC", 1), 0, kDialogSlots);
  for (int32_t i = 0; i < d.m_SlotCount; ++i) {
    d.m_SlotPositions[i] = script::ScriptHelper::GetTableVec2(table, Numbered("Slot", i), math::Vec2(0.0f, 0.0f));
  }
  d.m_OptionType = Text(table, "OptionType", "widget");
  d.m_OptionWidget = Text(table, "OptionWidget");
  // Kept as written in the file; ReadScene caps it at kDialogOptions before it indexes anything.
  d.m_OptionCount = GetTableInt(table, "OptionC", 1);
  d.m_HideOptions = GetTableBool(table, "HideOptions", false);
  d.m_DisableUIHide = GetTableBool(table, "DisableUIHide", false);
  d.m_ClickAnywhere = GetTableBool(table, "ClickAnywhere", false);
  d.m_ResizeBubble = GetTableBool(table, "ResizeBubble", false);
  d.m_DelayedVO = GetTableBool(table, "DelayedVO", false);
  d.m_AutoAdvance = GetTableBool(table, "AutoAdvance", false);
}

// The name is the key a scene is filed under, so an entry without one is dropped before anything
// is allocated.
void DialogSceneData::ReadScene(const LuaPlus::LuaObject& entry) {
  const std::string name = Text(entry, "Name");
  if (name.empty()) return;
  auto* scene = new DialogScene;
  scene->m_Name = name;
  scene->m_TextBubble = Text(entry, "TextBubble");
  scene->m_TextTitle = Text(entry, "TextTitle");
  const GraphicsScreen& screen = Graphics::Screen();
  // The file gives whole pixels: 192 at a render width of 1920 becomes 0.1. The size is the one at
  // load time, so scenes already read do not follow a later change.
  scene->m_Offset[0] = static_cast<float>(GetTableInt(entry, "OffsetX", 0)) * screen.m_InvWidth;
  scene->m_Offset[1] = static_cast<float>(GetTableInt(entry, "OffsetY", 0)) * screen.m_InvHeight;
  scene->m_Parameters.Parse(Text(entry, "Parameters"), true);

  std::string inner;
  // A voice written as "hello[2]" is stored as "hello" with slot 1 speaking; without a bracket the
  // slot stays -1 until the check after the slot loop.
  util::SplitBracket(Text(entry, "Voiceover"), scene->m_Voiceover, inner, '[', ']');
  scene->m_SpeakingSlot = SlotFromBracket(inner);

  int32_t occupied = 0, lastOccupied = -1;
  for (int32_t i = 0; i < m_Settings.m_SlotCount; ++i) {
    scene->m_SlotCharacters[i] = Text(entry, Numbered("Slot", i));
    // An empty slot is a gap, not the end: the first and third may be filled with the second free.
    // A skipped slot keeps the type "character" and priority 0.
    if (scene->m_SlotCharacters[i].empty()) continue;
    ++occupied;
    lastOccupied = i;
    scene->m_SlotAnimations[i] = Text(entry, Numbered("Animation", i));
    scene->m_SlotTypes[i] = Text(entry, Numbered("Type", i), "character");
    scene->m_SlotPriorities[i] = GetTableInt(entry, Numbered("Priority", i), 0);
  }
  // A voice with one character on stage is that character's.
  if (occupied == 1 && !scene->m_Voiceover.empty() && scene->m_SpeakingSlot == -1) scene->m_SpeakingSlot = lastOccupied;

  const int32_t options = std::min(m_Settings.m_OptionCount, kDialogOptions);
  for (int32_t j = 0; j < options; ++j) {
    const std::string text = Text(entry, Numbered("OptionText", j));
    // Options, unlike slots, end at the first empty text, so the filled ones lie together from 0
    // and m_OptionCount bounds them.
    if (text.empty()) break;
    scene->m_OptionTexts[j] = text;
    scene->m_OptionActions[j] = Text(entry, Numbered("OptionAction", j));
    scene->m_OptionConditions[j] = Text(entry, Numbered("OptionCondition", j));
    ++scene->m_OptionCount;
  }

  std::vector<std::string> tokens;
  util::Tokenize(tokens, Text(entry, "WidgetVisibilities"), ",;|&+", true, "[]");
  for (const std::string& token : tokens) {
    std::string widget, flag;
    util::SplitBracket(token, widget, flag, '[', ']');
    if (widget.empty()) continue;
    // A bare name means visible, and so does an empty bracket. Otherwise only a number above 0
    // shows the widget: "[1]" shows it, "[0]" and "[off]" hide it.
    auto* info = new DialogSceneWidgetInfo{widget, flag.empty() || std::strtoll(flag.c_str(), nullptr, 10) > 0};
    if (!scene->m_WidgetVisibilities.Add(widget, info)) delete info;
  }

  // The set logs the duplicate name.
  if (!m_Records.Add(name, scene)) delete scene;
}

DialogCharAnimData& DialogCharAnimData::Instance() {
  static DialogCharAnimData s_Data;
  return s_Data;
}

void DialogCharAnimData::LoadData() {
  // The generic per-entry reader does nothing: nothing reads the animations yet.
  LoadTable(kFile, "DialogAnim", true);
  CloseState();
}

// Several entries may name the same character: the first creates the set and the later ones add to
// it.
void DialogCharAnimData::ReadEntry(const LuaPlus::LuaObject& entry) {
  const std::string character = Text(entry, "Name");
  if (character.empty()) return;
  DialogCharAnimSet* set = m_Records.Find(character);
  if (!set) {
    set = new DialogCharAnimSet;
    m_Records.Add(character, set);
  }
  auto* info = new DialogCharAnimInfo{Text(entry, "Enter"), Text(entry, "Leave"), Text(entry, "Slide")};
  const std::string scene = Text(entry, "Scene");
  if (!scene.empty()) {
    if (!set->m_Scenes.Add(scene, info)) delete info;
    return;
  }
  // A default is refused when one is set already, and also when an entry whose Scene is literally
  // "default" took that name first. On success the set owns the record and m_Default is a second
  // pointer to it, not to be deleted.
  if (set->m_Default || !set->m_Scenes.Add("default", info)) {
    delete info;
    return;
  }
  set->m_Default = info;
}

}  // namespace cutscene
