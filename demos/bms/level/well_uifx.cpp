/*
 * Keeps one level's display in step with its board: score and star bar, turn counter, combo words,
 * countdown, and what follows a win or a loss. The constructor looks the widgets up by name and
 * keeps raw pointers, which stay null when the layout lacks them. Matches, cleared tiles and goals
 * end in IncreaseScore, and turn changes in SetTurnsLeft; these set counters going, and Tick moves
 * them on frame by frame. Combo words and countdown popups share one timed queue. A defeat popup
 * runs on a timer and then gives way to the result screen, while running out of turns goes through
 * HoldLossForMoreTurns first.
 */
#include "demos/bms/level/well_uifx.h"

#include "demos/bms/base/utils.h"
#include "demos/bms/base/utils_above.h"
#include "demos/bms/social/challenge_ui.h"
#include "demos/bms/social/utils_social.h"
#include "demos/bms/ui/utils_ui.h"

#include <algorithm>
#include <cmath>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/notification_manager.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/extend_ui.h"
#include "demos/bms/level/goals_panel.h"
#include "demos/bms/level/level_result_ui.h"
#include "demos/bms/level/pause_ui.h"
#include "demos/bms/level/powerup_bar.h"
#include "demos/bms/level/shuffle_notice.h"
#include "demos/bms/save/achievements.h"
#include "demos/bms/save/save.h"
#include "demos/bms/store/iap.h"
#include "demos/bms/ui/side_menu.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/video.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/num/random.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "engine/wx/wx_block.h"

namespace {

constexpr int32_t kReleaseEvent = 14;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kPaleRed = 0xFFFFC8C8u;
constexpr float kTurnsPulseTime = 0.4f;
// Added to the normal font scale at the peak of a pulse.
constexpr float kPulseHeight = 0.45f;
constexpr float kCountdownTrim = 0.35f;
// The countdown popup has one child for each of these turns, named 1_turns to 5_turns.
constexpr int32_t kCountdownTurns = 5;
constexpr int32_t kComboSounds = 5;
constexpr int32_t kNoteViewLevelMode = 29;

float Constant(KL3GameConstant KL3GameConstants::*constant) { return KL3Utils::GetConstant(constant); }

void Show(ui::UIWidget* widget, bool on) { KL3Utils::ShowWidget(widget, on); }

// Sets visibility and activity together, so that a hidden widget does not stay active; null is
// ignored.
void ShowActive(ui::UIWidget* widget, bool on) {
  if (!widget) return;
  Show(widget, on);
  widget->SetActive(on);
}

void RestartVideo(ui::UIWidget* widget) {
  // The cast turns a null or a widget of another kind into a no-op, so callers can pass any lookup
  // result.
  if (auto* video = dynamic_cast<ui::UIVideoWidget*>(widget)) video->Restart();
}

// The countdown popup's video length less a little, or the plain popup time.
float CountdownDuration(ui::UIWidget* child) {
  const float plain = Constant(&KL3GameConstants::TURNS_LEFT_POPUP_TIME);
  auto* video = dynamic_cast<ui::UIVideoWidget*>(child);
  if (!video) return plain;
  video->Show();
  video->Restart();
  // The widget may have no clip even after the restart; the plain time serves then too.
  if (!video->GetVideo()) return plain;
  const cutscene::Video* clip = video->GetVideo();
  // 60 frames of 0.05 each give 3.0 - 0.35 = 2.65.
  return static_cast<float>(clip->m_FrameCount) * clip->m_FrameTime - kCountdownTrim;
}

// The block's game kind, or null for a framework block.
const KL3Block* GameBlock(const wx::WXBlock* block) { return dynamic_cast<const KL3Block*>(block); }

}  // namespace

// The board makes its display through its interface and the screens above it
// reach the display itself.

KL3WellUIFX* KL3Well::GetUIFX() const { return static_cast<KL3WellUIFX*>(m_UIFX.get()); }

KL3WellUIFX::KL3WellUIFX(KL3Well* board) : m_Board(board) {
  if (m_Board) {
    // May stay null for an unknown level; the star bar is then hidden and the star count is 0.
    m_LevelInfo = KL3LevelData::Instance().FindByID(m_Board->m_LevelID);
    if (KL3Save* save = KL3Save::GetCurrent())
      if (const LevelData* level = save->GetOrCreateLevelData(m_Board->m_LevelID)) m_BestScore = level->GetHighscore();
  }
  // A remaining time below zero parks the counter as already run out, so no pulse plays at the
  // start.
  m_TurnsPulse.m_Remaining = -1.0f;
  SetupArrows();
  m_ResultTimer = math::Counter(Constant(&KL3GameConstants::POPUP_DELAY));
  // Parked as well: ShowDefeat is what sets this timer running.
  m_ResultTimer.m_Remaining = -1.0f;
  m_ScoreCounter.m_Grouped = true;
  m_SettingsUI = KL3SettingsScreen::Make();
  m_PauseUI = std::make_unique<KL3PauseUI>(this);
  m_ShuffleNotice = std::make_unique<KL3ShuffleNotice>();
  m_LevelResult = std::make_unique<KL3LevelResultUI>();
  m_ChallengeUI = std::make_unique<KL3ChallengeUI>();
  m_ChallengeResult = std::make_unique<KL3ChallengeResultUI>();
  m_ExtendUI = std::make_unique<KL3ExtendUI>(this);
  // Fills m_Root and the widget pointers, so it has to run before the goals panel below is built
  // on m_Root.
  BuildScreen();
  SetupSpellSlots();
  if (m_Root) {
    m_GoalsPanel = std::make_unique<KL3GoalsPanel>(m_Root);
    m_GoalsPanel->Init();
  }
}

