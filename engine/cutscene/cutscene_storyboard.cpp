/*
 * Plays a storyboard as a chain of steps, each with its own texts, sounds and optional video,
 * under a panel with navigation buttons. Start follows the entries' Next names into m_Chain, and
 * m_Index selects the current step; an index equal to the chain's size means the end. NextStep,
 * PrevStep and Skip move the index and hand over to StartNext or OnDone. Tick drives the
 * navigation delay, the looping sound, the voice-over and the synced sound.
 */
#include "engine/cutscene/cutscene_storyboard.h"

#include <algorithm>

#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"
#include "engine/render/font_manager.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace cutscene {

namespace helper = script::ScriptHelper;

// The order must match eWidget, because SetupPanel looks the children up by that index.
const char* const CutsceneStoryboard::kWidgetNames[eWidget::Count] = {
    "story_text_container", "story_text", "story_title", "story_frame", "btn_right",
    "btn_skip",             "btn_left",   "caption_bg",  "caption_text"};

CutsceneStoryboard::CutsceneStoryboard(audio::Audio* device)
    : m_Device(device), m_SyncedSound(std::string(), 0.1f, device) {
  // A negative remainder means no delay is running, and the buttons count as open.
  m_NavTimer.m_Remaining = -1.0f;
}

CutsceneStoryboard::~CutsceneStoryboard() {
  // The handlers point at this object, so they must be off the widgets before it goes.
  ClearHandlers();
  m_SyncedSound.Stop(true);
  m_VoiceOver.Stop();
}

audio::Audio& CutsceneStoryboard::Device() const {
  // A storyboard built without a device falls back to the shared one.
  return m_Device ? *m_Device : static_cast<audio::Audio&>(audio::BassAudio::Instance());
}

void CutsceneStoryboard::ReadEntry(const LuaPlus::LuaObject& e, StoryboardStep& s) {
  s.m_Name = helper::GetTableString(e, "Name", "");
  s.m_Next = helper::GetTableString(e, "Next", "");
  s.m_Video = helper::GetTableString(e, "Video", "");
  s.m_Text = helper::GetTableString(e, "Text", "");
  s.m_Title = helper::GetTableString(e, "Title", "");
  s.m_Caption = helper::GetTableString(e, "Caption", "");
  s.m_Voiceover = helper::GetTableString(e, "Voiceover", "");
  s.m_Sound = helper::GetTableString(e, "Sound", "");
  s.m_Music = helper::GetTableString(e, "Music", "");
  s.m_SyncSound = helper::GetTableString(e, "SyncSound", "");
  s.m_UIPanel = helper::GetTableString(e, "UIPanel", "story");
  s.m_NavDelay = helper::GetTableFloat(e, "NavDelay", -1.0f);
  s.m_ShowUI = helper::GetTableBool(e, "ShowUI", true);
  s.m_LoopSound = helper::GetTableBool(e, "LoopSound", false);
}

bool CutsceneStoryboard::Start(const std::string& name) {
  m_Name = name;
  m_Chain.clear();
  m_Index = 0;
  m_Paused = false;
  StoryboardStep* first = FindEntry(name);
  if (!first) {
    KL3_LOG(MSG_BADDATA, "Could not start cutscene '", name, "' !!");
  } else {
    if (m_PanelNeedsSetup) {
      SetupPanel(first);
    } else if (!first->m_UIPanel.empty() && m_Widgets[0]) {
      // The panel is looked up again only when the entry names a different one, ignoring case.
      m_PanelNeedsSetup = !util::EqualsIgnoreCase(first->m_UIPanel, m_Widgets[0]->GetName());
      if (m_PanelNeedsSetup) SetupPanel(first);
    }
    // Entries A, B, C with C leading back to B give the chain A, B, C. A Next name that finds no
    // entry simply ends the chain.
    for (StoryboardStep* step = first; step;) {
      if (std::find(m_Chain.begin(), m_Chain.end(), step) != m_Chain.end()) {
        // The chain is cut where it closes; the steps before play as usual.
        KL3_LOG(MSG_BADDATA, "SOMEONE MANAGED TO LOOP THE CUTSCENE ON ", step->m_Name, ". CHECK THE DATA.");
        break;
      }
      m_Chain.push_back(step);
      step = step->m_Next.empty() ? nullptr : FindEntry(step->m_Next);
    }
  }
  // Also called with an empty chain: 0 >= 0 sends it straight to OnDone, which stops sounds left
  // from an earlier storyboard.
  StartNext();
  m_StartTime = util::FrameTimer::Instance().m_TotalTime;
  return !m_Chain.empty();
}

