#pragma once
// The collector's edition's music player: the soundtrack's tracks with a
// play or stop button per row and a progress slider on the row that plays.
// The chosen track becomes the running music of the menu.

#include <cstdint>

#include "demos/bms/ui/ui_base.h"

struct SoundtrackInfo;
namespace ui {
class UIScrollList;
class UIWidget;
}

class KL3SoundtrackUI : public KL3UIBase {
 public:
  static constexpr const char* kPopupName = "soundtrack";
  // Where the music goes when the player agrees to switch it on from silence.
  static constexpr int32_t kEnabledMusicVolume = 50;

  gameflow::UIPopup* GetPopup() override { return m_Popup; }
  virtual void Tick(float dt);
  void Show();
  void OnTrackClicked(SoundtrackInfo* info);
  void EnableMusicAndPlay(int32_t event, ui::UIWidget* sender);
  void RefreshRow(const SoundtrackInfo* info, ui::UIWidget* row);
  // The audio manager's current music is this record's track.
  static bool IsPlaying(const SoundtrackInfo* info);

  ui::UIScrollList* GetList() const { return m_List; }
  SoundtrackInfo* GetPendingTrack() const { return m_Pending; }

 private:
  static void DrawTrack(ui::UIScrollList* list, ui::UIWidget* row, void* item, void* self);
  static void ClickTrack(ui::UIScrollList* list, ui::UIWidget* row, void* item, void* self);
  static bool SortByName(void* a, void* b, void* data);
  void OnExit(int32_t event, ui::UIWidget* sender);
  void OnNoMusic(int32_t event, ui::UIWidget* sender);

  ui::UIScrollList* m_List = nullptr;
  gameflow::UIPopup* m_Popup = nullptr;
  SoundtrackInfo* m_Pending = nullptr;
};
