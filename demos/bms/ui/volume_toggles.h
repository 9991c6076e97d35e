#pragma once
// The sound and music on/off switches of the pause screens. A switch moves
// the audio and the volumes kept in the settings store together: muting
// stores 0, and unmuting gives the store's default volume back (not the one
// before muting), so a muted volume never comes back as 0.

namespace ui {
class UIWidget;
}

class KL3VolumeToggles {
 public:
  KL3VolumeToggles() { Reset(); }
  ~KL3VolumeToggles() {}

  void Reset();
  // The store's volumes as a pause screen opens; sound counts as muted only
  // when both the sound and the voice volume are 0.
  void Snapshot();
  // Sound and voice together.
  void ToggleSound();
  void ToggleMusic();
  // The same, then the switch's check box shows the new state (checked = muted).
  void ToggleSound(ui::UIWidget* checkBox);
  void ToggleMusic(ui::UIWidget* checkBox);
  // Either box may be null or no check box.
  void ShowOn(ui::UIWidget* soundBox, ui::UIWidget* musicBox) const;
  // What a pause screen calls as it closes: the switches already took effect.
  void Apply() {}

  bool IsSoundMuted() const { return m_SoundMuted; }
  bool IsMusicMuted() const { return m_MusicMuted; }

  bool m_SoundMuted;
  float m_SoundVolume;
  bool m_MusicMuted;
  float m_MusicVolume;
  float m_VoiceVolume;
};
