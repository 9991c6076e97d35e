#pragma once
// Four small widget kinds with one idea each: a group that keeps its
// children lined up, a dial turned to a value, a reel that rolls from one
// image to another, and a handle that drags its parent around the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/counter.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

namespace ui {

// The widget of the kinds here, null for any other kind.
UIWidget* MakeGadgetWidget(int32_t kind, UIWidget* parent);

class UIAutoarrangeWidget : public UIWidget {
 public:
  // Every construction takes the next group name.
  static int32_t s_GroupCounter;

  explicit UIAutoarrangeWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIAutoarrangeWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  void OnChildAdded(UIWidget* child) override;
  void OnChildRemoved() override;
  void StoreLayout() override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;
  void OnChildVisibilityChanged(UIWidget* child) override;

  // The group made afresh from the children and arranged.
  bool Rearrange();

  int32_t m_Method = 0;
  int32_t m_Axis = 0;
  std::string m_GroupName;
  bool m_RegroupPending = false;

 private:
  void ShowWhenAnyChildShows();
};

class UIDialWidget : public UIWidget {
 public:
  static constexpr int32_t kDialSlot = 5;

  explicit UIDialWidget(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // A value in 0..1 and the angle (degrees, 0..360) that shows it.
  float PositionToAngle(float position) const;
  float AngleToPosition(float angle) const;

  math::Heading m_Heading;
  float m_AngleOffset = 0.0f;
  float m_MaxAngle = 180.0f;
  math::Vec2 m_DialOffset{0.0f, 0.0f};
  math::Vec2 m_DialAxis{0.0f, 0.0f};
  bool m_Reversed = false;
};

class UIRollerWidget : public UIWidget {
 public:
  struct Entry {
    std::string m_Name;
    UISprite m_Sprite;
  };

  explicit UIRollerWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIRollerWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  void AddEntry(const std::string& imageName);
  // Steps from one entry to another; picks the shorter way (ties forward)
  // into the direction unless told to keep a non-zero one.
  int32_t StepsTo(int32_t from, int32_t to, int32_t& direction, bool useDirection) const;
  int32_t EntryCount() const { return static_cast<int32_t>(m_Entries.size()); }

  std::vector<Entry*> m_Entries;
  int32_t m_Current = -1;
  int32_t m_Target = -1;
  int32_t m_DirSetting = 1;
  int32_t m_Direction = 0;
  math::Counter m_StepTimer{1.0f};

 private:
  void DrawEntry(int32_t index, float shift);
};

class UIDragWidget : public UIWidget {
 public:
  // The widget being dragged anywhere in the UI, and where it was held.
  static UIWidget* s_Dragged;
  static math::Vec2 s_GrabOffset;

  explicit UIDragWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIDragWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // A script of the form Name or Name(argument), Name a function of the
  // console: false for anything else, which is never run.
  static bool ParseCommand(const std::string& script, std::string* function, std::string* argument);

  UIWidget* m_Root = nullptr;
  UIWidget* m_DragTarget = nullptr;
  std::string m_StartScript;
  std::string m_EndScript;
  bool m_DoNotPushToFront = false;
  bool m_SetupPending = true;

 private:
  void RunScript(const std::string& script) const;
};

}  // namespace ui