void KL3WellUIFX::BuildScreen() {
  if (!ui::UIManager::IsAlive()) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  // The destructor hides the panel without removing it, so a later display can find it here and
  // need not load the layout again.
  m_Root = manager.FindPanel(kPanel);
  // A board without the layout (a tool, a test) keeps an empty display.
  if (!m_Root && vfs::VFS::Instance().FileExists(kLayout)) m_Root = manager.AddPanel(kLayout);
  if (!m_Root) return;
  // Stays hidden until the first Tick, which sets the root's visibility every frame.
  m_Root->Hide();
  manager.BringPanelToFront(m_Root);

  m_Confetti = m_Root->FindVideoWidget("victory_confetti");
  m_MiniMap = Find("mini_map");
  m_PauseSettings = Find("pause_settings");
  m_TurnsWidget = m_Root->FindProgress("turns_left");
  m_ScoreText = Find("score_txt");
  m_FreeArea = Find("FreeArea");
  m_TurnsInfinity = Find("turns_left_infinity");
  m_OneStarArrow = Find("1star_arrow");
  Show(m_OneStarArrow, false);
  m_FriendScore = Find("FriendScore");
  Show(m_FriendScore, false);
  m_FriendScoreText = Find("FriendScoreText");

  if (m_ScoreText) {
    // With a panel taken over from an earlier display, the score text may already have its layer;
    // adding a second one would draw the effects twice.
    m_FXLayer = dynamic_cast<KL3WellFXLayer*>(m_ScoreText->FindChild(KL3WellFXLayer::kName));
    if (!m_FXLayer) {
      // The score text owns the layer and ticks and draws it with itself.
      m_FXLayer = new KL3WellFXLayer(m_ScoreText);
      m_ScoreText->AddChild(m_FXLayer);
    }
    m_EffectMan = std::make_unique<KL3EffectMan>(this);
    m_EffectMan->Init();
    // The layer gets a raw pointer to a manager this object owns, so the destructor has to take it
    // back.
    m_FXLayer->SetEffectMan(m_EffectMan.get());
  }
  if (m_TurnsWidget) {
    m_TurnsWidget->SetFontScale(Constant(&KL3GameConstants::TURN_FONT_SCALE));
    m_TurnsWidget->SetTextColor(kWhite);
    m_TurnsWidget->SetText("");
    m_TurnsWidget->SetProgress(0.0f, true);
  }
  if (m_PauseSettings)
    m_PauseSettings->SetEventHandler(kReleaseEvent, ui::UIWidget::EventHandler(this, &KL3WellUIFX::OnPauseButton));
  if (m_FreeArea) {
    m_FreeMin = m_FreeArea->GetPos(true, true);
    m_FreeMax = m_FreeMin + m_FreeArea->GetSize();
  }
  m_Slots = Find("slots");
  m_ScoreCounter.SetWidget(m_ScoreText);
  m_ScoreCounter.Start(0.0f, 100.0f, true);

  m_GiveUp = Find("give_up");
  Show(m_GiveUp, false);
  m_GiveUpText = Find("give_up_txt");
  if (m_GiveUpText)
    m_GiveUpText->SetEventHandler(kReleaseEvent, ui::UIWidget::EventHandler(this, &KL3WellUIFX::OnGiveUpText));
  m_ExitViewLevel = Find("exit_view_level");
  if (m_ExitViewLevel)
    m_ExitViewLevel->SetEventHandler(kReleaseEvent,
                                     ui::UIWidget::EventHandler(this, &KL3WellUIFX::OnExitViewLevel));
  if (m_MiniMap)
    m_MiniMap->SetEventHandler(kReleaseEvent, ui::UIWidget::EventHandler(this, &KL3WellUIFX::OnMiniMapButton));
  Show(m_PauseSettings, true);
  Show(m_ExitViewLevel, false);
  BuildStarBar();
}

KL3WellUIFX::~KL3WellUIFX() {
  CloseMinimap();
  m_TimedQueue.CloseCurrent();
  CloseResultPopup();
  // The interface may be torn down before the level, so the manager and the panel are both checked
  // before the root is touched.
  if (m_Root && ui::UIManager::IsAlive() && ui::UIManager::Instance().IsPanel(m_Root)) {
    m_Root->Hide();
    // The handlers are bound to this object and the panel stays behind; left in place, a button
    // would call into a destroyed display.
    m_Root->ClearEventHandlers(true);
  }
  if (m_FXLayer && m_ScoreText && m_ScoreText->FindChild(KL3WellFXLayer::kName) == m_FXLayer)
    m_FXLayer->SetEffectMan(nullptr);
  m_Popups.clear();
  HideVictoryConfetti();
}

// Null without a root as well as for an unknown name, so each result needs a check before use.
ui::UIWidget* KL3WellUIFX::Find(const char* name) const { return m_Root ? m_Root->FindChild(name) : nullptr; }

// ---- stars and score ----