bool CutsceneStoryboard::SetupPanel(StoryboardStep* step) {
  if (!step || step->m_UIPanel.empty()) return false;
  ui::UIManager& manager = ui::UIManager::Instance();
  ui::UIWidget* panel = manager.FindWidget(step->m_UIPanel);
  // A panel not yet known is loaded by name: "story" becomes "ui/story.ui".
  if (!panel) panel = manager.AddPanel("ui/" + step->m_UIPanel + ".ui");
  m_PanelNeedsSetup = false;
  if (m_Widgets[0]) {
    if (m_Widgets[0] == panel) return true;
    // Must come before the pointers are overwritten, or the old panel's buttons would keep calling
    // this storyboard.
    ClearHandlers();
  }
  std::fill(std::begin(m_Widgets), std::end(m_Widgets), nullptr);
  if (!panel) return false;
  m_Widgets[0] = panel;
  // Slot 0 holds the panel itself, so child i sits in slot i + 1. A panel may lack some of them,
  // hence the null test at each use.
  for (int32_t i = 0; i < eWidget::Count; ++i) m_Widgets[i + 1] = panel->FindChild(kWidgetNames[i]);
  using Handler = ui::UIWidget::EventHandler;
  if (ui::UIWidget* w = GetWidget(eWidget::BtnRight))
    w->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &CutsceneStoryboard::OnRight));
  if (ui::UIWidget* w = GetWidget(eWidget::BtnLeft))
    w->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &CutsceneStoryboard::OnLeft));
  if (ui::UIWidget* w = GetWidget(eWidget::BtnSkip))
    w->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &CutsceneStoryboard::OnSkipPressed));
  if (ui::UIWidget* w = GetWidget(eWidget::CaptionText)) w->SetText(std::string());
  if (ui::UIWidget* w = GetWidget(eWidget::CaptionBg)) w->Hide();
  return true;
}

void CutsceneStoryboard::ClearHandlers() {
  for (ui::UIWidget* w : m_Widgets) {
    if (w) w->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler());
  }
}

void CutsceneStoryboard::OnRight(int32_t, ui::UIWidget*) { NextStep(); }
void CutsceneStoryboard::OnLeft(int32_t, ui::UIWidget*) { PrevStep(); }
void CutsceneStoryboard::OnSkipPressed(int32_t, ui::UIWidget*) { Skip(); }

void CutsceneStoryboard::ShowWidget(bool show) {
  ui::UIWidget* panel = m_Widgets[0];
  if (!panel) return;
  if (show) {
    panel->Show();
    ui::UIManager::Instance().BringPanelToFront(panel);
  } else {
    panel->Hide();
  }
}

// Texts from the data are shown as they stand: a '%' in them is no format.
void CutsceneStoryboard::ShowText(int32_t which, const std::string& text) {
  if (ui::UIWidget* w = GetWidget(which)) w->SetText(text);
}

// Starts the step at m_Index, or finishes when the index is past the end. Callers set the index
// first. An unplayable step moves the index on and calls this again, so one call can pass over
// several steps.
void CutsceneStoryboard::StartNext() {
  m_Paused = false;
  const int32_t count = static_cast<int32_t>(m_Chain.size());
  if (m_Index >= count) {
    OnDone();
    return;
  }
  m_Step = m_Chain[static_cast<size_t>(m_Index)];
  // A step without a video skips loading and still shows its texts and plays its sounds.
  if (!m_Step->m_Video.empty() && !LoadStep(m_Step->m_Video)) {
    // A step that cannot play would hold the storyboard on an empty screen
    // for good: it is skipped, and the last one skipped ends the storyboard.
    KL3_LOG(MSG_ERROR, "Next video isn't valid! : ", m_Step->m_Video, "; the step is skipped");
    ++m_Index;
    StartNext();
    return;
  }
  // Lets OnDone run again, which matters when PrevStep returns from the finished state to the last
  // step.
  m_Done = false;
  ShowText(eWidget::Text, m_Step->m_Text);
  ShowText(eWidget::Title, m_Step->m_Title);
  ShowText(eWidget::CaptionText, m_Step->m_Caption);
  if (ui::UIWidget* bg = GetWidget(eWidget::CaptionBg)) bg->SetVisible(!m_Step->m_Caption.empty());
  // A delay of 2 hides the buttons until the timer drops below zero; 0 or the default of -1 opens
  // them at once. UpdateNavButtons reads this timer, so it has to follow.
  if (m_Step->m_NavDelay > 0.0f) m_NavTimer.m_Duration = m_NavTimer.m_Remaining = m_Step->m_NavDelay;
  else m_NavTimer.m_Remaining = -1.0f;
  UpdateNavButtons();
  // Stopped before the new sound starts, because PlayStepSound overwrites the only channel number
  // kept.
  StopStepSound();
  PlayStepSound();
  m_SyncedSound.SetSound(m_Step->m_SyncSound, false, false);
  // A step that names no music leaves the current music playing.
  if (!m_Step->m_Music.empty()) audio::AudioManager::Instance().PlayMusic(m_Step->m_Music, true);
  m_VoiceOver.Stop();
  if (!m_Step->m_Voiceover.empty()) m_VoiceOver.Play(m_Step->m_Voiceover);
  OnStepStarted();
}

