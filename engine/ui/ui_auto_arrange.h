#pragma once
// Named groups of widgets lined up along one axis: measured once from their
// home layout, then arranged again whenever some of them are shown or hidden,
// so a row stays spread out, centred or packed without hand-placed gaps.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"

namespace ui {

class UIWidget;
struct UIAutoArrangeInfo;

class UIAutoArrangeObj {
 public:
  explicit UIAutoArrangeObj(UIWidget* widget);
  virtual ~UIAutoArrangeObj() = default;
  virtual void SetAxisPosition(float value) = 0;
  virtual float GetAxisPosition() const = 0;
  virtual float GetAxisSize() const = 0;
  virtual float GetHomeAxisPosition() const = 0;
  virtual void RestorePosition();

  float m_GapBefore = 0.0f;
  float m_GapAfter = 0.0f;
  UIWidget* m_Widget;
  math::Vec2 m_Home;
};

class UIAutoArrangeObjVert : public UIAutoArrangeObj {
 public:
  using UIAutoArrangeObj::UIAutoArrangeObj;
  void SetAxisPosition(float value) override;
  float GetAxisPosition() const override;
  float GetAxisSize() const override;
  float GetHomeAxisPosition() const override { return m_Home.y; }
};

class UIAutoArrangeObjHorz : public UIAutoArrangeObj {
 public:
  using UIAutoArrangeObj::UIAutoArrangeObj;
  void SetAxisPosition(float value) override;
  float GetAxisPosition() const override;
  float GetAxisSize() const override;
  float GetHomeAxisPosition() const override { return m_Home.x; }
};

struct eArrangeMethod {
  enum Val : int32_t { Expand, Begin, Middle, End };
};
struct eArrangeDirection {
  enum Val : int32_t { Vert, Horz };
};

class UIAutoArrange : public num::NamedSet<UIAutoArrangeInfo*> {
 public:
  using ArrangeInfo = UIAutoArrangeInfo;

  static UIAutoArrange& Instance();
  // False before the first use and after the registry went at exit.
  static bool IsAlive();
  ~UIAutoArrange() override;

  // Always true: a group of the name is replaced by a new empty one.
  bool AddGroup(const std::string& name, int32_t method, int32_t direction);
  void AddWidget(const std::string& name, UIWidget* widget, bool measure);
  void Measure(const std::string& name);
  // False when there is no such group or it is empty.
  bool Arrange(const std::string& name);
  void RemoveGroup(const std::string& name);

  static const char* MethodName(int32_t method);
  static int32_t MethodFromName(const std::string& name);
  static const char* DirectionName(int32_t direction);
  static int32_t DirectionFromName(const std::string& name);

 private:
  UIAutoArrange();
  // Drops the widget from every group, so no group keeps a deleted widget.
  void ForgetWidget(const UIWidget* widget);
};

struct UIAutoArrangeInfo {
  UIAutoArrangeInfo() = default;
  UIAutoArrangeInfo(const UIAutoArrangeInfo&) = delete;
  UIAutoArrangeInfo& operator=(const UIAutoArrangeInfo&) = delete;
  ~UIAutoArrangeInfo();

  std::string m_Name;
  int32_t m_Method = eArrangeMethod::Expand;
  int32_t m_Direction = eArrangeDirection::Vert;
  float m_Start = 0.0f;
  float m_End = 0.0f;
  std::vector<UIAutoArrangeObj*> m_Items;
};

}  // namespace ui