void KL3WellUIFX::BuildStarBar() {
  // m_Root is not checked here: BuildScreen calls this after it has found the panel.
  m_ScoreBar = m_Root->FindProgress("score_progress");
  if (!m_ScoreBar) return;
  if (!m_LevelInfo) {
    m_ScoreBar->Hide();
    return;
  }
  m_ScoreBar->Show();
  static constexpr const char* kStars[3] = {"Score_1Star", "Score_2Star", "Score_3Star"};
  for (size_t i = 0; i < m_StarVideos.size(); ++i) {
    m_StarVideos[i] = m_Root->FindChild(kStars[i]);
    Show(m_StarVideos[i], false);
  }
  // A threshold sits at its share of the top star's score, from the bar's top.
  const float top = static_cast<float>(m_LevelInfo->m_Score3Star);
  const float height = m_ScoreBar->GetSize().y;
  const std::pair<const char*, int32_t> marks[2] = {{"score_1star_bg", m_LevelInfo->m_Score1Star},
                                                    {"score_2star_bg", m_LevelInfo->m_Score2Star}};
  for (const auto& [name, score] : marks) {
    ui::UIWidget* mark = m_Root->FindChild(name);
    if (!mark) continue;
    // With a top score of 4000 and a bar 200 high, a mark at 1000 has share 0.25 and is centred at
    // y = 150, and one at 2000 at y = 100.
    const float share = top > 0.0f ? static_cast<float>(score) / top : 0.0f;
    const math::Vec2 at = mark->GetLocalPos();
    mark->SetPosition(math::Vec2(at.x, (1.0f - share) * height - mark->GetSize().y * 0.5f));
  }
  // Progress runs backwards on this bar: 1 stands for no score, and IncreaseScore lowers it
  // towards 0.
  m_ScoreBar->SetProgress(1.0f, true);
}

int32_t KL3WellUIFX::GetStarCount() const {
  if (m_LevelInfo == nullptr) return 0;
  // Tested from the top down, so the highest threshold reached decides; a score equal to a
  // threshold earns its star.
  if (m_Score >= m_LevelInfo->m_Score3Star) return 3;
  if (m_Score >= m_LevelInfo->m_Score2Star) return 2;
  return m_Score >= m_LevelInfo->m_Score1Star ? 1 : 0;
}

bool KL3WellUIFX::IsLevelDecided() const {
  if (!m_Board) return false;
  const int32_t state = m_Board->GetGameState();
  return state == eWellState::Won || state == eWellState::Lost;
}

void KL3WellUIFX::IncreaseScore(int32_t points) {
  // The old total is needed below to tell which thresholds this gain crosses.
  const int32_t old = m_Score;
  m_Score = old + points;
  // The score itself counts even without a bar or level record, but the star videos, the rolling
  // number and the achievements are passed over.
  if (!m_ScoreBar || !m_LevelInfo) return;
  const int32_t thresholds[3] = {m_LevelInfo->m_Score1Star, m_LevelInfo->m_Score2Star, m_LevelInfo->m_Score3Star};
  for (size_t i = 0; i < 3; ++i) {
    // A star plays once, on the gain that carries the score from below its threshold to it or past
    // it. One gain can light two: with thresholds 1000 and 2000, going from 900 to 2400 starts
    // both videos.
    if (old >= thresholds[i] || m_Score < thresholds[i] || !m_StarVideos[i]) continue;
    RestartVideo(m_StarVideos[i]);
    m_StarVideos[i]->Show();
  }
  const float top = static_cast<float>(m_LevelInfo->m_Score3Star);
  // 1000 points of a top score of 4000 set the bar to 0.75.
  m_ScoreBar->SetProgress(top > 0.0f ? 1.0f - static_cast<float>(m_Score) / top : 0.0f, false);
  // The roll starts from the previous total, even if the number on screen had not caught up with
  // it yet.
  m_ScoreCounter.m_Value = static_cast<float>(old);
  m_ScoreCounter.Start(static_cast<float>(m_Score), static_cast<float>(points), false);
  if (KL3Achievements* achievements = KL3Achievements::Get()) {
    achievements->CountMaxScore(m_Score);
    achievements->CountTotalScore(points);
  }
}

void KL3WellUIFX::ShowScorePoints(int32_t points, const math::Vec2& position, const std::string& colourName,
                                  bool force) {
  // On a decided level the points themselves are dropped, not just the floating number; force lets
  // the turns bonus through.
  if (m_Board && !force && IsLevelDecided()) return;
  if (m_EffectMan && m_ScoreText) {
    const float zoom = m_Board ? m_Board->GetZoom() : 1.0f;
    const math::Vec2 scroll = m_Board ? m_Board->GetScrollOffset() : math::Vec2(0.0f, 0.0f);
    const float rise = Constant(&KL3GameConstants::SCOREANIM_FLOAT_DISTANCE);
    // Turns a screen position into a board position, the reverse of the (position - scroll) * zoom
    // used in OnMatch. With zoom 2 and scroll 10, screen 100 becomes 60, and (60 - 10) * 2 is 100
    // again.
    const math::Vec2 start = position / zoom + scroll;
    const math::Vec2 end = math::Vec2(position.x, position.y + rise) / zoom + scroll;
    m_EffectMan->AddNumber(points, start, end, colourName);
  }
  // Outside the effect check, so the points count even when no number can be drawn.
  IncreaseScore(points);
}

