/*
 * Lists the soundtrack's records in a popup and lets a row start or stop its track as the current
 * music. Show opens the popup, hooks the static list callbacks to this object and adds the
 * records; DrawTrack then fills a row's fixed parts. The button and the slider hold no state of
 * their own: RefreshRow derives them from the audio manager, and Tick repeats that for the rows
 * that have a widget. A click while music is silent first asks the player, and the track waits in
 * m_Pending until the answer arrives.
 */
#include "demos/bms/cutscene/soundtrack_ui.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/cutscene/ce_gallery.h"
#include "demos/bms/gamedata/ce_data.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_slider.h"

namespace {

// A null widget is accepted because callers pass the result of FindChild straight in. States 1 and
// 2 share the "on" picture.
void SetImages(ui::UIWidget* widget, const char* off, const char* on) {
  if (!widget) return;
  widget->SetStateImage(0, off);
  widget->SetStateImage(1, on);
  widget->SetStateImage(2, on);
}

}  // namespace

void KL3SoundtrackUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  if (!m_Popup) return;
  KL3CEGallery::BindExit(m_Popup, ui::UIWidget::EventHandler(this, &KL3SoundtrackUI::OnExit));
  // DrawTrack and ClickTrack are static, so the object travels as the user pointer and comes back
  // as their last argument, self.
  m_List = KL3CEGallery::PrepareList(m_Popup, &DrawTrack, &ClickTrack, this);
  if (!m_List) return;
  m_List->SetSortFunction(&SortByName, nullptr);
  const SoundtrackData& data = SoundtrackData::Instance();
  for (SoundtrackInfo* info : data.GetList()) m_List->AddItem(info, -1, nullptr);
}

void KL3SoundtrackUI::OnExit(int32_t, ui::UIWidget*) { KL3Utils::ClosePopup(m_Popup); }

// The sort key is m_Name, the name also handed to PlayMusic, and not the m_Title that the row
// shows.
bool KL3SoundtrackUI::SortByName(void* a, void* b, void*) {
  return static_cast<const SoundtrackInfo*>(a)->m_Name >= static_cast<const SoundtrackInfo*>(b)->m_Name;
}

void KL3SoundtrackUI::DrawTrack(ui::UIScrollList*, ui::UIWidget* row, void* item, void* self) {
  const auto* info = static_cast<const SoundtrackInfo*>(item);
  if (!row || !info) return;
  if (ui::UIWidget* play = row->FindChild("soundtrack_play")) {
    play->SetStateImage(0, info->m_ImageOff);
    play->SetStateImage(1, info->m_ImageOn);
  }
  if (ui::UIWidget* title = row->FindChild("soundtrack_title")) title->SetText(info->m_Title);
  static_cast<KL3SoundtrackUI*>(self)->RefreshRow(info, row);
}

void KL3SoundtrackUI::ClickTrack(ui::UIScrollList*, ui::UIWidget*, void* item, void* self) {
  static_cast<KL3SoundtrackUI*>(self)->OnTrackClicked(static_cast<SoundtrackInfo*>(item));
}

bool KL3SoundtrackUI::IsPlaying(const SoundtrackInfo* info) {
  const audio::AudioManager& audio = audio::AudioManager::Instance();
  // A name the sound map does not know is never the current music, even
  // while nothing plays.
  return info && audio.GetCurrentMusic() >= 0 && audio.IsCurrentMusic(info->m_Name);
}

void KL3SoundtrackUI::RefreshRow(const SoundtrackInfo* info, ui::UIWidget* row) {
  if (!info || !row) return;
  const bool playing = IsPlaying(info);
  if (playing) {
    SetImages(row->FindChild("soundtrack_ctrl"), "btn_music_stop_off", "btn_music_stop_on");
  } else {
    SetImages(row->FindChild("soundtrack_ctrl"), "btn_music_play_off", "btn_music_play_on");
  }
  ui::UIWidget* background = row->FindChild("soundtrack_slider_bg");
  if (!background) return;
  background->SetVisible(playing);
  if (!playing) return;
  if (auto* slider = dynamic_cast<ui::UISliderBase*>(background->FindChild("soundtrack_slider"))) {
    const audio::AudioManager& audio = audio::AudioManager::Instance();
    // The slider takes a fraction: 30 of 120 gives 0.25. A length of zero gives 0 and avoids the
    // division.
    const float length = audio.GetMusicLength();
    slider->SetValue(length > 0.0f ? audio.GetMusicPosition() / length : 0.0f);
  }
}

void KL3SoundtrackUI::Tick(float /*dt*/) {
  if (!m_List) return;
  for (int32_t i = 0; i < m_List->GetItemCount(); ++i) {
    if (ui::UIWidget* row = m_List->GetItemWidget(i)) {
      RefreshRow(static_cast<const SoundtrackInfo*>(m_List->GetItemData(i)), row);
    }
  }
}

void KL3SoundtrackUI::OnTrackClicked(SoundtrackInfo* info) {
  if (!info) return;
  audio::AudioManager& audio = audio::AudioManager::Instance();
  if (audio.IsMusicSilent()) {
    const lang::StrMan& texts = lang::StrMan::Instance();
    gameflow::UIPopupManager::YesNoRequest request;
    request.m_Text = texts.GetTextOr("Enable_music_txt", "");
    request.m_YesLabel = texts.GetTextOr("YES_TXT", "Yes");
    request.m_NoLabel = texts.GetTextOr("NO_TXT", "No");
    request.m_Yes = ui::UIWidget::EventHandler(this, &KL3SoundtrackUI::EnableMusicAndPlay);
    request.m_No = ui::UIWidget::EventHandler(this, &KL3SoundtrackUI::OnNoMusic);
    // Stored before the question is started, so that either answer's handler finds the track.
    // Nothing plays yet; the function returns and the yes handler comes back here.
    m_Pending = info;
    gameflow::UIPopupManager::Instance().StartYesNo(request);
    return;
  }
  // A second click on the running track stops it instead of restarting it.
  if (IsPlaying(info)) {
    audio.StopMusic(false);
    return;
  }
  audio.PlayMusic(info->m_Name, true);
  // A track the sound map does not know leaves the music as it was: with
  // none playing, the default music starts instead.
  if (audio.GetCurrentMusic() < 0) {
    audio.TurnMusicOff();
    audio.StartDefaultMusic(false);
  }
}

void KL3SoundtrackUI::EnableMusicAndPlay(int32_t, ui::UIWidget*) {
  audio::AudioManager& audio = audio::AudioManager::Instance();
  audio.SetMusicMuted(false);
  audio::BassAudio& device = audio.GetDevice();
  // Unmuting alone could still leave nothing to hear, so a volume of 0.1 or less is raised to
  // kEnabledMusicVolume. A louder setting is kept.
  if (device.GetMusicVolume() <= 0.1f) device.SetMusicVolume(kEnabledMusicVolume);
  SoundtrackInfo* pending = m_Pending;
  // Cleared before the click is repeated: if the music still counts as silent, OnTrackClicked
  // stores the track in m_Pending again, and clearing afterwards would lose it.
  m_Pending = nullptr;
  OnTrackClicked(pending);
}

void KL3SoundtrackUI::OnNoMusic(int32_t, ui::UIWidget*) { m_Pending = nullptr; }
