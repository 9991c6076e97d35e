#pragma once
// A widget that plays vector animations: each pointer state (normal, over,
// pressed) has its own list of animation names, and the widget picks one at
// random whenever the state changes in a way that calls for it or, when
// looping, when the animation it plays comes to its end. It lives with the
// animations it plays, above the UI framework, and reaches the UI manager's
// factory through the maker it installs there.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bones/vanim_instance.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/name_list.h"

namespace ui {

class UIVAnimWidget : public UIWidget {
 public:
  static constexpr int32_t kStateLists = 3;
  // Where the animation's origin goes.
  static constexpr int32_t kRenderAtPos = 0;
  static constexpr int32_t kRenderAtCenter = 1;

  explicit UIVAnimWidget(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  void RefreshImages(bool recursive) override;
  bool Render(bool force) override;
  void ReleaseCache(bool free) override;
  void RefreshMedia() override;
  // Whether the state 0..2 has animations to pick from.
  bool HasImage(int32_t slot) const override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;

  // An empty name clears the animation; a name that failed once is skipped.
  void StartVAnim(const std::string& name);

  static const char* RenderTypeName(int32_t type);
  // Only the exact name "RenderAtPos" places at the corner.
  static int32_t RenderTypeFromName(const std::string& name);

  bones::VAnimInstance m_Instance;
  util::NameList m_StateAnims[kStateLists];
  int32_t m_RenderType = kRenderAtCenter;
  bool m_Looping = true;
  float m_VideoScale = 1.0f;
  bool m_RestartPending = true;
  int32_t m_LastState = 0;
  std::vector<std::string> m_FailedNames;

 private:
  const util::NameList& StateList(int32_t state) const;
  // The widget's corner or the centre of its rectangle, by the render type.
  math::Vec2 Anchor() const;
};

}  // namespace ui