void KL3WellUIFX::OnGoalCompleted(int32_t points, bool force) {
  if (m_Board && !force && IsLevelDecided()) return;
  IncreaseScore(points);
}

void KL3WellUIFX::OnMatch(const std::vector<wx::WXBlock*>& blocks, bool special) {
  if (blocks.empty()) return;
  std::array<int32_t, kColorsScored> perColour{};
  int32_t bySpecial = 0;
  bool playerMatch = false;
  for (const wx::WXBlock* block : blocks) {
    // Blocks of a colour past the scored ones charge nothing, but they still count towards the
    // size of the match.
    if (block->m_Color < static_cast<uint32_t>(kColorsScored)) ++perColour[block->m_Color];
    if (const KL3Block* game = GameBlock(block)) {
      if (game->m_ClearedBySpecial) ++bySpecial;
      // One swapped block is enough to make this the player's own match; without any it is scored
      // as a chain.
      if (game->m_IsSwapSource || game->m_IsSwapTarget) playerMatch = true;
    }
  }
  for (int32_t colour = 0; colour < kColorsScored; ++colour)
    if (perColour[static_cast<size_t>(colour)] > 0) ChargeColor(static_cast<uint32_t>(colour), perColour[static_cast<size_t>(colour)]);
  const KL3ScoringInfo* scoring = KL3ScoringData::Instance().Get();
  // Colours have been charged by now; without scoring data the match brings no points, word or
  // sound.
  if (!scoring) return;

  const int32_t n = static_cast<int32_t>(blocks.size());
  const float multipliers[] = {scoring->m_Match4Multiplier, scoring->m_Match5Multiplier,
                               scoring->m_Match6Multiplier, scoring->m_Match7Multiplier,
                               scoring->m_Match8Multiplier, scoring->m_Match9Multiplier};
  // The size is capped at 9, which keeps the index between 0 and 5: 4 blocks use the first entry,
  // and 12 blocks the last.
  const float multiplier = n <= 3 ? 1.0f : multipliers[std::min(n, 9) - 4];
  int32_t points = static_cast<int32_t>(static_cast<float>(n * scoring->m_BlockDestroyed) * multiplier);
  // Each special block adds its extra share of the average block, in whole points. Five blocks at
  // 10 with multiplier 1.5 give 75, so 15 a block; two specials at multiplier 3 add 2 * 15 * 2 =
  // 60, making 135.
  if (bySpecial > 0)
    points += static_cast<int32_t>((scoring->m_SpecialTokenMultiplier - 1.0f) * static_cast<float>(points / n) *
                                   static_cast<float>(bySpecial));
  // Applied last, so the chain multiplier also raises the extra for special blocks.
  if (!playerMatch) points = static_cast<int32_t>(scoring->m_ChainMultiplier * static_cast<float>(points));

  math::Vec2 low(0.0f, 0.0f), high(0.0f, 0.0f);
  const float zoom = m_Board ? m_Board->GetZoom() : 1.0f;
  const math::Vec2 scroll = m_Board ? m_Board->GetScrollOffset() : math::Vec2(0.0f, 0.0f);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const math::Vec2 at = (blocks[i]->m_Position - scroll) * zoom;
    // The first block sets both corners; starting from zero would pull the box towards the
    // screen's origin.
    low = i == 0 ? at : math::Vec2(std::min(low.x, at.x), std::min(low.y, at.y));
    high = i == 0 ? at : math::Vec2(std::max(high.x, at.x), std::max(high.y, at.y));
  }
  ShowScorePoints(points, (low + high) * 0.5f, std::string("block_") + wx::BlockColorName(blocks[0]->m_Color),
                  false);

  struct Combo {
    KL3GameConstant KL3GameConstants::*m_Size;
    const char* m_Sound;
    const char* m_Word;
  };
  // The first row whose size n reaches wins, so the rows have to run from the largest match to the
  // smallest.
  static constexpr Combo kCombos[] = {
      {&KL3GameConstants::MATCH_COMBO_SUPERFRESH, "token_clear_5", "superfresh"},
      {&KL3GameConstants::MATCH_COMBO_SPELLBOUND, "token_clear_4", "spellbound"},
      {&KL3GameConstants::MATCH_COMBO_BEWITCHING, "token_clear_3", "bewitching"},
      {&KL3GameConstants::MATCH_COMBO_MAGICAL, "token_clear_2", "magical"},
      {&KL3GameConstants::MATCH_COMBO_AWESOME, "token_clear_2", "awesome"},
  };
  std::string sound = "token_clear_1";
  std::string word;
  for (const Combo& combo : kCombos) {
    if (n < KL3Utils::GetConstantInt(combo.m_Size)) continue;
    sound = combo.m_Sound;
    word = combo.m_Word;
    break;
  }
  // A chain or a special match gets no word, and its sound is replaced below by a random combo
  // sound.
  const bool chained = !playerMatch || special;
  if (chained) word.clear();
  if (!word.empty()) {
    KL3TimedQueueItem item;
    item.SetEffect("text_" + word, word, Constant(&KL3GameConstants::REWARD_POP_TIME), math::Vec2(0.5f, 0.5f),
                   Constant(&KL3GameConstants::REWARD_POP_FROM), Constant(&KL3GameConstants::REWARD_POP_TO));
    // Pushed with the default priority, like the countdown, so the two are shown in the order they
    // came.
    m_TimedQueue.Push(item);
  }
  if (chained)
    sound = "token_combo_" + std::to_string(num::Random::Instance().RangeInt(1, kComboSounds));
  KL3LevelSound::Play(sound, 1.0f);
}

