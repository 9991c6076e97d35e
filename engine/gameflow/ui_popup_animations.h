#pragma once
// The show and hide animations of popups, read from "infos/popup_anim.lua":
// every global table is an animation (a list of steps) or an alias (a list
// of animation names, one drawn at random each time). Playing one attaches
// UI movers to the widget, step after step.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/num/named_set.h"
#include "engine/script/state_holder.h"
#include "engine/util/delegate.h"
#include "engine/util/name_list.h"

namespace ui {
class UIWidget;
class UIMover;
}

namespace gameflow {

class UIPopupAnimations : public script::StateHolder {
 public:
  // Handed to every move as its completion callback.
  using DoneFunc = util::Delegate<void(ui::UIMover*)>;

  struct AnimationSet {
    int32_t m_Id = -1;
    std::string m_Name;
    util::NameList m_Alternatives;
  };

  static UIPopupAnimations& Instance();

  // Runs the file again in a fresh state and forgets every resolved name;
  // false (and no animations) when it does not load.
  bool LoadFile(const std::string& path);
  // The animation to play for the name, "" for none.
  std::string Resolve(const std::string& name);
  void Play(ui::UIWidget* widget, const std::string& name, float delay, bool hideAfter,
            const DoneFunc& done = DoneFunc());
  void ClearAlias(const std::string& name);
  void AppendToAlias(const std::string& name, const std::string& entry);

  num::NamedSet<AnimationSet*> m_Resolved;

 private:
  UIPopupAnimations();
  AnimationSet* ResolvedSet(const std::string& name);
};

}  // namespace gameflow
