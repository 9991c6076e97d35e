/*
 * Runs the level's short effects and the counters that roll toward a value. A score number waits
 * in m_Pending until the next Update, which gives it a random delay and moves it to m_Running;
 * when the delay is over it goes to the number set to be drawn. Init must come first, since
 * without the sets the play and show calls do nothing and due numbers are dropped. The layer
 * widget drives the manager with the UI, but the floating numbers are drawn through a separate
 * call that takes the board's scroll and zoom.
 */
#include "demos/bms/level/effects_manager.h"

#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "engine/num/random.h"
#include "engine/part2d/effect_sets.h"
#include "engine/script/script_colors.h"
#include "engine/util/string_utils.h"
#include "engine/vfx/number_fx_set.h"
#include "engine/vfx/simple_text_sfx.h"

// ---- effect manager ----

KL3EffectMan::~KL3EffectMan() {
  m_Pending.clear();
  m_Running.clear();
}

void KL3EffectMan::Init() {
  if (m_NumberSet) {
    // The set leaves the list before it is deleted, otherwise m_Sets would keep a dangling
    // pointer.
    std::erase(m_Sets, m_NumberSet);
    delete m_NumberSet;
  }
  m_NumberSet = new vfx::NumberFXSet(this);
  m_NumberSet->Load(kNumberFile, kNumberSlots);
  const float floatTime = KL3Utils::GetConstant(&KL3GameConstants::SCOREANIM_FLOAT_TIME);
  m_NumberSet->m_HoldTime = floatTime;
  AddSet(m_NumberSet);
  // Float and fade together: 1.0 s of floating and 0.5 s of fading would give 1.5 s. The text set
  // below is built with this value, so it has to be worked out first.
  m_NumberLifetime = KL3Utils::GetConstant(&KL3GameConstants::SCOREANIM_FADE_TIME) + floatTime;

  m_GlowSet = new vfx::VideoSFXSet(this);
  m_GlowSet->Load(kGlowFile, kGlowSlots);
  AddSet(m_GlowSet);
  m_ScoreCountSet = new vfx::VideoSFXSet(this);
  m_ScoreCountSet->Load(kScoreCountFile, 1);
  AddSet(m_ScoreCountSet);
  m_TextSet = new vfx::SimpleTextSFX(this, kTextFont, m_NumberLifetime, kTextSlots, true, false);
  AddSet(m_TextSet);
}

void KL3EffectMan::AddNumber(int32_t value, const math::Vec2& start, const math::Vec2& end,
                             const std::string& colourName) {
  Number number;
  number.m_Start = start;
  number.m_End = end;
  number.m_Value = value;
  number.m_Colour = script::ScriptColors::Instance().GetARGB(colourName, 0xFFFFFFFFu);
  m_Pending.push_back(number);
}

void KL3EffectMan::Update(float dt) {
  for (Number& number : m_Pending) {
    const float delay = num::Random::Instance().RangeFloat(0.0f, 1.0f);
    number.m_Delay.m_Duration = number.m_Delay.m_Remaining = delay;
  }
  // Splicing empties m_Pending, so each number draws its delay just once. The newcomers are
  // stepped by dt in this same call, and a delay shorter than the frame ends at once.
  m_Running.splice(m_Running.end(), m_Pending);
  for (auto it = m_Running.begin(); it != m_Running.end();) {
    it->m_Delay.Step(dt);
    if (!it->m_Delay.HasElapsed()) {
      ++it;
      continue;
    }
    if (m_NumberSet)
      m_NumberSet->AddNumber(it->m_Value, it->m_Start, it->m_End, it->m_Colour, m_NumberLifetime, true,
                             vfx::NumberFXEntry::eMode::Fly);
    it = m_Running.erase(it);
  }
  // m_FlySound serves as a flag that the hit sound is still due. Zeroing it makes the hit play
  // once, when the score count stops; a missing set counts as stopped.
  if (m_FlySound != 0 && !(m_ScoreCountSet && m_ScoreCountSet->IsPlaying())) {
    KL3LevelSound::Play("win_fireball_hit", 1.0f);
    m_FlySound = 0;
  }
  EffectMan::Update(dt);
}

void KL3EffectMan::RenderBoardEffects(const math::Vec2& scroll, float zoom) {
  if (m_NumberSet) m_NumberSet->Render(scroll, zoom);
}

void KL3EffectMan::RenderScreenEffects(const math::Vec2& position, float scale) {
  if (m_GlowSet) m_GlowSet->Render(position, scale);
  if (m_ScoreCountSet) m_ScoreCountSet->Render(position, scale);
  if (m_TextSet) m_TextSet->Render(position, scale);
}

void KL3EffectMan::ShowText(const std::u16string& text, const math::Vec2& position, const std::string& colourName) {
  if (m_TextSet) m_TextSet->AddText(text, position, script::ScriptColors::Instance().GetARGB(colourName, 0xFFFFFFFFu));
}

void KL3EffectMan::PlayGlow(const math::Vec2& from, const math::Vec2& to) {
  if (m_GlowSet) m_GlowSet->Play(from, to);
}

void KL3EffectMan::PlayScoreCount() {
  if (!m_ScoreCountSet) return;
  m_ScoreCountSet->Play(math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.5f));
  m_FlySound = KL3LevelSound::Play("win_fireball_fly", 1.0f);
  // A device that gives no channel still finishes the effect with its hit.
  if (m_FlySound == 0) m_FlySound = 1;
}

// ---- effects layer ----

KL3WellFXLayer::~KL3WellFXLayer() = default;

bool KL3WellFXLayer::Tick(float dt) {
  if (m_Manager) m_Manager->Update(dt);
  UIWidget::Tick(dt);
  return true;
}

bool KL3WellFXLayer::Render(bool force) {
  // The effects are drawn before the base widget's own rendering, so whatever that draws lands on
  // top.
  if (m_Manager) m_Manager->RenderScreenEffects(math::Vec2(0.0f, 0.0f), 1.0f);
  UIWidget::Render(force);
  return true;
}

// ---- counters ----

void DisplayTicker::Start(float target, float speed, bool jump) {
  Set(target, speed, jump);
  RefreshText();
}

bool DisplayTicker::Tick(float dt) {
  const float before = std::trunc(m_Value);
  const bool moving = Update(dt);
  // The text is rebuilt only when the whole part changes: 9.2 to 9.8 leaves it alone, 9.8 to 10.1
  // refreshes it. RefreshText cuts the fraction the same way, so the two agree.
  if (std::trunc(m_Value) != before) RefreshText();
  return moving;
}

void DisplayTicker::RefreshText() {
  if (!m_Widget) return;
  const int32_t value = static_cast<int32_t>(m_Value);
  if (m_Grouped)
    m_Widget->SetText(util::FormatIntGrouped(value, ',', 3));
  else
    m_Widget->SetTextF("%i", value);
}