void KL3WellUIFX::OnTileCleared(KL3Tile* tile, wx::WXBlock* block) {
  const KL3ScoringInfo* scoring = KL3ScoringData::Instance().Get();
  int32_t points = 0;
  std::string colour;
  if (tile && scoring) {
    // A tile pays for one layer per call, the first found in the order ice, web, ooze; the plain
    // tile value applies when it has none of them.
    if (tile->HasIce()) {
      colour = "tile_ice";
      points = scoring->m_IceDestroyed;
    } else if (tile->HasWeb()) {
      colour = "tile_web";
      points = scoring->m_WebDestroyed;
    } else if (tile->HasOoze()) {
      colour = "tile_ooze";
      points = scoring->m_OozeDestroyed;
    } else {
      colour = "tile";
      points = scoring->m_TileDestroyed;
    }
  }
  math::Vec2 at(0.0f, 0.0f);
  if (block) {
    const float zoom = m_Board ? m_Board->GetZoom() : 1.0f;
    const math::Vec2 scroll = m_Board ? m_Board->GetScrollOffset() : math::Vec2(0.0f, 0.0f);
    // The second term moves the point from the block's position by half its drawn size. With
    // position 30, scroll 10, zoom 2, size 40 and scale 1 that is 40 + 40 = 80.
    at = (block->m_Position - scroll) * zoom + block->m_Size * (zoom * block->m_Scale * 0.5f);
  }
  ShowScorePoints(points, at, colour, false);
}

void KL3WellUIFX::PlayVictoryConfetti() {
  if (!m_Confetti) return;
  ShowActive(m_Confetti, true);
  RestartVideo(m_Confetti);
  KL3LevelSound::Play("win_confetti", 1.0f);
}

void KL3WellUIFX::HideVictoryConfetti() { ShowActive(m_Confetti, false); }

void KL3WellUIFX::AwardTurnsBonus() {
  PlayVictoryConfetti();
  const KL3ScoringInfo* scoring = KL3ScoringData::Instance().Get();
  if (scoring && m_TurnsLeft > 0) {
    // Six turns left at 50 points each bring 300.
    const int32_t points = scoring->m_TurnsLeft * m_TurnsLeft;
    // The number rises from the middle of the turn counter, and is forced because ShowScorePoints
    // would otherwise drop points on a decided level.
    if (m_TurnsWidget)
      ShowScorePoints(points, m_TurnsWidget->GetPos(true, true) + m_TurnsWidget->GetSize() * 0.5f, "turns_left",
                      true);
    else
      IncreaseScore(points);
    if (m_EffectMan) m_EffectMan->PlayScoreCount();
  }
  // Only the displayed number rolls down to zero; m_TurnsLeft keeps its value.
  m_TurnsCounter.m_Value = static_cast<float>(m_TurnsLeft);
  m_TurnsCounter.Start(0.0f, static_cast<float>(m_TurnsLeft), false);
}

// ---- turns ----

bool KL3WellUIFX::HasTurnLimit() const { return m_Board && m_Board->HasTurnLimit(); }

void KL3WellUIFX::OnLevelLoaded() {
  const bool limited = HasTurnLimit();
  // Without a limit the counter is detached from the widget, and the infinity sign takes the
  // number's place.
  m_TurnsCounter.SetWidget(limited ? m_TurnsWidget : nullptr);
  Show(m_TurnsInfinity, !limited);
  m_TurnsCounter.Start(static_cast<float>(m_TurnsLeft), static_cast<float>(m_TurnsLeft), true);
}

void KL3WellUIFX::SetTurnsLeft(int32_t left, int32_t total, bool pulse) {
  // The stored count does not go below zero, whatever the caller passes.
  m_TurnsLeft = std::max(left, 0);
  const bool lastTurns = m_TurnsLeft < KL3Utils::GetConstantInt(&KL3GameConstants::MOVES_LEFT_BOUNCE);
  if (m_TurnsWidget) {
    m_TurnsTotal = total;
    m_TurnsWidget->ResetImages();
    m_TurnsCounter.Start(static_cast<float>(m_TurnsLeft), 1.0f, true);
    // The bar shows the share of turns used: 5 left of 20 gives 0.75. A total of 0 would divide by
    // zero, so it shows 0.
    m_TurnsWidget->SetProgress(total != 0 ? 1.0f - static_cast<float>(left) / static_cast<float>(total) : 0.0f, true);
    m_TurnsWidget->SetFontScale(Constant(&KL3GameConstants::TURN_FONT_SCALE));
    m_TurnsWidget->SetTextColor(lastTurns ? kPaleRed : kWhite);
  } else {
    m_TurnsTotal = total;
  }
  if (pulse) m_TurnsPulse.m_Duration = m_TurnsPulse.m_Remaining = kTurnsPulseTime;
  // Having any turn left withdraws the give-up button as well as arming the offer.
  if (m_TurnsLeft != 0) {
    ShowActive(m_GiveUp, false);
    m_GiveUpArmed = true;
  }
  // Zero is left out: running out of turns is handled by the give-up path.
  if (m_TurnsLeft >= 1 && m_TurnsLeft <= kCountdownTurns) QueueCountdown();
}

