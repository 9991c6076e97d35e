#pragma once
// A widget that plays a list of streamed clips one after the other inside its
// rectangle, in list order or shuffled without an immediate repeat, keeping
// each clip's aspect ratio by bars left and right or by cutting its sides.
// Only one stream lives at a time: it is made when the widget is shown and
// dropped when its clip ends (with more than one entry), when another entry
// is chosen, or when the widget or an ancestor is hidden.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_widget.h"

class TheoraStream;

namespace ui {

class UIStreamWidget : public UIWidget {
 public:
  struct Entry {
    std::string m_Name;
    void* m_Tag = nullptr;  // the caller's; the widget never reads it
  };

  explicit UIStreamWidget(UIWidget* parent = nullptr, const std::string& name = std::string());
  ~UIStreamWidget() override;

  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  UIWidget* CreateNew() override;
  bool SaveExtra(script::WriteLua& writer) override;
  void OnVisibilityChanged(UIWidget* widget) override;
  void OnPostRender() override;

  void AddStream(const std::string& name, void* tag);
  void RemoveStream(const std::string& name);
  void ClearStream();
  void SelectStream(int32_t index);
  bool StartStream(int32_t entry);
  // Takes the chosen index out of the bag unless keep is set; -1 without entries.
  int32_t PickRandom(bool keep);
  void UpdateLayout();

  TheoraStream* GetStream() const { return m_Stream; }
  const std::vector<Entry>& GetEntries() const { return m_Entries; }
  int32_t GetCurrent() const { return m_Current; }
  // The entry chosen to play next, -1 for none.
  int32_t GetWanted() const { return m_Wanted; }

  bool m_Random = false;
  math::Vec2 m_TexMin{0.0f, 0.0f};
  math::Vec2 m_TexMax{0.0f, 0.0f};
  math::Vec2 m_DrawOffset{0.0f, 0.0f};
  math::Vec2 m_DrawSize{0.0f, 0.0f};
  math::Vec2 m_LayoutSizeUsed{0.0f, 0.0f};

 private:
  void DeleteStream();
  void UpdateAutoRestart();

  TheoraStream* m_Stream = nullptr;
  std::vector<Entry> m_Entries;
  int32_t m_Current = -1;
  int32_t m_Wanted = -1;
  bool m_ClipRunning = true;
  std::vector<int32_t> m_RandomBag;
};

}  // namespace ui