void CutsceneStoryboard::PlayStepSound() {
  m_SoundChannel = m_Step->m_Sound.empty() ? 0 : Device().PlaySampleByName(m_Step->m_Sound, 1.0f, 0.0f);
}

void CutsceneStoryboard::StopStepSound() {
  if (m_SoundChannel != 0) Device().StopChannel(m_SoundChannel);
  m_SoundChannel = 0;
}

// With three steps and no delay running, the first shows only right, the second both and the third
// only left; skip shows on all three.
void CutsceneStoryboard::UpdateNavButtons() {
  const bool open = m_NavTimer.m_Remaining < 0.0f;
  const int32_t last = static_cast<int32_t>(m_Chain.size()) - 1;
  if (ui::UIWidget* w = GetWidget(eWidget::BtnSkip)) w->SetVisible(open);
  if (ui::UIWidget* w = GetWidget(eWidget::BtnRight)) w->SetVisible(open && m_Index < last);
  if (ui::UIWidget* w = GetWidget(eWidget::BtnLeft)) w->SetVisible(open && m_Index > 0);
}

// Returns false only for an empty chain. The index moves before OnNextStep, so that call sees the
// new position. Leaving the last step sets the index to the count; further calls then change
// nothing but still return true.
bool CutsceneStoryboard::NextStep() {
  const int32_t count = static_cast<int32_t>(m_Chain.size());
  if (count == 0) return false;
  if (m_Index < count - 1) {
    ++m_Index;
    OnNextStep();
    StartNext();
  } else if (m_Index == count - 1) {
    m_Index = count;
    OnNextStep();
    OnDone();
  }
  return true;
}

void CutsceneStoryboard::PrevStep() {
  if (m_Index <= 0) return;
  --m_Index;
  OnPrevStep();
  StartNext();
}

void CutsceneStoryboard::Skip() {
  if (m_Chain.empty()) return;
  m_Index = static_cast<int32_t>(m_Chain.size());
  OnSkip();
  OnDone();
}

bool CutsceneStoryboard::Tick(float dt) {
  if (!GetMedia()) return false;
  if (m_NavTimer.m_Remaining >= 0.0f) {
    m_NavTimer.Tick(dt);
    // Runs once, on the tick that ends the delay, since the outer test fails from then on.
    if (m_NavTimer.m_Remaining < 0.0f) UpdateNavButtons();
  }
  // Looping works by starting the sound again once its channel has stopped. It waits while the
  // device is paused.
  if (m_Step && m_Step->m_LoopSound && !m_Step->m_Sound.empty() && !Device().IsPaused()) {
    if (m_SoundChannel == 0 || !Device().IsChannelPlaying(m_SoundChannel)) PlayStepSound();
  }
  m_VoiceOver.Pause(m_Paused);
  m_VoiceOver.Tick();
  // A tick without elapsed time is treated like a pause for the synced sound.
  m_SyncedSound.Update(GetTime(), m_Paused || dt <= 0.0f);
  return TickKind(dt);
}

void CutsceneStoryboard::SetPaused(bool paused) {
  m_VoiceOver.Pause(paused);
  m_Paused = paused;
}

void CutsceneStoryboard::OnDone() {
  // Skip and NextStep can both arrive here after the end; the flag keeps the cleanup to one run
  // until another step starts.
  if (m_Done) return;
  m_Done = true;
  m_VoiceOver.Stop();
  m_SyncedSound.Stop(false);
  StopStepSound();
  ShowText(eWidget::CaptionText, std::string());
  if (ui::UIWidget* bg = GetWidget(eWidget::CaptionBg)) bg->Hide();
}

void CutsceneStoryboard::RenderOverlay(const math::Vec2&, float) {
  // Nothing is printed until Start has recorded a time.
  if (m_StartTime <= 0.0f) return;
  FontManager::Instance().Print(math::Vec2(0.85f, 0.05f), "Video storyboard time %5.2f secs",
                                util::FrameTimer::Instance().m_TotalTime - m_StartTime);
}

}  // namespace cutscene