void KL3WellUIFX::QueueCountdown() {
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup(kCountdownPopup, false, true);
  m_CountdownPopup = popup;
  if (!popup) return;
  ui::UIWidget* root = popup->m_Root;
  // The popup has to wait for its place in the queue; KL3TimedQueue::Tick makes the root active
  // again when its turn comes.
  if (root) root->SetActive(false);
  ui::UIWidget* current = nullptr;
  for (int32_t turns = 1; turns <= kCountdownTurns; ++turns) {
    ui::UIWidget* child = popup->GetWidget(std::to_string(turns) + "_turns");
    // One popup serves all the countdown turns, so the child of an earlier turn has to be hidden
    // before the new one is chosen.
    Show(child, false);
    if (turns == m_TurnsLeft) current = child;
  }
  // Besides measuring the time, this call shows and restarts the chosen child if it is a video.
  const float duration = CountdownDuration(current);
  popup->m_Modal = false;
  KL3TimedQueueItem item;
  item.SetPopup(popup, duration);
  m_TimedQueue.Push(item);
}

void KL3WellUIFX::TickTurns(float dt) {
  if (!m_TurnsWidget) return;
  if (HasTurnLimit()) m_TurnsCounter.Tick(dt);
  // Reads the rolling counter, not m_TurnsLeft, so the bar moves along with the number while the
  // bonus is counted down.
  if (m_TurnsTotal != 0)
    m_TurnsWidget->SetProgress(1.0f - m_TurnsCounter.m_Value / static_cast<float>(m_TurnsTotal), true);
  const float scale = Constant(&KL3GameConstants::TURN_FONT_SCALE);
  if (!m_TurnsPulse.HasElapsed()) {
    m_TurnsPulse.Step(dt);
    const float progress = std::clamp(m_TurnsPulse.GetProgress(), 0.0f, 1.0f);
    // Half a sine wave: the scale grows by the full 0.45 at progress 0.5 and is back near normal
    // at the end.
    m_TurnsWidget->SetFontScale(scale + std::sin(progress * 3.14f) * kPulseHeight);
  } else if (m_TurnsLeft < KL3Utils::GetConstantInt(&KL3GameConstants::MOVES_LEFT_BOUNCE)) {
    // With few turns left a finished pulse starts the next one, so the number keeps bouncing until
    // turns are added.
    m_TurnsPulse.m_Duration = m_TurnsPulse.m_Remaining = kTurnsPulseTime;
    m_TurnsWidget->SetTextColor(kPaleRed);
  }
}

// ---- level end ----

bool KL3WellUIFX::IsInputBlocked() const {
  // The popup is kept by pointer, so the manager must still know it before its root is read.
  // ShowVictory and ShowDefeat use the same answer to avoid a second result over the first.
  if (!m_ResultPopup || !gameflow::UIPopupManager::Instance().Contains(m_ResultPopup)) return false;
  return m_ResultPopup->m_Root &&
         (m_ResultPopup->m_Root->IsVisible() || gameflow::UIPopupManager::Instance().IsShowQueued(m_ResultPopup->m_Name));
}

void KL3WellUIFX::ShowVictory() {
  if (IsInputBlocked()) return;
  m_ResultKind = kResultVictory;
  m_ResultTimer.m_Remaining = -1.0f;
  KL3Save* save = KL3Save::GetCurrent();
  // Read before the new highscore is stored, so that CheckFriendBeaten can later compare the rank
  // with the one held before this win.
  m_RankAtWin = m_Board ? KL3Utils::GetLevelLeaderboard(m_Board->m_LevelID).m_MyIndex : -1;
  if (save && m_Board) {
    if (LevelData* level = save->GetOrCreateLevelData(m_Board->m_LevelID)) {
      level->SetSuccessAttempts(level->GetSuccessAttempts() + 1);
      // A win with 2 stars gives state 3; the maximum keeps a better result from an earlier
      // attempt.
      save->SetLevelState(level, std::max(level->GetState(), 1 + GetStarCount()));
      level->SetHighscore(std::max(m_Score, level->GetHighscore()));
    }
  }
  if (KL3Achievements* achievements = KL3Achievements::Get(); achievements && m_Board)
    achievements->OnLevelComplete(m_Board->m_LevelID, 0, m_Score);
  if (m_LevelResult) m_LevelResult->Show(true);
}

void KL3WellUIFX::ShowChallengeResult(bool show) {
  // A copy, so the score to beat in m_ChallengeRecord stays as it was.
  KL3ChallengeRecord result = m_ChallengeRecord;
  result.m_OpponentScore = m_Score;
  result.m_Reward = KL3Utils::RollChallengeReward();
  // A tie counts as lost: the score has to be above the one to beat.
  const bool lost = m_ResultKind == kResultDefeat || m_Score <= m_ChallengeRecord.m_ScoreToBeat;
  result.m_Kind = lost ? 2 : 1;
  if (show) {
    if (m_ChallengeResult) m_ChallengeResult->Show(result);
  } else {
    KL3Utils::AddChallengeLostMessage(result);
  }
}

void KL3WellUIFX::TickFriendResult(float dt) {
  // The delay runs only while the result screen is up, and the done flag lets the follow-up happen
  // once.
  if (m_ResultKind == kResultPlaying || m_FriendResultDone || !m_LevelResult || !m_LevelResult->IsShown()) return;
  m_FriendResultTimer.Step(dt);
  if (!m_FriendResultTimer.HasElapsed()) return;
  m_FriendResultDone = true;
  if (m_ChallengeRecord.m_Kind == kChallengePlayed)
    ShowChallengeResult(true);
  else
    CheckFriendBeaten();
}

