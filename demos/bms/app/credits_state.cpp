/*
 * Runs the credits screen on top of CreditState, which does the loading, scrolling and row
 * filling. LoadData swaps the thank-you line while the lines are still keys, and FormatEntry
 * blanks rows once m_AllShown is set. OnReturn is the one way out, whether by button or at the
 * end.
 */
#include "demos/bms/app/credits_state.h"

#include "demos/bms/app/app.h"
#include "demos/bms/app/branding.h"
#include "demos/bms/app/utils_app.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "engine/app/window_cursor.h"
#include "engine/audio/audio_manager.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/lang/strman.h"
#include "engine/num/hash.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/utf8.h"

KL3CreditsState::KL3CreditsState(camera::AbstractCamera* camera) : CreditState(camera, kScript) {}

bool KL3CreditsState::ShowsCECredits() {
  KL3App* app = KL3Utils::GetApp();
  return app && app->IsCollectorsEdition() && KL3Branding::Instance().EnableCECredits;
}

bool KL3CreditsState::LoadData() {
  // Cleared before the base class loads, or a second showing would start with the blank rows of
  // the first.
  m_AllShown = false;
  if (!CreditState::LoadData()) return false;
  // Swapped as the file is read, so the first spread already shows it.
  if (!ShowsCECredits()) return true;
  const uint32_t thanks = num::HashString(kThanksKey, true);
  for (CreditLine& line : m_Lines) {
    if (num::HashString(line.m_Text, true) != thanks) continue;
    // From here the line holds finished UTF-8 text instead of a key; every line with that key is
    // changed.
    line.m_Text = util::WideToUtf8(lang::StrMan::Instance().GetTextOr(kThanksCEKey, "Thank you for playing!"));
  }
  return true;
}

void KL3CreditsState::FormatEntry(CreditEntry* entry, int32_t style) {
  CreditState::FormatEntry(entry, style);
  // The base class formats first, because text it set afterwards would undo the blanking.
  if (m_AllShown && entry != nullptr && entry->m_Widget != nullptr) entry->m_Widget->SetText("");
}

bool KL3CreditsState::Tick(float dt) {
  WindowCursor::Instance().SetCursor("pointer", false);
  CreditState::Tick(dt);
  audio::AudioManager::Instance().Update(dt);
  return true;
}

void KL3CreditsState::OnReturn() {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  gameflow::GameState* map = KL3Utils::GetMapState();
  const std::string target = map && flow.m_PreviousState == map ? map->GetName() : std::string("menu");
  flow.GoToState("fade", target, "", nullptr, nullptr);
}