void KL3WellUIFX::TickFriendScore() {
  if (m_ChallengeRecord.m_Kind == kNoChallenge || !m_FriendScore) return;
  if (m_TurnsLeft <= 0 || !m_Board || m_Board->GetGameState() != eWellState::Play) {
    Show(m_FriendScore, false);
  } else if (!m_FriendScore->IsVisible()) {
    // The text is set just on the change from hidden to visible, not in every frame.
    Show(m_FriendScore, true);
    if (m_FriendScoreText) m_FriendScoreText->SetText(std::to_string(m_ChallengeRecord.m_ScoreToBeat));
  }
}

void KL3WellUIFX::CheckFriendBeaten() {
  if (!m_Board || !m_ChallengeUI) return;
  const int32_t levelID = m_Board->m_LevelID;
  if (levelID < KL3Utils::GetConstantInt(&KL3GameConstants::CHALLENGE_MODE_AFTER_LEVEL)) return;
  const KL3LevelLeaderboard board = KL3Utils::GetLevelLeaderboard(levelID);
  const int32_t rank = board.m_MyIndex;
  // A lower index is a better rank. Moving from 5 to 3 passes the entry now at 4; without a climb,
  // or with nobody behind the player, there is nothing to tell.
  if (rank < 0 || rank >= m_RankAtWin || static_cast<size_t>(rank) + 1 >= board.m_Entries.size()) return;
  const auto& overtaken = board.m_Entries[static_cast<size_t>(rank) + 1];
  m_ChallengeUI->Show(m_LevelInfo, m_Score, rank, overtaken.first, overtaken.second);
}

void KL3WellUIFX::ShowDefeat() {
  if (IsInputBlocked()) return;
  m_ResultKind = kResultDefeat;
  // When this runs out, Tick calls CloseResultPopup, which takes the defeat popup down and leads
  // on to the result screen.
  m_ResultTimer.m_Duration = m_ResultTimer.m_Remaining = Constant(&KL3GameConstants::POPUP_DELAY);
  m_ResultPopup = gameflow::UIPopupManager::Instance().FindPopup(kDefeatPopup, false, true);
  if (m_ResultPopup) gameflow::UIPopupManager::Instance().ShowPopup(m_ResultPopup->m_Name, 0, 0, false, false);
  // Runs whether or not the popup was found, so the failed attempt is counted either way.
  RecordFailedAttempt();
}

void KL3WellUIFX::CloseResultPopup() {
  if (!m_ResultPopup) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (popups.Contains(m_ResultPopup)) {
    // Only the defeat popup is followed by the result screen, in its lost form; any other is
    // simply hidden.
    if (util::EqualsIgnoreCase(m_ResultPopup->m_Name, "DEFEAT") && m_LevelResult) m_LevelResult->Show(false);
    popups.HidePopup(m_ResultPopup->m_Name, 0, 0, false);
  }
  m_ResultPopup = nullptr;
}

void KL3WellUIFX::RecordFailedAttempt() {
  KL3Save* save = KL3Save::GetCurrent();
  if (!m_LevelInfo || !save) return;
  const auto found = std::find_if(save->Levels.begin(), save->Levels.end(), [this](const auto& level) {
    return level && level->GetLevelId() == m_LevelInfo->m_ID;
  });
  // A level with no record in the save is left out here, where ShowVictory would ask for one to be
  // created.
  if (found == save->Levels.end()) return;
  LevelData* level = found->get();
  // The maximum keeps the state of a level that was already won when it is lost on a replay.
  save->SetLevelState(level, std::max(level->GetState(), static_cast<int32_t>(eLevelState::Played)));
  level->SetFailedAttempts(level->GetFailedAttempts() + 1);
}

// ---- out of turns and view-level mode ----

void KL3WellUIFX::ShowGiveUp() {
  // The dialog opens just on the first call after arming, while the give-up button below is shown
  // on every call.
  if (m_GiveUpArmed && m_ExtendUI) m_ExtendUI->Show();
  // Offered once per run-out; more turns arm it again.
  m_GiveUpArmed = false;
  ShowActive(m_GiveUp, true);
}

// True holds the loss back, false lets it go ahead. The checks run in order: an open dialog holds
// it first, then come the reasons for making no offer, and last the offer and its answer.
bool KL3WellUIFX::HoldLossForMoreTurns() {
  // The offer and the result wait until the dialog the player has open is answered.
  if (IsDialogOpen()) return true;
  // Without a purchase manager there is nothing to buy: the level is lost as it stands.
  const KL3Iap* iap = KL3Utils::GetIap();
  if (!iap || !m_Board || !m_Board->HasTurnLimit() || m_Board->GetTurnsLeft() > 0) return false;
  // Only a level lost to its turn limit alone is offered more turns.
  for (const auto& condition : m_Board->GetLoseConditions())
    if (!condition->IsKind("turns") && condition->IsComplete()) return false;
  // The question can be asked again while the loss is held; the flag, cleared in ShowGiveUp, keeps
  // the offer from reopening each time.
  if (m_GiveUpArmed) {
    KL3_LOG(MSG_COMMENT, "Out of turns: more turns offered");
    ShowGiveUp();
  }
  // Looking at the board counts as not having answered yet, so the loss is held there too.
  if (m_ViewLevelMode || (m_ExtendUI && m_ExtendUI->IsShown())) return true;
  // The loss waits for the answer of a purchase Play on started.
  return iap->IsPurchaseInProgress();
}

void KL3WellUIFX::EnterViewLevelMode() {
  m_ViewLevelMode = true;
  // The pause button gives way to the exit button for as long as the mode lasts;
  // LeaveViewLevelMode swaps them back.
  Show(m_PauseSettings, false);
  ShowActive(m_ExitViewLevel, true);
  if (KL3NotificationManager* notices = KL3Utils::GetNotificationManager()) notices->Queue(kNoteViewLevelMode);
}

void KL3WellUIFX::LeaveViewLevelMode() {
  m_ViewLevelMode = false;
  Show(m_PauseSettings, true);
  Show(m_ExitViewLevel, false);
}

void KL3WellUIFX::ExitViewLevelMode() {
  // Returning to the offer does not end the mode here: the flag stays set until LeaveViewLevelMode
  // runs.
  if (m_ExtendUI)
    m_ExtendUI->Show();
  else
    LeaveViewLevelMode();
}

void KL3WellUIFX::ClosePlayOnPopup() {
  if (m_ExtendUI) m_ExtendUI->Close();
}

void KL3WellUIFX::OnBoardReset() {
  if (m_LevelResult) m_LevelResult->Close();
  // The bar is created in the first Tick, so a reset before that finds none; Tick sets up the new
  // one itself.
  if (m_PowerupBar) m_PowerupBar->Setup(m_Board);
}

void KL3WellUIFX::SetHudVisible(bool on) {
  // Affects the one-star arrow alone; the rest of the display keeps its visibility.
  m_OneStarArrowShown = on;
  Show(m_OneStarArrow, on);
}

void KL3WellUIFX::OnEscapeKey() {
  // With a dialog open (the store, the pause menu) Escape answers that dialog
  // as its back key, and never opens the settings over it.
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (popups.IsPopupActive()) {
    popups.IsPopupActive(false, nullptr, true);
    return;
  }
  ShowSettings();
}

void KL3WellUIFX::ShowSettings() {
  // Once the level is no longer in play the request is ignored, whether it came from the Escape
  // key or another caller.
  if (m_Board && m_Board->GetGameState() == eWellState::Play && m_SettingsUI) KL3SettingsScreen::Show(m_SettingsUI.get());
}


void KL3WellUIFX::OnPauseButton(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (!m_Board || m_Board->GetGameState() != eWellState::Play || !m_PauseUI) return;
  // The same button opens and closes the menu.
  if (m_PauseUI->IsShown())
    m_PauseUI->Close();
  else
    m_PauseUI->Show();
}

void KL3WellUIFX::OnGiveUpText(int32_t /*event*/, ui::UIWidget* /*sender*/) {
  if (m_ExtendUI) m_ExtendUI->Show();
}

void KL3WellUIFX::OnExitViewLevel(int32_t /*event*/, ui::UIWidget* /*sender*/) { ExitViewLevelMode(); }

// ---- frame ----

void KL3WellUIFX::Tick(float dt) {
  if (!m_GoalsCountdown.HasElapsed()) m_GoalsCountdown.Step(dt);
  // The board's own board-wide stages play with the screen out of the way.
  if (m_Root) Show(m_Root, !(m_Board && m_Board->IsFullBoardSequenceRunning()));
  // Built in the first frame that has a root, and ticked from the next frame on.
  if (!m_SideMenu && m_Root) {
    m_SideMenu = std::make_unique<KL3SideMenu>();
    m_SideMenu->Init(m_Root, "map");
  } else if (m_SideMenu) {
    m_SideMenu->Tick(dt);
  }
  if (m_LevelResult) m_LevelResult->Tick(dt);
  // Created here and not in the constructor, so other methods have to allow for a null bar before
  // the first frame.
  if (!m_PowerupBar) {
    m_PowerupBar = std::make_unique<KL3PowerupBar>(this);
    m_PowerupBar->Setup(m_Board);
  }
  m_PowerupBar->Tick(dt);
  if (m_ShuffleNotice) m_ShuffleNotice->Tick(dt);
  if (m_Slots) Show(m_Slots, m_TurnsLeft > 0 && m_Board && m_Board->GetGameState() == eWellState::Play);
  // The pause menu opens only on a board in play: a decided level does not offer it.
  if (m_PauseSettings && IsLevelDecided()) Show(m_PauseSettings, false);
  m_ScoreCounter.Tick(dt);
  TickTurns(dt);
  m_TimedQueue.Tick(dt);
  // The front popup stands for the whole list: once it is done every entry is dropped, and until
  // then none is.
  if (!m_Popups.empty() && m_Popups.front()->IsDone()) m_Popups.clear();
  TickArrows(dt);
  TickSpellSlots(dt);
  if (!m_ResultTimer.HasElapsed()) {
    m_ResultTimer.Step(dt);
    // Tested again after the step, so the popup is closed in the very frame the time runs out;
    // later frames fail the outer check and do not close it twice.
    if (m_ResultTimer.HasElapsed()) CloseResultPopup();
  }
  TickFriendResult(dt);
  TickFriendScore();
}

